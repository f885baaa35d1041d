#include "about_box.h"
#include "data_folder.h"
#include "display_connection.h"
#include "font_configuration.h"
#include "high_score_window.h"
#include "key_list.h"
#include "main_window.h"

#include <QApplication>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// What the command line asks for: the exit status when the program ends at once, the choice of
// symbols for this start when one was given, and whether to work in the player's data folder.
struct Request {
    std::optional<int> exitStatus;
    std::optional<bool> symbols;
    bool inDataFolder = false;
};

using OptionAction = void (*)(Request&);

struct Option {
    std::string_view name;
    std::string_view shortName;
    std::string_view help;
    OptionAction act;
};

void PrintHelp(Request& request);
void PrintVersion(Request& request);

void WithSymbols(Request& request) {
    request.symbols = true;
}

void WithoutSymbols(Request& request) {
    request.symbols = false;
}

void InDataFolder(Request& request) {
    request.inDataFolder = true;
}

// Every option the program knows; the usage is written from this table.
constexpr std::array Options{
    Option{"--help", "-h", "diese Hilfe zeigen", PrintHelp},
    Option{"--version", "-v", "die Version zeigen", PrintVersion},
    Option{"--symbols", "", "Symbole auf den Feldern zeigen (nur für diesen Start)", WithSymbols},
    Option{"--no-symbols", "", "keine Symbole zeigen (nur für diesen Start)", WithoutSymbols},
    Option{"--data-folder", "", "im Datenordner ~/.local/share/zorbel spielen (Start aus dem Menü)",
           InDataFolder},
};

// Qt's own options, which the application takes from the command line as it is made: passed over
// here and left for it. Those with a value take the next argument, those ending in "=" their rest.
struct QtOption {
    std::string_view name;
    bool takesValue;
};

constexpr std::array QtOptions{
    QtOption{"-platform", true},        QtOption{"-platformpluginpath", true},
    QtOption{"-platformtheme", true},   QtOption{"-plugin", true},
    QtOption{"-qwindowgeometry", true}, QtOption{"-qwindowicon", true},
    QtOption{"-qwindowtitle", true},    QtOption{"-session", true},
    QtOption{"-display", true},         QtOption{"-geometry", true},
    QtOption{"-style", true},           QtOption{"-stylesheet", true},
    QtOption{"-style=", false},         QtOption{"-stylesheet=", false},
    QtOption{"-qmljsdebugger=", false}, QtOption{"-reverse", false},
    QtOption{"-widgetcount", false},
};

// How many arguments one of Qt's options takes at argument `i`; 0 where it is none of them.
int QtOptionLength(int argc, char* argv[], int i) {
    const std::string_view argument = argv[i];
    for (const QtOption& option : QtOptions) {
        const bool joined = option.name.ends_with('=') && argument.starts_with(option.name);
        if (joined || argument == option.name) {
            return option.takesValue && i + 1 < argc ? 2 : 1;
        }
    }
    return 0;
}

// Writes `text` and fills it up to `width` characters; a UTF-8 character may take several bytes.
void PrintPadded(std::FILE* stream, std::string_view text, std::size_t width) {
    const auto characters = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
    std::fprintf(stream, "%.*s%*s", int(text.size()), text.data(), int(width - std::min(width, characters)),
                 "");
}

template <std::size_t Count>
void PrintKeys(std::FILE* stream, const char* heading, const std::array<KeyUse, Count>& keys) {
    std::fprintf(stream, "%s\n", heading);
    for (const KeyUse& key : keys) {
        std::fputs("  ", stream);
        PrintPadded(stream, key.keys, 25);
        std::fprintf(stream, "%.*s\n", int(key.use.size()), key.use.data());
    }
}

void PrintUsage(std::FILE* stream) {
    std::fputs("Aufruf: zorbel [Optionen]\n"
               "Zorbel " ZORBEL_VERSION ", ein Legespiel mit farbigen Kacheln.\n"
               "Die Bestenliste steht in \"scores.dat\" im aktuellen Verzeichnis.\n",
               stream);
    for (const Option& option : Options) {
        std::fputs("  ", stream);
        PrintPadded(stream, option.shortName, 4);
        PrintPadded(stream, option.name, 15);
        std::fprintf(stream, "%.*s\n", int(option.help.size()), option.help.data());
    }
    std::fputs("  und Qts eigene Optionen wie -platform, -style und -display\n", stream);
    PrintKeys(stream, "Tasten auf dem Brett:", BoardKeys);
    PrintKeys(stream, "Tasten im ganzen Fenster:", WindowKeys);
}

void PrintHelp(Request& request) {
    PrintUsage(stdout);
    request.exitStatus = 0;
}

void PrintVersion(Request& request) {
    std::puts("Zorbel " ZORBEL_VERSION);
    request.exitStatus = 0;
}

// Handles the options in their order, before anything needs a display. The first that ends the
// program ends the handling; an unknown one shows the usage and ends it with 2. Of the symbols'
// options, the last one counts.
Request HandleCommandLine(int argc, char* argv[]) {
    Request request;
    for (int i = 1; i < argc && !request.exitStatus; ++i) {
        if (const int length = QtOptionLength(argc, argv, i)) {
            i += length - 1;
            continue;
        }
        const std::string_view argument = argv[i];
        const auto option = std::find_if(Options.begin(), Options.end(), [argument](const Option& known) {
            return argument == known.name || (!known.shortName.empty() && argument == known.shortName);
        });
        if (option == Options.end()) {
            std::fprintf(stderr, "zorbel: unbekannte Option \"%s\"\n", argv[i]);
            PrintUsage(stderr);
            request.exitStatus = 2;
        } else {
            option->act(request);
        }
    }
    return request;
}

} // namespace

int main(int argc, char* argv[]) {
    const Request request = HandleCommandLine(argc, argv);
    if (request.exitStatus) {
        return *request.exitStatus;
    }
    if (DisplayMissing(argc, argv)) {
        return NoDisplayStatus;
    }
    EarlyFontConfiguration fonts;
    const auto application = ConnectToDisplay(argc, argv);
    // The style's first picture would load the image format plugins on the way to the first frame;
    // they load here instead, while the font configuration is still being read.
    QImageReader::supportedImageFormats();
    fonts.Wait();
    // Lets a desktop match the window with its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZORBEL_APP_ID));
    if (request.inDataFolder && !EnterDataFolder(ApplicationTitle(QCoreApplication::applicationFilePath()))) {
        return 1;
    }
    TForm1 Form1(request.symbols);
    TAboutBox AboutBox;
    TForm3 Form3;
    Form1.SetSecondaryWindows(&AboutBox, &Form3);
    // Not show(): a page would show the program's first window over the whole page, the board and
    // side panel in its corner, where the desktop opens the window at its size in the middle.
    Form1.showNormal();
    const int status = application->exec();
    EndPastDisconnection(status);
    return status;
}
