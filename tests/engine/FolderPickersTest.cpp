// The drive boxes, folder lists, histories, size fields, recent pairs, swap and sort of the
// main window, worked as a user works them.
#include "PaneFixture.h"

#include "engine/FileListingEntries.h"
#include "mainwindow/StopState.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/DriveComboBox.h"
#include "platform/ui/widgets/Tag.h"

#include <QDir>
#include <QTest>

namespace {

// Adds helpers that drive the pickers through the combo box index and the list's own signal, so
// that the form's handlers run as they do for a user.
class FolderPickers : public PaneFixture
{
protected:
    static QStringList entries(const QComboBox *box)
    {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result.append(box->itemText(i));
        return result;
    }

    // Chooses a drive as a user does in the drop-down list.
    static void chooseDrive(TDriveComboBox *box, QChar letter)
    {
        // Looks the drive up by the letter stored as item data, not by its caption.
        box->setCurrentIndex(box->findData(letter));
    }

    // Opens a folder of a folder list as a double click does.
    static void openFolder(TDirectoryListBox *list, const QString &name)
    {
        // Compares the name kept under NameRole rather than the text on display. It returns
        // straight after the signal, since opening a folder may refill the list that the loop is
        // walking.
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(TDirectoryListBox::NameRole).toString() == name) {
                emit list->itemActivated(list->item(row));
                return;
            }
        }
        // Records a failure without ending the test, so the expectations that follow still run.
        ADD_FAILURE() << "no folder " << name.toStdString();
    }
};

} // namespace

// Picking a drive opens its root and lists it, opening a folder goes one level down, and moving a
// list from code pulls the drive box after it.
TEST_F(FolderPickers, DriveAndFolderChangesListThePaneAndTheDriveBoxFollows)
{
    makeFile("C:\\SRC\\A.TXT", {.size = 1});
    makeFile("D:\\OTHER\\B.TXT", {.size = 2});
    makeFile("D:\\ROOT.TXT", {.size = 3});
    makeFile("C:\\NEW\\C.TXT", {.size = 4});

    // Going to C first makes the later pick of D a real change; a combo box sends no change signal
    // when its index stays the same.
    chooseDrive(form.TargetDriveBox, 'C');
    EXPECT_EQ(form.DirectoryListBox2->directory(), "C:\\");
    chooseDrive(form.TargetDriveBox, 'D');
    EXPECT_EQ(form.DirectoryListBox2->directory(), "D:\\");
    EXPECT_EQ(names(form.TargetFileList), QStringList({"ROOT.TXT"}));
    openFolder(form.DirectoryListBox2, "OTHER");
    EXPECT_EQ(names(form.TargetFileList), QStringList({"B.TXT"}));
    // The label shows the folder without a closing backslash, while a drive's root above keeps its
    // own.
    EXPECT_EQ(form.SyncTarget->text(), "D:\\OTHER");

    // A list moved from code (the command line, a batch item) takes its drive box along.
    form.DirectoryListBox1->setDirectory("D:\\OTHER");
    EXPECT_EQ(form.SourceDriveBox->drive(), QChar('D'));
    form.DirectoryListBox1->setDirectory("C:\\NEW");
    EXPECT_EQ(form.SourceDriveBox->drive(), QChar('C'));
    EXPECT_EQ(names(form.SourceFileList), QStringList({"C.TXT"}));
    EXPECT_EQ(form.StatusPanel->text(), "Ready");
}

TEST_F(FolderPickers, SwapMovesBothListsAndTheViewBoxesTrade)
{
    makeFile("C:\\SRC\\S.TXT");
    makeFile("D:\\DST\\T.TXT");
    const struct
    {
        bool sourceView, targetView;
    } cases[] = {{false, false}, {true, true}, {true, false}, {false, true}};
    // Covers all four settings of the two view boxes. Each round sets the folders and boxes anew,
    // because the swap of the round before left them exchanged.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceView << c.targetView);
        form.DirectoryListBox1->setDirectory("C:\\SRC");
        form.DirectoryListBox2->setDirectory("D:\\DST");
        form.SourceViewCompressed->setChecked(c.sourceView);
        form.TargetViewCompressed->setChecked(c.targetView);
        form.SwapSourceandTarget1->trigger();
        EXPECT_EQ(form.DirectoryListBox1->directory(), "D:\\DST");
        EXPECT_EQ(form.DirectoryListBox2->directory(), "C:\\SRC");
        EXPECT_EQ(form.SourceDriveBox->drive(), QChar('D'));
        EXPECT_EQ(form.TargetDriveBox->drive(), QChar('C'));
        // A side whose view box is on shows its folder's archive, which these folders lack.
        if (!c.targetView) {
            EXPECT_EQ(names(form.SourceFileList), QStringList({"T.TXT"}));
        }
        if (!c.sourceView) {
            EXPECT_EQ(names(form.TargetFileList), QStringList({"S.TXT"}));
        }
        // The boxes travel with their folders: with the source box on and the target box off, the
        // swap leaves the source box off and the target box on.
        EXPECT_EQ(form.SourceViewCompressed->isChecked(), c.targetView);
        EXPECT_EQ(form.TargetViewCompressed->isChecked(), c.sourceView);
    }
}

// Both folders must exist before either list moves. If one is missing, a message names it and both
// lists stay where they were.
TEST_F(FolderPickers, RecentPairMovesBothListsOrNeither)
{
    makeFolder("C:\\A");
    makeFolder("D:\\B");
    makeFile("C:\\A\\IN.TXT");
    const struct
    {
        const char *caption;
        const char *source;
        const char *target;
        // Null means that the pair is good and no message may appear.
        const char *missing; // the folder the message names
    } cases[] = {
        {"C:\\A >> D:\\B", "C:\\A", "D:\\B", nullptr},
        {"C:\\A >> D:\\GONE", "C:\\SRC", "D:\\DST", "D:\\GONE"},
        {"C:\\GONE >> D:\\B", "C:\\SRC", "D:\\DST", "C:\\GONE"},
        {"C:\\A >> E:\\B", "C:\\SRC", "D:\\DST", "E:\\B"}, // a medium not mounted
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        form.DirectoryListBox1->setDirectory("C:\\SRC");
        form.DirectoryListBox2->setDirectory("D:\\DST");
        // The pair is given only as the menu item's text, so the two folders have to be read back
        // from the caption around ">>".
        form.RecentFolder2->setText(QString::fromLatin1(c.caption));
        if (c.missing)
            app.dialogs().expectMessage(DialogService::idOk, QString::fromLatin1(c.missing));
        form.RecentFolder2->trigger();
        // Nothing pending means that the expected message was really shown.
        EXPECT_EQ(app.dialogs().pendingCount(), 0);
        EXPECT_EQ(form.DirectoryListBox1->directory(), c.source);
        EXPECT_EQ(form.DirectoryListBox2->directory(), c.target);
    }
    // The last case was refused, so the source is still C:\SRC, which holds no files. The good
    // pair on the other menu item then fills the pane from C:\A.
    EXPECT_EQ(names(form.SourceFileList), QStringList());
    form.RecentFolder1->setText("C:\\A >> D:\\B");
    form.RecentFolder1->trigger();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"IN.TXT"}));
}

// Return keeps a typed mask in the history and lists by it; Delete takes the chosen entry out.
TEST_F(FolderPickers, EnterAndDeleteKeepTheHistoriesAndListAgain)
{
    makeFile("C:\\SRC\\A.TXT");
    makeFile("C:\\SRC\\B.DOC");
    form.IncludeString->clear();
    form.IncludeString->addItems({"*.*", "*.DOC"});
    form.IncludeString->setCurrentIndex(0);
    listSource();

    const struct
    {
        const char *typed;
        QStringList entries;
        QStringList listed;
    } includeCases[] = {
        {"*.TXT", {"*.*", "*.DOC", "*.TXT"}, {"A.TXT"}}, // a new mask is kept
        {"*.DOC", {"*.*", "*.DOC", "*.TXT"}, {"B.DOC"}}, // a known one is not added twice
    };
    // The cases build on each other: the second expects the *.TXT that the first one added to
    // still be there.
    for (const auto &c : includeCases) {
        SCOPED_TRACE(c.typed);
        form.IncludeString->setEditText(QString::fromLatin1(c.typed));
        QTest::keyClick(form.IncludeString, Qt::Key_Return);
        EXPECT_EQ(entries(form.IncludeString), c.entries);
        EXPECT_EQ(names(form.SourceFileList), c.listed);
    }
    // A pick from the list lists again at once.
    form.IncludeString->setCurrentIndex(1);
    EXPECT_EQ(names(form.SourceFileList), QStringList({"B.DOC"}));
    // Index 0 is *.*, so both files come back, while index 1 above was *.DOC.
    form.IncludeString->setCurrentIndex(0);
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A.TXT", "B.DOC"}));

    form.ExcludeString->clear();
    form.ExcludeString->addItems({"", "~", ".BAK"});
    form.ExcludeString->setCurrentIndex(1);
    // Removes "~" at index 1. The selection falls back to the blank entry at index 0, not to .BAK,
    // which moves up into the freed place.
    QTest::keyClick(form.ExcludeString, Qt::Key_Delete);
    EXPECT_EQ(entries(form.ExcludeString), QStringList({"", ".BAK"}));
    EXPECT_EQ(form.ExcludeString->currentIndex(), 0);
    EXPECT_EQ(form.ExcludeString->currentText(), "");
}

// Both size fields follow the same rules: a number is kept, an empty field becomes 0, and text
// that is no number brings up a message but stays as typed.
TEST_F(FolderPickers, SizeFieldsTakeSixtyFourBitNumbers)
{
    const struct
    {
        const char *typed;
        bool refused;
        const char *shown;
    } cases[] = {
        {"3000000000", false, "3000000000"},
        {"100", false, "100"},
        {"12x", true, "12x"},
        {"", false, "0"},
    };
    for (QLineEdit *field : {form.MinFileSize, form.MaxFileSize}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << field->objectName().toStdString() << " " << c.typed);
            if (c.refused)
                app.dialogs().expectMessage(DialogService::idOk,
                                            "Please enter a number in this field!");
            // Switched off first, so that the change of the field has to switch it on again.
            form.UpdateBatchItem->setEnabled(false);
            // An interim value makes sure the next text is a change, as a line edit sends no
            // signal when it is given the text it already has.
            field->setText("7");
            field->setText(QString::fromLatin1(c.typed));
            EXPECT_EQ(app.dialogs().pendingCount(), 0);
            EXPECT_EQ(field->text(), c.shown);
            EXPECT_TRUE(form.UpdateBatchItem->isEnabled());
        }
    }
    makeFile("C:\\SRC\\BIG.BIN", {.size = 20});
    makeFile("C:\\SRC\\SMALL.BIN", {.size = 2});
    // BIG.BIN with 20 bytes lies between the limits and SMALL.BIN with 2 is below the lower one.
    // Read as a signed 32-bit number, the upper limit would be -1294967296 and would shut out
    // both.
    form.MinFileSize->setText("10");
    form.MaxFileSize->setText("3000000000");
    listSource();
    EXPECT_EQ(names(form.SourceFileList), QStringList({"BIG.BIN"}));
}

TEST_F(FolderPickers, SortOrdersByNameWithoutRegardToCaseAndOffRestoresTheListing)
{
    for (const char *name : {"Z.TXT", "readme.txt", "README.TXT", "b.doc"})
        makeFile(QStringLiteral("C:\\SRC\\") + QString::fromLatin1(name));
    // The first mask lists the three .TXT files and the second adds b.doc, which therefore stands
    // last until the sort is switched on.
    form.IncludeString->setEditText("*.TXT;*.DOC");
    listSource();
    const QStringList listed = names(form.SourceFileList);
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed.last(), "b.doc");

    form.SortFileLists1->trigger();
    ASSERT_TRUE(form.SortFileLists1->isChecked());
    const QStringList sorted = names(form.SourceFileList);
    EXPECT_EQ(sorted.first(), "b.doc");
    EXPECT_EQ(sorted.last(), "Z.TXT");
    // The twins keep the order they were listed in.
    EXPECT_EQ(listed.mid(2), QStringList({"Z.TXT", "b.doc"}));
    // Sorted, the order is b.doc, the two readme files, Z.TXT. The twins are equal when case is
    // ignored, so a stable sort has to keep them as listed.
    EXPECT_EQ(sorted.mid(1, 2), listed.mid(0, 2));
    // A new listing while the sort is on must come out sorted as well.
    listSource();
    EXPECT_EQ(names(form.SourceFileList), sorted);

    // Row 0 is b.doc while sorted. Switching the sort off moves it to the last row, and the
    // selection has to follow the file rather than stay on row 0.
    form.SourceFileList->setRowSelected(0, true);
    form.SortFileLists1->trigger();
    EXPECT_EQ(names(form.SourceFileList), listed);
    EXPECT_EQ(form.SourceFileList->selectedRows().size(), 1);
    EXPECT_EQ(form.SourceFileList->lineName(form.SourceFileList->selectedRows().first()), "b.doc");
}

// A run holds records of the listed panes; no control may free them under it.
TEST_F(FolderPickers, NoControlListsThePanesWhileAnOperationRuns)
{
    makeFile("C:\\SRC\\A.TXT");
    makeFolder("C:\\OTHER");
    makeFile("C:\\OTHER\\O.TXT");
    form.IncludeString->clear();
    form.IncludeString->addItems({"*.*", "*.TXT"});
    form.RecentFolder1->setText("C:\\OTHER >> D:\\DST");
    listSource();
    // Each case works one control that would normally list the panes again, or clear them on the
    // way.
    const struct
    {
        const char *control;
        std::function<void()> use;
    } cases[] = {
        {"include pick",
         [this] {
             form.IncludeString->setCurrentIndex(1);
         }},
        {"Delete key",
         [this] {
             QTest::keyClick(form.IncludeString, Qt::Key_Delete);
         }},
        {"recent pair",
         [this] {
             form.RecentFolder1->trigger();
         }},
        {"swap",
         [this] {
             form.SwapSourceandTarget1->trigger();
         }},
        {"drive",
         [this] {
             chooseDrive(form.SourceDriveBox, 'D');
         }},
        {"folder",
         [this] {
             form.DirectoryListBox1->setDirectory("C:\\OTHER");
         }},
        {"Delete Unmatched",
         [this] {
             SetTag(form.DeleteUnmatched, -2);
             form.DeleteUnmatched->setChecked(!form.DeleteUnmatched->isChecked());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        // The address is kept so that it can be compared after the control was used. A pane that
        // was listed again would hold new records, even if the file names were the same.
        const TFileData *record = form.SourceFileList->record(0);
        ASSERT_NE(record, nullptr);
        // The hourglass cursor marks an operation as running for the form; it goes back to the
        // default before the pane is listed again below.
        form.SetCursor(crHourGlass);
        c.use();
        EXPECT_EQ(form.SourceFileList->record(0), record);
        EXPECT_EQ(record->FileName, "A.TXT");
        form.SetCursor(crDefault);
        // Brings the source back to its folder with a fresh listing, so that each control starts
        // from the same pane.
        form.DirectoryListBox1->setDirectory("C:\\SRC");
        listSource();
    }
}

// A pick from the dropped-down exclusion list lists again; typing does not.
TEST_F(FolderPickers, ExclusionPickedFromTheListListsAgain)
{
    makeFile("C:\\SRC\\A.TXT");
    makeFile("C:\\SRC\\NOTES.TMP");
    form.show();
    form.ExcludeString->clear();
    form.ExcludeString->addItems({"", "TMP"});
    form.ExcludeString->setCurrentIndex(0);
    listSource();
    // Had this been applied, A.TXT would have gone from the pane; both files still being there
    // shows that typing alone does not list.
    form.ExcludeString->setEditText("TXT");
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A.TXT", "NOTES.TMP"}));
    // Opening the list raises the flag and closing it lowers it. The pick is made in between,
    // which is what sets it apart from typed text.
    form.ExcludeString->showPopup();
    EXPECT_EQ(form.ExcludeDropDownFlag, 1);
    form.ExcludeString->setCurrentIndex(1);
    form.ExcludeString->hidePopup();
    EXPECT_EQ(form.ExcludeDropDownFlag, 0);
    // The picked "TMP" now rules out NOTES.TMP, and A.TXT returns as the typed "TXT" is gone.
    EXPECT_EQ(names(form.SourceFileList), QStringList({"A.TXT"}));
}

// A folder that vanished since it was listed moves neither list.
TEST_F(FolderPickers, SwapWithAVanishedTargetMovesNeitherList)
{
    makeFile("C:\\SRC\\S.TXT");
    listSource();
    // Deletes the folder on the host behind the form's back, so the target list still points to it
    // when the swap begins.
    ASSERT_TRUE(QDir(app.drives().hostPath("D:\\DST")).removeRecursively());
    app.dialogs().expectMessage(DialogService::idOk, "Folder Not Found:         D:\\DST");
    // The panes are listed again, and the gone target says so.
    app.dialogs().expectMessage(DialogService::idOk, "Could Not Read Folder:    D:\\DST\\");
    // The swap has to notice the missing folder before it moves the first list; otherwise the
    // source would already stand on D:\DST.
    form.SwapSourceandTarget1->trigger();
    EXPECT_EQ(app.dialogs().pendingCount(), 0);
    EXPECT_EQ(form.DirectoryListBox1->directory(), "C:\\SRC");
    EXPECT_EQ(form.DirectoryListBox2->directory(), "D:\\DST");
    EXPECT_EQ(names(form.SourceFileList), QStringList({"S.TXT"}));
}
