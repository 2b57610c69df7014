#pragma once

#include "core/engine/DeltaWorkList.h"
#include "core/engine/FolderQueue.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// How the last run ended, for callers that must tell a scheduler.
enum class RunOutcome { Completed, CompletedWithFailures, Stopped, Aborted, NotStarted };

// What a run, or a long file operation, keeps from one step to the next, in one place: a
// fresh start has every member at its default value. The code reads the members under the
// names of the headers that own them (RunActive in EngineState.h, StopLevel in StopState.h,
// LogFileOpen in LogWriter.h, ...), which refer to them here.
struct TRunState
{
    // The run sequence
    bool RunActive = false; // a run walks its folder pairs, or an internal deletion is under way
    bool RunInProgress = false; // inside the Synchronize handler; no run starts inside another
    bool BatchRun = false;      // the run walks the loaded batch; read once, at its start
    RunOutcome LastOutcome = RunOutcome::Completed;
    QDateTime RunStartTime;
    QString CurrentTargetFolder; // the target at the start of a run; empty when it is the source
    QString RunSource;           // the last run's source: no deletion touches it or what holds it
    TFolderQueue FolderQueue;
    int Failures = 0; // what let the run complete, but not cleanly

    // The stop poll and the busy sections
    qint16 StopLevel = 0;
    qint16 BusyCount = 0; // never below 0

    // The current folder pair
    qint64 TargetFreeSpace = 0; // -1 when it cannot be measured
    TDeltaWorkList DeltaWorkList;
    qint64 FolderBytesQueued = 0;
    QStringList DirDelList;
    QSet<QString> SourceNames;    // the source files on disk, whatever the filters passed
    QStringList SourcePassedOver; // source entries the listing left out (links, devices, ...)
    // The UnMatched lines the page held before the current batch item; unset outside a batch.
    std::optional<QHash<QString, int>> UnmatchedLinesBeforeItem;

    // Archive progress
    qint64 ArchiveBytesListed = 0;
    qint64 ArchiveBytesDone = 0;

    // The sync log or the pre-sync report
    qint16 LogFileOpen = 0;
    bool LogEndedEarly = false;

    bool operator==(const TRunState &) const = default;
};

extern TRunState RunState;

// Puts every member back to its value at start-up.
void ResetRunState();
