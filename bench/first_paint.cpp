// Starts a program and times it from the start of the process until a screen pixel shows one of
// the given colours, or with "tiles" one of the game's tile faces; then reports the program's peak
// resident memory so far and ends it.
//
//   first_paint X Y RRGGBB[,RRGGBB...]|tiles PROGRAM [ARGS...]
//
// Prints "<milliseconds> <VmHWM in KiB> <CPU milliseconds>", the last being the time all of the
// program's threads ran until it was ended, which a busy machine disturbs less than the first. The
// display is taken from DISPLAY.

#include "tile_colors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double Milliseconds(const timeval& t) {
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::vector<unsigned long> ParseColours(const std::string& list) {
    std::vector<unsigned long> colours;
    if (list == "tiles") {
        // Colour number 0 is the empty cell, which the board does not show before the first move.
        for (std::size_t number = 1; number < TileColors.size(); ++number)
            colours.push_back(TileColors[number].Face & 0xFFFFFF);
        return colours;
    }
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        colours.push_back(std::stoul(item, nullptr, 16));
    return colours;
}

// As 0xRRGGBB; the pixel is read from the root window, so it shows whatever window lies on top.
unsigned long PixelAt(Display* display, Window root, int x, int y) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0UL;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

bool IsOneOf(unsigned long pixel, const std::vector<unsigned long>& colours) {
    for (unsigned long colour : colours) {
        if (pixel == colour)
            return true;
    }
    return false;
}

long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

pid_t Start(char* program[]) {
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        _exit(127);
    }
    return child;
}

// False when the program ends before the colour shows.
bool WaitForColour(Display* display, int x, int y, const std::vector<unsigned long>& colours, pid_t child) {
    const Window root = DefaultRootWindow(display);
    // Each look is a round trip to the X server; a short pause leaves the CPU to the program.
    const timespec pause{0, 200'000};
    while (!IsOneOf(PixelAt(display, root, x, y), colours)) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return false;
        nanosleep(&pause, nullptr);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s X Y RRGGBB[,RRGGBB...]|tiles PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const std::vector<unsigned long> colours = ParseColours(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    if (IsOneOf(PixelAt(display, DefaultRootWindow(display), x, y), colours)) {
        std::fprintf(stderr, "the screen shows the colour before the program starts\n");
        return 2;
    }

    const double start = Now();
    const pid_t child = Start(argv + 4);
    if (!WaitForColour(display, x, y, colours, child)) {
        std::fprintf(stderr, "the program ended before it painted\n");
        return 1;
    }
    const double elapsed = Now() - start;
    const long peak = PeakResidentKiB(child);
    // The accounts of the ended process count every thread it ran, those that ended early too.
    kill(child, SIGKILL);
    rusage usage{};
    wait4(child, nullptr, 0, &usage);
    const double cpu = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    XCloseDisplay(display);
    std::printf("%.2f %ld %.2f\n", elapsed, peak, cpu);
    return 0;
}
