#pragma once

#include <QString>

namespace Ui {
class MainSyncFormLayout;
}

// A snapshot of every user option. The options live in the main window's controls; readers
// normally ask the control at the moment they act. The initial values are those the settings
// loader uses for a key the file lacks.
struct TFileOptions
{
    bool CheckArchive = true;
    bool CheckReadOnly = true;
    bool CheckSystem = true;
    bool CheckHidden = true;
    QString IncludeString = QStringLiteral("*.*");
    QString ExcludeString;
    QString MinFileSize = QStringLiteral("0");
    QString MaxFileSize = QStringLiteral("0");
    bool UseDatesFromTo = false;
    bool UseDatesNoDays = false;
    bool UseDatesAll = true;
    QString UseDateFrom; // short date text
    QString UseDateTo;   // short date text
    QString PastDaysCount = QStringLiteral("3");
    bool TodayFrom = false;
    bool CreateSubFolderOption = true;
    bool IncludeSubFolderOption = true;
    bool AddFilesOption = true;
    bool UpdateFilesOption = true;
    bool ReplicateFolders = false;
    bool DeleteUnmatched = false;
    int DeleteUnmatchedWarningDelay = 10;
    int DeletionCountdown = 10;

    bool operator==(const TFileOptions &) const = default;
};

struct TCompressionOptions
{
    bool UseCompression = false;
    int CompressExpand = 0;
    int CompressionSpeed = 0;
    QString CompressedFileExt = QStringLiteral("ZIP");
    QString PassWordName;

    bool operator==(const TCompressionOptions &) const = default;
};

struct TReportOptions
{
    bool UseLogFile = true;
    QString LogFileName = QStringLiteral("Koravine.Log");
    bool ReportLogOverwrite = false;
    QString PreReportFileName = QStringLiteral("PreSync.Log");
    bool ReportPreLogOverwrite = false;
    bool ReportUpdateFiles = true;
    bool ReportAddedFiles = true;
    bool ReportFileErrors = true;
    bool ReportAppErrors = true;
    bool ReportFileTime = true;
    bool ReportFileSize = true;
    bool ReportFileDate = true;
    bool ReportEmptyFolders = true;
    bool ReportDirCreation = true;
    bool ListUnMatchedFiles = false;
    bool UseReportForm = true;

    bool operator==(const TReportOptions &) const = default;
};

struct TApplicationOptions
{
    bool DisplayMessages = true;
    bool ShowHint = false;
    bool MenuAutoPopup = true;
    bool SortFileLists = false;
    bool SaveSettingsOnExit = true;
    bool ExpandOptionsDisplay = false;
    int ShowTopMenu = 0;
    int ShowBottomMenu = 0;

    bool operator==(const TApplicationOptions &) const = default;
};

struct TSyncOptions
{
    TFileOptions File;
    TCompressionOptions Compression;
    TReportOptions Report;
    TApplicationOptions Application;

    bool operator==(const TSyncOptions &) const = default;
};

// Reads every option from the main window's controls.
TSyncOptions ReadSyncOptions(const Ui::MainSyncFormLayout &form);
