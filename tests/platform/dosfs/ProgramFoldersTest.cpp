/*
 * Checks where the program keeps its files: in the executable's folder when the writability check
 * allows it, otherwise in a koravine folder under XDG_DATA_HOME. The fixture points both places
 * into temporary drives before each test. It restores the environment variable and clears the
 * folder override and the check afterwards, because these outlive a single test.
 */
#include "platform/dosfs/ProgramFolders.h"

#include "support/FileBuilder.h"
#include "support/TempDrives.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using namespace DosFs;

class ProgramFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The value is copied because the setenv call below may invalidate the pointer from
        // getenv. A variable that was not set stays nullopt, so TearDown removes it instead of
        // leaving it empty.
        if (const char *old = std::getenv("XDG_DATA_HOME"))
            m_previousDataHome = old;
        m_dataHome = drives.hostPath(QStringLiteral("C:\\.local\\share"));
        ::setenv("XDG_DATA_HOME", m_dataHome.toLocal8Bit().constData(), 1);
        setExecutableFolderOverride(makeFolder(QStringLiteral("D:\\Apps\\Koravine")));
    }

    void TearDown() override
    {
        setExecutableFolderOverride({});
        setWritableCheck({});
        if (m_previousDataHome)
            ::setenv("XDG_DATA_HOME", m_previousDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    TempDrives drives;
    QString m_dataHome;

private:
    std::optional<std::string> m_previousDataHome;
};

TEST_F(ProgramFolders, IsTheExecutablesFolderWhenTheUserMayWriteThere)
{
    setWritableCheck([](const QString &) { return true; });
    EXPECT_EQ(programFolder(), QStringLiteral("D:\\Apps\\Koravine\\"));
}

TEST_F(ProgramFolders, FallsBackToTheUserDataFolder)
{
    QString asked;
    // Keeps the argument so the test can show that the check is asked about the host path, not the
    // DOS path.
    setWritableCheck([&asked](const QString &folder) {
        asked = folder;
        return false;
    });
    EXPECT_EQ(programFolder(), QStringLiteral("C:\\.local\\share\\koravine\\"));
    EXPECT_EQ(asked, drives.hostPath(QStringLiteral("D:\\Apps\\Koravine")));
    EXPECT_TRUE(QFileInfo(m_dataHome + QStringLiteral("/koravine")).isDir()) << "made on first use";
}

TEST_F(ProgramFolders, TheWindowsFolderIsTheUserDataFolder)
{
    EXPECT_EQ(windowsFolder(), QStringLiteral("C:\\.local\\share\\koravine"));
    const QString host = userDataFolderHost();
    EXPECT_EQ(host, m_dataHome + QStringLiteral("/koravine"));
    struct stat st;
    ASSERT_EQ(::stat(host.toLocal8Bit().constData(), &st), 0);
    // The mask drops the file type bits, leaving 0700: the owner has full access and nobody else
    // has any.
    EXPECT_EQ(st.st_mode & 0777, mode_t(0700)) << "it holds the password file";
}

} // namespace
