#include "about_box.h"
#include "high_score_window.h"
#include "qt_printers.h"
#include "window_checks.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using MakeWindow = std::function<std::unique_ptr<QWidget>()>;

struct SecondaryWindow {
    const char* name;
    MakeWindow make;
};

void PrintTo(const SecondaryWindow& window, std::ostream* out) {
    *out << window.name;
}

const SecondaryWindow SecondaryWindows[] = {
    {"AboutBox", [] { return std::make_unique<TAboutBox>(); }},
    {"Form3", [] { return std::make_unique<TForm3>(); }},
};

// How a window manager moves a window: through the native window, by its frame or by its client area.
struct Move {
    const char* name;
    std::function<void(QWindow*, QPoint)> apply;
    std::function<QPoint(const QWidget&)> position;
};

const Move Moves[] = {
    {"frame", &QWindow::setFramePosition, [](const QWidget& w) { return w.frameGeometry().topLeft(); }},
    {"client area", qOverload<const QPoint&>(&QWindow::setPosition),
     [](const QWidget& w) { return w.geometry().topLeft(); }},
};

void Open(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, StateWaitBound));
}

class SecondaryWindowPlacement : public ::testing::TestWithParam<SecondaryWindow> {};

// The frame, as far as the window system reports it, is part of what is centred.
TEST_P(SecondaryWindowPlacement, opensCentredOnTheScreenTheFirstTime) {
    const std::unique_ptr<QWidget> window = GetParam().make();
    Open(*window);
    ExpectCentredOnItsScreen(*window);
}

// A window the player moved comes back where it was left, not centred again and not drifting.
TEST_P(SecondaryWindowPlacement, reopensWhereTheWindowManagerMovedIt) {
    for (const Move& move : Moves) {
        const std::unique_ptr<QWidget> window = GetParam().make();
        Open(*window);
        const QPoint moved(37, 58);
        move.apply(window->windowHandle(), moved);
        ASSERT_TRUE(QTest::qWaitFor([&] { return move.position(*window) == moved; }, StateWaitBound))
            << move.name;
        const QRect left = window->frameGeometry();
        for (int opening = 2; opening <= 3; ++opening) {
            window->close();
            Open(*window);
            EXPECT_EQ(window->frameGeometry(), left)
                << "moved by its " << move.name << ", opening " << opening;
        }
    }
}

TEST_P(SecondaryWindowPlacement, carriesItsName) {
    EXPECT_EQ(GetParam().make()->objectName(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Windows, SecondaryWindowPlacement, ::testing::ValuesIn(SecondaryWindows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
