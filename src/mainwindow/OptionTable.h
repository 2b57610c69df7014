#pragma once

#include "mainwindow/SyncOptions.h"
#include "ui_MainSyncForm.h"

#include <QString>
#include <QVariant>

#include <array>
#include <string_view>

// Every user option once: its group (which is also its section of the settings file), its key,
// its control, how the control holds it, the value the settings loader gives a missing key, and
// the column of a batch item that carries it. The settings loader and saver, the options
// snapshot and the batch item's writer and reader all walk this table. Within a group the
// entries stand in the order the settings file is written.

enum class TOptionGroup { File, Compression, Report, Application };

enum class TOptionKind {
    Check,     // a check box's or radio button's check mark
    Mark,      // a menu item's check mark
    Text,      // an edit's text
    ComboText, // a combo box's text
    DaysText,  // an edit holding a count of days (digits only)
    SizeText,  // an edit holding a count of bytes (digits only)
    Date,      // an edit holding a short date, stored as a DOS date-time
    Index,     // a radio group's item index
    TabIndex,  // a tab strip's index
    TagValue,  // a control's tag
    Enabled,   // a button's own enabled state
};

struct TOptionEntry
{
    const char *field;         // the name in TSyncOptions
    TOptionGroup group;
    const char *key;           // the settings key; nullptr when the file keeps none
    TOptionKind kind;
    const char *loaderDefault; // as text: "1"/"0", a number, a text
    QObject *(*control)(const Ui::MainSyncFormLayout &);
    void (*store)(TSyncOptions &, const QVariant &);
    int batchColumn = -1;      // the batch item's column; -1 when an item carries none
    int batchValue = 0;        // attribute bit (column 4) or date mode (column 5)
};

#define KV_OPTION(group, field, key, kind, def, control, ...)                                   \
    TOptionEntry                                                                               \
    {                                                                                          \
        #field, TOptionGroup::group, key, TOptionKind::kind, def,                              \
            [](const Ui::MainSyncFormLayout &f) -> QObject * { return f.control; },             \
            [](TSyncOptions &o, const QVariant &v) {                                           \
                o.group.field = v.value<std::remove_cvref_t<decltype(o.group.field)>>();       \
            },                                                                                 \
            __VA_ARGS__                                                                        \
    }

inline constexpr std::array kOptionTable{
    KV_OPTION(Compression, UseCompression, "Use Compression", Check, "0", UseCompression, 10),
    KV_OPTION(Compression, CompressExpand, "CompressExpand", Index, "0", CompressExpand, 28),
    KV_OPTION(Compression, CompressionSpeed, "Compression Speed", Index, "0", CompressionSpeed,
              29),
    KV_OPTION(Compression, CompressedFileExt, "CompressedFileExt", Text, "ZIP",
              CompressedFileExt, -1),
    // Kept in the password file, never in the settings file.
    KV_OPTION(Compression, PassWordName, nullptr, Text, "", PassWordName, 30),

    KV_OPTION(Application, ShowHint, "ShowHint", Mark, "0", ShowHints1, -1),
    KV_OPTION(Application, MenuAutoPopup, "MenuAutoPopup", Mark, "1", EnablePopUpMenus1, -1),
    KV_OPTION(Application, ShowBottomMenu, "ShowBottomMenu", TabIndex, "0", TabSet2, -1),
    KV_OPTION(Application, ShowTopMenu, "ShowTopMenu", TabIndex, "0", TabSet1, -1),
    KV_OPTION(Application, ExpandOptionsDisplay, "ExpandOptionsDisplay", Mark, "0",
              ExpandOptions1, -1),
    KV_OPTION(Application, SaveSettingsOnExit, "SaveSettingsOnExit", Mark, "1",
              SaveSettingsOnExit1, -1),
    KV_OPTION(Application, SortFileLists, "SortFileLists", Mark, "0", SortFileLists1, -1),
    KV_OPTION(Application, DisplayMessages, "DisplayMessages", Mark, "1", DisplayMessages, -1),

    KV_OPTION(Report, UseLogFile, "UseLogFile", Check, "1", UseLogFileCheck, 19),
    // Column 23 holds a second copy; column 20 decides.
    KV_OPTION(Report, ReportLogOverwrite, "ReportLogOverwrite", Check, "0", ReportLogOverwrite,
              20),
    KV_OPTION(Report, ReportPreLogOverwrite, "ReportPreLogOverwrite", Check, "0",
              ReportPreLogOverwrite, -1),
    KV_OPTION(Report, ReportEmptyFolders, "ReportEmptyFolders", Check, "1",
              ReportEmptyFoldersCheck, -1),
    KV_OPTION(Report, ReportUpdateFiles, "ReportUpdateFiles", Check, "1", ReportUpdateFilesCheck,
              -1),
    KV_OPTION(Report, ReportAddedFiles, "ReportAddedFiles", Check, "1", ReportAddedFilesCheck,
              -1),
    KV_OPTION(Report, ReportFileDate, "ReportFileDate", Check, "1", ReportFileDateCheck, -1),
    KV_OPTION(Report, ReportFileTime, "ReportFileTime", Check, "1", ReportFileTimeCheck, -1),
    KV_OPTION(Report, ReportFileSize, "ReportFileSize", Check, "1", ReportFileSizeCheck, -1),
    KV_OPTION(Report, ReportFileErrors, "ReportFileErrors", Check, "1", ReportFileErrorsCheck,
              -1),
    KV_OPTION(Report, ReportAppErrors, "ReportAppErrors", Check, "1", ReportAppErrorsCheck, -1),
    KV_OPTION(Report, ReportDirCreation, "ReportDirCreation", Check, "1",
              ReportDirectoryCreationCheck, -1),
    KV_OPTION(Report, LogFileName, "LogFileName", Text, "Koravine.Log", LogFileName, 22),
    KV_OPTION(Report, PreReportFileName, "PreReportFileName", Text, "PreSync.Log",
              PreReportFileName, -1),
    KV_OPTION(Report, UseReportForm, "UseReportForm", Check, "1", UseReportForm, -1),
    KV_OPTION(Report, ListUnMatchedFiles, "ListUnMatchedFiles", Check, "0", ListUnMatchedFiles,
              -1),

    KV_OPTION(File, UseDatesFromTo, "UseDatesFromTo", Check, "0", UseDatesFromTo, 5, 1),
    KV_OPTION(File, UseDateFrom, "UseDateFrom", Date, "2162688", UseDateFrom, 6),
    // Today, which no constant can hold.
    KV_OPTION(File, UseDateTo, "UseDateTo", Date, "", UseDateTo, 7),
    KV_OPTION(File, TodayFrom, "TodayFrom", Enabled, "0", TodayFrom, -1),
    KV_OPTION(File, UseDatesNoDays, "UseDatesNoDays", Check, "0", UseDatesNoDays, 5, 2),
    KV_OPTION(File, PastDaysCount, "PastDaysCount", DaysText, "3", PastDaysCount, 8),
    KV_OPTION(File, UseDatesAll, "UseDatesAll", Check, "1", UseDatesAll, 5, 3),
    KV_OPTION(File, CheckArchive, "CheckArchive", Check, "1", CheckArchive, 4, 32),
    KV_OPTION(File, CheckReadOnly, "CheckReadOnly", Check, "1", CheckReadOnly, 4, 1),
    KV_OPTION(File, CheckSystem, "CheckSystem", Check, "1", CheckSystem, 4, 4),
    KV_OPTION(File, CheckHidden, "CheckHidden", Check, "1", CheckHidden, 4, 2),
    // Written only: the loader restores the field from the include history.
    KV_OPTION(File, IncludeString, "IncludeString", ComboText, "*.*", IncludeString, 13),
    KV_OPTION(File, CreateSubFolderOption, "CreateSubFolderOption", Check, "1", CreateSubFolder,
              17),
    KV_OPTION(File, UpdateFilesOption, "UpdateFilesOption", Check, "1", UpdateFilesOption, 11),
    KV_OPTION(File, AddFilesOption, "AddFilesOption", Check, "1", AddFilesOption, 12),
    KV_OPTION(File, IncludeSubFolderOption, "IncludeSubFolderOption", Check, "1",
              IncludeSubFolderOption, 9),
    KV_OPTION(File, MaxFileSize, "MaxFileSize", SizeText, "0", MaxFileSize, 15),
    KV_OPTION(File, MinFileSize, "MinFileSize", SizeText, "0", MinFileSize, 16),
    KV_OPTION(File, DeleteUnmatched, "DeleteUnmatched", Check, "0", DeleteUnmatched, 27),
    KV_OPTION(File, DeleteUnmatchedWarningDelay, "DeleteUnmatchedWarningDelay", TagValue, "10",
              DeleteUnmatched, 26),
    KV_OPTION(File, ReplicateFolders, "ReplicateFolders", Check, "0", ReplicateFolders, 25),
    // Kept in the exclusion history.
    KV_OPTION(File, ExcludeString, nullptr, ComboText, "", ExcludeString, 14),
    // Set only in the Replicate Notice and never saved.
    KV_OPTION(File, DeletionCountdown, nullptr, TagValue, "10", ReplicateFolders, -1),
};

#undef KV_OPTION

// The entry of a settings key (or, for options the file keeps none of, of a field name).
const TOptionEntry &OptionEntry(std::string_view keyOrField);
// The settings section of a group.
QString OptionSection(TOptionGroup group);

// The control's value: a bool, an int or a QString by the entry's kind.
QVariant ReadOptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form);
// Sets the control as a user's change would (its handlers run when the state changes); an
// exclusive radio button is also unchecked when asked.
void SetOptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form,
                      const QVariant &value);
// The loader's default as the value its kind holds.
QVariant OptionDefault(const TOptionEntry &entry);
