#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

// The yardstick for the program's start: a window of the main window's size with one label,
// centred the same way, so that both are timed to the same screen point.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(632, 340);
    auto* label = new QLabel(QStringLiteral("Zorbel"), &window);
    label->setGeometry(8, 318, 200, 22);
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return application.exec();
}
