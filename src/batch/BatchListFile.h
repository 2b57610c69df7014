#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TMainSyncForm;

// Loading and saving batch list files, and the run page's recent batch files.

enum class TBatchLoad {
    Loaded,     // read whole into the grid
    NotFound,   // no such file: nothing changed
    Unreadable, // the grid stays cleared, nothing is armed, the reason was reported
};

// The recent list once a file was loaded for running: a path not yet listed comes first (the
// tenth path dropping out of a full list), a listed one moves to the top. sameFile tells
// whether two entries name one file.
QStringList RecentBatchFilesAfterRun(
    QStringList entries, const QString &path,
    const std::function<bool(const QString &, const QString &)> &sameFile);
// The text after the last "\" or ":".
QString NamePart(const QString &path);

// Loads the file into the run grid (sender OpenBatchForSync or BatchFileLoadList) or the build
// grid, with the message prompts off for the time of the load.
TBatchLoad RunBatchFile(QObject *sender, const QString &fileName);
void OpenBatchFileClick(QObject *sender);
void SaveBatchFileClick();
void BatchFileLoadListChange();
void BatchFileLoadListKeyDown(int key);
void EditBatchClick();
void ClearCurrentBatchClick();

void ConnectBatchFileHandlers(TMainSyncForm &form);
