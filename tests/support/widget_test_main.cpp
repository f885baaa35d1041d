#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Widgets need an application object before the first test makes a window. The player's settings
// are kept in a folder of this test program's own, so no test sees a choice made by another or by
// the person running the tests.
int main(int argc, char** argv) {
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
