// Start-up empties a work folder that an earlier run left behind, without a prompt.
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/FaultInjection.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QStringList leftIn(const QString &hostFolder)
{
    QStringList names;
    QDir dir(hostFolder);
    for (const QString &name : dir.entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        names.append(name);
    }
    return names;
}

} // namespace

TEST(WorkFolderDeletion, AnOldWorkFolderIsEmptiedSilently)
{
    // The last entry cannot be read, so the emptying ends there, without a word.
    QString locked;
    AppWindows app([&locked](AppWindows &windows) {
        makeFile("C:\\KORAVINE\\KVTEMP00\\A.TXT");
        makeFile("C:\\KORAVINE\\KVTEMP00\\RO.TXT", {.attr = DosFs::faReadOnly | DosFs::faArchive});
        makeFile("C:\\KORAVINE\\KVTEMP00\\OLD\\SUB\\B.ZIP");
        makeFile("C:\\KORAVINE\\KVTEMP00\\ZLOCKED\\C.TXT");
        locked = windows.drives().hostPath("C:\\KORAVINE\\KVTEMP00\\ZLOCKED");
        DosFs::setFolderReadFault(
            [locked](const QString &folder) { return folder == locked ? EACCES : 0; });
    });
    DosFs::setFolderReadFault({});

    EXPECT_EQ(TempFolder, "C:\\KORAVINE\\KVTEMP00");
    EXPECT_EQ(leftIn(app.programFolderHost() + "/KVTEMP00"), QStringList({"ZLOCKED"}));
    EXPECT_TRUE(QFileInfo::exists(locked + "/C.TXT"));
    EXPECT_TRUE(MainSyncForm->DisplayMessages->isChecked());
    EXPECT_FALSE(RunActive);
    EXPECT_EQ(MainSyncForm->StatusPanel->text(), "Ready");
    EXPECT_TRUE(app.dialogs().shown().isEmpty());

    // The next start finds what was left and takes it.
    app.restart();
    EXPECT_TRUE(leftIn(app.programFolderHost() + "/KVTEMP00").isEmpty());
}
