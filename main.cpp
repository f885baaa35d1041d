#include "about_box.h"
#include "high_score_window.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Lets a desktop match the window with its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZORBEL_APP_ID));
    TForm1 Form1;
    TAboutBox AboutBox;
    TForm3 Form3;
    Form1.SetSecondaryWindows(&AboutBox, &Form3);
    Form1.show();
    return application.exec();
}
