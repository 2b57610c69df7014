/*
 * Prepares the main window for tests of the two file panes and reads back what they and the report
 * show. The constructor makes both folders and points the lists at them; a test then adds files,
 * calls listSource or listTarget, and looks at names, lines or reasons.
 */
#include "PaneFixture.h"

#include "core/reporting/ReportPages.h"
#include "engine/FileListingEntries.h"
#include "platform/dosfs/DosTime.h"
#include "reporting/ReportForm1.h"
#include "support/app/PaneLines.h"

// The reference is bound to the window that app creates, so app has to stay declared before form
// in the class.
PaneFixture::PaneFixture() : form(*MainSyncForm)
{
    // The folders have to exist before the lists are pointed at them.
    makeFolder("C:\\SRC");
    makeFolder("D:\\DST");
    SetFolderListDirectory(form.DirectoryListBox1, "C:\\SRC");
    SetFolderListDirectory(form.DirectoryListBox2, "D:\\DST");
    form.UseDatesAll->setChecked(true);
    form.ListUnMatchedFiles->setChecked(true);
    // The attribute boxes as a fresh layout has them; tests switch on what they need.
    form.CheckSystem->setChecked(false);
    form.CheckHidden->setChecked(false);
}

void PaneFixture::listSource()
{
    QString error;
    // On failure the listing's own error text is added to the test output.
    EXPECT_TRUE(form.BuildFileListing(form.DirectoryListBox1, &error)) << error.toStdString();
}

void PaneFixture::listTarget()
{
    QString error;
    EXPECT_TRUE(form.BuildFileListing(form.DirectoryListBox2, &error)) << error.toStdString();
}

QStringList PaneFixture::names(const TFileListBox *list)
{
    return PaneNames(list);
}

QList<TReportLine> PaneFixture::lines(int page)
{
    const ReportPageModel *model = ReportForm1->pages()->model(page);
    QList<TReportLine> result;
    for (qsizetype row = 0; row < model->lineCount(); ++row)
        result.append(model->line(row));
    return result;
}

QStringList PaneFixture::reasons(int page)
{
    QStringList result;
    for (const TReportLine &line : lines(page))
        result.append(line.Reason);
    return result;
}

qint32 PaneFixture::stampOf(int year, int month, int day, int hour, int minute)
{
    // The seconds are left at zero, so the DOS stamp holds the time exactly.
    return DosFs::dateTimeToDos(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}
