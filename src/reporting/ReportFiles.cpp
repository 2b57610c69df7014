// Saving a report page to a ".KVR" file and loading one back.
#include "reporting/ReportForm1.h"

#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportFile.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosNameFold.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProgramFolders.h"
#include "platform/dosfs/WholeFileWriter.h"
#include "platform/ui/DialogFilter.h"
#include "platform/ui/DialogService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

const QString kFilter = QStringLiteral("Koravine Report Files (*.KVR)|*.KVR");
const QString kExtension = QStringLiteral("KVR");
// Far beyond a page of a hundred thousand lines.
constexpr qint64 kLargestReportFile = qint64(1) << 30;

QString programFolderHost()
{
    return DosFs::resolveForRead(DosFs::programFolder());
}

// The DOS form of a chosen file; its host path when no drive holds it.
QString shownPath(const QString &hostPath)
{
    const QString dosPath = DosFs::toDosPath(hostPath);
    return dosPath.isEmpty() ? hostPath : dosPath;
}

// Puts an option back as it was when the command ends, however it ends.
class CheckRestorer
{
public:
    explicit CheckRestorer(QAbstractButton *box) : m_box(box), m_was(box && box->isChecked()) {}
    ~CheckRestorer()
    {
        if (m_box)
            m_box->setChecked(m_was);
    }
    CheckRestorer(const CheckRestorer &) = delete;
    CheckRestorer &operator=(const CheckRestorer &) = delete;

private:
    QAbstractButton *m_box;
    bool m_was;
};

} // namespace

void TReportForm1::SaveAs1Click()
{
    if (RunActive)
        return;
    const int page = activePage();
    const QString caption = ReportPageCaption(page);
    // The whole name and path, never cut.
    const QString name = RemoveSpaces(caption) + QStringLiteral(".KVR");
    const QString programFolder = DosFs::programFolder();
    const QString current = AddBackslash(DosFs::toDosPath(QDir::currentPath()));
    const QString proposed =
        SameDosName(current, programFolder) ? name : DosFs::resolveForWrite(programFolder + name);
    const QString chosen = DialogService::instance().getSaveFileName(
        this, QStringLiteral("Save Report"), programFolderHost(), proposed, toQtFilter(kFilter),
        kExtension);
    if (chosen.isEmpty())
        return;

    ReportFileHeader header;
    header.archived = m_pages->archiveState(page);
    header.caption = caption;
    header.savedAt = LocaleFormats::current().dateTimeToStr(QDateTime::currentDateTime());
    header.itemCount = ItemCountLabel(page)->text();
    header.sizeTotal = SizeTotalLabel(page)->text();
    const QByteArray bytes = ReportFileText(header, m_pages->model(page)->texts());

    const QString dosPath = DosFs::toDosPath(chosen);
    QString error;
    if (!dosPath.isEmpty() && DosFs::writeWholeFile(dosPath, bytes, false, &error))
        return;
    QString message = QStringLiteral("Cannot create file ") + shownPath(chosen);
    if (!error.isEmpty())
        message += QLatin1Char('\r') + error;
    DialogService::instance().messageBox(message, {}, DialogService::MessageKind::Error,
                                         DialogService::Ok, this);
}

void TReportForm1::LoadReport1Click()
{
    if (RunActive)
        return;
    // Switching to the UnMatched page below must not bring up its warning.
    QAbstractButton *listUnMatched = MainSyncForm ? MainSyncForm->ListUnMatchedFiles : nullptr;
    const CheckRestorer restorer(listUnMatched);
    if (listUnMatched)
        listUnMatched->setChecked(true);

    const QString chosen = DialogService::instance().getOpenFileName(
        this, QStringLiteral("Load Report"), programFolderHost(), toQtFilter(kFilter), kExtension);
    if (chosen.isEmpty())
        return;
    // Only a regular file of a sane size is read: a pipe or a device would never end.
    const QFileInfo info(chosen);
    QFile file(chosen);
    QByteArray bytes;
    const bool readable = info.isFile() && info.size() <= kLargestReportFile;
    if (readable && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!readable || !file.isOpen() || file.error() != QFileDevice::NoError) {
        DialogService::instance().messageBox(
            QStringLiteral("File Load Error: ") + shownPath(chosen) + QLatin1Char('!'), {},
            DialogService::MessageKind::Information, DialogService::Ok, this);
        return;
    }
    const ParsedReportFile parsed = ParseReportFile(bytes);

    int page = activePage();
    const int named = parsed.hasHeader ? ReportPageOfCaption(parsed.caption) : -1;
    if (named >= 0) {
        TabbedNotebook1->setCurrentIndex(named);
        page = named;
    }
    ReportPageModel *model = m_pages->model(page);
    if (model->lineCount() > 0) {
        const QString question = QStringLiteral("Are you sure you want to replace the ")
                                 + ReportPageCaption(page) + QStringLiteral(" report listing?");
        const int answer =
            DialogService::instance().messageBox(question, {}, DialogService::MessageKind::Warning,
                                                 DialogService::Yes | DialogService::No, this);
        if (answer != DialogService::idYes)
            return;
    }

    // The lines carry their text only: Delete acts on them only when the text names one
    // thing beyond doubt. The totals follow the lines, never the other way round.
    model->replaceWithTexts(parsed.lines);
    const ReportLineTotals computed = TotalsOfReportLines(parsed.lines, page);
    m_pages->setItemCount(page, parsed.itemCount ? *parsed.itemCount : computed.itemCount);
    m_pages->setSizeTotal(page, parsed.sizeTotal ? *parsed.sizeTotal : computed.sizeTotal);
    m_pages->setArchiveState(page, parsed.archived);
}
