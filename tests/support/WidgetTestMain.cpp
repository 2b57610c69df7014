#include "platform/dosfs/FolderNames.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Folders a test makes keep their names as soon as they are read, as folders left alone
    // for a while do: the suite runs the golden run once more so (tests/CMakeLists.txt).
    if (qEnvironmentVariableIsSet("KV_TEST_KEEP_NAMES_AT_ONCE"))
        DosFs::FolderNames::setSettledAfter(std::chrono::milliseconds(0));
    return RUN_ALL_TESTS();
}
