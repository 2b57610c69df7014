// Loading the settings file into the main window's controls.
#include "mainwindow/SettingsFile.h"

#include "compression/FolderArchives.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/SettingsFileKeys.h"
#include "mainwindow/SettingsFileLists.h"
#include "mainwindow/SettingsFileValues.h"
#include "mainwindow/StartupState.h"
#include "platform/DialogService.h"
#include "platform/DosPath.h"
#include "platform/LocaleFormats.h"
#include "platform/ProfileFile.h"
#include "platform/widgets/Tag.h"

#include <limits>

using namespace SettingsSection;

namespace {

constexpr qint64 kMaxFileSizeCount = std::numeric_limits<qint64>::max();
constexpr qint64 kMaxDayCount = std::numeric_limits<qint32>::max();

// The file may turn a mode off; an exclusive radio button unchecks only with exclusivity off.
void setRadioChecked(QRadioButton *button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    if (checked) {
        button->setChecked(true);
        return;
    }
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

void loadCheck(const ProfileFile &profile, const QString &section, const QString &key,
               bool defaultValue, QAbstractButton *box)
{
    box->setChecked(profile.readBool(section, key, defaultValue));
}

void loadMark(const ProfileFile &profile, const QString &section, const QString &key,
              bool defaultValue, QAction *item)
{
    item->setChecked(profile.readBool(section, key, defaultValue));
}

void loadWindowPosition(const ProfileFile &profile, TMainSyncForm *form)
{
    constexpr int low = std::numeric_limits<qint16>::min();
    constexpr int high = std::numeric_limits<qint16>::max();
    const int left = ReadIntegerInRange(profile, Application, "MainLeft", 50, low, high);
    SetSavedMainLeft(left);
    const int top = ReadIntegerInRange(profile, Application, "MainTop", 100, low, high);
    form->move(left, top);
}

void loadApplicationMarks(const ProfileFile &profile, TMainSyncForm *form)
{
    const bool showHint = profile.readBool(Application, "ShowHint", false);
    form->ShowHints1->setChecked(!showHint);
    form->ShowHints1Click();
    loadMark(profile, Application, "MenuAutoPopup", true, form->EnablePopUpMenus1);
    loadMark(profile, Application, "ExpandOptionsDisplay", false, form->ExpandOptions1);
}

void loadTabs(const ProfileFile &profile, TMainSyncForm *form)
{
    form->TabSet2->setCurrentIndex(ReadIntegerInRange(profile, Application, "ShowBottomMenu", 0,
                                                      0, form->TabSet2->count() - 1));
    form->TabSet1->setCurrentIndex(ReadIntegerInRange(profile, Application, "ShowTopMenu", 0, 0,
                                                      form->TabSet1->count() - 1));
}

void loadCompression(const ProfileFile &profile, TMainSyncForm *form)
{
    loadCheck(profile, Compression, "Use Compression", false, form->UseCompression);
    form->CompressExpand->setItemIndex(ReadIntegerInRange(profile, Compression, "CompressExpand",
                                                          0, 0, form->CompressExpand->count() - 1));
    form->CompressionSpeed->setItemIndex(
        ReadIntegerInRange(profile, Compression, "Compression Speed", 0, 0,
                           form->CompressionSpeed->count() - 1));
    form->SavePassword->setEnabled(false);
    // The save never writes an empty extension; an archive needs one.
    const QString extension = profile.readString(Compression, "CompressedFileExt", "ZIP");
    form->CompressedFileExt->setText(extension.isEmpty() ? QStringLiteral("ZIP") : extension);
    ArchiveExtension = ArchiveExtensionFromText(form->CompressedFileExt->text());
}

void loadReportOptions(const ProfileFile &profile, TMainSyncForm *form)
{
    loadCheck(profile, Report, "UseLogFile", true, form->UseLogFileCheck);
    loadCheck(profile, Report, "ReportLogOverwrite", false, form->ReportLogOverwrite);
    loadCheck(profile, Report, "ReportPreLogOverwrite", false, form->ReportPreLogOverwrite);
    loadCheck(profile, Report, "ReportEmptyFolders", true, form->ReportEmptyFoldersCheck);
    loadCheck(profile, Report, "ReportUpdateFiles", true, form->ReportUpdateFilesCheck);
    loadCheck(profile, Report, "ReportAddedFiles", true, form->ReportAddedFilesCheck);
    loadCheck(profile, Report, "ReportFileDate", true, form->ReportFileDateCheck);
    loadCheck(profile, Report, "ReportFileTime", true, form->ReportFileTimeCheck);
    loadCheck(profile, Report, "ReportFileSize", true, form->ReportFileSizeCheck);
    loadCheck(profile, Report, "ReportFileErrors", true, form->ReportFileErrorsCheck);
    loadCheck(profile, Report, "ReportAppErrors", true, form->ReportAppErrorsCheck);
    loadCheck(profile, Report, "ReportDirCreation", true, form->ReportDirectoryCreationCheck);
    form->LogFileName->setText(profile.readString(Report, "LogFileName", "Koravine.Log"));
    form->PreReportFileName->setText(profile.readString(Report, "PreReportFileName",
                                                        "PreSync.Log"));
    loadCheck(profile, Report, "ListUnMatchedFiles", false, form->ListUnMatchedFiles);
    loadCheck(profile, Report, "UseReportForm", true, form->UseReportForm);
}

std::optional<QDate> storedDay(const ProfileFile &profile, const QString &key, qint32 defaultValue)
{
    const std::optional<int> stamp = ReadStoredInteger(profile, File, key, defaultValue);
    return stamp ? DayOfStoredDate(*stamp) : std::nullopt;
}

void loadDates(const ProfileFile &profile, TMainSyncForm *form)
{
    const LocaleFormats &formats = LocaleFormats::current();
    const QDate today = QDate::currentDate();
    const std::optional<QDate> from = storedDay(profile, "UseDateFrom", kFirstStoredDate);
    const std::optional<QDate> to = storedDay(profile, "UseDateTo", StoredDateOfDay(today));
    if (from && to) {
        form->UseDateFrom->setText(formats.dateToStr(*from));
        form->UseDateTo->setText(formats.dateToStr(*to));
        return;
    }
    const QString fromText = formats.dateToStr(QDate(1980, 1, 1));
    const QString toText = formats.dateToStr(today);
    if (form->UseDatesFromTo->isChecked())
        DialogService::instance().messageBox(DateResetWarning(fromText, toText), {},
                                             DialogService::MessageKind::Warning,
                                             DialogService::Ok, form);
    form->UseDateFrom->setText(fromText);
    form->UseDateTo->setText(toText);
}

void loadDateWindow(const ProfileFile &profile, TMainSyncForm *form)
{
    setRadioChecked(form->UseDatesFromTo, profile.readBool(File, "UseDatesFromTo", false));
    loadDates(profile, form);
    form->TodayFrom->setEnabled(profile.readBool(File, "TodayFrom", false));
    setRadioChecked(form->UseDatesNoDays, profile.readBool(File, "UseDatesNoDays", false));
    form->PastDaysCount->setText(
        StoredCountText(profile.readString(File, "PastDaysCount", "3"), "3", kMaxDayCount));
    setRadioChecked(form->UseDatesAll, profile.readBool(File, "UseDatesAll", true));

    // The mode is chosen again so that its own click comes last.
    QRadioButton *mode = form->UseDatesFromTo->isChecked() ? form->UseDatesFromTo
        : form->UseDatesNoDays->isChecked()                ? form->UseDatesNoDays
                                                           : form->UseDatesAll;
    setRadioChecked(mode == form->UseDatesAll ? form->UseDatesNoDays : form->UseDatesAll, true);
    setRadioChecked(mode, true);
}

void loadFileFilters(const ProfileFile &profile, TMainSyncForm *form)
{
    loadCheck(profile, File, "CheckArchive", true, form->CheckArchive);
    loadCheck(profile, File, "CheckReadOnly", true, form->CheckReadOnly);
    loadCheck(profile, File, "CheckSystem", true, form->CheckSystem);
    loadCheck(profile, File, "CheckHidden", true, form->CheckHidden);
    loadCheck(profile, File, "CreateSubFolderOption", true, form->CreateSubFolder);
    loadCheck(profile, File, "UpdateFilesOption", true, form->UpdateFilesOption);
    loadCheck(profile, File, "AddFilesOption", true, form->AddFilesOption);
    loadCheck(profile, File, "IncludeSubFolderOption", true, form->IncludeSubFolderOption);
    form->MinFileSize->setText(
        StoredCountText(profile.readString(File, "MinFileSize", "0"), "0", kMaxFileSizeCount));
    form->MaxFileSize->setText(
        StoredCountText(profile.readString(File, "MaxFileSize", "0"), "0", kMaxFileSizeCount));
}

void loadDeletion(const ProfileFile &profile, TMainSyncForm *form)
{
    // -2 keeps the Replicate Notice from showing while the box is set.
    SetTag(form->DeleteUnmatched, -2);
    loadCheck(profile, File, "DeleteUnmatched", false, form->DeleteUnmatched);
    SetTag(form->DeleteUnmatched, profile.readInteger(File, "DeleteUnmatchedWarningDelay", 10));
    form->ReplicateFolders->setChecked(form->DeleteUnmatched->isChecked()
                                       && profile.readBool(File, "ReplicateFolders", false));
}

} // namespace

void LoadSettings(const QObject *sender)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form)
        return;
    const ProfileFile profile(DosFs::resolveForRead(SettingsFile()));
    const bool atStartUp = sender == form;

    if (atStartUp)
        loadWindowPosition(profile, form);
    loadApplicationMarks(profile, form);
    if (atStartUp)
        loadTabs(profile, form);
    loadMark(profile, Application, "SaveSettingsOnExit", true, form->SaveSettingsOnExit1);
    loadMark(profile, Application, "DisplayMessages", true, form->DisplayMessages);
    loadCompression(profile, form);
    loadReportOptions(profile, form);
    loadDateWindow(profile, form);
    loadFileFilters(profile, form);
    LoadBatchHistory(profile, form);
    LoadExclusionHistory(profile, form);
    LoadIncludeHistory(profile, form);
    loadMark(profile, Application, "SortFileLists", false, form->SortFileLists1);
    loadDeletion(profile, form);
    LoadRecentFolders(profile, form);
}
