// Loading the settings file into the main window's controls.
#include "mainwindow/SettingsFile.h"

#include "compression/PasswordFile.h"
#include "core/compression/FolderArchives.h"
#include "core/mainwindow/CommandLine.h"
#include "core/mainwindow/SettingsFileKeys.h"
#include "core/mainwindow/SettingsFileValues.h"
#include "mainwindow/AppArguments.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/OptionControls.h"
#include "mainwindow/OptionCoupling.h"
#include "mainwindow/SettingsFileLists.h"
#include "mainwindow/StartupState.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProfileFile.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/LogWriter.h"

#include <QSignalBlocker>
#include <QTabBar>

#include <limits>
#include <string_view>

using namespace SettingsSection;

namespace {

// Upper limits handed to StoredCountText: a file size may use the full 64-bit range, while a day
// count has to fit into 32 bits.
constexpr qint64 kMaxFileSizeCount = std::numeric_limits<qint64>::max();
constexpr qint64 kMaxDayCount = std::numeric_limits<qint32>::max();

// The casts are unchecked, so this may be called only for Index and TabIndex entries, whose
// controls have these types. A strip with three tabs gives 2.
int lastIndex(const TOptionEntry &entry, const TMainSyncForm &form)
{
    QObject *control = OptionControl(entry, form);
    if (entry.kind == TOptionKind::TabIndex)
        return static_cast<QTabBar *>(control)->count() - 1;
    return static_cast<TRadioGroup *>(control)->count() - 1;
}

// The stored value of a plain key, read by its kind; the loader's default when it is missing.
QVariant storedValue(const ProfileFile &profile, const TOptionEntry &entry,
                     const TMainSyncForm &form)
{
    const QString section = OptionSection(entry.group);
    const QString key = QString::fromLatin1(entry.key);
    const QVariant fallback = OptionDefault(entry);
    switch (entry.kind) {
    case TOptionKind::Check:
    case TOptionKind::Mark:
    case TOptionKind::Enabled:
        return profile.readBool(section, key, fallback.toBool());
    case TOptionKind::Index:
    case TOptionKind::TabIndex:
        // The upper bound comes from the control as it is now, so its entries must be in place
        // before the load.
        return ReadIntegerInRange(profile, section, key, fallback.toInt(), 0,
                                  lastIndex(entry, form));
    case TOptionKind::TagValue:
        return profile.readInteger(section, key, fallback.toInt());
    case TOptionKind::DaysText:
    case TOptionKind::SizeText:
        return StoredCountText(
            profile.readString(section, key, fallback.toString()), fallback.toString(),
            entry.kind == TOptionKind::DaysText ? kMaxDayCount : kMaxFileSizeCount);
    case TOptionKind::Text:
    case TOptionKind::ComboText:
    case TOptionKind::Date:
        // A Date entry would come back from here as plain text; loadDates reads those keys as
        // integers through storedDay instead.
        break;
    }
    return profile.readString(section, key, fallback.toString());
}

// The handler that flips the mark then applies the stored value, with all its effects.
void setOppositeMark(QAction *item, bool value)
{
    // The blocker keeps this preparatory change from setting off handlers for the wrong value. For
    // a stored true the mark becomes false here, and the click handler that the caller runs next
    // turns it to true.
    const QSignalBlocker blocker(item);
    item->setChecked(!value);
}

// Plain keys, in the order given, each into its control.
void loadOptions(const ProfileFile &profile, TMainSyncForm *form,
                 std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        const TOptionEntry &entry = OptionEntry(key);
        SetOptionControl(entry, *form, storedValue(profile, entry, *form));
    }
}

void loadWindowPosition(const ProfileFile &profile, TMainSyncForm *form)
{
    // Positions may be negative, as they are on a screen to the left of the main one, so the range
    // is the signed 16-bit one, -32768 to 32767, and not one starting at 0.
    constexpr int low = std::numeric_limits<qint16>::min();
    constexpr int high = std::numeric_limits<qint16>::max();
    const int left = ReadIntegerInRange(profile, Application, "MainLeft", 50, low, high);
    SetSavedMainLeft(left);
    const int top = ReadIntegerInRange(profile, Application, "MainTop", 100, low, high);
    form->move(left, top);
}

void loadApplicationMarks(const ProfileFile &profile, TMainSyncForm *form)
{
    const bool showHint = storedValue(profile, OptionEntry("ShowHint"), *form).toBool();
    form->ShowHints1->setChecked(!showHint);
    form->ShowHints1Click();
    setOppositeMark(form->EnablePopUpMenus1,
                    storedValue(profile, OptionEntry("MenuAutoPopup"), *form).toBool());
    form->EnablePopUpMenus1Click();
    // The flip for this mark is done by the handler of the options button, so that is the one
    // called next.
    setOppositeMark(form->ExpandOptions1,
                    storedValue(profile, OptionEntry("ExpandOptionsDisplay"), *form).toBool());
    form->ShowOptionsButtonClick();
}

void loadTabs(const ProfileFile &profile, TMainSyncForm *form)
{
    // An index the strip cannot show falls back to its first tab.
    form->SetTabs2AndMenus(storedValue(profile, OptionEntry("ShowBottomMenu"), *form).toInt());
    form->SetTabs1AndMenus(storedValue(profile, OptionEntry("ShowTopMenu"), *form).toInt());
}

void loadCompression(const ProfileFile &profile, TMainSyncForm *form)
{
    loadOptions(profile, form, {"Use Compression", "CompressExpand", "Compression Speed"});
    LoadPasswordFile();
    // The save never writes an empty extension; an archive needs one.
    const TOptionEntry &extension = OptionEntry("CompressedFileExt");
    const QString text = storedValue(profile, extension, *form).toString();
    form->CompressedFileExt->setText(text.isEmpty() ? OptionDefault(extension).toString() : text);
    // Taken from the box and not from the stored text, so that the extension in use matches the
    // one on display, also when the default has just replaced an empty value.
    ArchiveExtension = ArchiveExtensionFromText(form->CompressedFileExt->text());
}

void loadReportOptions(const ProfileFile &profile, TMainSyncForm *form)
{
    loadOptions(profile, form,
                {"UseLogFile", "ReportLogOverwrite", "ReportPreLogOverwrite", "ReportEmptyFolders",
                 "ReportUpdateFiles", "ReportAddedFiles", "ReportFileDate", "ReportFileTime",
                 "ReportFileSize", "ReportFileErrors", "ReportAppErrors", "ReportDirCreation",
                 "LogFileName", "PreReportFileName", "ListUnMatchedFiles", "UseReportForm"});
    // Called directly because a Qt control set to the state it already has sends no change signal.
    // It comes last so that the handler finds the other report options loaded.
    form->UseReportFormClick();
}

// No value comes back in two cases, which the caller treats alike: the key holds no usable
// integer, or the integer does not stand for a day.
std::optional<QDate> storedDay(const ProfileFile &profile, const QString &key, qint32 defaultValue)
{
    const std::optional<int> stamp = ReadStoredInteger(profile, File, key, defaultValue);
    return stamp ? DayOfStoredDate(*stamp) : std::nullopt;
}

void loadDates(const ProfileFile &profile, TMainSyncForm *form)
{
    const LocaleFormats &formats = LocaleFormats::current();
    // Taken once, so that the default for the end date, the warning and the box all name the same
    // day even if midnight passes during the load.
    const QDate today = QDate::currentDate();
    const std::optional<QDate> from =
        storedDay(profile, "UseDateFrom", OptionDefault(OptionEntry("UseDateFrom")).toInt());
    const std::optional<QDate> to = storedDay(profile, "UseDateTo", StoredDateOfDay(today));
    // The two dates are accepted or reset as a pair. With a good UseDateFrom and an unreadable
    // UseDateTo, the good one is dropped too and the range becomes 1 January 1980 to today.
    if (from && to) {
        form->UseDateFrom->setText(formats.dateToStr(*from));
        form->UseDateTo->setText(formats.dateToStr(*to));
        return;
    }
    const QString fromText = formats.dateToStr(QDate(1980, 1, 1));
    const QString toText = formats.dateToStr(today);
    // The user hears of the reset only if the date range is in use; otherwise the dates are
    // replaced silently.
    if (form->UseDatesFromTo->isChecked()) {
        // A scheduled run has nobody to answer: the warning goes to the error log instead.
        if (FindParamIndex(ProgramParameters(), QStringLiteral("AUTORUN")) > 0)
            WriteLog(DateResetWarning(fromText, toText), lcAppError);
        else
            DialogService::instance().messageBox(DateResetWarning(fromText, toText), {},
                                                 DialogService::MessageKind::Warning,
                                                 DialogService::Ok, form);
    }
    form->UseDateFrom->setText(fromText);
    form->UseDateTo->setText(toText);
}

void loadDateWindow(const ProfileFile &profile, TMainSyncForm *form)
{
    // This key has to be loaded ahead of the others, because loadDates looks at the button to
    // decide whether a reset of the dates deserves a warning.
    loadOptions(profile, form, {"UseDatesFromTo"});
    loadDates(profile, form);
    loadOptions(profile, form, {"TodayFrom", "UseDatesNoDays", "PastDaysCount", "UseDatesAll"});

    // The mode is chosen again so that its own click comes last.
    QRadioButton *mode = form->UseDatesFromTo->isChecked()   ? form->UseDatesFromTo
                         : form->UseDatesNoDays->isChecked() ? form->UseDatesNoDays
                                                             : form->UseDatesAll;
    (mode == form->UseDatesAll ? form->UseDatesNoDays : form->UseDatesAll)->setChecked(true);
    // A button that is already on sends no signal when checked again, which is why another was
    // switched on just before. For UseDatesFromTo the detour goes through UseDatesAll; for
    // UseDatesAll itself it goes through UseDatesNoDays.
    mode->setChecked(true);
}

void loadFileFilters(const ProfileFile &profile, TMainSyncForm *form)
{
    loadOptions(profile, form,
                {"CheckArchive", "CheckReadOnly", "CheckSystem", "CheckHidden",
                 "CreateSubFolderOption", "UpdateFilesOption", "AddFilesOption",
                 "IncludeSubFolderOption", "MinFileSize", "MaxFileSize"});
}

void loadDeletion(const ProfileFile &profile, TMainSyncForm *form)
{
    SetDeleteUnmatchedWithoutNotice(
        storedValue(profile, OptionEntry("DeleteUnmatched"), *form).toBool(),
        storedValue(profile, OptionEntry("DeleteUnmatchedWarningDelay"), *form).toInt());
    // Replicate Folders holds only together with Delete Unmatched.
    const TOptionEntry &replicate = OptionEntry("ReplicateFolders");
    // The condition asks the control and not the file, so it follows what the call above really
    // left set. A file with ReplicateFolders on but DeleteUnmatched off therefore loads with both
    // off.
    SetOptionControl(replicate, *form,
                     form->DeleteUnmatched->isChecked()
                         && storedValue(profile, replicate, *form).toBool());
}

} // namespace

// Many steps here run click handlers, so LoadDefaultSettings1Click puts SetSettingsLoading(2) and
// SetSettingsLoading(0) around the call and refreshes the file listings once afterwards. If a step
// throws, the groups before it stay loaded and those after it keep their former values; that
// caller shows the error and still ends the loading state.
void LoadSettings(const QObject *sender)
{
    TMainSyncForm *form = MainSyncForm;
    if (!form)
        return;
    const ProfileFile profile(DosFs::resolveForRead(SettingsFile()));
    // Only the address is compared: the menu command passes its own action, which differs from the
    // form, so a reload during work does not move the window or switch tabs.
    const bool atStartUp = sender == form;

    if (atStartUp)
        loadWindowPosition(profile, form);
    loadApplicationMarks(profile, form);
    if (atStartUp)
        loadTabs(profile, form);
    loadOptions(profile, form, {"SaveSettingsOnExit", "DisplayMessages"});
    loadCompression(profile, form);
    loadReportOptions(profile, form);
    loadDateWindow(profile, form);
    loadFileFilters(profile, form);
    // Besides filling its list this may load the latest batch file again, so its place matters:
    // the exclusion, include and deletion values are put in after it.
    LoadBatchHistory(profile, form);
    LoadExclusionHistory(profile, form);
    // Filling the box can already have made entry 0 the current one, in which case selecting it
    // sends no signal; the direct call makes sure the change is acted on.
    form->ExcludeStringChange();
    LoadIncludeHistory(profile, form);
    setOppositeMark(form->SortFileLists1,
                    storedValue(profile, OptionEntry("SortFileLists"), *form).toBool());
    form->SortFileLists1Click();
    loadDeletion(profile, form);
    LoadRecentFolders(profile, form);
}
