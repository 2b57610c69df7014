#include "mainwindow/SyncOptions.h"

#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/Tag.h"
#include "ui_MainSyncForm.h"

namespace {

TFileOptions readFileOptions(const Ui::MainSyncFormLayout &form)
{
    TFileOptions o;
    o.CheckArchive = form.CheckArchive->isChecked();
    o.CheckReadOnly = form.CheckReadOnly->isChecked();
    o.CheckSystem = form.CheckSystem->isChecked();
    o.CheckHidden = form.CheckHidden->isChecked();
    o.IncludeString = form.IncludeString->currentText();
    o.ExcludeString = form.ExcludeString->currentText();
    o.MinFileSize = form.MinFileSize->text();
    o.MaxFileSize = form.MaxFileSize->text();
    o.UseDatesFromTo = form.UseDatesFromTo->isChecked();
    o.UseDatesNoDays = form.UseDatesNoDays->isChecked();
    o.UseDatesAll = form.UseDatesAll->isChecked();
    o.UseDateFrom = form.UseDateFrom->text();
    o.UseDateTo = form.UseDateTo->text();
    o.PastDaysCount = form.PastDaysCount->text();
    o.TodayFrom = form.TodayFrom->isEnabled();
    o.CreateSubFolderOption = form.CreateSubFolder->isChecked();
    o.IncludeSubFolderOption = form.IncludeSubFolderOption->isChecked();
    o.AddFilesOption = form.AddFilesOption->isChecked();
    o.UpdateFilesOption = form.UpdateFilesOption->isChecked();
    o.ReplicateFolders = form.ReplicateFolders->isChecked();
    o.DeleteUnmatched = form.DeleteUnmatched->isChecked();
    o.DeleteUnmatchedWarningDelay = Tag(form.DeleteUnmatched);
    o.DeletionCountdown = Tag(form.ReplicateFolders);
    return o;
}

TCompressionOptions readCompressionOptions(const Ui::MainSyncFormLayout &form)
{
    TCompressionOptions o;
    o.UseCompression = form.UseCompression->isChecked();
    o.CompressExpand = form.CompressExpand->itemIndex();
    o.CompressionSpeed = form.CompressionSpeed->itemIndex();
    o.CompressedFileExt = form.CompressedFileExt->text();
    o.PassWordName = form.PassWordName->text();
    return o;
}

TReportOptions readReportOptions(const Ui::MainSyncFormLayout &form)
{
    TReportOptions o;
    o.UseLogFile = form.UseLogFileCheck->isChecked();
    o.LogFileName = form.LogFileName->text();
    o.ReportLogOverwrite = form.ReportLogOverwrite->isChecked();
    o.PreReportFileName = form.PreReportFileName->text();
    o.ReportPreLogOverwrite = form.ReportPreLogOverwrite->isChecked();
    o.ReportUpdateFiles = form.ReportUpdateFilesCheck->isChecked();
    o.ReportAddedFiles = form.ReportAddedFilesCheck->isChecked();
    o.ReportFileErrors = form.ReportFileErrorsCheck->isChecked();
    o.ReportAppErrors = form.ReportAppErrorsCheck->isChecked();
    o.ReportFileTime = form.ReportFileTimeCheck->isChecked();
    o.ReportFileSize = form.ReportFileSizeCheck->isChecked();
    o.ReportFileDate = form.ReportFileDateCheck->isChecked();
    o.ReportEmptyFolders = form.ReportEmptyFoldersCheck->isChecked();
    o.ReportDirCreation = form.ReportDirectoryCreationCheck->isChecked();
    o.ListUnMatchedFiles = form.ListUnMatchedFiles->isChecked();
    o.UseReportForm = form.UseReportForm->isChecked();
    return o;
}

TApplicationOptions readApplicationOptions(const Ui::MainSyncFormLayout &form)
{
    TApplicationOptions o;
    o.DisplayMessages = form.DisplayMessages->isChecked();
    o.ShowHint = form.ShowHints1->isChecked();
    o.MenuAutoPopup = form.EnablePopUpMenus1->isChecked();
    o.SortFileLists = form.SortFileLists1->isChecked();
    o.SaveSettingsOnExit = form.SaveSettingsOnExit1->isChecked();
    o.ExpandOptionsDisplay = form.ExpandOptions1->isChecked();
    o.ShowTopMenu = form.TabSet1->currentIndex();
    o.ShowBottomMenu = form.TabSet2->currentIndex();
    return o;
}

} // namespace

TSyncOptions ReadSyncOptions(const Ui::MainSyncFormLayout &form)
{
    return {readFileOptions(form), readCompressionOptions(form), readReportOptions(form),
            readApplicationOptions(form)};
}
