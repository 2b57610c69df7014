#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

// Tests of the layers below the windows run without a window system.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return RUN_ALL_TESTS();
}
