#include "about_box.h"
#include "font_configuration.h"
#include "high_score_window.h"
#include "main_window.h"

#include <QApplication>
#include <QImageReader>

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

constexpr const char* Usage =
    "Aufruf: zorbel [--help | --version]\n"
    "Zorbel " ZORBEL_VERSION ", ein Legespiel mit farbigen Kacheln.\n"
    "Die Bestenliste steht in \"scores.dat\" im aktuellen Verzeichnis.\n"
    "  --help        diese Hilfe zeigen\n"
    "  --version     die Version zeigen\n"
    "  --symbols     Symbole auf den Feldern zeigen (nur für diesen Start)\n"
    "  --no-symbols  keine Symbole zeigen (nur für diesen Start)\n"
    "Tasten auf dem Brett:\n"
    "  Pfeiltasten              ein Feld weiter\n"
    "  Pos1, Ende               erstes, letztes Feld der Zeile\n"
    "  Bild auf, Bild ab        oberstes, unterstes Feld der Spalte\n"
    "  F3, Umschalt+F3          nächstes, voriges Feld mit Partner\n"
    "  Leertaste, Eingabe       Gruppe entfernen\n"
    "  Menü, Umschalt+F10       Wert der Gruppe zeigen\n"
    "Tasten im ganzen Fenster:\n"
    "  Strg+N                   neues Spiel\n"
    "  Strg+Q                   beenden\n"
    "  F1                       Hilfe zu Regeln und Tasten\n"
    "  F2                       Symbole ein- und ausschalten (bleibt gespeichert)\n";

// Answers --help and --version on the terminal, before anything needs a display, and tells whether
// it did. Every other argument is ignored here.
bool AnswerCommandLine(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::fputs(Usage, stdout);
            return true;
        }
        if (argument == "--version") {
            std::puts("Zorbel " ZORBEL_VERSION);
            return true;
        }
    }
    return false;
}

// --symbols or --no-symbols, the last one given; nothing when neither is.
std::optional<bool> SymbolsOption(int argc, char* argv[]) {
    std::optional<bool> symbols;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--symbols" || argument == "--no-symbols") {
            symbols = argument == "--symbols";
        }
    }
    return symbols;
}

} // namespace

int main(int argc, char* argv[]) {
    if (AnswerCommandLine(argc, argv)) {
        return 0;
    }
    EarlyFontConfiguration fonts;
    QApplication application(argc, argv);
    // The style's first picture would load the image format plugins on the way to the first frame;
    // they load here instead, while the font configuration is still being read.
    QImageReader::supportedImageFormats();
    fonts.Wait();
    // Lets a desktop match the window with its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZORBEL_APP_ID));
    TForm1 Form1(SymbolsOption(argc, argv));
    TAboutBox AboutBox;
    TForm3 Form3;
    Form1.SetSecondaryWindows(&AboutBox, &Form3);
    Form1.show();
    return application.exec();
}
