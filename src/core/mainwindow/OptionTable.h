#pragma once

#include "core/mainwindow/SyncOptions.h"

#include <QString>
#include <QVariant>

#include <array>
#include <string_view>
#include <type_traits>

// Every user option once: its group (which is also its section of the settings file), its key,
// how its control holds it, the value the settings loader gives a missing key, the control
// that holds it, and the column of a batch item that carries it. The settings loader and
// saver, the options snapshot and the batch item's writer and reader all walk this table.
// Within a group the entries stand in the order the settings file is written.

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

// option(group, field, key, kind, loader default, control, batch column[, batch value]): the
// key is nullptr when the file keeps none, the default is text ("1"/"0", a number, a text),
// the control is the main window's member that holds the option (bound by the windows in
// mainwindow/OptionControls.h), the batch column is -1 when an item carries none, and the
// batch value is the attribute bit (column 4) or the date mode (column 5).
// One option a line, as the table it is.
// clang-format off
#define KV_OPTION_TABLE(option) \
    option(Compression, UseCompression, "Use Compression", Check, "0", UseCompression, 10) \
    option(Compression, CompressExpand, "CompressExpand", Index, "0", CompressExpand, 28) \
    option(Compression, CompressionSpeed, "Compression Speed", Index, "0", CompressionSpeed, 29) \
    option(Compression, CompressedFileExt, "CompressedFileExt", Text, "ZIP", CompressedFileExt, -1) \
    /* Kept in the password file, never in the settings file. */ \
    option(Compression, PassWordName, nullptr, Text, "", PassWordName, 30) \
 \
    option(Application, ShowHint, "ShowHint", Mark, "0", ShowHints1, -1) \
    option(Application, MenuAutoPopup, "MenuAutoPopup", Mark, "1", EnablePopUpMenus1, -1) \
    option(Application, ShowBottomMenu, "ShowBottomMenu", TabIndex, "0", TabSet2, -1) \
    option(Application, ShowTopMenu, "ShowTopMenu", TabIndex, "0", TabSet1, -1) \
    option(Application, ExpandOptionsDisplay, "ExpandOptionsDisplay", Mark, "0", ExpandOptions1, -1) \
    option(Application, SaveSettingsOnExit, "SaveSettingsOnExit", Mark, "1", SaveSettingsOnExit1, -1) \
    option(Application, SortFileLists, "SortFileLists", Mark, "0", SortFileLists1, -1) \
    option(Application, DisplayMessages, "DisplayMessages", Mark, "1", DisplayMessages, -1) \
 \
    option(Report, UseLogFile, "UseLogFile", Check, "1", UseLogFileCheck, 19) \
    /* Column 23 holds a second copy; column 20 decides. */ \
    option(Report, ReportLogOverwrite, "ReportLogOverwrite", Check, "0", ReportLogOverwrite, 20) \
    option(Report, ReportPreLogOverwrite, "ReportPreLogOverwrite", Check, "0", ReportPreLogOverwrite, -1) \
    option(Report, ReportEmptyFolders, "ReportEmptyFolders", Check, "1", ReportEmptyFoldersCheck, -1) \
    option(Report, ReportUpdateFiles, "ReportUpdateFiles", Check, "1", ReportUpdateFilesCheck, -1) \
    option(Report, ReportAddedFiles, "ReportAddedFiles", Check, "1", ReportAddedFilesCheck, -1) \
    option(Report, ReportFileDate, "ReportFileDate", Check, "1", ReportFileDateCheck, -1) \
    option(Report, ReportFileTime, "ReportFileTime", Check, "1", ReportFileTimeCheck, -1) \
    option(Report, ReportFileSize, "ReportFileSize", Check, "1", ReportFileSizeCheck, -1) \
    option(Report, ReportFileErrors, "ReportFileErrors", Check, "1", ReportFileErrorsCheck, -1) \
    option(Report, ReportAppErrors, "ReportAppErrors", Check, "1", ReportAppErrorsCheck, -1) \
    option(Report, ReportDirCreation, "ReportDirCreation", Check, "1", ReportDirectoryCreationCheck, -1) \
    option(Report, LogFileName, "LogFileName", Text, "Koravine.Log", LogFileName, 22) \
    option(Report, PreReportFileName, "PreReportFileName", Text, "PreSync.Log", PreReportFileName, -1) \
    option(Report, UseReportForm, "UseReportForm", Check, "1", UseReportForm, -1) \
    option(Report, ListUnMatchedFiles, "ListUnMatchedFiles", Check, "0", ListUnMatchedFiles, -1) \
 \
    option(File, UseDatesFromTo, "UseDatesFromTo", Check, "0", UseDatesFromTo, 5, 1) \
    option(File, UseDateFrom, "UseDateFrom", Date, "2162688", UseDateFrom, 6) \
    /* Today, which no constant can hold. */ \
    option(File, UseDateTo, "UseDateTo", Date, "", UseDateTo, 7) \
    option(File, TodayFrom, "TodayFrom", Enabled, "0", TodayFrom, -1) \
    option(File, UseDatesNoDays, "UseDatesNoDays", Check, "0", UseDatesNoDays, 5, 2) \
    option(File, PastDaysCount, "PastDaysCount", DaysText, "3", PastDaysCount, 8) \
    option(File, UseDatesAll, "UseDatesAll", Check, "1", UseDatesAll, 5, 3) \
    option(File, CheckArchive, "CheckArchive", Check, "1", CheckArchive, 4, 32) \
    option(File, CheckReadOnly, "CheckReadOnly", Check, "1", CheckReadOnly, 4, 1) \
    option(File, CheckSystem, "CheckSystem", Check, "1", CheckSystem, 4, 4) \
    option(File, CheckHidden, "CheckHidden", Check, "1", CheckHidden, 4, 2) \
    /* Written only: the loader restores the field from the include history. */ \
    option(File, IncludeString, "IncludeString", ComboText, "*.*", IncludeString, 13) \
    option(File, CreateSubFolderOption, "CreateSubFolderOption", Check, "1", CreateSubFolder, 17) \
    option(File, UpdateFilesOption, "UpdateFilesOption", Check, "1", UpdateFilesOption, 11) \
    option(File, AddFilesOption, "AddFilesOption", Check, "1", AddFilesOption, 12) \
    option(File, IncludeSubFolderOption, "IncludeSubFolderOption", Check, "1", IncludeSubFolderOption, 9) \
    option(File, MaxFileSize, "MaxFileSize", SizeText, "0", MaxFileSize, 15) \
    option(File, MinFileSize, "MinFileSize", SizeText, "0", MinFileSize, 16) \
    option(File, DeleteUnmatched, "DeleteUnmatched", Check, "0", DeleteUnmatched, 27) \
    option(File, DeleteUnmatchedWarningDelay, "DeleteUnmatchedWarningDelay", TagValue, "10", DeleteUnmatched, 26) \
    option(File, ReplicateFolders, "ReplicateFolders", Check, "0", ReplicateFolders, 25) \
    /* Kept in the exclusion history. */ \
    option(File, ExcludeString, nullptr, ComboText, "", ExcludeString, 14) \
    /* Set only in the Replicate Notice and never saved. */ \
    option(File, DeletionCountdown, nullptr, TagValue, "10", ReplicateFolders, -1)
// clang-format on

struct TOptionEntry
{
    const char *field; // the name in TSyncOptions
    TOptionGroup group;
    const char *key; // the settings key; nullptr when the file keeps none
    TOptionKind kind;
    const char *loaderDefault; // as text: "1"/"0", a number, a text
    void (*store)(TSyncOptions &, const QVariant &);
    int batchColumn = -1; // the batch item's column; -1 when an item carries none
    int batchValue = 0;   // attribute bit (column 4) or date mode (column 5)
};

#define KV_OPTION_ENTRY(group, field, key, kind, def, control, ...)                                \
    TOptionEntry{#field,                                                                           \
                 TOptionGroup::group,                                                              \
                 key,                                                                              \
                 TOptionKind::kind,                                                                \
                 def,                                                                              \
                 [](TSyncOptions &o, const QVariant &v) {                                          \
                     o.group.field = v.value<std::remove_cvref_t<decltype(o.group.field)>>();      \
                 },                                                                                \
                 __VA_ARGS__},

inline constexpr std::array kOptionTable{KV_OPTION_TABLE(KV_OPTION_ENTRY)};

#undef KV_OPTION_ENTRY

// The entry of a settings key (or, for options the file keeps none of, of a field name).
const TOptionEntry &OptionEntry(std::string_view keyOrField);
// The settings section of a group.
QString OptionSection(TOptionGroup group);
// The loader's default as the value its kind holds.
QVariant OptionDefault(const TOptionEntry &entry);
