/*
 * Starts the application's windows inside the test process with a chosen settings file and checks
 * what the loader made of it in the main form's controls. A callback given to AppWindows writes
 * the file before start-up reads it; a file written later takes effect only when "Load Default
 * Settings" is triggered. Results are read through the global MainSyncForm and through state kept
 * beside it, such as SavedMainLeft(), SettingsLoading() and the tags that hold countdowns. The
 * first test fixes the defaults, and later ones rely on them to tell a value that was read from
 * one that fell back.
 */
#include "core/compression/FolderArchives.h"
#include "support/app/AppWindows.h"

#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A settings file's text with CR LF line ends, as the Windows profile functions wrote it.
QByteArray ini(const char *text)
{
    // The text must have bare LF ends, since an existing CR LF would become CR CR LF, and it ends
    // at the first NUL. Content with a NUL therefore has to go to withSettings() directly.
    return QByteArray(text).replace("\n", "\r\n");
}

std::function<void(AppWindows &)> withSettings(const QByteArray &bytes)
{
    // The bytes are captured by value because a case table can keep the function long after the
    // temporary from ini() is gone.
    return [bytes](AppWindows &app) {
        app.writeSettingsFile(bytes);
    };
}

QString fixturePath(const char *name)
{
    // The adjacent literals are joined at compile time, so KV_TEST_FIXTURES has to expand to a
    // string literal.
    return QStringLiteral(KV_TEST_FIXTURES "/settings/") + QString::fromLatin1(name);
}

QStringList entriesOf(const QComboBox *box)
{
    // Blank entries and their order are kept, as several expectations depend on where the blank
    // one stands.
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

QString shortDate(QDate date)
{
    // Today's date goes through the application's own formatter, so the expected text follows the
    // formats in force. Literal dates in the tests, such as "3/15/96", still need those formats to
    // be month first with a two-digit year.
    return LocaleFormats::current().dateToStr(date);
}

} // namespace

TEST(SettingsLoad, StartUpWithoutAFileGivesTheLoaderDefaults)
{
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
    // Check boxes and radio buttons have different pointer types, so the list names their common
    // base; a plain braced list could not deduce one.
    for (QAbstractButton *box :
         std::initializer_list<QAbstractButton *>{form->UseLogFileCheck,
                                                  form->ReportEmptyFoldersCheck,
                                                  form->ReportUpdateFilesCheck,
                                                  form->ReportAddedFilesCheck,
                                                  form->ReportFileDateCheck,
                                                  form->ReportFileTimeCheck,
                                                  form->ReportFileSizeCheck,
                                                  form->ReportFileErrorsCheck,
                                                  form->ReportAppErrorsCheck,
                                                  form->ReportDirectoryCreationCheck,
                                                  form->UseReportForm,
                                                  form->CheckArchive,
                                                  form->CheckReadOnly,
                                                  form->CheckSystem,
                                                  form->CheckHidden,
                                                  form->CreateSubFolder,
                                                  form->AddFilesOption,
                                                  form->UpdateFilesOption,
                                                  form->IncludeSubFolderOption,
                                                  form->UseDatesAll})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    for (QAbstractButton *box : std::initializer_list<QAbstractButton *>{
             form->UseCompression, form->ReportLogOverwrite, form->ReportPreLogOverwrite,
             form->ListUnMatchedFiles, form->UseDatesFromTo, form->UseDatesNoDays,
             form->DeleteUnmatched, form->ReplicateFolders})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (QAction *item :
         {form->DisplayMessages, form->EnablePopUpMenus1, form->SaveSettingsOnExit1})
        EXPECT_TRUE(item->isChecked()) << item->objectName().toStdString();
    for (QAction *item : {form->ShowHints1, form->SortFileLists1, form->ExpandOptions1})
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();

    EXPECT_EQ(form->PastDaysCount->text(), "3");
    EXPECT_EQ(form->UseDateFrom->text(), "1/1/80");
    EXPECT_EQ(form->UseDateTo->text(), shortDate(QDate::currentDate()));
    EXPECT_EQ(form->pos(), QPoint(50, 100));
    EXPECT_EQ(SavedMainLeft(), 50);
    EXPECT_EQ(form->CompressedFileExt->text(), "ZIP");
    EXPECT_EQ(form->LogFileName->text(), "Koravine.Log");
    EXPECT_EQ(form->PreReportFileName->text(), "PreSync.Log");
    // This tag takes its value from DeleteUnmatchedWarningDelay and is 10 when that key gives no
    // usable number.
    EXPECT_EQ(Tag(form->DeleteUnmatched), 10);
    EXPECT_FALSE(form->SavePassword->isEnabled());
    for (QAction *item : {form->N14, form->RecentFolder1, form->RecentFolder2, form->RecentFolder3,
                          form->RecentFolder4})
        EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
    // An empty list is not an empty box: exclusions and batch files get one blank entry,
    // inclusions get "*.*".
    EXPECT_EQ(entriesOf(form->ExcludeString), QStringList({""}));
    EXPECT_EQ(entriesOf(form->IncludeString), QStringList({"*.*"}));
    EXPECT_EQ(form->IncludeString->currentText(), "*.*");
    EXPECT_EQ(entriesOf(form->BatchFileLoadList), QStringList({""}));
    // Zero means that no load is in progress; during a reload the value is 2.
    EXPECT_EQ(SettingsLoading(), 0);
    EXPECT_EQ(form->StatusPanel->text(), "Ready");
}

TEST(SettingsLoad, FileOfTheWindowsVersionReadsInUnchanged)
{
    QFile fixture(fixturePath("KV30.INI"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture is passed on byte for byte, without ini(), so its own line ends and its
    // Windows-1252 text reach the loader as stored.
    AppWindows app(withSettings(fixture.readAll()));
    TMainSyncForm *form = MainSyncForm;

    EXPECT_TRUE(form->UseCompression->isChecked());
    EXPECT_EQ(form->CompressExpand->itemIndex(), 1);
    EXPECT_EQ(form->CompressionSpeed->itemIndex(), 2);
    EXPECT_EQ(form->CompressedFileExt->text(), "ARC");

    EXPECT_EQ(form->pos(), QPoint(120, 80));
    EXPECT_EQ(SavedMainLeft(), 120);
    EXPECT_EQ(form->TabSet1->currentIndex(), 1);
    EXPECT_EQ(form->TabSet2->currentIndex(), 2);
    EXPECT_TRUE(form->ShowHints1->isChecked());
    EXPECT_FALSE(form->EnablePopUpMenus1->isChecked());
    EXPECT_TRUE(form->ExpandOptions1->isChecked());
    EXPECT_FALSE(form->SaveSettingsOnExit1->isChecked());
    EXPECT_TRUE(form->SortFileLists1->isChecked());
    EXPECT_FALSE(form->DisplayMessages->isChecked());

    const struct
    {
        QAbstractButton *box;
        bool checked;
    } boxes[] = {
        {form->UseLogFileCheck, false},
        {form->ReportLogOverwrite, true},
        {form->ReportPreLogOverwrite, true},
        {form->ReportEmptyFoldersCheck, false},
        {form->ReportUpdateFilesCheck, false},
        {form->ReportAddedFilesCheck, true},
        {form->ReportFileDateCheck, false},
        {form->ReportFileTimeCheck, true},
        {form->ReportFileSizeCheck, false},
        {form->ReportFileErrorsCheck, true},
        {form->ReportAppErrorsCheck, false},
        {form->ReportDirectoryCreationCheck, true},
        // "Delete Unmatched" on forces the report window on, whatever the file says.
        {form->UseReportForm, true},
        {form->ListUnMatchedFiles, true},
        {form->UseDatesFromTo, true},
        {form->UseDatesNoDays, false},
        {form->UseDatesAll, false},
        {form->CheckArchive, true},
        {form->CheckReadOnly, false},
        {form->CheckSystem, false},
        {form->CheckHidden, false},
        {form->CreateSubFolder, false},
        {form->UpdateFilesOption, true},
        {form->AddFilesOption, false},
        {form->IncludeSubFolderOption, false},
        {form->DeleteUnmatched, true},
        {form->ReplicateFolders, true},
    };
    for (const auto &b : boxes)
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.box->objectName().toStdString();

    EXPECT_EQ(form->LogFileName->text(), "B\u00fcro.Log"); // Windows-1252 text
    EXPECT_EQ(form->PreReportFileName->text(), "PRE.LOG");
    EXPECT_EQ(form->UseDateFrom->text(), "3/15/96");
    EXPECT_EQ(form->UseDateTo->text(), "11/15/96");
    // "Replicate Folders" on locks the whole date window, the "Today" button with it.
    EXPECT_FALSE(form->TodayFrom->isEnabled());
    // Both boxes are checked in the table above and disabled here, so the user cannot clear them
    // while "Delete Unmatched" is on.
    EXPECT_FALSE(form->UseReportForm->isEnabled());
    EXPECT_FALSE(form->ListUnMatchedFiles->isEnabled());
    EXPECT_EQ(form->PastDaysCount->text(), "14");
    EXPECT_EQ(form->MaxFileSize->text(), "1048576");
    EXPECT_EQ(form->MinFileSize->text(), "100");
    // Without a file this tag is 10, so the 0 shows that a stored zero is kept and not taken for a
    // missing value.
    EXPECT_EQ(Tag(form->DeleteUnmatched), 0);

    // The blank entry sits between two others: a loader that stopped at it or dropped it would
    // lose ".BAK" or the position.
    EXPECT_EQ(entriesOf(form->ExcludeString), QStringList({"~", "", ".BAK"}));
    EXPECT_EQ(form->ExcludeString->currentText(), "~");
    EXPECT_EQ(entriesOf(form->IncludeString), QStringList({"*.DOC;*.TXT", "*.*"}));
    EXPECT_EQ(form->IncludeString->currentText(), "*.DOC;*.TXT");
    EXPECT_EQ(entriesOf(form->BatchFileLoadList),
              QStringList({"C:\\KORAVINE\\NIGHTLY.SNC", "C:\\KORAVINE\\WEEKLY.SNC", ""}));
    EXPECT_EQ(form->BatchFileLoadList->currentIndex(), 2); // no batch in the run grid

    EXPECT_TRUE(form->N14->isVisible());
    EXPECT_TRUE(form->RecentFolder1->isVisible());
    EXPECT_EQ(form->RecentFolder1->text(), "C:\\DATEN\\B\u00dcRO >> D:\\SICHERUNG\\B\u00dcRO");
    EXPECT_TRUE(form->RecentFolder2->isVisible());
    EXPECT_EQ(form->RecentFolder2->text(), "C:\\WORK >> D:\\WORK");
    EXPECT_FALSE(form->RecentFolder3->isVisible());
    EXPECT_FALSE(form->RecentFolder4->isVisible());
}

// The defaults make the cases tell. "yes" leaves UseLogFile on and ReportLogOverwrite off, each at
// its own default, so the word itself is not interpreted. CheckSystem is on by default, so only
// reading 0x0 as the number zero can turn it off.
TEST(SettingsLoad, BooleanKeyReadsAnyIntegerButZeroAsTrueAndAWordAsItsDefault)
{
    AppWindows app(withSettings(ini("[Application Options]\n"
                                    "ShowHint=2\n"
                                    "MenuAutoPopup=no\n"
                                    "[Report Options]\n"
                                    "UseLogFile=yes\n"
                                    "ReportLogOverwrite=yes\n"
                                    "ListUnMatchedFiles=-1\n"
                                    "[File Options]\n"
                                    "CheckSystem=0x0\n"
                                    "CheckHidden=on\n")));
    TMainSyncForm *form = MainSyncForm;
    const struct
    {
        const char *key;
        bool checked;
        bool expected;
    } cases[] = {
        {"ShowHint=2", form->ShowHints1->isChecked(), true},
        {"MenuAutoPopup=no", form->EnablePopUpMenus1->isChecked(), true},
        {"UseLogFile=yes", form->UseLogFileCheck->isChecked(), true},
        {"ReportLogOverwrite=yes", form->ReportLogOverwrite->isChecked(), false},
        {"ListUnMatchedFiles=-1", form->ListUnMatchedFiles->isChecked(), true},
        {"CheckSystem=0x0", form->CheckSystem->isChecked(), false},
        {"CheckHidden=on", form->CheckHidden->isChecked(), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.checked, c.expected) << c.key;
}

// "Read only while" is about the key, not the control: ReplicateFolders=1 stands in both files,
// but it takes effect only together with DeleteUnmatched=1.
TEST(SettingsLoad, ReplicateFoldersIsReadOnlyWhileDeleteUnmatchedIsOn)
{
    const struct
    {
        const char *deleteUnmatched;
        bool replicate;
    } cases[] = {{"0", false}, {"1", true}};
    for (const auto &c : cases) {
        // Each pass builds and destroys its own application, so no control state carries over from
        // the case before.
        AppWindows app(withSettings(ini((QByteArray("[File Options]\nDeleteUnmatched=")
                                         + c.deleteUnmatched + "\nReplicateFolders=1\n")
                                            .constData())));
        EXPECT_EQ(MainSyncForm->ReplicateFolders->isChecked(), c.replicate)
            << "DeleteUnmatched=" << c.deleteUnmatched;
    }
}

TEST(SettingsLoad, DeletionCountdownIsTenAtEveryStart)
{
    AppWindows app;
    // The 3 differs from the start value, so a countdown carried through the saved settings would
    // show up as 3 after the restart.
    SetTag(MainSyncForm->ReplicateFolders, 3);
    MainSyncForm->SaveDefaultData1->trigger();
    app.restart();
    // The form is fetched from the global again, because a pointer taken before restart() may no
    // longer be the current form.
    EXPECT_EQ(Tag(MainSyncForm->ReplicateFolders), 10);
}

// One unreadable date is enough to reset both. In the first case UseDateTo=560922624 is valid, 16
// << 25 | 11 << 21 | 15 << 16 or 15 November 1996, yet it still becomes today because UseDateFrom
// is text. 0 and 12345 are both below 65536, which leaves month and day zero, so neither is a
// date.
TEST(SettingsLoad, UnreadableStoredDatesResetBothWithAWarningInFromMode)
{
    const QString today = shortDate(QDate::currentDate());
    const struct
    {
        const char *name;
        const char *fileOptions;
        bool warned;
        // A pointer to member, since the form it will be applied to does not exist yet when the
        // table is built.
        QRadioButton *TMainSyncForm::*mode;
    } cases[] = {
        {"short date text, From: mode",
         "UseDatesFromTo=1\nUseDatesAll=0\nUseDateFrom=3/15/96\nUseDateTo=560922624\n", true,
         &TMainSyncForm::UseDatesFromTo},
        {"short date text, All mode", "UseDatesAll=1\nUseDateFrom=3/15/96\n", false,
         &TMainSyncForm::UseDatesAll},
        {"a day before 1980 saved as 0",
         "UseDatesFromTo=1\nUseDatesAll=0\nUseDateFrom=544145408\nUseDateTo=0\n", true,
         &TMainSyncForm::UseDatesFromTo},
        {"no DOS date, Today and Past mode",
         "UseDatesNoDays=1\nUseDatesAll=0\nUseDateFrom=544145408\nUseDateTo=12345\n", false,
         &TMainSyncForm::UseDatesNoDays},
    };
    for (const auto &c : cases) {
        const QByteArray text = ini((QByteArray("[File Options]\n") + c.fileOptions).constData());
        // The warning comes up while the application starts, so its answer has to be registered in
        // the callback; after the constructor returns it would be too late.
        AppWindows app([&](AppWindows &a) {
            a.writeSettingsFile(text);
            if (c.warned)
                a.dialogs().expectMessage(DialogService::idOk,
                                          "Updating To-From dates to: 1/1/80 and " + today
                                              + " respectively.");
        });
        TMainSyncForm *form = MainSyncForm;
        EXPECT_EQ(form->UseDateFrom->text(), "1/1/80") << c.name;
        EXPECT_EQ(form->UseDateTo->text(), today) << c.name;
        EXPECT_TRUE((form->*c.mode)->isChecked()) << c.name;
        // The silent modes must show no dialog at all. The assertion also guards first() below,
        // which needs a non-empty list.
        ASSERT_EQ(app.dialogs().shown().size(), c.warned ? 1 : 0) << c.name;
        if (c.warned) {
            const auto &shown = app.dialogs().shown().first();
            EXPECT_EQ(shown.messageKind, DialogService::MessageKind::Warning);
            EXPECT_EQ(shown.buttons, DialogService::Buttons(DialogService::Ok));
            EXPECT_TRUE(shown.text.startsWith("For compatibility reasons, dates are now being "
                                              "stored as integers in the INI file.\n\n"));
        }
    }
}

// With several modes on, the later in the order From, Past Days, All wins; with none on, All is
// the fallback. All is also on by default, so texts that want another mode switch it off
// explicitly.
TEST(SettingsLoad, DateModeLastSetOnWins)
{
    const struct
    {
        const char *fileOptions;
        QRadioButton *TMainSyncForm::*mode;
    } cases[] = {
        {"UseDatesFromTo=1\nUseDatesNoDays=1\nUseDatesAll=0\n", &TMainSyncForm::UseDatesNoDays},
        {"UseDatesFromTo=1\nUseDatesNoDays=0\nUseDatesAll=1\n", &TMainSyncForm::UseDatesAll},
        {"UseDatesFromTo=0\nUseDatesNoDays=0\nUseDatesAll=0\n", &TMainSyncForm::UseDatesAll},
        {"UseDatesFromTo=1\nUseDatesAll=0\n", &TMainSyncForm::UseDatesFromTo},
    };
    for (const auto &c : cases) {
        AppWindows app(
            withSettings(ini((QByteArray("[File Options]\n") + c.fileOptions).constData())));
        int checked = 0;
        for (QRadioButton *button : {MainSyncForm->UseDatesFromTo, MainSyncForm->UseDatesNoDays,
                                     MainSyncForm->UseDatesAll})
            checked += button->isChecked() ? 1 : 0;
        // Counting the buttons catches two modes left on together, which the check of the expected
        // button alone would miss.
        EXPECT_EQ(checked, 1) << c.fileOptions;
        EXPECT_TRUE((MainSyncForm->*c.mode)->isChecked()) << c.fileOptions;
    }
}

// Three kinds of bad content share one set of expectations, the loader's fallback values, so any
// new case must leave every checked control at its default.
TEST(SettingsLoad, NothingInTheFileStopsStartUp)
{
    const struct
    {
        const char *name;
        std::function<void(AppWindows &)> prepare;
    } cases[] = {
        {"values that do not parse", withSettings(ini("[Compression Options]\n"
                                                      "CompressExpand=7\n"
                                                      "Compression Speed=fast\n"
                                                      "CompressedFileExt=\n"
                                                      "[Application Options]\n"
                                                      "MainLeft=far\n"
                                                      "MainTop=99999\n"
                                                      "ShowTopMenu=9\n"
                                                      "ShowBottomMenu=-1\n"
                                                      "[File Options]\n"
                                                      "UseDatesNoDays=1\n"
                                                      "UseDatesAll=0\n"
                                                      "PastDaysCount=three\n"
                                                      "MinFileSize=12abc\n"
                                                      "MaxFileSize=-1\n"
                                                      "DeleteUnmatchedWarningDelay=soon\n"))},
        {"bytes that are no profile", withSettings(QByteArray("\0\xff[[=\x01]\r\n=\n[", 12))},
        {"a folder in its place",
         [](AppWindows &app) {
             // A directory at the file's path exists but cannot be read as a file, which differs
             // from having no file at all.
             QDir().mkpath(app.settingsFileHost());
         }},
    };
    for (const auto &c : cases) {
        AppWindows app(c.prepare);
        TMainSyncForm *form = MainSyncForm;
        EXPECT_EQ(form->StatusPanel->text(), "Ready") << c.name;
        EXPECT_EQ(form->CompressExpand->itemIndex(), 0) << c.name;
        EXPECT_EQ(form->CompressionSpeed->itemIndex(), 0) << c.name;
        EXPECT_EQ(form->CompressedFileExt->text(), "ZIP") << c.name;
        // MainTop=99999 is a number, yet it falls back to 100 and is not moved to the screen's
        // edge, unlike the smaller overshoot in the next test.
        EXPECT_EQ(form->pos(), QPoint(50, 100)) << c.name;
        // Tab numbers out of range, 9 and -1, select the first tab and are not clamped to the
        // nearest valid one.
        EXPECT_EQ(form->TabSet1->currentIndex(), 0) << c.name;
        EXPECT_EQ(form->TabSet2->currentIndex(), 0) << c.name;
        EXPECT_EQ(form->PastDaysCount->text(), "3") << c.name;
        // "12abc" gives 0, not 12: a number followed by other text is rejected as a whole.
        EXPECT_EQ(form->MinFileSize->text(), "0") << c.name;
        EXPECT_EQ(form->MaxFileSize->text(), "0") << c.name;
        EXPECT_EQ(Tag(form->DeleteUnmatched), 10) << c.name;
    }
}

TEST(SettingsLoad, WindowBeyondTheScreenIsPulledBackAndItsStoredEdgeKept)
{
    AppWindows app(withSettings(ini("[Application Options]\nMainLeft=2000\nMainTop=-40\n")));
    const int screenWidth = MainSyncForm->screen()->geometry().width();
    // The left edge is moved until the whole frame fits: on a screen 1024 wide, a frame of 600
    // would land at 424. The top edge of -40 becomes 0. The screen must be narrower than 2000 plus
    // the frame's width for the left edge to move.
    EXPECT_EQ(MainSyncForm->pos(), QPoint(screenWidth - MainSyncForm->frameGeometry().width(), 0));
    // The stored edge is held apart from the actual position, so pulling the window back does not
    // overwrite the 2000.
    EXPECT_EQ(SavedMainLeft(), 2000);
}

// Start-up, the user's changes and the rewritten file each use different values, so every result
// shows its source. The position stays at the user's (60, 70), the tabs at 2 and 0, and the saved
// left edge at the 120 read on start-up, not 60 or 300.
TEST(SettingsLoad, LoadDefaultSettingsLeavesThePositionAndTheTabsAlone)
{
    AppWindows app(withSettings(ini("[Application Options]\n"
                                    "MainLeft=120\nShowTopMenu=1\nShowBottomMenu=2\n")));
    TMainSyncForm *form = MainSyncForm;
    form->move(60, 70);
    form->TabSet1->setCurrentIndex(2);
    form->TabSet2->setCurrentIndex(0);
    app.writeSettingsFile(ini("[Application Options]\n"
                              "MainLeft=300\nMainTop=300\nShowTopMenu=0\nShowBottomMenu=3\n"
                              "[File Options]\nCheckSystem=0\n"));
    // -1 is no value expected from the loader, so it would show that the signal never fired. The
    // box starts checked by default and the new file clears it, which makes toggled fire in the
    // middle of the load.
    int loadingSeen = -1;
    QObject::connect(form->CheckSystem, &QCheckBox::toggled,
                     [&loadingSeen] { loadingSeen = SettingsLoading(); });

    form->LoadDefaultSettings1->trigger();

    EXPECT_FALSE(form->CheckSystem->isChecked());
    EXPECT_EQ(loadingSeen, 2);
    EXPECT_EQ(SettingsLoading(), 0);
    EXPECT_EQ(form->pos(), QPoint(60, 70));
    EXPECT_EQ(SavedMainLeft(), 120);
    EXPECT_EQ(form->TabSet1->currentIndex(), 2);
    EXPECT_EQ(form->TabSet2->currentIndex(), 0);
}

// The panes follow the filters "Load Default Settings" brought back.
TEST(SettingsLoad, LoadDefaultSettingsListsThePanesAgain)
{
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
    QDir().mkpath(app.drives().root('C') + "/SRC");
    for (const char *name : {"a.txt", "b.doc"}) {
        QFile file(app.drives().root('C') + "/SRC/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    }
    form->DirectoryListBox1->setDirectory("C:\\SRC");
    form->RefreshFileListings();
    // Both files must be listed first; otherwise the single entry at the end would not prove that
    // the exclusion did anything.
    ASSERT_EQ(form->SourceFileList->count(), 2);
    app.writeSettingsFile(ini("[Exclude File List]\n0=.doc\n"));

    form->LoadDefaultSettings1->trigger();

    ASSERT_EQ(form->SourceFileList->count(), 1);
    EXPECT_EQ(form->SourceFileList->lineName(0), "a.txt");
}

// The mode is on from the first load, so the second one has to clear it actively. With all three
// modes off in the file, "All" takes over.
TEST(SettingsLoad, ReloadTurnsOffTheDateModeTheFileHasOff)
{
    AppWindows app(withSettings(ini("[File Options]\nUseDatesFromTo=1\nUseDatesAll=0\n")));
    TMainSyncForm *form = MainSyncForm;
    ASSERT_TRUE(form->UseDatesFromTo->isChecked());
    // "From:" is off before the dates are read, so their reset is silent.
    app.writeSettingsFile(
        ini("[File Options]\nUseDatesFromTo=0\nUseDatesAll=0\nUseDateFrom=3/15/96\n"));

    form->LoadDefaultSettings1->trigger();

    EXPECT_FALSE(form->UseDatesFromTo->isChecked());
    EXPECT_TRUE(form->UseDatesAll->isChecked());
    // The text date cannot be read and is reset here too, but no dialog answer is registered
    // because none is expected outside "From:" mode.
    EXPECT_EQ(form->UseDateFrom->text(), "1/1/80");
}

TEST(SettingsLoadExtension, StoredExtensionBecomesTheArchiveExtension)
{
    AppWindows app([](AppWindows &prepared) {
        prepared.writeSettingsFile("[Compression Options]\r\nCompressedFileExt=lzh\r\n");
    });
    // The stored "lzh" gains its leading dot and keeps its lower case.
    EXPECT_EQ(ArchiveExtension, ".lzh");
    // ArchiveExtension is a global that outlives the application object, so it is set back for
    // tests that run later in this process. The check above is an EXPECT, so this line is reached
    // even when it fails.
    ArchiveExtension = QStringLiteral(".ZIP");
}
