// The archive password: its dialog, the password file and its reading at start-up, and a
// password that protects archives without showing anywhere.
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "compression/PassWordCheckForm.h"
#include "compression/PasswordFile.h"
#include "core/compression/PasswordScramble.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/ReportForm1.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kSorry = "Sorry, I do not recognize that Old Password.\nPlease try again.";

// A password travels from the form's field through the Save button into the password file, and a
// restart reads it back into the field. The tests check each stage of that path, then the dialog
// that replaces the password and the archives locked with it. They share the program instance in
// app and reach its windows through the global form pointers, so messages and files come from the
// running program.
class ArchivePassword : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form()->DisplayMessages->setChecked(false);
        form()->UseCompression->setChecked(true);
    }

    // Reads the global at each call, so no test holds on to a form pointer from before a restart.
    static TMainSyncForm *form() { return MainSyncForm; }
    QString passwordFileHost() { return app.programFolderHost() + "/Koravine.PWL"; }
    QByteArray passwordFileBytes() { return readHostFile(passwordFileHost()); }
    void writePasswordFile(const QByteArray &bytes)
    {
        QFile file(passwordFileHost());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QStringList messages() { return ReportForm1->pages()->model(rpMessages)->texts(); }

    // Saves the password as a user would and starts the program again.
    void saveAndRestart(const QString &password)
    {
        // Setting the text comes first, because a changed password is what makes the Save button
        // available.
        form()->PassWordName->setText(password);
        // isEnabledTo() ignores the state of PasswordEncrypt itself and asks only about what lies
        // below it. The check is needed because click() on a disabled button does nothing, and the
        // restart would then read an older file.
        ASSERT_TRUE(form()->SavePassword->isEnabledTo(form()->PasswordEncrypt));
        form()->SavePassword->click();
        app.restart();
        // Lets events posted during start-up run before a test looks at the form or the messages.
        QCoreApplication::processEvents();
    }

    AppWindows app;
};

// A short printable password whose scrambled form holds the byte.
QString passwordScramblingTo(char byte)
{
    const TScrambleKey key = BuiltInScrambleKey();
    // Tries the pairs of printable characters from 33 to 126, at most 94 * 94 = 8836, and returns
    // the first whose scrambled form has the byte in it. Space (32) and delete (127) are left out.
    for (int a = 33; a < 127; ++a) {
        for (int b = 33; b < 127; ++b) {
            const QByteArray password{char(a), char(b)};
            if (ScramblePassword(password, key).contains(byte))
                return QString::fromLatin1(password);
        }
    }
    // No pair gave the byte. The caller must test for an empty result before using it as a
    // password.
    return {};
}

} // namespace

TEST_F(ArchivePassword, TheKeyComesFromTheSettingsAndIsNeverWrittenThere)
{
    const TScrambleKey builtIn = BuiltInScrambleKey();
    form()->SaveDefaultData1Click();
    // Saving the settings must not write the key there, not even its built-in values.
    EXPECT_FALSE(app.settingsFileBytes().contains("Password Options"));
    // With no such section in the settings, each of the three values falls back to the built-in
    // one.
    const TScrambleKey stored = ScrambleKeyFromSettings();
    EXPECT_EQ(stored.Seed, builtIn.Seed);
    EXPECT_EQ(stored.A1, builtIn.A1);
    EXPECT_EQ(stored.A2, builtIn.A2);

    // Covers hexadecimal, decimal and unusable input at once. 0x1234 and 4660 are the same number,
    // so both spellings must give equal values, and "junk" makes A2 alone fall back to the
    // built-in value.
    app.writeSettingsFile("[Password Options]\r\nSeed=0x1234\r\nA1=4660\r\nA2=junk\r\n");
    const TScrambleKey chosen = ScrambleKeyFromSettings();
    EXPECT_EQ(chosen.Seed, 0x1234);
    EXPECT_EQ(chosen.A1, 4660);
    EXPECT_EQ(chosen.A2, builtIn.A2);
    EXPECT_EQ(ScramblePasswordText("Secr3t!"), ScramblePassword("Secr3t!", chosen));
    // Together with the line above this shows that the key from the settings is really used. If
    // both keys gave the same bytes, the first check would prove nothing.
    EXPECT_NE(ScramblePasswordText("Secr3t!"), ScramblePassword("Secr3t!", builtIn));
}

TEST_F(ArchivePassword, SavedFileIsOwnerOnlyAndHoldsTheScrambledBytes)
{
    form()->PassWordName->setText("Secr3t!");
    form()->SavePassword->click();
    // Compares the whole file: the scrambled bytes, then one line end and nothing more.
    EXPECT_EQ(passwordFileBytes(), ScramblePassword("Secr3t!", BuiltInScrambleKey()) + "\r\n");
    struct stat st
    {};
    ASSERT_EQ(stat(QFile::encodeName(passwordFileHost()).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and
    // write and gives group and others nothing; a plain create under the common umask 022 would
    // give 0644.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Once saved, the field and the file agree and there is nothing left to save. The same holds
    // after the restart, when the text comes from the file.
    EXPECT_FALSE(form()->SavePassword->isEnabledTo(form()->PasswordEncrypt));

    app.restart();
    EXPECT_EQ(form()->PassWordName->text(), "Secr3t!");
    EXPECT_FALSE(form()->SavePassword->isEnabledTo(form()->PasswordEncrypt));
}

TEST_F(ArchivePassword, PasswordsReadBackWhole)
{
    // The first password has characters outside ASCII, and the second is as long as the field
    // allows.
    QStringList passwords = {QString(200, QChar(0xE9)), QString(255, 'x')};
    // Tab, line feed, carriage return and the DOS end-of-file mark can be taken for the end of a
    // line or a text. A reader that stopped at one of them would return a shortened password.
    for (char byte : {'\t', '\n', '\r', '\x1a'}) {
        const QString password = passwordScramblingTo(byte);
        ASSERT_FALSE(password.isEmpty()) << int(byte);
        passwords << password;
    }
    passwords << "";
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        saveAndRestart(password);
        EXPECT_EQ(form()->PassWordName->text(), password);
        EXPECT_TRUE(messages().isEmpty());
        // Puts back what SetUp set, because the next round saves through the form of the restarted
        // program.
        form()->UseCompression->setChecked(true);
    }
    // Confirms why the first password is in the list. In UTF-8 each of its characters takes two
    // bytes, 400 in all, so a 255 limit counted in such bytes would cut it.
    EXPECT_GT(QString(200, QChar(0xE9)).toUtf8().size(), 255);
}

TEST_F(ArchivePassword, FailedSaveIsReportedAndKeepsTheOldFile)
{
    form()->PassWordName->setText("first");
    form()->SavePassword->click();
    const QByteArray before = passwordFileBytes();
    // Takes away the owner's right to write, so the next save cannot open the file for writing.
    ASSERT_EQ(chmod(QFile::encodeName(passwordFileHost()).constData(), 0400), 0);
    form()->PassWordName->setText("second");
    app.dialogs().expectMessage(DialogService::idOk, "Could not save the password file: ");
    form()->SavePassword->click();
    EXPECT_EQ(passwordFileBytes(), before);
    // The button stays available, because the new password is still unsaved and the user may try
    // again.
    EXPECT_TRUE(form()->SavePassword->isEnabledTo(form()->PasswordEncrypt));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith("Could not save the password file: "));
    // The report must not give away the password that could not be saved.
    EXPECT_FALSE(messages().last().contains("second"));
}

TEST_F(ArchivePassword, UnreadablePasswordFileIsReportedAtStartUp)
{
    ASSERT_TRUE(QDir().mkpath(passwordFileHost())); // exists, but no file to read
    app.restart();
    QCoreApplication::processEvents();
    EXPECT_EQ(form()->PassWordName->text(), "");
    // The streamed values are printed only if the check fails; they show the log and whether the
    // folder is still in the file's place.
    ASSERT_FALSE(messages().isEmpty())
        << app.programFileLines("KVError.LOG").join("\n").toStdString()
        << QFileInfo(passwordFileHost()).isDir();
    EXPECT_TRUE(messages().first().startsWith("Could not read the password file: "));
    EXPECT_TRUE(app.programFileLines("KVError.LOG")
                    .join("\n")
                    .contains("Could not read the password file"));
}

TEST_F(ArchivePassword, DialogTakesANewPasswordOnlyAgainstTheExactOldOne)
{
    form()->PassWordName->setText("Old");
    form()->SavePassword->click();
    // Text left in the hidden dialog, so the first check inside it shows that the fields are
    // emptied before it opens.
    PassWordCheckForm->OldPassword->setText("left over");

    // Cancel changes nothing.
    app.dialogs().expectDialog([](QDialog *) {
        EXPECT_EQ(PassWordCheckForm->OldPassword->text(), "");
        // The old password is right here, so Cancel is the only reason why nothing changes.
        PassWordCheckForm->OldPassword->setText("Old");
        PassWordCheckForm->NewPassword->setText("New");
        PassWordCheckForm->Button2->click();
        EXPECT_FALSE(PassWordCheckForm->isVisible());
        return int(DialogService::idCancel);
    });
    form()->ChgPassWordButton->click();
    EXPECT_EQ(form()->PassWordName->text(), "Old");
    EXPECT_FALSE(form()->SavePassword->isEnabledTo(form()->PasswordEncrypt));

    // Another letter case is another password; the dialog stays for another try.
    app.dialogs().expectDialog([this](QDialog *) {
        // The text typed before Cancel is gone when the dialog opens again.
        EXPECT_EQ(PassWordCheckForm->NewPassword->text(), "");
        PassWordCheckForm->OldPassword->setText("old");
        PassWordCheckForm->NewPassword->setText("New");
        // Scripted from inside the open dialog, because the next click raises this box on top of
        // it.
        app.dialogs().expectMessage(DialogService::idOk, kSorry);
        PassWordCheckForm->Button1->click();
        EXPECT_TRUE(PassWordCheckForm->isVisible());
        EXPECT_EQ(PassWordCheckForm->OldPassword->text(), "");
        EXPECT_EQ(PassWordCheckForm->NewPassword->text(), "");
        // A refused attempt leaves the password in the main window alone and empties both fields
        // for the next try.
        EXPECT_EQ(MainSyncForm->PassWordName->text(), "Old");
        PassWordCheckForm->OldPassword->setText("Old");
        PassWordCheckForm->NewPassword->setText("New");
        PassWordCheckForm->Button1->click();
        EXPECT_FALSE(PassWordCheckForm->isVisible());
        return int(DialogService::idOk);
    });
    form()->ChgPassWordButton->click();
    EXPECT_EQ(form()->PassWordName->text(), "New");
    // The dialog changes the password in the form and not in the file, so Save becomes available
    // and the click below is still needed.
    EXPECT_TRUE(form()->SavePassword->isEnabledTo(form()->PasswordEncrypt));
    form()->SavePassword->click();
    EXPECT_FALSE(form()->SavePassword->isEnabledTo(form()->PasswordEncrypt));
    // Both fields take the same length, so the longest password that can be set can also be typed
    // as the old one.
    EXPECT_EQ(PassWordCheckForm->OldPassword->maxLength(), 255);
    EXPECT_EQ(form()->PassWordName->maxLength(), 255);
}

TEST_F(ArchivePassword, ArchivesTakeThePasswordWhichShowsNowhere)
{
    const QString password = "Secr3t!";
    makeFile("C:\\SRC\\A.TXT", {.content = "alpha"});
    makeFolder("D:\\DST");
    // The restart makes the run below use the password as read from the file, not as typed. The
    // form pointer is fetched after it for the same reason as in form().
    saveAndRestart(password);
    TMainSyncForm *f = form();
    f->DisplayMessages->setChecked(false);
    f->CreateSubFolder->setChecked(false);
    f->IncludeSubFolderOption->setChecked(false);
    f->UseCompression->setChecked(true);
    f->CompressExpand->setItemIndex(0);
    ASSERT_TRUE(f->DirectoryListBox1->setDirectory("C:\\SRC"));
    ASSERT_TRUE(f->DirectoryListBox2->setDirectory("D:\\DST"));
    // The archive is named after the target folder, so D:\DST receives DST.ZIP.
    f->SyncButton->click();
    // Writes the settings file, so the search below covers it too.
    f->SaveDefaultData1Click();

    const QString archive = app.drives().hostPath("D:\\DST\\DST.ZIP");
    QProcess unzip;
    // A separate program opens the archive, so the check does not depend on the kit reading its
    // own output. The option -p sends the content to standard output and -P passes the password.
    unzip.start("unzip", {"-p", "-P", password, archive, "A.TXT"});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.readAllStandardOutput(), "alpha");
    // The output must differ from the content; without this a plain, unlocked archive would pass
    // as well.
    unzip.start("unzip", {"-p", "-P", "wrong", archive, "A.TXT"});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_NE(unzip.readAllStandardOutput(), "alpha");

    // Neither a file of the program (logs, settings) nor a report page holds it.
    int files = 0;
    // Goes through the program's folder and its subfolders, password file included, which holds
    // the scrambled bytes and not the plain text.
    for (QDirIterator it(app.programFolderHost(), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_FALSE(file.readAll().contains(password.toUtf8())) << file.fileName().toStdString();
        ++files;
    }
    // A wrong or empty folder would otherwise let the search pass without opening a file.
    EXPECT_GE(files, 3); // settings, log, password file at least
    for (int page = 0; page < 6; ++page) {
        for (const QString &line : ReportForm1->pages()->model(page)->texts())
            EXPECT_FALSE(line.contains(password)) << page;
    }
}
