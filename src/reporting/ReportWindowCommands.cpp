// The report window's commands on the active page: copy, select, unselect, print, clear, font.
#include "reporting/ReportForm1.h"

#include "core/engine/EngineState.h"
#include "core/engine/PathRoutines.h"
#include "core/reporting/ReportFile.h"
#include "core/reporting/ReportPages.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Printers.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QStringList selectedTexts(const TTabListbox *list, const ReportPageModel *model)
{
    QStringList texts;
    for (qsizetype row : list->selectedRows())
        texts.append(model->text(row));
    return texts;
}

// What Print puts on paper: three header lines, then the page's lines. The page itself is
// never touched, so a print that fails leaves nothing behind on it.
QStringList printedLines(const QString &caption, const QString &itemCount, qint64 sizeTotal,
                         const QStringList &lines)
{
    const QChar tab(9);
    QStringList printed;
    printed.reserve(lines.size() + 3);
    printed.append(QStringLiteral("List Name: ") + caption + tab + tab
                   + QStringLiteral("Report Printed: ")
                   + LocaleFormats::current().dateTimeToStr(QDateTime::currentDateTime()));
    printed.append(QStringLiteral("Total Number of Items: ") + itemCount + tab
                   + QStringLiteral("Total Size of Files: ") + FormatByteSize(sizeTotal));
    printed.append(QString(80, QLatin1Char('-')));
    printed.append(lines);
    return printed;
}

// Lines wider than the page wrap; each page of the printer gets what fits on it.
bool printText(QPrinter *printer, const QString &text, const QFont &font, const QColor &colour,
               int tabStop)
{
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(printer);
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The tab stops of the list, at the printer's resolution.
    const qreal scale = qreal(printer->logicalDpiX()) / 96.0;
    option.setTabStopDistance(tabStop * scale);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(colour);
    all.mergeCharFormat(format);
    document.setPageSize(page.size());
    const int pages = document.pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0 && !printer->newPage())
            return false;
        painter.save();
        painter.translate(0, -index * page.height());
        document.drawContents(&painter,
                              QRectF(0, index * page.height(), page.width(), page.height()));
        painter.restore();
    }
    return painter.end();
}

} // namespace

void TReportForm1::Copy1Click()
{
    if (RunActive)
        return;
    TTabListbox *list = GetActiveReportList(activePage());
    if (!list->selectionModel()->hasSelection())
        SelectAll1Click();
    const ReportPageModel *model = m_pages->model(activePage());
    const QStringList texts = selectedTexts(list, model);
    QGuiApplication::clipboard()->setText(texts.join(kCrLf));
    if (texts.size() == model->lineCount())
        UnSelectAll1Click();
}

void TReportForm1::SelectAll1Click(QObject *sender)
{
    Q_UNUSED(sender);
    if (RunActive)
        return;
    GetActiveReportList(activePage())->selectAll();
}

void TReportForm1::UnSelectAll1Click()
{
    if (RunActive)
        return;
    TTabListbox *list = GetActiveReportList(activePage());
    list->clearSelection();
    // The second line goes to the top, as users of the list are used to.
    if (list->model()->rowCount() > 1)
        list->scrollTo(list->model()->index(1, 0), QAbstractItemView::PositionAtTop);
}

void TReportForm1::ClearList1Click()
{
    if (RunActive)
        return;
    const int page = activePage();
    m_pages->model(page)->clear();
    m_pages->setSizeTotal(page, 0);
    m_pages->setItemCount(page, 0);
}

void TReportForm1::Font1Click()
{
    if (RunActive)
        return;
    QFont font = MemoAdded->font();
    if (!DialogService::instance().fontDialog(font, this))
        return;
    // Each list keeps its own colour: red still tells a page of archive entries.
    for (int page : {rpAdded, rpUpdated, rpExcluded, rpUnMatched, rpMessages, rpDeletions})
        GetActiveReportList(page)->setFont(font);
}

void TReportForm1::Print1Click()
{
    if (RunActive)
        return;
    const int page = activePage();
    QPrinter printer;
    if (InstalledPrinterNames().isEmpty()) {
        DialogService::instance().messageBox(
            QStringLiteral("No printer is installed. The list can be printed to a file."), {},
            DialogService::MessageKind::Warning, DialogService::Ok, this);
    }
    if (!DialogService::instance().printDialog(&printer, this))
        return;

    TTabListbox *list = GetActiveReportList(page);
    const QStringList printed =
        printedLines(ReportPageCaption(page), ItemCountLabel(page)->text(),
                     m_pages->sizeTotal(page), m_pages->model(page)->texts());
    const QString text = printed.join(kCrLf);
    // The printed lines go onto the clipboard too, and the list ends unselected.
    QGuiApplication::clipboard()->setText(text);
    UnSelectAll1Click();

    const QColor colour = list->palette().color(QPalette::Text);
    if (!printText(&printer, text, list->font(), colour, list->TabStop())) {
        const QString where =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        DialogService::instance().messageBox(
            QStringLiteral("The list could not be printed: ") + where, {},
            DialogService::MessageKind::Error, DialogService::Ok, this);
    }
}
