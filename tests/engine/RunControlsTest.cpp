/*
 * Checks how the main form's controls are locked, unlocked and relabelled around a run, and what
 * archive runs count and list. The table tests bring the form into a known state with signals
 * blocked, call EnableSyncControls or RunBatchListClick directly and compare enabled states, texts
 * and colours. The run tests press the button and look in through a zero timer, which fires when
 * the run handles events; the shared RunActive flag tells them that the run has begun. The archive
 * test turns the counters and report pages into one string and compares that, together with the
 * number of archive listings.
 */
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "engine/RunControls.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportForm1.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

const qint32 kNew = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));

// Every control and menu item the lock touches, by name.
const QStringList kAlwaysLocked = {"SyncButton",
                                   "SyncOptIncludeSub",
                                   "SwapSourceandTarget1",
                                   "SortFileLists1",
                                   "LoadDefaultSettings1",
                                   "SaveDefaultData1",
                                   "OpenBatchForSync",
                                   "ClearCurrentBatch",
                                   "BatchSyncGrid",
                                   "BatchFileLoadList",
                                   "EditBatch",
                                   "UpdateButton",
                                   "ClearDeltaButton",
                                   "TargetDeltaGrid",
                                   "SourceDriveBox",
                                   "SourceFileList",
                                   "TargetDriveBox",
                                   "TargetFileList",
                                   "DirectoryListBox1",
                                   "DirectoryListBox2",
                                   "PreReportButton",
                                   "PreReportFileName",
                                   "LogFileName",
                                   "UseLogFileCheck",
                                   "ReportLogOverwrite",
                                   "ReportPreLogOverwrite",
                                   "ReportIncludeOptions",
                                   "ViewLog",
                                   "ViewPreLog"};

// Looks for a widget first and then for a menu action, since the name lists mix both. An unknown
// name fails the test and counts as disabled, so a renamed control cannot slip through.
bool enabledByName(TMainSyncForm *form, const QString &name)
{
    if (QWidget *widget = form->findChild<QWidget *>(name))
        return widget->isEnabled();
    if (QAction *action = form->findChild<QAction *>(name))
        return action->isEnabled();
    ADD_FAILURE() << "no control " << name.toStdString();
    return false;
}

// Sets a box without running its handler, so a case states only what it names.
void setQuietly(QAbstractButton *box, bool on)
{
    // Blocks the box's signals just for this call; the checked state still changes, but no
    // connected handler runs and alters other controls.
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

class RunControls : public ::testing::Test
{
protected:
    // Both folders have to exist before the directory lists are pointed at them. Subfolder options
    // are off, so a test that needs them has to switch them on.
    void SetUp() override
    {
        form->DisplayMessages->setChecked(false);
        form->ReportLogOverwrite->setChecked(true);
        form->CreateSubFolder->setChecked(false);
        form->IncludeSubFolderOption->setChecked(false);
        makeFolder("C:\\SRC");
        makeFolder("D:\\DST");
        ASSERT_TRUE(form->DirectoryListBox1->setDirectory("C:\\SRC"));
        ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\DST"));
    }

    // Column 1 takes the source and column 3 the target. This first row is enough for the lock to
    // treat the grid as holding a batch.
    void putBatchInRunGrid()
    {
        form->BatchSyncGrid->setItem(0, 1, new QTableWidgetItem("C:\\SRC"));
        form->BatchSyncGrid->setItem(0, 3, new QTableWidgetItem("D:\\DST"));
    }

    // Copies the enabled states at this moment, so they can be checked after the run has changed
    // them again.
    std::map<QString, bool> sample(const QStringList &names)
    {
        std::map<QString, bool> states;
        for (const QString &name : names)
            states[name] = enabledByName(form, name);
        return states;
    }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

// One form state and the enabled states it should lead to. The defaults describe a plain form, so
// a row names just what differs from it.
struct LockCase
{
    const char *name;
    bool enabled;
    bool batchInGrid = false;
    bool batchOn = false;
    bool replicate = false;
    bool deleteUnmatched = false;
    bool addAndUpdateOff = false;
    bool useReportForm = true;
    // expected states; unnamed controls of kAlwaysLocked follow 'enabled'
    std::map<QString, bool> expected;
};

} // namespace

TEST_F(RunControls, EnableSyncControlsTable)
{
    // Controls whose state depends on more than the flag passed in: on the batch, on replicating,
    // on deleting or on the report window.
    const QStringList optionLocks = {
        "DeleteUnmatched",         "ReplicateFolders", "SyncOptReplicate",
        "IncludeSubFolderOption",  "CreateSubFolder",  "RunBatchList",
        "ListUnMatchedFiles",      "UseReportForm",    "DisplayReportingForm1",
        "DisplayReportFormButton", "CheckArchive",     "MaxFileSize"};
    // Two rows show how to read the table. In "off, batch armed" DeleteUnmatched starts enabled,
    // the opposite of off, and is expected to remain so, which means the lock did not touch it. In
    // "on" RunBatchList remains disabled, because the grid holds no batch; the row with a batch in
    // the grid expects it enabled.
    const LockCase cases[] = {
        {.name = "off",
         .enabled = false,
         .expected = {{"CheckArchive", false},
                      {"DeleteUnmatched", false},
                      {"ReplicateFolders", false},
                      {"SyncOptReplicate", false},
                      {"RunBatchList", false},
                      {"ListUnMatchedFiles", false},
                      {"UseReportForm", false}}},
        {.name = "on",
         .enabled = true,
         .expected = {{"CheckArchive", true},
                      {"MaxFileSize", true},
                      {"DeleteUnmatched", true},
                      {"ReplicateFolders", true},
                      {"SyncOptReplicate", true},
                      {"RunBatchList", false},
                      {"ListUnMatchedFiles", true},
                      {"UseReportForm", true},
                      {"DisplayReportingForm1", true},
                      {"DisplayReportFormButton", true}}},
        {.name = "on, report window not used",
         .enabled = true,
         .useReportForm = false,
         .expected = {{"UseReportForm", true},
                      {"ListUnMatchedFiles", false},
                      {"DisplayReportingForm1", false},
                      {"DisplayReportFormButton", false}}},
        {.name = "on, batch in the grid",
         .enabled = true,
         .batchInGrid = true,
         .expected = {{"RunBatchList", true}, {"DeleteUnmatched", true}}},
        // An armed batch keeps what arming locked.
        {.name = "on, batch armed",
         .enabled = true,
         .batchInGrid = true,
         .batchOn = true,
         .expected = {{"RunBatchList", true},
                      {"DeleteUnmatched", false},
                      {"CheckArchive", false},
                      {"ReplicateFolders", false},
                      {"SyncOptReplicate", false},
                      {"IncludeSubFolderOption", false},
                      {"CreateSubFolder", false}}},
        {.name = "off, batch armed",
         .enabled = false,
         .batchInGrid = true,
         .batchOn = true,
         .expected = {{"RunBatchList", false}, {"DeleteUnmatched", true}}},
        {.name = "on, Replicate Folders",
         .enabled = true,
         .replicate = true,
         .deleteUnmatched = true,
         .expected = {{"DeleteUnmatched", true},
                      {"ReplicateFolders", true},
                      {"CheckArchive", false},
                      {"SyncOptReplicate", true},
                      {"IncludeSubFolderOption", true},
                      {"CreateSubFolder", true},
                      {"ListUnMatchedFiles", false},
                      {"UseReportForm", false},
                      {"DisplayReportingForm1", false},
                      {"DisplayReportFormButton", true}}},
        {.name = "off, Replicate Folders",
         .enabled = false,
         .replicate = true,
         .deleteUnmatched = true,
         .expected = {{"IncludeSubFolderOption", false},
                      {"CreateSubFolder", false},
                      {"CheckArchive", true}}},
        {.name = "on, Delete Unmatched",
         .enabled = true,
         .deleteUnmatched = true,
         .expected = {{"ListUnMatchedFiles", false},
                      {"UseReportForm", false},
                      {"DisplayReportingForm1", false},
                      {"DisplayReportFormButton", true}}},
        {.name = "on, Add and Update off",
         .enabled = true,
         .addAndUpdateOff = true,
         .expected = {{"SyncButton", false},
                      {"PreReportButton", false},
                      {"DeleteUnmatched", true}}},
    };
    for (const LockCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one form, so the grid is emptied first; otherwise the batch of an earlier row
        // would unlock RunBatchList in a later one.
        form->BatchSyncGrid->clearContents();
        if (c.batchInGrid)
            putBatchInRunGrid();
        setQuietly(form->RunBatchList, c.batchOn);
        setQuietly(form->ReplicateFolders, c.replicate);
        setQuietly(form->DeleteUnmatched, c.deleteUnmatched);
        // The flag is inverted here: the row names the unusual state, both boxes off, in which
        // SyncButton and PreReportButton stay locked even when the controls are switched on.
        setQuietly(form->AddFilesOption, !c.addAndUpdateOff);
        setQuietly(form->UpdateFilesOption, !c.addAndUpdateOff);
        setQuietly(form->UseReportForm, c.useReportForm);
        // What the lock leaves alone starts in the opposite state, so a touch shows.
        for (const QString &name : optionLocks) {
            // Handles both kinds of control, as enabledByName does, because some option locks may
            // be menu actions.
            if (QWidget *widget = form->findChild<QWidget *>(name))
                widget->setEnabled(!c.enabled);
            else if (QAction *action = form->findChild<QAction *>(name))
                action->setEnabled(!c.enabled);
        }
        // UseReportForm is the exception to the opposite state: it starts disabled in the "off"
        // rows as well.
        form->UseReportForm->setEnabled(false);

        EnableSyncControls(c.enabled);

        for (const QString &name : kAlwaysLocked) {
            // A name in the row's own map wins over the general rule. With Add and Update off,
            // SyncButton is expected disabled although enabled is true, while UpdateButton follows
            // enabled.
            const auto wanted = c.expected.find(name);
            EXPECT_EQ(enabledByName(form, name),
                      wanted == c.expected.end() ? c.enabled : wanted->second)
                << name.toStdString();
        }
        // Covers the option locks too, which the loop above does not visit. Names in both lists
        // are simply checked twice.
        for (const auto &[name, wanted] : c.expected)
            EXPECT_EQ(enabledByName(form, name), wanted) << name.toStdString();
    }
    setQuietly(form->RunBatchList, false);
    setQuietly(form->ReplicateFolders, false);
    setQuietly(form->DeleteUnmatched, false);
    // The last row leaves both boxes off, and with them off the final call would keep SyncButton
    // locked.
    setQuietly(form->AddFilesOption, true);
    setQuietly(form->UpdateFilesOption, true);
    form->BatchSyncGrid->clearContents();
    EnableSyncControls(true);
}

// Samples the controls in the middle of a run. The click does not return until the run is over, so
// the sample has to come from a timer that fires while the run handles events.
TEST_F(RunControls, ARunLocksTheControlsUntilItEnds)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    std::map<QString, bool> during;
    int polls = 0;
    // Taken from the stop poll once the run walks its folders.
    std::function<void()> probe = [&] {
        // Tries again until the run is active. The limit keeps a run that never becomes active
        // from polling for ever; the sample is then taken from unlocked controls and the checks
        // below fail.
        if (RunActive || ++polls > 10000) {
            during = sample(kAlwaysLocked + QStringList{"DeleteUnmatched", "ReplicateFolders"});
            return;
        }
        // The timer gets a copy of the function, but that copy refers to the local probe, during
        // and polls, so they have to live as long as a shot can still fire.
        QTimer::singleShot(0, form, probe);
    };
    // Posted before the click, since nothing after the click runs until the run has ended.
    QTimer::singleShot(0, form, probe);

    form->SyncButton->click();

    // Without a sample the loop below would have nothing to check and would pass.
    ASSERT_FALSE(during.empty());
    for (const auto &[name, enabled] : during)
        EXPECT_FALSE(enabled) << name.toStdString();
    for (const QString &name : kAlwaysLocked)
        EXPECT_TRUE(enabledByName(form, name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(app.drives().hostPath("D:\\DST\\A.TXT")));
}

// Starts a second run from inside the first and expects a single summary in the log.
TEST_F(RunControls, ARunInsideARunDoesNotStart)
{
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    int inner = 0;
    std::function<void()> probe = [&] {
        // Waits for the first run to become active, at most 10000 times, and then makes the inner
        // call once.
        if (!RunActive && inner++ < 10000) {
            QTimer::singleShot(0, form, probe);
            return;
        }
        // The command line and a drop call the run directly.
        form->SyncButtonClick(form);
    };
    QTimer::singleShot(0, form, probe);
    // With overwriting off, a second run's summary would be added to the first one's instead of
    // taking its place, so the count below would be 2.
    form->ReportLogOverwrite->setChecked(false);
    // The inner call cannot go through this button: it is disabled during a run, and click() on a
    // disabled button does nothing.
    form->SyncButton->click();
    const QStringList log = app.programFileLines("Koravine.Log");
    EXPECT_EQ(log.filter("Files added.").size(), 1) << log.join('\n').toStdString();
}

namespace {

// One state of the batch, replicate and compression boxes, with the caption and colours it should
// give.
struct CaptionCase
{
    const char *name;
    bool batchOn, batchEnabled, replicate, compression;
    // Index in CompressExpand: 0 compresses the target, 1 expands the source. It has no effect
    // while compression is false.
    int mode;
    QString caption; // empty: unchanged
    // Unchanged expects the marks set beforehand to be still there; the other three name which
    // side, if any, is shown in red.
    enum Look { Unchanged, Plain, TargetRed, SourceRed } look;
    // Whether DeleteUnmatched, ReplicateFolders and SyncOptReplicate are enabled afterwards; they
    // start disabled.
    bool unlock;
};

QColor textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

} // namespace

TEST_F(RunControls, CaptionTable)
{
    const QString before = "(before)";
    // The rows show which state wins. An armed batch beats replicating and compressing: the first
    // row has all of them on and still expects the batch caption. Replicating joins with
    // compressing into one caption but leaves the three boxes locked. The "replicate" row has mode
    // 1 without compression and expects no word about expanding.
    const CaptionCase cases[] = {
        {"armed", true, true, true, true, 0, "&Synchronize Batch List", CaptionCase::Unchanged,
         false},
        {"on but disabled", true, false, false, false, 0, "", CaptionCase::Unchanged, false},
        {"replicate, compress", false, false, true, true, 0, "Compress/Replicate &Source to Target",
         CaptionCase::TargetRed, false},
        {"replicate, expand", false, false, true, true, 1, "Expand/Replicate &Source to Target",
         CaptionCase::SourceRed, false},
        {"replicate", false, false, true, false, 1, "Replicate &Source to Target",
         CaptionCase::Plain, false},
        {"compress", false, false, false, true, 0, "Compress &Source to Target",
         CaptionCase::TargetRed, true},
        {"expand", false, false, false, true, 1, "Expand &Source to Target", CaptionCase::SourceRed,
         true},
        {"plain", false, false, false, false, 0, "Synchronize &Source to Target",
         CaptionCase::Plain, true},
    };
    // The marker differs from the three colours the handler is expected to set, so a label it did
    // not touch can be told apart.
    const QColor red(0xFF, 0, 0), navy(0, 0, 0x80), black(0, 0, 0), marker(0, 0x80, 0);
    for (const CaptionCase &c : cases) {
        SCOPED_TRACE(c.name);
        setQuietly(form->RunBatchList, c.batchOn);
        form->RunBatchList->setEnabled(c.batchEnabled);
        setQuietly(form->ReplicateFolders, c.replicate);
        {
            // Blocked because changes to these two controls refresh the caption on their own, as
            // the next test shows; here the direct call below should be what sets it.
            const QSignalBlocker blockCompression(form->UseCompression);
            const QSignalBlocker blockMode(form->CompressExpand);
            form->UseCompression->setChecked(c.compression);
            form->CompressExpand->setItemIndex(c.mode);
        }
        form->SyncButton->setText(before);
        form->SyncOptUseCompression->setText(before);
        for (QWidget *widget :
             {static_cast<QWidget *>(form->SyncOptUseCompression),
              static_cast<QWidget *>(form->SyncSource), static_cast<QWidget *>(form->SyncTarget)}) {
            // Works on a copy of the palette, so the widget's other colours stay as they are.
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, marker);
            widget->setPalette(palette);
        }
        for (QWidget *widget : {static_cast<QWidget *>(form->SyncOptReplicate),
                                static_cast<QWidget *>(form->ReplicateFolders),
                                static_cast<QWidget *>(form->DeleteUnmatched)})
            widget->setEnabled(false);

        // With this sender the arming step stays out of the way.
        form->RunBatchListClick(form->DeleteUnmatched);

        // An empty caption in the row stands for the text set before the call.
        EXPECT_EQ(form->SyncButton->text(), c.caption.isEmpty() ? before : c.caption);
        switch (c.look) {
        case CaptionCase::Unchanged:
            EXPECT_EQ(form->SyncOptUseCompression->text(), before);
            EXPECT_EQ(textColour(form->SyncSource), marker);
            break;
        case CaptionCase::Plain:
            EXPECT_EQ(form->SyncOptUseCompression->text(), "Use Compression");
            EXPECT_EQ(textColour(form->SyncOptUseCompression), black);
            EXPECT_EQ(textColour(form->SyncSource), navy);
            EXPECT_EQ(textColour(form->SyncTarget), navy);
            break;
        case CaptionCase::TargetRed:
        case CaptionCase::SourceRed: {
            // Both red looks mirror each other: the side the archive is on turns red, the other
            // one stays navy, and the option label names the action.
            const bool target = c.look == CaptionCase::TargetRed;
            EXPECT_EQ(form->SyncOptUseCompression->text(),
                      target ? "Compress Target" : "Expand Source");
            EXPECT_EQ(textColour(form->SyncOptUseCompression), red);
            EXPECT_EQ(textColour(form->SyncTarget), target ? red : navy);
            EXPECT_EQ(textColour(form->SyncSource), target ? navy : red);
            break;
        }
        }
        EXPECT_EQ(form->DeleteUnmatched->isEnabled(), c.unlock);
        EXPECT_EQ(form->ReplicateFolders->isEnabled(), c.unlock);
        EXPECT_EQ(form->SyncOptReplicate->isEnabled(), c.unlock);
    }
    setQuietly(form->RunBatchList, false);
    setQuietly(form->ReplicateFolders, false);
}

// Goes through the real signals, unlike the table above, to check that the two compression
// controls are connected to the caption and to the controls that depend on them.
TEST_F(RunControls, CompressionOptionsRefreshTheCaption)
{
    form->UseCompression->setChecked(true);
    EXPECT_EQ(form->SyncButton->text(), "Compress &Source to Target");
    EXPECT_TRUE(form->SyncOptUseCompression->isChecked());
    EXPECT_TRUE(form->CompressExpand->isEnabled());
    EXPECT_TRUE(form->UpdateBatchItem->isEnabled());
    form->CompressExpand->setItemIndex(1);
    EXPECT_EQ(form->SyncButton->text(), "Expand &Source to Target");
    form->UseCompression->setChecked(false);
    // The mode is still 1 here; with compression off it no longer shows in the caption.
    EXPECT_EQ(form->SyncButton->text(), "Synchronize &Source to Target");
    EXPECT_FALSE(form->CompressExpand->isEnabled());
    EXPECT_FALSE(form->PasswordEncrypt->isEnabled());
}

TEST_F(RunControls, HScrollBarBox)
{
    form->CheckBox4->setChecked(false);
    EXPECT_EQ(form->TargetDeltaGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    form->CheckBox4->setChecked(true);
    // Asks just for something other than always off, so the exact policy with the box checked is
    // left open.
    EXPECT_NE(form->TargetDeltaGrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

namespace {

const qint32 kOld = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));

// The figures a run shows, in one text, so a change in any of them shows in one comparison.
QString runFigures(TMainSyncForm *form)
{
    QStringList parts;
    for (QLabel *label : {form->TotalFileCount, form->TotalFilesCheckedValue, form->TotFilesAdded,
                          form->TotFilesUpdated})
        parts << label->objectName() + "=" + label->text();
    // Pages come out in this order, not by number, so the expected texts read 0, 1, 3, 2, 4. An
    // empty page still appears, as in "2[]", and an unexpected row in it breaks the comparison.
    for (int page : {rpAdded, rpUpdated, rpUnMatched, rpExcluded, rpMessages}) {
        QStringList names;
        const ReportPageModel *model = ReportForm1->pages()->model(page);
        for (qsizetype row = 0; row < model->lineCount(); ++row)
            names << model->line(row).Folder + model->line(row).Name + ":"
                         + model->line(row).Reason;
        parts << QString::number(page) + "[" + names.join(",") + "]";
    }
    return parts.join(" ");
}

// Uses the zip tool on the host. It runs inside the folder, so the archive stores bare names
// without a path; -X leaves out extra file attributes. An ASSERT here ends this helper, not the
// test that calls it.
void zipInto(const QString &hostFolder, const QString &archive, const QStringList &names)
{
    QProcess zip;
    zip.setWorkingDirectory(hostFolder);
    zip.start("zip", QStringList{"-q", "-X", archive} + names);
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);
}

} // namespace

// Compresses into a target that already has an archive, then expands that archive elsewhere, and
// checks the figures and the number of listings for both runs.
TEST_F(RunControls, ArchiveViewsOfARunListOnceAndCountOnce)
{
    form->ListUnMatchedFiles->setChecked(true);
    form->IncludeSubFolderOption->setChecked(true);
    form->CreateSubFolder->setChecked(false);
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha", .time = kNew});
    makeFile("C:\\SRC\\B.TXT", {.content = "beta", .time = kNew});
    makeFile("C:\\SRC\\SUB\\D.TXT", {.content = "delta", .time = kNew});
    makeFile("D:\\DST\\B.TXT", {.content = "old", .time = kOld});
    makeFile("D:\\DST\\X.TXT", {.content = "x", .time = kOld});
    // The archive holds old copies of B and X. B is then removed from the folder, so the update
    // expected for it can come only from comparing with the archive.
    zipInto(app.drives().hostPath("D:\\DST"), "DST.ZIP", {"B.TXT", "X.TXT"});
    ASSERT_TRUE(QFile::remove(app.drives().hostPath("D:\\DST\\B.TXT")));
    // A loose file that is not in the archive. The expected text does not list it as unmatched:
    // when compressing, the target is what the archive holds.
    makeFile("D:\\DST\\Y.TXT", {.content = "y", .time = kOld});
    form->UseCompression->setChecked(true);
    form->CompressExpand->setItemIndex(0);
    int listed = 0;
    // Counts the Listing signals of the archive component; an extra listing changes no figure and
    // would otherwise go unnoticed.
    QObject::connect(form->ZipControl, &ZipKit::Listing, form, [&listed] { ++listed; });

    form->SyncButton->click();
    // Each archive listing of the run once: the target's at the start and per pair, and
    // again when the panes are listed at the end.
    EXPECT_EQ(listed, 11);
    // Three files are checked: A and SUB\D are new, and B replaces its older copy in the archive.
    // X has no source and is the single unmatched entry, spelled in lower case as the archive view
    // shows it.
    EXPECT_EQ(runFigures(form).toStdString(),
              "TotalFileCount=3 TotalFilesCheckedValue=3 TotFilesAdded=2 TotFilesUpdated=1 "
              "0[D:\\DST\\SUB\\D.TXT:Add,D:\\DST\\A.TXT:Add] 1[D:\\DST\\B.TXT:Update] "
              "3[D:\\DST\\x.txt:UnMatched Files] 2[] 4[]");

    // Expanding the archive just made back into another target.
    makeFolder("D:\\OUT");
    // Has no counterpart in the archive, so it has to turn up as unmatched.
    makeFile("D:\\OUT\\Z.TXT", {.content = "z", .time = kOld});
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory("D:\\DST"));
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory("D:\\OUT"));
    // Without subfolders just the archive of D:\DST itself is expanded. It now holds A, B and X,
    // hence the three files added; D went into the SUB folder's pair.
    form->IncludeSubFolderOption->setChecked(false);
    form->CompressExpand->setItemIndex(1);
    // The connection from above still counts, so the number starts again for the second run.
    listed = 0;
    form->SyncButton->click();
    EXPECT_EQ(listed, 15);
    EXPECT_EQ(runFigures(form).toStdString(),
              "TotalFileCount=3 TotalFilesCheckedValue=3 TotFilesAdded=3 TotFilesUpdated=0 "
              "0[D:\\OUT\\a.txt:Add,D:\\OUT\\x.txt:Add,D:\\OUT\\b.txt:Add] 1[] "
              "3[D:\\OUT\\Z.TXT:UnMatched Files] 2[] 4[]");
    EXPECT_TRUE(QFileInfo::exists(app.drives().hostPath("D:\\OUT\\A.TXT")));
    form->UseCompression->setChecked(false);
}
