#include <QApplication>

#include <gtest/gtest.h>

// Widgets need an application object. Without a display named, the tests draw off screen; test
// discovery starts the program too, outside the tests' own environment.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
