#pragma once

#include <memory>

class QApplication;

// Qt would end the program with an abort and a hint to reinstall it where it finds no window system
// to show it in; the program says so in one German line and ends with this status instead.
inline constexpr int NoDisplayStatus = 1;

// Where neither DISPLAY nor WAYLAND_DISPLAY is set and no platform is named, in QT_QPA_PLATFORM or
// by the command line's -platform, says so and tells the caller to end the program with
// NoDisplayStatus. A named platform is left to Qt.
bool DisplayMissing(int argc, char* argv[]);

// Creates the application. Where no platform is named and the window system set in DISPLAY or
// WAYLAND_DISPLAY cannot be reached, says so and ends the program with NoDisplayStatus. Qt's
// messages of the connection, which would only repeat the fault, come out once it stands.
std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char* argv[]);

// Ends the program with `status` once its event loop is over, where disconnecting from the window
// system could hang; returns where it cannot.
void EndPastDisconnection(int status);
