#include "compression/PasswordFile.h"

#include "compression/PasswordScramble.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/ProgramFolders.h"
#include "reporting/LogWriter.h"
#include "reporting/ReportForm1.h"
#include "reporting/ReportItems.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
constexpr int kPasswordLength = 255;
// A password file is one short line; anything far larger is no password file.
constexpr qint64 kLargestFile = 64 * 1024;

QByteArray lineAt(const QByteArray &bytes, qsizetype *from)
{
    qsizetype end = *from;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != '\x1a')
        ++end;
    const QByteArray line = bytes.mid(*from, end - *from);
    if (end < bytes.size() && bytes[end] == '\r')
        ++end;
    if (end < bytes.size() && bytes[end] == '\n')
        ++end;
    *from = end;
    return line;
}

// A failure of the start-up load waits for the report window, which comes after it.
QString PendingLoadFailure;

void reportLoadFailure(const QString &text)
{
    WriteLog(text, lcAppError);
    PendingLoadFailure = text;
    ListPasswordFileFailure();
}

} // namespace

QByteArray PasswordFileBytes(const QByteArray &scrambled)
{
    const TStoredPassword stored = StoredPasswordOf(scrambled);
    QByteArray bytes = stored.Text + kLineEnd;
    if (stored.Escaped)
        bytes += kEscapedPasswordMarker + kLineEnd;
    return bytes;
}

bool ScrambledPasswordFromFile(const QByteArray &bytes, QByteArray *scrambled)
{
    qsizetype from = 0;
    TStoredPassword stored;
    stored.Text = lineAt(bytes, &from);
    // The Windows version ended its file at the first line end; only this program's escaped
    // form has a second line, and then it is the marker.
    stored.Escaped = from < bytes.size() && bytes[from - 1] != '\x1a'
                     && lineAt(bytes, &from) == kEscapedPasswordMarker;
    return ScrambledPasswordOf(stored, scrambled);
}

void ListPasswordFileFailure()
{
    if (PendingLoadFailure.isEmpty() || !ReportForm1)
        return;
    AddReportItem({}, {}, {}, {}, PendingLoadFailure, rpMessages);
    PendingLoadFailure.clear();
}

QString PasswordFileName()
{
    return DosFs::programFolder() + QStringLiteral("Koravine.PWL");
}

void LoadPasswordFile()
{
    TMainSyncForm *form = MainSyncForm;
    const QString name = PasswordFileName();
    const QString host = DosFs::resolveForRead(name);
    const QFileInfo info(host);
    if (info.exists() || info.isSymLink()) {
        QFile file(host);
        QByteArray bytes;
        bool read = info.isFile() && info.size() <= kLargestFile
                    && file.open(QIODevice::ReadOnly);
        if (read) {
            bytes = file.read(kLargestFile + 1);
            read = file.error() == QFileDevice::NoError && bytes.size() <= kLargestFile;
        }
        QByteArray scrambled;
        if (!read) {
            reportLoadFailure(QStringLiteral("Could not read the password file: ") + name
                              + QStringLiteral(". The archive password was not loaded."));
        } else if (!ScrambledPasswordFromFile(bytes, &scrambled)) {
            reportLoadFailure(QStringLiteral("The password file holds no password that can be read: ")
                              + name);
        } else {
            const QString password = UnscramblePasswordText(scrambled);
            if (password.size() > kPasswordLength)
                reportLoadFailure(QStringLiteral("The password file holds a password of more than 255 characters, which was not used: ")
                                  + name);
            else
                form->PassWordName->setText(password);
        }
    }
    form->SavePassword->setEnabled(false);
}
