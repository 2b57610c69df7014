// A folder that cannot be read may hold anything: a tree deletion keeps it, says so and fails,
// even when it would be empty to anyone who could look.
#include "support/FileBuilder.h"
#include "support/OrdinaryUser.h"
#include "support/ScopedHook.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/reporting/ReportPages.h"
#include "engine/FolderTreeDeletion.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/FaultInjection.h"
#include "reporting/ReportForm1.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The dialog and the messages page are both checked against this text, so its double space has to
// match what the deletion writes.
const QString kNotice = QStringLiteral("Could Not Delete Folder:  C:\\T\\LOCKED");

// Both tests share the same empty LOCKED folder and the same expectations; they differ only in how
// reading it is made to fail, by an injected error or by real permissions.
class FolderTreeDeletionUnreadable : public ::testing::Test
{
protected:
    FolderTreeDeletionUnreadable()
    {
        MainSyncForm->UseReportForm->setChecked(true);
        makeFile("C:\\T\\A.TXT");
        makeFolder("C:\\T\\LOCKED");
        RunActive = true;
    }
    // The folder gets its permissions back so that it can be cleaned up. This body runs before app
    // is destroyed, so locked() can still use the drive mapping.
    ~FolderTreeDeletionUnreadable() override
    {
        ::chmod(QFile::encodeName(locked()).constData(), 0755);
        RunActive = false;
    }

    QString locked() { return app.drives().hostPath("C:\\T\\LOCKED"); }

    // The deletion and what it must leave: the folder, a notice, a false answer.
    void expectTheFolderKept()
    {
        app.dialogs().expectMessage(DialogService::idOk, kNotice);
        EXPECT_FALSE(DeleteFolderTree("C:\\T"));
        EXPECT_TRUE(QFileInfo(locked()).isDir());
        EXPECT_FALSE(RunActive);
        EXPECT_TRUE(ReportForm1->pages()->model(rpMessages)->texts().contains(kNotice));
        // A folder that was kept must not appear among the deletions either.
        const ReportPageModel *deletions = ReportForm1->pages()->model(rpDeletions);
        for (qsizetype row = 0; row < deletions->lineCount(); ++row)
            EXPECT_NE(deletions->line(row).Name, "LOCKED");
    }

    AppWindows app;
};

} // namespace

TEST_F(FolderTreeDeletionUnreadable, AnEmptyFolderThatFailsToBeReadIsKept)
{
    const QString folder = locked();
    // Only LOCKED fails with EACCES. C:\T itself can still be read, so the deletion gets as far as
    // the locked folder.
    const ScopedHook unreadable(DosFs::setFolderReadFault,
                                [folder](const QString &f) { return f == folder ? EACCES : 0; });
    expectTheFolderKept();
}

TEST_F(FolderTreeDeletionUnreadable, AnEmptyFolderWithoutReadPermissionIsKept)
{
    QString why;
    // Permission bits do not stop root, so the test needs an ordinary user who can work in the
    // tree. Where that cannot be arranged it is skipped, not failed.
    if (!OrdinaryUser::handOver(app.drives().root('C'), &why))
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(locked()).constData(), 0), 0);
    // The object has to stay alive until the expectations below have run.
    const OrdinaryUser user;
    if (!user.unavailable().isEmpty())
        GTEST_SKIP() << user.unavailable().toStdString();
    expectTheFolderKept();
}
