// Report files from the window: Save As and Load with their dialogs and questions, and what
// Delete does with the lines loaded back.
#include "ReportWindowFixture.h"

#include "support/FileBuilder.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportFile.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/ProgramFolders.h"
#include "reporting/ReportItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <functional>

#include <sys/stat.h>

namespace {

// Paths in the tests are DOS paths; host() maps them to the disk under the fixture's drives.
// Dialog answers are queued first and the menu action is triggered after that, so an answer must
// be waiting by the time the command asks for it.
class ReportFilesTest : public ReportWindowFixture
{
protected:
    // The current folder belongs to the whole process, so the old one is stored before the body
    // changes it. Starting in the program folder matters: the proposed save name is then the bare
    // file name, while from any other folder it carries the full path.
    ReportFilesTest() : m_startFolder(QDir::currentPath())
    {
        QDir::setCurrent(app.programFolderHost());
    }
    // Runs before the base class is torn down, so the process has left the program folder by then
    // and later tests start where this one did.
    ~ReportFilesTest() override { QDir::setCurrent(m_startFolder); }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }
    // QFileInfo::exists() follows links and is false for one whose target is gone; isSymLink()
    // still counts such a link as present.
    bool exists(const QString &dosPath)
    {
        const QFileInfo info(host(dosPath));
        return info.exists() || info.isSymLink();
    }
    // A file that cannot be opened and an empty file both give an empty array, so callers compare
    // with content that is not empty.
    QByteArray bytesOf(const QString &dosPath)
    {
        QFile file(host(dosPath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The assertion returns from this helper alone, not from the test that called it. The file is
    // closed when the helper ends, so the bytes are on disk before a load reads them.
    void write(const QString &dosPath, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(host(dosPath)).path());
        QFile file(host(dosPath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A name exactly as given, beside names that differ only in case or blanks.
    void makeExact(const QString &dosPath)
    {
        QDir().mkpath(QFileInfo(host(dosPath)).path());
        QFile file(host(dosPath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << dosPath.toStdString();
    }

    // then queues what the command is to show after its file dialog.
    void save(const QString &dosPath, const std::function<void()> &then = {})
    {
        app.dialogs().expectSaveFile(host(dosPath));
        if (then)
            then();
        // Callers look at the file as soon as save() returns, so the command has to finish within
        // trigger().
        ReportForm1->SaveAs1->trigger();
    }
    void load(const QString &dosPath, const std::function<void()> &then = {})
    {
        app.dialogs().expectOpenFile(host(dosPath));
        if (then)
            then();
        ReportForm1->LoadReport1->trigger();
    }
    QString itemCount(int page) const { return ReportForm1->ItemCountLabel(page)->text(); }
    QString sizeTotal(int page) const { return ReportForm1->SizeTotalLabel(page)->text(); }
    QStringList messages() const { return texts(rpMessages); }

private:
    QString m_startFolder;
};

} // namespace

TEST_F(ReportFilesTest, SaveAndLoadGiveThePageBackWhicheverPageIsActive)
{
    makeFolder("C:\\REPORTS");
    // Added is left out because it is the page shown when the file is loaded; landing on another
    // page proves that the header chose it.
    for (int page : {int(rpUpdated), int(rpUnMatched), int(rpDeletions), int(rpMessages)}) {
        SCOPED_TRACE(page);
        ClearReport();
        showPage(page);
        if (page == rpMessages) {
            AddReportItem({}, {}, {}, {}, "Cannot Delete File C:\\A.TXT!", rpMessages);
            AddReportItem({}, {}, {}, {}, "-- and more", rpMessages);
        } else {
            putLines(page, 3);
        }
        // One page is saved in archive state, so both header forms are covered: the caption alone,
        // and the caption after a ">".
        const bool archived = page == rpUnMatched;
        pages->setArchiveState(page, archived);
        const QStringList lines = texts(page);
        const QString count = itemCount(page);
        const QString total = sizeTotal(page);
        save("C:\\REPORTS\\PAGE.KVR");
        const QList<QByteArray> fileLines = bytesOf("C:\\REPORTS\\PAGE.KVR").split('\n');
        // Lines end in CR LF, so splitting at LF gives the header, the lines and an empty last
        // piece: three lines give five pieces.
        ASSERT_EQ(fileLines.size(), lines.size() + 2);
        EXPECT_TRUE(fileLines[0].startsWith(archived ? ">" + ReportPageCaption(page).toUtf8()
                                                     : ReportPageCaption(page).toUtf8()));
        // The header closes with count, total and a last tab; the CR is what the split at LF left
        // behind.
        EXPECT_TRUE(fileLines[0].endsWith(("\t" + count + "\t" + total + "\t\r").toUtf8()));

        ReportForm1->ClearList1->trigger();
        // The archive state is reset by hand so that the state found after the load can come from
        // nothing but the file's header.
        pages->setArchiveState(page, false);
        showPage(rpAdded);
        load("C:\\REPORTS\\PAGE.KVR");

        EXPECT_EQ(ReportForm1->activePage(), page);
        EXPECT_EQ(texts(page), lines);
        EXPECT_EQ(itemCount(page), count);
        EXPECT_EQ(sizeTotal(page), total);
        EXPECT_EQ(pages->archiveState(page), archived);
        // The archive state must reach the label as well as the page data: red when set, black
        // when not.
        EXPECT_EQ(ReportForm1->ItemCountLabel(page)->palette().color(QPalette::WindowText),
                  QColor(archived ? Qt::red : Qt::black));
        EXPECT_TRUE(texts(rpAdded).isEmpty());
    }
}

TEST_F(ReportFilesTest, TheProposedNameIsThePagesCaptionInTheProgramFolderWhole)
{
    showPage(rpUnMatched);
    // An empty answer cancels the dialog. Nothing is saved, but the proposed name, folder and
    // filter can still be read from the record of shown dialogs.
    app.dialogs().expectSaveFile({});
    ReportForm1->SaveAs1->trigger();
    EXPECT_EQ(app.dialogs().shown().last().fileName, "UnMatched.KVR");
    EXPECT_EQ(app.dialogs().shown().last().folder, app.programFolderHost());
    EXPECT_EQ(app.dialogs().shown().last().filter, "Koravine Report Files (*.KVR)");

    // Started from elsewhere, in a program folder whose path is long.
    const QString deep = app.drives().root('C') + "/" + QString(90, 'P') + "/KORAVINE";
    ASSERT_TRUE(QDir().mkpath(deep));
    DosFs::setExecutableFolderOverride(deep);
    // The current folder now differs from the program folder, so a bare name would point to the
    // wrong place and the full path must be proposed, uncut despite its folder of 90 letters.
    QDir::setCurrent(app.drives().root('D'));
    app.dialogs().expectSaveFile({});
    ReportForm1->SaveAs1->trigger();
    // Put back before the checks, so that the fixture's own program folder is in force again
    // whether or not they hold.
    DosFs::setExecutableFolderOverride(app.programFolderHost());
    EXPECT_EQ(app.dialogs().shown().last().fileName, deep + "/UnMatched.KVR");
    EXPECT_TRUE(texts(rpUnMatched).isEmpty());
}

TEST_F(ReportFilesTest, AFailedSaveIsReportedAndTheOldFileStaysByteForByte)
{
    putLines(rpAdded, 2);
    write("C:\\REPORTS\\OLD.KVR", "old bytes\r\n");
    // The read-only attribute is what makes the save fail. The old bytes must survive, so the file
    // may not be emptied before the failure is noticed.
    DosFs::fileSetAttr("C:\\REPORTS\\OLD.KVR", DosFs::faReadOnly);
    save("C:\\REPORTS\\OLD.KVR", [this] {
        app.dialogs().expectMessage(DialogService::idOk, "Cannot create file C:\\REPORTS\\OLD.KVR");
    });
    EXPECT_EQ(app.dialogs().shown().last().messageKind, DialogService::MessageKind::Error);
    EXPECT_EQ(bytesOf("C:\\REPORTS\\OLD.KVR"), "old bytes\r\n");
    EXPECT_EQ(texts(rpAdded).size(), 2);

    // A second save over a file that may be written gives one header line.
    save("C:\\REPORTS\\NEW.KVR");
    save("C:\\REPORTS\\NEW.KVR");
    // Had the second save appended to the file, the header would be found twice.
    EXPECT_EQ(bytesOf("C:\\REPORTS\\NEW.KVR").count("Added\t"), 1);
}

TEST_F(ReportFilesTest, NoToTheReplaceQuestionLeavesThePageAsItWas)
{
    putLines(rpAdded, 2);
    // The header's count of 5, total of 99 and archive mark all differ from the page's own 2, 21
    // and unmarked state, so anything taken over before the answer would show.
    write("C:\\R.KVR", ">Added\tx\t5\t99\t\r\nA\r\nB\r\nC\r\nD\r\nE\r\n");
    const QStringList before = texts(rpAdded);
    load("C:\\R.KVR", [this] {
        app.dialogs().expectMessage(DialogService::idNo,
                                    "Are you sure you want to replace the Added report listing?");
    });
    EXPECT_EQ(app.dialogs().shown().last().messageKind, DialogService::MessageKind::Warning);
    EXPECT_EQ(texts(rpAdded), before);
    EXPECT_EQ(itemCount(rpAdded), "2");
    EXPECT_EQ(sizeTotal(rpAdded), "21");
    EXPECT_FALSE(pages->archiveState(rpAdded));

    // The same file again, now with Yes: the five lines replace the two old ones instead of
    // joining them, and count, total and archive state come from the header.
    load("C:\\R.KVR", [this] {
        app.dialogs().expectMessage(DialogService::idYes, "replace the Added report listing");
    });
    EXPECT_EQ(texts(rpAdded), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(itemCount(rpAdded), "5");
    EXPECT_EQ(sizeTotal(rpAdded), "99");
    EXPECT_TRUE(pages->archiveState(rpAdded));
}

TEST_F(ReportFilesTest, TotalsThatAreNoWholeNumbersComeFromTheLines)
{
    // The two lines carry sizes 100 and 250, so a total worked out from them is 350 and the count
    // is 2.
    const QString a = ReportPages::buildLineText("A.TXT", "C:\\T\\", "100", "1/2/96", {}, rpAdded);
    const QString b = ReportPages::buildLineText("B.TXT", "C:\\T\\", "250", "1/2/96", {}, rpAdded);
    // The header's numbers are used when they can be read, even if they disagree with the lines:
    // "Sideways" keeps 7 and 8 over two lines. 99999999999 does not fit in 32 bits and gives way
    // to the computed 350. A caption that names no page puts the lines on Added, which is also the
    // page shown before the load.
    const struct
    {
        const char *what;
        QByteArray header;
        int page;
        const char *count;
        const char *total;
    } cases[] = {
        {"not numbers", "Updated\tx\tmany\t1.5e3\t", rpUpdated, "2", "350"},
        {"too large", "Updated\tx\t2\t99999999999\t", rpUpdated, "2", "350"},
        {"no such page", "Sideways\tx\t7\t8\t", rpAdded, "7", "8"},
        {"empty header", "", rpAdded, "2", "350"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ClearReport();
        showPage(rpAdded);
        // The first line is taken as the header whatever it holds, so two report lines are
        // expected in each case.
        write("C:\\T.KVR", c.header + "\r\n" + a.toUtf8() + "\r\n" + b.toUtf8() + "\r\n");
        load("C:\\T.KVR");
        EXPECT_EQ(ReportForm1->activePage(), c.page);
        EXPECT_EQ(texts(c.page), QStringList({a, b}));
        EXPECT_EQ(itemCount(c.page), c.count);
        EXPECT_EQ(sizeTotal(c.page), c.total);
    }
    // Print takes the computed total as any other.
    app.dialogs().expectPrint(true);
    // The last case left the Added page showing with its computed total of 350; the printed text
    // is looked up on the clipboard.
    ReportForm1->Print1Click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Total Size of Files: 350 bytes"));
}

TEST_F(ReportFilesTest, AFileThatCannotBeReadLeavesThePageAlone)
{
    putLines(rpAdded, 1);
    // A folder bearing the report's name exists but cannot be opened as a file.
    QDir().mkpath(host("C:\\FOLDER.KVR"));
    // The page holds a line, yet just the error is queued and no replace question: the file has to
    // prove readable before the user is asked to give up the page.
    load("C:\\FOLDER.KVR", [this] {
        app.dialogs().expectMessage(DialogService::idOk, "File Load Error: C:\\FOLDER.KVR!");
    });
    EXPECT_EQ(app.dialogs().shown().last().messageKind, DialogService::MessageKind::Information);
    EXPECT_EQ(texts(rpAdded).size(), 1);

    // A pipe would never end; it is refused, not read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(host("C:\\PIPE.KVR")).constData(), 0600), 0);
    // Opening a pipe for reading waits until something opens it for writing, which never happens
    // here, so a plain open would hang the test.
    load("C:\\PIPE.KVR", [this] {
        app.dialogs().expectMessage(DialogService::idOk, "File Load Error: C:\\PIPE.KVR!");
    });
    EXPECT_EQ(texts(rpAdded).size(), 1);

    // Cancelling the file dialog must bring neither a message nor a change to the page.
    app.dialogs().expectOpenFile({});
    ReportForm1->LoadReport1->trigger();
    EXPECT_EQ(texts(rpAdded).size(), 1);
}

TEST_F(ReportFilesTest, AnUnMatchedReportLoadsWithoutTheWarningAndTheOptionStaysOff)
{
    MainSyncForm->ListUnMatchedFiles->setChecked(false);
    write("C:\\U.KVR", "UnMatched\tx\t1\t0\t\r\nLINE\r\n");
    // Showing the UnMatched page while the option is off normally brings up a message. None is
    // queued here, so the load has to switch pages without it and still leave the option
    // unchecked.
    load("C:\\U.KVR");
    EXPECT_EQ(ReportForm1->activePage(), int(rpUnMatched));
    EXPECT_EQ(texts(rpUnMatched), QStringList({"LINE"}));
    EXPECT_FALSE(MainSyncForm->ListUnMatchedFiles->isChecked());
    // Cancelled, the option is back as it was too.
    app.dialogs().expectOpenFile({});
    ReportForm1->LoadReport1->trigger();
    EXPECT_FALSE(MainSyncForm->ListUnMatchedFiles->isChecked());
}

TEST_F(ReportFilesTest, AHundredThousandLinesArriveInOneReset)
{
    QByteArray bytes = "Deletions\tx\t100000\t0\t\r\n";
    for (int i = 0; i < 100000; ++i)
        bytes += "LINE " + QByteArray::number(i) + "\r\n";
    write("C:\\BIG.KVR", bytes);
    ReportPageModel *model = pages->model(rpDeletions);
    // Both spies are set up before the load so that they see the whole change to the model.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    load("C:\\BIG.KVR");
    EXPECT_EQ(model->lineCount(), 100000);
    // One reset and no inserts means the view is told once, not a hundred thousand times.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(itemCount(rpDeletions), "100000");
    // Rows count from zero, so the last of 100000 lines is row 99999.
    EXPECT_EQ(model->line(99999).Text, "LINE 99999");
    // The list's scroll width must also be worked out for lines that arrive by reset.
    EXPECT_GT(ReportForm1->MemoDeletion->HorizontalExtent(), 0);
}

// Save, load, Select All, Delete: a loaded line acts only when its text names one thing
// beyond doubt; every other line is refused with its notice and its file survives.
TEST_F(ReportFilesTest, LoadedLinesDeleteOnlyWhatTheyNameBeyondDoubt)
{
    // Folder and name take 251 characters (5 + 240 + 1 + 5), which leaves 4 of the 255 for the
    // rest of the line, so the saved text is cut.
    const QString longFolder = "C:\\T\\" + QString(240, 'F') + "\\";
    // The text form of a name with a line break reads exactly like this second name. A file of
    // that name really exists, so trusting the text would delete the wrong one.
    const QString substituted = QString("A") + kLineBreakSubstitute + "B.TXT";
    const struct
    {
        const char *what;
        QString name;
        QString folder;
        QStringList files; // exist; the first is what the line names
        QString notice;
    } refused[] = {
        {"a name holding a line break",
         "A\nB.TXT",
         "C:\\T\\",
         {"C:\\T\\A\nB.TXT", "C:\\T\\" + substituted},
         "C:\\T\\" + substituted},
        {"a line cut at 255", "L.TXT", longFolder, {longFolder + "L.TXT"}, ""},
        {"a trailing-blank twin",
         "TWIN.TXT ",
         "C:\\T\\",
         {"C:\\T\\TWIN.TXT ", "C:\\T\\TWIN.TXT"},
         "C:\\T\\TWIN.TXT"},
        {"a case twin", "a.txt", "C:\\T\\", {"C:\\T\\a.txt", "C:\\T\\A.TXT"}, "C:\\T\\a.txt"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        ClearReport();
        // Files of the case before must go, or they could become twins of this one's and change
        // why a line is refused.
        QDir(host("C:\\T")).removeRecursively();
        for (const QString &file : c.files)
            makeExact(file);
        showPage(rpUnMatched);
        putLine(rpUnMatched, c.name, c.folder, 0);
        // The trip through the file is the point: putLine() keeps name and folder as values, but a
        // loaded line comes back as text alone.
        save("C:\\R.KVR");
        ClearReport();
        load("C:\\R.KVR");
        ASSERT_EQ(texts(rpUnMatched).size(), 1);

        ReportForm1->SelectAll1Click();
        // The sender is not the menu action, so no confirmation is asked for and none is queued.
        ReportForm1->Delete1Click(MainSyncForm->SyncButton);

        for (const QString &file : c.files)
            EXPECT_TRUE(exists(file)) << file.toStdString();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith("File Not Deleted:"));
        EXPECT_TRUE(messages().first().endsWith(c.notice)) << messages().first().toStdString();
        EXPECT_TRUE(texts(rpDeletions).isEmpty());
    }

    // The counterpart to the refusals: with a single possible match a loaded line does delete, so
    // the cases above were not refused merely for having been loaded.
    ClearReport();
    makeExact("C:\\T\\EXACT.TXT");
    putLine(rpUnMatched, "EXACT.TXT", "C:\\T\\", 0);
    save("C:\\R.KVR");
    ClearReport();
    load("C:\\R.KVR");
    ReportForm1->SelectAll1Click();
    ReportForm1->Delete1Click(MainSyncForm->SyncButton);
    EXPECT_FALSE(exists("C:\\T\\EXACT.TXT"));
    EXPECT_EQ(texts(rpDeletions).size(), 1);
    EXPECT_TRUE(texts(rpUnMatched).isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

// Through a real run: what it left unmatched is saved, loaded into a fresh start and deleted.
TEST_F(ReportFilesTest, ARunsUnMatchedPageSavedLoadedAfterARestartAndDeleted)
{
    // KEEP.TXT exists on both sides and EXTRA.TXT in the target alone, so the run leaves exactly
    // one unmatched line, of 7 bytes.
    makeFile("D:\\SRC\\KEEP.TXT");
    makeFile("C:\\TGT\\KEEP.TXT");
    makeFile("C:\\TGT\\EXTRA.TXT", {.size = 7});
    MainSyncForm->DisplayMessages->setChecked(false);
    MainSyncForm->IncludeSubFolderOption->setChecked(false);
    MainSyncForm->CreateSubFolder->setChecked(false);
    ASSERT_TRUE(MainSyncForm->DirectoryListBox1->setDirectory("D:\\SRC"));
    ASSERT_TRUE(MainSyncForm->DirectoryListBox2->setDirectory("C:\\TGT"));
    MainSyncForm->SyncButtonClick(MainSyncForm->SyncButton);
    ASSERT_EQ(texts(rpUnMatched).size(), 1);
    showPage(rpUnMatched);
    save("C:\\RUN.KVR");

    app.restart();
    // The fixture's pointer was taken before the restart, so it is fetched again from the new
    // report window before anything uses it.
    pages = ReportForm1->pages();
    MainSyncForm->ListUnMatchedFiles->setChecked(true);
    load("C:\\RUN.KVR");
    EXPECT_EQ(ReportForm1->UnMatchedItemCount->text(), "1");
    EXPECT_EQ(ReportForm1->UnMatchedFileSizeTotal->text(), "7");
    ReportForm1->SelectAll1->trigger();
    // Delete comes from the menu this time, so the question is asked, counting the one selected
    // line.
    app.dialogs().expectMessage(DialogService::idYes, "delete 1 file(s)");
    ReportForm1->Delete1->trigger();
    EXPECT_FALSE(exists("C:\\TGT\\EXTRA.TXT"));
    EXPECT_TRUE(exists("C:\\TGT\\KEEP.TXT"));
    EXPECT_TRUE(exists("D:\\SRC\\KEEP.TXT"));
    EXPECT_EQ(ReportForm1->DeletionItemCount->text(), "1");
}
