/*
 * Fills the main window's password field from the password file, if there is one. A failure is
 * logged at once and kept in PendingLoadFailure until ListPasswordFileFailure finds the report
 * window, so that function has to be called again once the window exists. A missing file is no
 * failure and leaves the field as it was.
 */
#include "compression/PasswordFile.h"

#include "core/compression/PasswordScramble.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosPath.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kPasswordLength = 255;
// A password file is one short line; anything far larger is no password file.
constexpr qint64 kLargestFile = 64 * 1024;

// A failure of the start-up load waits for the report window, which comes after it.
QString PendingLoadFailure;

void reportLoadFailure(const QString &text)
{
    WriteLog(text, lcAppError);
    PendingLoadFailure = text;
    // Lists the failure right away if the report window already exists; otherwise the text stays
    // pending.
    ListPasswordFileFailure();
}

} // namespace

void ListPasswordFileFailure()
{
    if (PendingLoadFailure.isEmpty() || !ReportForm1)
        return;
    AddReportItem({}, {}, {}, {}, PendingLoadFailure, rpMessages);
    // Emptied once listed, so a further call adds no second line.
    PendingLoadFailure.clear();
}

void LoadPasswordFile()
{
    TMainSyncForm *form = MainSyncForm;
    const QString name = PasswordFileName();
    const QString host = DosFs::resolveForRead(name);
    const QFileInfo info(host);
    // exists() follows links and is false for a broken one; the isSymLink test gets that case
    // reported instead of passed over as no file.
    if (info.exists() || info.isSymLink()) {
        QFile file(host);
        QByteArray bytes;
        bool read = info.isFile() && info.size() <= kLargestFile && file.open(QIODevice::ReadOnly);
        if (read) {
            // Asks for one byte over the limit: a file that grew after the size test yields 65537
            // bytes and is refused, not silently cut at 65536.
            bytes = file.read(kLargestFile + 1);
            read = file.error() == QFileDevice::NoError && bytes.size() <= kLargestFile;
        }
        QByteArray scrambled;
        if (!read) {
            reportLoadFailure(QStringLiteral("Could not read the password file: ") + name
                              + QStringLiteral(". The archive password was not loaded."));
        } else if (!ScrambledPasswordFromFile(bytes, &scrambled)) {
            reportLoadFailure(
                QStringLiteral("The password file holds no password that can be read: ") + name);
        } else {
            const QString password = UnscramblePasswordText(scrambled);
            // A password of 255 characters is used, one of 256 is refused whole, since a shortened
            // password would be a different one.
            if (password.size() > kPasswordLength)
                reportLoadFailure(QStringLiteral("The password file holds a password of more than "
                                                 "255 characters, which was not used: ")
                                  + name);
            else
                form->PassWordName->setText(password);
        }
    }
    // Has to come after setText, whose change signal enables the button through
    // PassWordNameChange.
    form->SavePassword->setEnabled(false);
}
