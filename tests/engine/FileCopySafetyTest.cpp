// What a copy must never do to what it finds in a target's or a source's place: write through
// a link to a read-only file, put a FIFO's nothing over an old target, or leave a read-only
// copy writable.
#include "support/FileBuilder.h"
#include "support/ScopedHook.h"
#include "support/app/AppWindows.h"

#include "core/engine/FileCopyFaults.h"
#include "core/reporting/ReportPages.h"
#include "engine/FileCopy.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosTime.h"
#include "reporting/ReportForm1.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const qint32 kOldStamp = DosFs::dateTimeToDos(QDateTime(QDate(1996, 1, 2), QTime(10, 0)));
const qint32 kNewStamp = DosFs::dateTimeToDos(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));

// What a host path holds, without following a link.
struct Entry
{
    QByteArray bytes;
    mode_t mode = 0;
    QByteArray linkTarget;

    bool operator==(const Entry &) const = default;
};

class FileCopySafety : public ::testing::Test
{
protected:
    FileCopySafety()
    {
        form->DisplayMessages->setChecked(true);
        form->CheckReadOnly->setChecked(true);
        makeFolder("D:\\DST");
    }

    QString host(const QString &dosPath) { return app.drives().hostPath(dosPath); }

    Entry entry(const QString &dosPath)
    {
        Entry shot;
        const QByteArray path = QFile::encodeName(host(dosPath));
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            return shot;
        shot.mode = st.st_mode;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(path.constData(), target, sizeof target);
            shot.linkTarget = QByteArray(target, int(std::max<ssize_t>(length, 0)));
            return shot;
        }
        if (!S_ISREG(st.st_mode))
            return shot; // a FIFO would block
        QFile file(host(dosPath));
        if (file.open(QIODevice::ReadOnly))
            shot.bytes = file.readAll();
        return shot;
    }

    // Every entry of D:\DST, hidden ones too: a temporary file left over would show.
    QStringList targetFolderNames()
    {
        return QDir(host("D:\\DST"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QStringList messages() { return ReportForm1->pages()->model(rpMessages)->texts(); }

    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

} // namespace

// "Read Only" lets the copy replace a read-only file of the target folder, never a link: the
// file it leads to is someone else's, so the access test asks and the link stays as it was.
TEST_F(FileCopySafety, ALinkToAReadOnlyFileRaisesTheAccessErrorAndStays)
{
    const struct
    {
        int answer;
        TCopyResult result;
    } cases[] = {
        {DialogService::idAbort, cpAbort},
        {DialogService::idIgnore, cpIgnored},
        // Closed without a choice: the copy goes on to find the target read-only.
        {DialogService::idCancel, cpFailed},
    };
    makeFile("C:\\SRC\\A.TXT", {.content = "new contents", .time = kNewStamp});
    makeFile("D:\\ELSEWHERE\\REAL.TXT",
             {.content = "not ours", .time = kOldStamp, .attr = DosFs::faReadOnly});
    ASSERT_EQ(::symlink(QFile::encodeName(host("D:\\ELSEWHERE\\REAL.TXT")).constData(),
                        QFile::encodeName(host("D:\\DST\\A.TXT")).constData()),
              0);
    const Entry link = entry("D:\\DST\\A.TXT");
    const Entry real = entry("D:\\ELSEWHERE\\REAL.TXT");
    ASSERT_FALSE(link.linkTarget.isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        app.dialogs().expectMessage(c.answer, "File Access Error:        D:\\DST\\A.TXT");
        EXPECT_EQ(CopyFileToTarget("A.TXT", "C:\\SRC", "D:\\DST", 12, kNewStamp, DosFs::faArchive),
                  c.result);
        EXPECT_EQ(app.dialogs().pendingCount(), 0);
        EXPECT_EQ(entry("D:\\DST\\A.TXT"), link);
        EXPECT_EQ(entry("D:\\ELSEWHERE\\REAL.TXT"), real);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
    }
    EXPECT_TRUE(
        messages().contains("Could Not Copy File:      D:\\DST\\A.TXT - the target is read-only"));
}

// The access test found a file; what the copy then opens is a FIFO. Reading it gives nothing
// at once, which must never pass for an empty source and replace the old target.
TEST_F(FileCopySafety, AFifoInTheSourcesPlaceLeavesTheOldTargetAlone)
{
    for (const QByteArray &content : {QByteArray(), QByteArray("twelve bytes")}) {
        SCOPED_TRACE(content.size());
        ReportForm1->pages()->model(rpMessages)->clear();
        QFile::remove(host("C:\\SRC\\A.TXT"));
        makeFile("C:\\SRC\\A.TXT", {.content = content, .time = kNewStamp});
        makeFile("D:\\DST\\A.TXT", {.content = "old contents", .time = kOldStamp});
        const Entry old = entry("D:\\DST\\A.TXT");
        const QByteArray source = QFile::encodeName(host("C:\\SRC\\A.TXT"));
        const ScopedHook swapped(FileCopyFaults::install, {.openSource = [source](const QString &) {
                                     ::unlink(source.constData());
                                     return ::mkfifo(source.constData(), 0644) == 0 ? 0 : errno;
                                 }});

        EXPECT_EQ(CopyFileToTarget("A.TXT", "C:\\SRC", "D:\\DST", content.size(), kNewStamp,
                                   DosFs::faArchive),
                  cpFailed);
        EXPECT_TRUE(S_ISFIFO(entry("C:\\SRC\\A.TXT").mode));
        EXPECT_EQ(entry("D:\\DST\\A.TXT"), old);
        EXPECT_EQ(targetFolderNames(), QStringList{"A.TXT"});
        EXPECT_EQ(messages(), QStringList{"Could Not Read File:      C:\\SRC\\A.TXT - "
                                          "Invalid argument"});
    }
    EXPECT_TRUE(app.dialogs().shown().isEmpty());
}

// The copy's permission bits are the source's, less every write bit when the copy is to be
// read-only, whatever the source's own bits say; a copy that is not read-only may be written
// by its owner.
TEST_F(FileCopySafety, TheReadOnlyAttributeTakesEveryWriteBit)
{
    const struct
    {
        mode_t sourceMode;
        int attr;
        mode_t copyMode;
    } cases[] = {
        {0664, DosFs::faReadOnly | DosFs::faArchive, 0444},
        {0666, DosFs::faReadOnly, 0444},
        {0775, DosFs::faReadOnly, 0555},
        {0444, DosFs::faArchive, 0644},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sourceMode);
        const QString sourceHost = makeFile("C:\\SRC\\A.TXT", {.content = "data"});
        ASSERT_EQ(::chmod(QFile::encodeName(sourceHost).constData(), c.sourceMode), 0);
        QFile::remove(host("D:\\DST\\A.TXT"));

        EXPECT_EQ(CopyFileToTarget("A.TXT", "C:\\SRC", "D:\\DST", 4, kNewStamp, c.attr), cpOk);
        EXPECT_EQ(entry("D:\\DST\\A.TXT").mode & 07777, c.copyMode);
        EXPECT_EQ(DosFs::fileGetAttr("D:\\DST\\A.TXT") & DosFs::faReadOnly,
                  c.attr & DosFs::faReadOnly);
        ::chmod(QFile::encodeName(sourceHost).constData(), 0644);
    }
}
