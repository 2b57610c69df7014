/*
 * Gathers the user options as plain values that can be copied, compared and passed around without
 * the main window. Four group structs are held by value in one outer struct, so constructing that
 * one fills the groups too. The initial values come from the OptionDefault functions, looked up by
 * key name, which keeps the defaults in the option table instead of repeating them here. The
 * defaulted comparisons work through the groups member by member, so two snapshots are equal when
 * their options are.
 */
#pragma once

#include <QString>

#include <string_view>

// The value the settings loader gives a missing key, as the option table holds it.
bool OptionDefaultBool(std::string_view field);
// The three functions differ in result type, and bool and int convert into one another silently,
// so the one called has to match the member's type.
int OptionDefaultInt(std::string_view field);
QString OptionDefaultText(std::string_view field);

// A snapshot of every user option. The options live in the main window's controls; readers
// normally ask the control at the moment they act. The initial values are those the settings
// loader uses for a key the file lacks (the dates, which depend on the day, start empty).
struct TFileOptions
{
    // The string repeats the member's name, but the compiler does not check one against the other:
    // after renaming a member, its key text still has to be one the option table knows.
    bool CheckArchive = OptionDefaultBool("CheckArchive");
    bool CheckReadOnly = OptionDefaultBool("CheckReadOnly");
    bool CheckSystem = OptionDefaultBool("CheckSystem");
    bool CheckHidden = OptionDefaultBool("CheckHidden");
    QString IncludeString = OptionDefaultText("IncludeString");
    QString ExcludeString = OptionDefaultText("ExcludeString");
    // The sizes stay text, so they compare by characters: "07" and "7" count as different.
    QString MinFileSize = OptionDefaultText("MinFileSize");
    QString MaxFileSize = OptionDefaultText("MaxFileSize");
    // Three independent flags; the struct itself does not ensure that just one of them is set.
    bool UseDatesFromTo = OptionDefaultBool("UseDatesFromTo");
    bool UseDatesNoDays = OptionDefaultBool("UseDatesNoDays");
    bool UseDatesAll = OptionDefaultBool("UseDatesAll");
    QString UseDateFrom; // short date text
    QString UseDateTo;   // short date text
    QString PastDaysCount = OptionDefaultText("PastDaysCount");
    bool TodayFrom = OptionDefaultBool("TodayFrom");
    bool CreateSubFolderOption = OptionDefaultBool("CreateSubFolderOption");
    bool IncludeSubFolderOption = OptionDefaultBool("IncludeSubFolderOption");
    bool AddFilesOption = OptionDefaultBool("AddFilesOption");
    bool UpdateFilesOption = OptionDefaultBool("UpdateFilesOption");
    bool ReplicateFolders = OptionDefaultBool("ReplicateFolders");
    bool DeleteUnmatched = OptionDefaultBool("DeleteUnmatched");
    int DeleteUnmatchedWarningDelay = OptionDefaultInt("DeleteUnmatchedWarningDelay");
    int DeletionCountdown = OptionDefaultInt("DeletionCountdown");

    // Compares the members in declaration order; a member added above joins in without a change
    // here.
    bool operator==(const TFileOptions &) const = default;
};

struct TCompressionOptions
{
    bool UseCompression = OptionDefaultBool("UseCompression");
    // Ints, not flags, so this and the next can hold more than two states.
    int CompressExpand = OptionDefaultInt("CompressExpand");
    int CompressionSpeed = OptionDefaultInt("CompressionSpeed");
    QString CompressedFileExt = OptionDefaultText("CompressedFileExt");
    QString PassWordName = OptionDefaultText("PassWordName");

    bool operator==(const TCompressionOptions &) const = default;
};

struct TReportOptions
{
    bool UseLogFile = OptionDefaultBool("UseLogFile");
    QString LogFileName = OptionDefaultText("LogFileName");
    bool ReportLogOverwrite = OptionDefaultBool("ReportLogOverwrite");
    QString PreReportFileName = OptionDefaultText("PreReportFileName");
    bool ReportPreLogOverwrite = OptionDefaultBool("ReportPreLogOverwrite");
    bool ReportUpdateFiles = OptionDefaultBool("ReportUpdateFiles");
    bool ReportAddedFiles = OptionDefaultBool("ReportAddedFiles");
    bool ReportFileErrors = OptionDefaultBool("ReportFileErrors");
    bool ReportAppErrors = OptionDefaultBool("ReportAppErrors");
    bool ReportFileTime = OptionDefaultBool("ReportFileTime");
    bool ReportFileSize = OptionDefaultBool("ReportFileSize");
    bool ReportFileDate = OptionDefaultBool("ReportFileDate");
    bool ReportEmptyFolders = OptionDefaultBool("ReportEmptyFolders");
    bool ReportDirCreation = OptionDefaultBool("ReportDirCreation");
    bool ListUnMatchedFiles = OptionDefaultBool("ListUnMatchedFiles");
    bool UseReportForm = OptionDefaultBool("UseReportForm");

    bool operator==(const TReportOptions &) const = default;
};

struct TApplicationOptions
{
    bool DisplayMessages = OptionDefaultBool("DisplayMessages");
    bool ShowHint = OptionDefaultBool("ShowHint");
    bool MenuAutoPopup = OptionDefaultBool("MenuAutoPopup");
    bool SortFileLists = OptionDefaultBool("SortFileLists");
    bool SaveSettingsOnExit = OptionDefaultBool("SaveSettingsOnExit");
    bool ExpandOptionsDisplay = OptionDefaultBool("ExpandOptionsDisplay");
    int ShowTopMenu = OptionDefaultInt("ShowTopMenu");
    int ShowBottomMenu = OptionDefaultInt("ShowBottomMenu");

    bool operator==(const TApplicationOptions &) const = default;
};

struct TSyncOptions
{
    // The groups need no initialisers here: their own member defaults run, so TSyncOptions{}
    // starts with the table's values and empty dates.
    TFileOptions File;
    TCompressionOptions Compression;
    TReportOptions Report;
    TApplicationOptions Application;

    bool operator==(const TSyncOptions &) const = default;
};
