#include "display_connection.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#ifdef Q_OS_WASM
#include <emscripten.h>
#endif

namespace {

void ReportNoDisplay(const char* reason) {
    std::fprintf(stderr, "zorbel: Keine grafische Oberfläche gefunden (%s).\n", reason);
    std::fflush(stderr);
}

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool PlatformNamed(int argc, char* argv[]) {
    return Set("QT_QPA_PLATFORM") || std::any_of(argv + 1, argv + argc, [](const char* argument) {
               return std::strcmp(argument, "-platform") == 0;
           });
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::mutex heldLock; // Qt may report from its event reader thread too
std::vector<HeldMessage> held;

// Qt's only fatal message while the application is created is that no window system platform
// could start, and with none named that is the display set in the environment.
void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        ReportNoDisplay("die Anzeige in DISPLAY oder WAYLAND_DISPLAY ist nicht erreichbar");
        std::_Exit(NoDisplayStatus);
    }
    const std::lock_guard lock(heldLock);
    held.push_back({type, context.category ? context.category : "default", text});
}

#ifdef Q_OS_WASM
// A page cannot close its tab: once the game's window is closed, the page says that the game has
// ended and offers a new start.
// clang-format off
EM_JS(void, TellPageGameEnded, (), { window.dispatchEvent(new Event("zorbel-ended")); });
// clang-format on
#endif

} // namespace

bool DisplayMissing([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
// A page always has its window system, whatever its environment says.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_WASM)
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !PlatformNamed(argc, argv)) {
        ReportNoDisplay("weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt");
        return true;
    }
#endif
    return false;
}

std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char* argv[]) {
#ifdef Q_OS_WASM
    auto page = std::make_unique<QApplication>(argc, argv);
    QObject::connect(page.get(), &QGuiApplication::lastWindowClosed, [] { TellPageGameEnded(); });
    return page;
#endif
    if (PlatformNamed(argc, argv))
        return std::make_unique<QApplication>(argc, argv);
    const QtMessageHandler previous = qInstallMessageHandler(HoldOrEnd);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    const std::lock_guard lock(heldLock);
    for (const HeldMessage& message : held)
        previous(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                 message.text);
    held.clear();
    return application;
}

// Qt 6.4's Wayland client can hang for good while it disconnects: its event thread waits for a read
// that the main thread began and never ends. Once the event loop is over, all the player did is on
// disk already, so a game on Wayland ends without taking Qt apart.
void EndPastDisconnection(int status) {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
}
