/*
 * Checks that the run state is back at its defaults after a run, whatever that run had changed. A
 * table pairs a label with a function that alters one part of the state, and a single test works
 * through it with a new AppWindows for each entry. Each change is applied twice: restart() has to
 * undo the first and the destruction of AppWindows the second. The yardstick is a freshly built
 * TRunState, so a change that its comparison cannot see fails the test.
 */
#include "support/app/AppWindows.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveOperation.h"
#include "core/engine/EngineState.h"
#include "core/engine/RunFailures.h"
#include "core/engine/RunState.h"
#include "engine/FolderComparisonWorkList.h"
#include "engine/FolderTreeDeletionGuard.h"
#include "engine/TargetFolders.h"
#include "engine/UnmatchedDeletion.h"
#include "mainwindow/StopState.h"
#include "reporting/LogWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The label is used only in failure output. The function runs twice per entry, each time on a
// state expected to be at its defaults, and must make it differ from them.
struct StateChange
{
    const char *member;
    std::function<void()> change;
};

// One change of each member, made through the name the code reads it by.
const StateChange kChanges[] = {
    {"RunActive",
     [] {
         // A bare name such as this one has to reach the same object as RunState, because the test
         // compares nothing else.
         RunActive = true;
     }},
    {"RunInProgress",
     [] {
         RunState.RunInProgress = true;
     }},
    {"BatchRun",
     [] {
         RunState.BatchRun = true;
     }},
    {"LastOutcome",
     [] {
         RunState.LastOutcome = RunOutcome::Stopped;
     }},
    {"RunStartTime",
     [] {
         RunStartTime = QDateTime::currentDateTime();
     }},
    {"CurrentTargetFolder",
     [] {
         CurrentTargetFolder = QStringLiteral("D:\\BACKUP");
     }},
    {"RunSource",
     [] {
         SetProtectedSourceFolder(QStringLiteral("C:\\DATA"));
     }},
    {"FolderQueue",
     [] {
         FolderQueue.append(QStringLiteral("C:\\DATA"), QStringLiteral("D:\\BACKUP"));
     }},
    {"Failures",
     [] {
         NoteRunFailure();
     }},
    {"StopLevel",
     [] {
         StopLevel = slConfirmed;
     }},
    {"BusyCount",
     [] {
         BusyCount = 2;
     }},
    {"TargetFreeSpace",
     [] {
         TargetFreeSpace = -1;
     }},
    {"DeltaWorkList",
     [] {
         TDeltaRow row;
         row.FileName = QStringLiteral("A.TXT");
         DeltaWorkList.append(row);
     }},
    {"DeltaWorkList's current row",
     [] {
         // Moves the position in a list that has no rows, so the comparison must cover the
         // position as well as the rows.
         DeltaWorkList.setCurrentRow(3);
     }},
    {"FolderBytesQueued",
     [] {
         FolderBytesQueued = 100;
     }},
    {"DirDelList",
     [] {
         DirDelList.append(QStringLiteral("D:\\BACKUP\\NEW"));
     }},
    {"SourceNames",
     [] {
         RunState.SourceNames.insert(QStringLiteral("A.TXT"));
     }},
    {"SourcePassedOver",
     [] {
         RunState.SourcePassedOver.append(QStringLiteral("FIFO"));
     }},
    {"UnmatchedLinesBeforeItem",
     [] {
         NoteUnmatchedLinesBeforeItem();
     }},
    {"ArchiveBytesListed",
     [] {
         ArchiveBytesListed = 5;
     }},
    {"ArchiveBytesDone",
     [] {
         ArchiveBytesDone = 5;
     }},
    {"LogFileOpen",
     [] {
         LogFileOpen = 1;
     }},
    {"LogEndedEarly",
     [] {
         MarkLogRunEndedEarly();
     }},
};

// A test that leaves a run half done (a stop pending, a log open, a queue filled) hands
// none of it to the next one: the fixture puts the whole run state back as a start has it.
TEST(RunStateReset, TheFixtureForgetsEveryMemberAChangeReached)
{
    for (const StateChange &change : kChanges) {
        SCOPED_TRACE(change.member);
        {
            // Lives in an inner block so that its destructor has run before the last check of the
            // pass.
            AppWindows app;
            change.change();
            ASSERT_FALSE(RunState == TRunState()) << "the change did not reach the run state";
            app.restart();
            EXPECT_TRUE(RunState == TRunState()) << "restart kept it";
            // The restart has just cleared the first change; without a second one the check after
            // the block would have nothing to detect.
            change.change();
        }
        EXPECT_TRUE(RunState == TRunState()) << "the fixture's end kept it";
    }
}

} // namespace
