// Saving the main window's controls to the settings file.
#include "mainwindow/SettingsFile.h"

#include "mainwindow/MainSyncForm.h"
#include "mainwindow/SettingsFileKeys.h"
#include "mainwindow/SettingsFileLists.h"
#include "mainwindow/SettingsFileValues.h"
#include "mainwindow/StartupState.h"
#include "platform/ApplicationObject.h"
#include "platform/DialogService.h"
#include "platform/DosPath.h"
#include "platform/LocaleFormats.h"
#include "platform/ProfileFile.h"
#include "platform/widgets/Tag.h"
#include "reporting/ReportForm1.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

using namespace SettingsSection;

namespace {

void showError(TMainSyncForm *form, const QString &text)
{
    DialogService::instance().messageBox(text, ApplicationObject::title(),
                                         DialogService::MessageKind::Error, DialogService::Ok,
                                         form);
}

void writeCheck(ProfileFile &profile, const QString &section, const QString &key,
                const QAbstractButton *box)
{
    profile.writeBool(section, key, box->isChecked());
}

void writeMark(ProfileFile &profile, const QString &section, const QString &key,
               const QAction *item)
{
    profile.writeBool(section, key, item->isChecked());
}

void writeMisc(ProfileFile &profile)
{
    profile.writeString(Misc, "Compile Date", "November 15, 1996");
    profile.writeString(Misc, "Windows Version", "Win3.x");
}

void writeCompression(ProfileFile &profile, TMainSyncForm *form)
{
    writeCheck(profile, Compression, "Use Compression", form->UseCompression);
    profile.writeInteger(Compression, "CompressExpand", form->CompressExpand->itemIndex());
    profile.writeInteger(Compression, "Compression Speed", form->CompressionSpeed->itemIndex());
    if (form->CompressedFileExt->text().isEmpty())
        form->CompressedFileExt->setText(QStringLiteral("ZIP"));
    profile.writeString(Compression, "CompressedFileExt", form->CompressedFileExt->text());
}

// A minimized unattended run may have left the window beyond the screen's right edge.
void restoreLeftEdge(TMainSyncForm *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen && form->x() > screen->geometry().width())
        form->move(SavedMainLeft(), form->y());
}

void writeApplication(ProfileFile &profile, TMainSyncForm *form)
{
    profile.writeInteger(Application, "MainLeft", form->x());
    profile.writeInteger(Application, "MainTop", form->y());
    if (ReportForm1) {
        profile.writeInteger(Application, "ReportLeft", ReportForm1->x());
        profile.writeInteger(Application, "ReportTop", ReportForm1->y());
    }
    writeMark(profile, Application, "ShowHint", form->ShowHints1);
    writeMark(profile, Application, "MenuAutoPopup", form->EnablePopUpMenus1);
    profile.writeInteger(Application, "ShowBottomMenu", form->TabSet2->currentIndex());
    profile.writeInteger(Application, "ShowTopMenu", form->TabSet1->currentIndex());
    writeMark(profile, Application, "ExpandOptionsDisplay", form->ExpandOptions1);
    writeMark(profile, Application, "SaveSettingsOnExit", form->SaveSettingsOnExit1);
    writeMark(profile, Application, "SortFileLists", form->SortFileLists1);
    writeMark(profile, Application, "DisplayMessages", form->DisplayMessages);
}

void writeReport(ProfileFile &profile, TMainSyncForm *form)
{
    writeCheck(profile, Report, "UseLogFile", form->UseLogFileCheck);
    writeCheck(profile, Report, "ReportLogOverwrite", form->ReportLogOverwrite);
    writeCheck(profile, Report, "ReportPreLogOverwrite", form->ReportPreLogOverwrite);
    writeCheck(profile, Report, "ReportEmptyFolders", form->ReportEmptyFoldersCheck);
    writeCheck(profile, Report, "ReportUpdateFiles", form->ReportUpdateFilesCheck);
    writeCheck(profile, Report, "ReportAddedFiles", form->ReportAddedFilesCheck);
    writeCheck(profile, Report, "ReportFileDate", form->ReportFileDateCheck);
    writeCheck(profile, Report, "ReportFileTime", form->ReportFileTimeCheck);
    writeCheck(profile, Report, "ReportFileSize", form->ReportFileSizeCheck);
    writeCheck(profile, Report, "ReportFileErrors", form->ReportFileErrorsCheck);
    writeCheck(profile, Report, "ReportAppErrors", form->ReportAppErrorsCheck);
    writeCheck(profile, Report, "ReportDirCreation", form->ReportDirectoryCreationCheck);
    profile.writeString(Report, "LogFileName", form->LogFileName->text());
    profile.writeString(Report, "PreReportFileName", form->PreReportFileName->text());
    writeCheck(profile, Report, "UseReportForm", form->UseReportForm);
    writeCheck(profile, Report, "ListUnMatchedFiles", form->ListUnMatchedFiles);
}

bool writeDate(ProfileFile &profile, const QString &key, const QLineEdit *field,
               TMainSyncForm *form)
{
    const std::optional<qint32> stamp =
        StoredDateOfText(field->text(), LocaleFormats::current());
    if (!stamp) {
        showError(form, QStringLiteral("'%1' is not a valid date and time").arg(field->text()));
        return false;
    }
    profile.writeInteger(File, key, *stamp);
    return true;
}

bool writeFileOptions(ProfileFile &profile, TMainSyncForm *form)
{
    writeCheck(profile, File, "UseDatesFromTo", form->UseDatesFromTo);
    if (!writeDate(profile, "UseDateFrom", form->UseDateFrom, form)
        || !writeDate(profile, "UseDateTo", form->UseDateTo, form))
        return false;
    // The button's own state, whatever its group's.
    profile.writeBool(File, "TodayFrom",
                      form->TodayFrom->isEnabledTo(form->TodayFrom->parentWidget()));
    writeCheck(profile, File, "UseDatesNoDays", form->UseDatesNoDays);
    profile.writeString(File, "PastDaysCount", form->PastDaysCount->text());
    writeCheck(profile, File, "UseDatesAll", form->UseDatesAll);
    writeCheck(profile, File, "CheckArchive", form->CheckArchive);
    writeCheck(profile, File, "CheckReadOnly", form->CheckReadOnly);
    writeCheck(profile, File, "CheckSystem", form->CheckSystem);
    writeCheck(profile, File, "CheckHidden", form->CheckHidden);
    profile.writeString(File, "IncludeString", form->IncludeString->currentText());
    writeCheck(profile, File, "CreateSubFolderOption", form->CreateSubFolder);
    writeCheck(profile, File, "UpdateFilesOption", form->UpdateFilesOption);
    writeCheck(profile, File, "AddFilesOption", form->AddFilesOption);
    writeCheck(profile, File, "IncludeSubFolderOption", form->IncludeSubFolderOption);
    profile.writeString(File, "MaxFileSize", form->MaxFileSize->text());
    profile.writeString(File, "MinFileSize", form->MinFileSize->text());
    writeCheck(profile, File, "DeleteUnmatched", form->DeleteUnmatched);
    profile.writeInteger(File, "DeleteUnmatchedWarningDelay", Tag(form->DeleteUnmatched));
    writeCheck(profile, File, "ReplicateFolders", form->ReplicateFolders);
    return true;
}

} // namespace

bool SaveSettings()
{
    TMainSyncForm *form = MainSyncForm;
    if (!form)
        return false;
    const QString dosPath = SettingsFile();
    // Everything is gathered first and written whole, so a failed save leaves the old file.
    ProfileFile profile(DosFs::resolveForWrite(dosPath));
    writeMisc(profile);
    writeCompression(profile, form);
    restoreLeftEdge(form);
    writeApplication(profile, form);
    writeReport(profile, form);
    if (!writeFileOptions(profile, form))
        return false;
    SaveHistories(profile, form);
    if (!profile.updateFile()) {
        showError(form, QStringLiteral("Unable to write to %1").arg(dosPath));
        return false;
    }
    return true;
}
