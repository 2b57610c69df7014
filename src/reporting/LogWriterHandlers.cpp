// The Reporting page's handlers for the logs.
#include "mainwindow/MainSyncForm.h"

#include "platform/dosfs/ProgramFolders.h"
#include "reporting/ViewTextFile.h"

// Wired to toggled rather than clicked, so it also runs when code changes the box, and the log
// controls follow the box either way.
void TMainSyncForm::UseLogFileCheckClick()
{
    const bool on = UseLogFileCheck->isChecked();
    // The pre-sync report's name, its View button and its overwrite box stay usable.
    const QList<QWidget *> logControls = {
        LogFileName,
        ViewLog,
        ReportLogOverwrite,
        ReportEmptyFoldersCheck,
        ReportUpdateFilesCheck,
        ReportAddedFilesCheck,
        ReportFileDateCheck,
        ReportFileTimeCheck,
        ReportFileSizeCheck,
        ReportFileErrorsCheck,
        ReportAppErrorsCheck,
        ReportDirectoryCreationCheck,
    };
    for (QWidget *control : logControls)
        control->setEnabled(on);
    // Enabled whichever way the box went, as turning the log off is a change too.
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::ViewPreLogClick()
{
    // Folder and name are joined with no separator between them, so programFolder() must end in a
    // backslash; the name is the one in the edit now, saved or not.
    ViewTextFile(DosFs::programFolder() + PreReportFileName->text());
}

void TMainSyncForm::ViewLogClick()
{
    ViewTextFile(DosFs::programFolder() + LogFileName->text());
}

void TMainSyncForm::ReportPreLogOverwriteClick()
{
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::ReportLogOverwriteClick()
{
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::LogFileNameChange()
{
    UpdateBatchItem->setEnabled(true);
}

void TMainSyncForm::connectLogWriterHandlers()
{
    connect(UseLogFileCheck, &QCheckBox::toggled, this, &TMainSyncForm::UseLogFileCheckClick);
    connect(ViewPreLog, &QAbstractButton::clicked, this, &TMainSyncForm::ViewPreLogClick);
    connect(ViewLog, &QAbstractButton::clicked, this, &TMainSyncForm::ViewLogClick);
    connect(ReportPreLogOverwrite, &QCheckBox::toggled, this,
            &TMainSyncForm::ReportPreLogOverwriteClick);
    connect(ReportLogOverwrite, &QCheckBox::toggled, this, &TMainSyncForm::ReportLogOverwriteClick);
    // textChanged fires for text set by code as well as for typing, so filling in the name from
    // code also enables UpdateBatchItem.
    connect(LogFileName, &QLineEdit::textChanged, this, &TMainSyncForm::LogFileNameChange);
}
