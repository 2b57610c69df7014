/*
 * Sets controls on the main window, saves, and reads the INI file back from disk to check keys,
 * order, values and raw bytes. A save is started by calling SaveSettings(), by triggering the
 * SaveDefaultData1 action or by closing the window. A message that the save will raise has to be
 * scripted through app.dialogs() before that call. The round-trip tests also restart the
 * application and compare the new form with a text snapshot of the old one, reading the global
 * MainSyncForm again because the restart brings a new window.
 */
#include "support/app/AppWindows.h"

#include "mainwindow/MainSyncForm.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/StartupState.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/ProfileFile.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"
#include "support/FileBuilder.h"
#include "support/QtPrinters.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Lets a test write its file content with plain line feeds and still get CR LF endings. Text that
// already has CR LF would come out with a doubled CR.
QByteArray ini(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

std::function<void(AppWindows &)> withSettings(const QByteArray &bytes)
{
    return [bytes](AppWindows &app) {
        app.writeSettingsFile(bytes);
    };
}

QStringList entriesOf(const QComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

// Replaces the list and then picks an entry. The index is set last because adding items to an
// empty combo box makes the first one current; without that step, -1 would not leave the list
// unselected.
void setEntries(QComboBox *box, const QStringList &entries, int selected)
{
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(selected);
}

// Points both folder lists at a pair, first creating the folders that are missing, because
// setDirectory() is asserted to succeed. The ASSERT macros return from this helper alone, so after
// a failure the calling test is marked failed but its next statements still run.
void setFolders(TMainSyncForm *form, const QString &source, const QString &target)
{
    for (const QString &folder : {source, target}) {
        if (!DosFs::directoryExists(folder))
            makeFolder(folder);
    }
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory(source));
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory(target));
}

class SettingsSave : public ::testing::Test
{
protected:
    // The saved file as the next start reads it.
    std::unique_ptr<ProfileFile> saved() const
    {
        return std::make_unique<ProfileFile>(app.settingsFileHost());
    }

    QStringList savedLines(const QString &section) const
    {
        return saved()->readSectionValues(section);
    }

    // Has to stay declared before form: members are initialised in declaration order, and form
    // copies the global MainSyncForm, which is set once the application windows exist.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

TEST_F(SettingsSave, NewFileHoldsTheSectionsAndKeysInTheWindowsVersionsOrder)
{
    form->SaveDefaultData1->trigger();

    const QByteArray bytes = app.settingsFileBytes();
    EXPECT_TRUE(bytes.startsWith("[Misc Options]\r\nCompile Date=November 15, 1996\r\n"
                                 "Windows Version=Win3.x\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n")); // every line ends in CR LF
    const auto profile = saved();
    EXPECT_EQ(profile->sections(),
              QStringList({"Misc Options", "Compression Options", "Application Options",
                           "Report Options", "File Options", "Exclude File List",
                           "Include Filter List", "Recent Folder List"}));
    EXPECT_EQ(profile->readSection("Compression Options"),
              QStringList(
                  {"Use Compression", "CompressExpand", "Compression Speed", "CompressedFileExt"}));
    EXPECT_EQ(profile->readSection("Application Options"),
              QStringList({"MainLeft", "MainTop", "ReportLeft", "ReportTop", "ShowHint",
                           "MenuAutoPopup", "ShowBottomMenu", "ShowTopMenu", "ExpandOptionsDisplay",
                           "SaveSettingsOnExit", "SortFileLists", "DisplayMessages"}));
    EXPECT_EQ(profile->readSection("Report Options"),
              QStringList({"UseLogFile", "ReportLogOverwrite", "ReportPreLogOverwrite",
                           "ReportEmptyFolders", "ReportUpdateFiles", "ReportAddedFiles",
                           "ReportFileDate", "ReportFileTime", "ReportFileSize", "ReportFileErrors",
                           "ReportAppErrors", "ReportDirCreation", "LogFileName",
                           "PreReportFileName", "UseReportForm", "ListUnMatchedFiles"}));
    EXPECT_EQ(profile->readSection("File Options"), QStringList({"UseDatesFromTo",
                                                                 "UseDateFrom",
                                                                 "UseDateTo",
                                                                 "TodayFrom",
                                                                 "UseDatesNoDays",
                                                                 "PastDaysCount",
                                                                 "UseDatesAll",
                                                                 "CheckArchive",
                                                                 "CheckReadOnly",
                                                                 "CheckSystem",
                                                                 "CheckHidden",
                                                                 "IncludeString",
                                                                 "CreateSubFolderOption",
                                                                 "UpdateFilesOption",
                                                                 "AddFilesOption",
                                                                 "IncludeSubFolderOption",
                                                                 "MaxFileSize",
                                                                 "MinFileSize",
                                                                 "DeleteUnmatched",
                                                                 "DeleteUnmatchedWarningDelay",
                                                                 "ReplicateFolders"}));
    EXPECT_EQ(profile->readString("File Options", "UseDateFrom"), "2162688");
    EXPECT_EQ(profile->readString("Application Options", "ReportLeft"), "0");
}

// The old file has its sections in another order and holds a comment, an unknown key and a key in
// lower case. A save has to update what it knows and leave the other lines as they are.
TEST(SettingsSaveOverAnOlderFile, KeepsItsOtherKeysAndMovesTheListSectionsToTheEnd)
{
    AppWindows app(withSettings(ini("[Exclude File List]\n"
                                    "0=TMP\n"
                                    "[Application Options]\n"
                                    "; kept as it stands\n"
                                    "Unknown=5\n"
                                    "mainleft=120\n"
                                    "[Recent Folder List]\n"
                                    "Recent Folder1=C:\\A >> D:\\A\n"
                                    "[Misc Options]\n"
                                    "Compile Date=October 1, 1995\n")));
    MainSyncForm->SaveDefaultData1->trigger();

    const ProfileFile profile(app.settingsFileHost());
    // Application Options and Misc Options keep their old order, the missing option sections
    // follow in the order of a new file, and the list sections close the file even though Exclude
    // File List used to open it.
    EXPECT_EQ(profile.sections(),
              QStringList({"Application Options", "Misc Options", "Compression Options",
                           "Report Options", "File Options", "Exclude File List",
                           "Include Filter List", "Recent Folder List"}));
    EXPECT_EQ(profile.readString("Application Options", "Unknown"), "5");
    EXPECT_EQ(profile.readString("Misc Options", "Compile Date"), "November 15, 1996");
    EXPECT_EQ(profile.readSection("Application Options").first(), "Unknown");
    EXPECT_TRUE(app.settingsFileBytes().contains("; kept as it stands\r\n"));
    EXPECT_TRUE(app.settingsFileBytes().contains("mainleft=120\r\n")); // its own spelling
}

TEST_F(SettingsSave, EmptyArchiveExtensionIsSavedAsZip)
{
    form->CompressedFileExt->setText({});
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(saved()->readString("Compression Options", "CompressedFileExt"), "ZIP");
    EXPECT_EQ(form->CompressedFileExt->text(), "ZIP");
}

// A date is packed as (year - 1980) * 512 + month * 32 + day in the upper 16 bits, with the time
// in the lower 16 bits left at zero. For 3/15/96 that is 16 * 512 + 3 * 32 + 15 = 8303, and 8303 *
// 65536 = 544145408. For 1/1/80 it is 33 * 65536 = 2162688.
TEST_F(SettingsSave, DatesAreStoredAsDosDateTimes)
{
    form->UseDateFrom->setText("3/15/96");
    form->UseDateTo->setText("1/1/80");
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(saved()->readString("File Options", "UseDateFrom"), "544145408");
    EXPECT_EQ(saved()->readString("File Options", "UseDateTo"), "2162688");
}

TEST_F(SettingsSave, FieldThatIsNoDateStopsTheSaveAndTheOldFileStaysWhole)
{
    ASSERT_TRUE(SaveSettings());
    const QByteArray before = app.settingsFileBytes();
    // Gives the second save something new to write. Without a changed option, a save that rewrote
    // the file before failing on the date would leave the same bytes and go unnoticed.
    form->CheckSystem->setChecked(false);
    form->UseDateTo->setText("13/45/26");
    app.dialogs().expectMessage(DialogService::idOk, "'13/45/26' is not a valid date and time");

    EXPECT_FALSE(SaveSettings());

    EXPECT_EQ(app.settingsFileBytes(), before);
    ASSERT_EQ(app.dialogs().shown().size(), 1);
    EXPECT_EQ(app.dialogs().shown().first().messageKind, DialogService::MessageKind::Error);
}

// Shows the two ways the list changes. A pair already listed trades places with item 1, so C goes
// from 3 to 1 and A from 1 to 3. An unlisted pair goes in at the top and moves the others down,
// which pushes D, the fourth, off the list.
TEST_F(SettingsSave, RecentPairAlreadyListedSwapsWithTheFirst)
{
    // The first element names std::pair so that the element type of the list can be deduced; the
    // braced ones after it convert to that type.
    for (auto [item, caption] : {std::pair{form->RecentFolder1, "C:\\A >> D:\\A"},
                                 {form->RecentFolder2, "C:\\B >> D:\\B"},
                                 {form->RecentFolder3, "C:\\C >> D:\\C"},
                                 {form->RecentFolder4, "C:\\D >> D:\\D"}})
        item->setText(caption);
    // With the source in lower case, the match with item 3 has to ignore case, and the saved line
    // takes the new spelling.
    setFolders(form, "c:\\c", "D:\\C");
    EXPECT_EQ(FindRecentFolder("c:\\c >> D:\\C"), 3);

    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(savedLines("Recent Folder List"),
              QStringList({"Recent Folder1=c:\\c >> D:\\C", "Recent Folder2=C:\\B >> D:\\B",
                           "Recent Folder3=C:\\A >> D:\\A", "Recent Folder4=C:\\D >> D:\\D"}));

    setFolders(form, "C:\\NEW", "D:\\NEW");
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(savedLines("Recent Folder List"),
              QStringList({"Recent Folder1=C:\\NEW >> D:\\NEW", "Recent Folder2=c:\\c >> D:\\C",
                           "Recent Folder3=C:\\B >> D:\\B", "Recent Folder4=C:\\A >> D:\\A"}));
    EXPECT_EQ(form->RecentFolder1->text(), "C:\\NEW >> D:\\NEW");
    // Items hidden at the last load stay hidden until the next.
    EXPECT_FALSE(form->RecentFolder1->isVisible());
}

TEST_F(SettingsSave, ExclusionHistoryWritesTheEmptyEntryAsBlank)
{
    // Keys are list positions from 0. In the second case BAK moves from index 2 to 0, and TMP and
    // the empty entry slide to 1 and 2. In the third, a literal _BLANK_ at index 2 already stands
    // for the empty entry, so key 1 is skipped and key 2 keeps its number.
    const struct
    {
        const char *name;
        QStringList entries;
        int selected;
        QStringList lines;
    } cases[] = {
        {"nothing selected: order kept", {"TMP", "", "BAK"}, -1, {"0=TMP", "1=_BLANK_", "2=BAK"}},
        {"selected entry first", {"TMP", "", "BAK"}, 2, {"0=BAK", "1=TMP", "2=_BLANK_"}},
        {"_BLANK_ listed: empty entry left out",
         {"TMP", "", "_BLANK_"},
         -1,
         {"0=TMP", "2=_BLANK_"}},
    };
    for (const auto &c : cases) {
        setEntries(form->ExcludeString, c.entries, c.selected);
        // With index -1 the edit text would be empty and so equal the empty entry. XYZ matches no
        // entry, which makes this a case with nothing selected.
        if (c.selected < 0)
            form->ExcludeString->setEditText("XYZ");
        ASSERT_TRUE(SaveSettings());
        EXPECT_EQ(savedLines("Exclude File List"), c.lines) << c.name;
    }
    // The list itself shows the new order, with the text unchanged.
    EXPECT_EQ(form->ExcludeString->currentText(), "XYZ");
    // The loop ended on a case without a selection, so the second case is set up again to check
    // the list on screen. The save reorders the combo box itself, and the empty entry stays empty
    // there; _BLANK_ is its spelling in the file.
    setEntries(form->ExcludeString, {"TMP", "", "BAK"}, 2);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(entriesOf(form->ExcludeString), QStringList({"BAK", "TMP", ""}));
    EXPECT_EQ(form->ExcludeString->currentText(), "BAK");
}

// The two histories number their lines differently, and both leave out empty entries. Include keys
// count the written lines from 1, so *.TXT at index 2 gets key 2 and *.* at index 3 gets key 3.
// Batch keys are the list index, so the empty entry at index 1 leaves a gap between 0 and 2.
TEST_F(SettingsSave, IncludeKeysRunWithoutGapsAndBatchKeysKeepThePositions)
{
    setEntries(form->IncludeString, {"*.DOC", "", "*.TXT", "*.*"}, 0);
    setEntries(form->BatchFileLoadList, {"C:\\A.SNC", "", "C:\\B.SNC"}, 0);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(savedLines("Include Filter List"), QStringList({"1=*.DOC", "2=*.TXT", "3=*.*"}));
    EXPECT_EQ(savedLines("Batch File List"), QStringList({"0=C:\\A.SNC", "2=C:\\B.SNC"}));
    EXPECT_EQ(saved()->readString("File Options", "IncludeString"), "*.DOC");

    // The selected empty batch entry moves to the top.
    form->BatchFileLoadList->setCurrentIndex(1);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(savedLines("Batch File List"), QStringList({"1=C:\\A.SNC", "2=C:\\B.SNC"}));
}

// A left edge beyond the screen is replaced by the remembered one, here 5000 by 120, and the form
// is moved there too. The top edge, 80, is kept.
TEST_F(SettingsSave, WindowBeyondTheScreenIsSavedAtItsStartUpEdge)
{
    SetSavedMainLeft(120);
    form->move(5000, 80); // a minimized unattended run put it there
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(saved()->readString("Application Options", "MainLeft"), "120");
    EXPECT_EQ(saved()->readString("Application Options", "MainTop"), "80");
    EXPECT_EQ(form->pos(), QPoint(120, 80));
}

TEST_F(SettingsSave, ReportWindowPositionIsWrittenAsItStands)
{
    ReportForm1->move(200, 150);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(saved()->readString("Application Options", "ReportLeft"), "200");
    EXPECT_EQ(saved()->readString("Application Options", "ReportTop"), "150");
}

TEST_F(SettingsSave, SaveDefaultSettingsSavesWhateverSaveOnExitSays)
{
    form->SaveSettingsOnExit1->setChecked(false);
    form->CheckHidden->setChecked(false);
    form->SaveDefaultData1->trigger();
    EXPECT_EQ(saved()->readString("Application Options", "SaveSettingsOnExit"), "0");
    EXPECT_EQ(saved()->readString("File Options", "CheckHidden"), "0");
}

namespace {

// The check boxes of the options the settings file keeps.
QList<QAbstractButton *> optionBoxes(TMainSyncForm *form)
{
    return {form->UseCompression,
            form->UseLogFileCheck,
            form->ReportLogOverwrite,
            form->ReportPreLogOverwrite,
            form->ReportEmptyFoldersCheck,
            form->ReportUpdateFilesCheck,
            form->ReportAddedFilesCheck,
            form->ReportFileDateCheck,
            form->ReportFileTimeCheck,
            form->ReportFileSizeCheck,
            form->ReportFileErrorsCheck,
            form->ReportAppErrorsCheck,
            form->ReportDirectoryCreationCheck,
            form->ListUnMatchedFiles,
            form->UseReportForm,
            form->CheckArchive,
            form->CheckReadOnly,
            form->CheckSystem,
            form->CheckHidden,
            form->CreateSubFolder,
            form->UpdateFilesOption,
            form->AddFilesOption,
            form->IncludeSubFolderOption,
            form->DeleteUnmatched,
            form->ReplicateFolders};
}

QList<QAction *> optionMarks(TMainSyncForm *form)
{
    return {form->ShowHints1,          form->EnablePopUpMenus1, form->ExpandOptions1,
            form->SaveSettingsOnExit1, form->DisplayMessages,   form->SortFileLists1};
}

// Every option and history the settings file restores, as text.
std::map<std::string, QString> options(TMainSyncForm *form)
{
    // Most keys are object names, which therefore have to be unique: a second control with the
    // same name would overwrite the first and drop it from the comparison.
    std::map<std::string, QString> values;
    for (QAbstractButton *box : optionBoxes(form))
        values[box->objectName().toStdString()] = box->isChecked() ? "on" : "off";
    for (QAction *item : optionMarks(form))
        values[item->objectName().toStdString()] = item->isChecked() ? "on" : "off";
    for (QRadioButton *mode : {form->UseDatesFromTo, form->UseDatesNoDays, form->UseDatesAll}) {
        if (mode->isChecked())
            values["date mode"] = mode->objectName();
    }
    for (QLineEdit *field :
         {form->CompressedFileExt, form->LogFileName, form->PreReportFileName, form->UseDateFrom,
          form->UseDateTo, form->PastDaysCount, form->MinFileSize, form->MaxFileSize})
        values[field->objectName().toStdString()] = field->text();
    // Joining with a bar keeps empty entries visible: the entries ~, empty and .BAK become
    // ~||.BAK.
    for (QComboBox *box : {form->ExcludeString, form->IncludeString, form->BatchFileLoadList})
        values[box->objectName().toStdString()] = entriesOf(box).join('|');
    values["ExcludeString text"] = form->ExcludeString->currentText();
    values["IncludeString text"] = form->IncludeString->currentText();
    values["CompressExpand"] = QString::number(form->CompressExpand->itemIndex());
    values["CompressionSpeed"] = QString::number(form->CompressionSpeed->itemIndex());
    values["TabSet1"] = QString::number(form->TabSet1->currentIndex());
    values["TabSet2"] = QString::number(form->TabSet2->currentIndex());
    values["TodayFrom"] = form->TodayFrom->isEnabled() ? "on" : "off";
    // The warning delay is carried in the tag of DeleteUnmatched, so it is read from there and not
    // from a field.
    values["DeleteUnmatchedWarningDelay"] = QString::number(Tag(form->DeleteUnmatched));
    values["MainLeft"] = QString::number(form->x());
    values["MainTop"] = QString::number(form->y());
    return values;
}

} // namespace

TEST_F(SettingsSave, RoundTripRestoresEveryOption)
{
    const auto defaults = options(form);

    // "Delete Unmatched" forces the report window on and "Replicate Folders" locks the date
    // window, so those two come back on in a round trip of their own (below).
    for (QAbstractButton *box : optionBoxes(form)) {
        if (box != form->DeleteUnmatched && box != form->ReplicateFolders)
            box->setChecked(!box->isChecked());
    }
    for (QAction *item : optionMarks(form))
        item->setChecked(!item->isChecked());
    form->UseDatesFromTo->setChecked(true);
    form->UseDateFrom->setText("3/15/96");
    form->UseDateTo->setText("11/15/96");
    form->TodayFrom->setEnabled(true);
    form->PastDaysCount->setText("14");
    form->MinFileSize->setText("100");
    form->MaxFileSize->setText("1048576");
    form->CompressedFileExt->setText("ARC");
    // The umlaut checks that a character outside ASCII survives both the save and the load.
    form->LogFileName->setText("B\u00fcro.Log");
    form->PreReportFileName->setText("PRE.LOG");
    form->CompressExpand->setItemIndex(1);
    form->CompressionSpeed->setItemIndex(2);
    form->TabSet1->setCurrentIndex(2);
    form->TabSet2->setCurrentIndex(3);
    SetTag(form->DeleteUnmatched, 0);
    // Entry 0 is selected so that the save keeps the order; another selection would move to the
    // top and no longer match the snapshot taken before the save. The empty entry has to come back
    // from its _BLANK_ line.
    setEntries(form->ExcludeString, {"~", "", ".BAK"}, 0);
    setEntries(form->IncludeString, {"*.DOC", "*.*"}, 0);
    // An empty batch entry gets no line in the file, yet the restored list is expected to end with
    // one.
    setEntries(form->BatchFileLoadList, {"C:\\KORAVINE\\NIGHTLY.SNC", ""}, 0);
    form->move(150, 120);
    setFolders(form, "C:\\DATA", "D:\\BACKUP");
    const auto chosen = options(form);
    for (const auto &[name, value] : chosen) {
        // An option still at its default would match after the restart even if it were never
        // saved, so a value that does not differ is reported here. The two skipped boxes are not
        // flipped above.
        if (name != "DeleteUnmatched" && name != "ReplicateFolders") {
            EXPECT_NE(value, defaults.at(name)) << name << " is not set apart from its default";
        }
    }

    form->SaveDefaultData1->trigger();
    app.restart();

    const auto restored = options(MainSyncForm);
    for (const auto &[name, value] : chosen)
        EXPECT_EQ(restored.at(name), value) << name;
    // The save recorded the two current folders as one pair, so item 1 comes back visible with
    // that text and item 2 remains hidden.
    EXPECT_EQ(MainSyncForm->RecentFolder1->text(), "C:\\DATA >> D:\\BACKUP");
    EXPECT_TRUE(MainSyncForm->RecentFolder1->isVisible());
    EXPECT_TRUE(MainSyncForm->N14->isVisible());
    EXPECT_FALSE(MainSyncForm->RecentFolder2->isVisible());
}

TEST_F(SettingsSave, RoundTripRestoresReplicationWithoutTheNotice)
{
    // Turned off first, so that finding it on after the restart is the work of the replication
    // setting.
    form->UseReportForm->setChecked(false);
    app.dialogs().expectDialog([](QDialog *notice) {
        notice->done(1);
        return 1;
    });
    form->ReplicateFolders->setChecked(true);
    SetTag(form->DeleteUnmatched, 4);
    form->SaveDefaultData1->trigger();
    app.restart();

    // The start-up load shows no notice; the scripted dialogs would fail on one.
    TMainSyncForm *restored = MainSyncForm;
    // The test never checks DeleteUnmatched itself; replication is expected to bring it along, and
    // UseReportForm with it, locked on.
    EXPECT_TRUE(restored->DeleteUnmatched->isChecked());
    EXPECT_TRUE(restored->ReplicateFolders->isChecked());
    EXPECT_TRUE(restored->SyncOptReplicate->isChecked());
    EXPECT_EQ(Tag(restored->DeleteUnmatched), 4);
    EXPECT_TRUE(restored->UseReportForm->isChecked());
    EXPECT_FALSE(restored->UseReportForm->isEnabled());
    EXPECT_FALSE(restored->CheckArchive->isEnabled());
    EXPECT_TRUE(restored->IncludeSubFolderOption->isEnabled());
}

TEST(SettingsCloseSave, ClosingSavesWhenAskedAndNoBatchIsArmed)
{
    const struct
    {
        bool saveOnExit;
        bool batchArmed;
        bool saved;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto &c : cases) {
        // Each case needs its own AppWindows because the check is whether the file exists; a file
        // left by the first case would upset the other two.
        AppWindows app;
        MainSyncForm->SaveSettingsOnExit1->setChecked(c.saveOnExit);
        MainSyncForm->RunBatchList->setChecked(c.batchArmed);
        MainSyncForm->show();
        EXPECT_TRUE(MainSyncForm->close());
        EXPECT_EQ(QFileInfo::exists(app.settingsFileHost()), c.saved)
            << "save on exit " << c.saveOnExit << ", batch armed " << c.batchArmed;
    }
}

TEST(SettingsCloseSave, WindowStaysOpenWhenTheFileCannotBeWritten)
{
    // A folder at the path of the settings file makes opening it for writing fail, whatever rights
    // the user has.
    AppWindows app([](AppWindows &a) { QDir().mkpath(a.settingsFileHost()); });
    MainSyncForm->show();
    app.dialogs().expectMessage(DialogService::idOk, "Unable to write to C:\\KORAVINE\\KV30.INI");

    EXPECT_FALSE(MainSyncForm->close());

    EXPECT_TRUE(MainSyncForm->isVisible());
    ASSERT_EQ(app.dialogs().shown().size(), 1);
    EXPECT_EQ(app.dialogs().shown().first().messageKind, DialogService::MessageKind::Error);
    EXPECT_TRUE(QFileInfo(app.settingsFileHost()).isDir());
}

// The pair would read C:\A>>B >> D:\OUT, where the separator also occurs inside a folder name, so
// splitting it again would be ambiguous. Such a pair is skipped, and the list keeps its earlier
// entry without a shift.
TEST_F(SettingsSave, PairWithTheSeparatorInAFolderIsNotSaved)
{
    makeFolder("C:\\A>>B");
    makeFolder("D:\\OUT");
    form->RecentFolder1->setText("C:\\OLD >> D:\\OLD");
    form->DirectoryListBox1->setDirectory("C:\\A>>B");
    form->DirectoryListBox2->setDirectory("D:\\OUT");
    form->SaveDefaultData1->trigger();
    EXPECT_EQ(savedLines("Recent Folder List"), QStringList({"Recent Folder1=C:\\OLD >> D:\\OLD"}));
}
