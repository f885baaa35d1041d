#include "qt_provider_tap.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// As every window test's main, with the tap on Qt's providers laid before Qt first resolves UI
// Automation.
int main(int argc, char** argv) {
    TapQtProviders();
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
