#pragma once

#include "about_box.h"
#include "high_score_window.h"
#include "main_window.h"
#include "modal_script.h"
#include "scratch_directory.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TMultiImage;

// The bottom-left cell, where the keyboard's cursor starts.
inline constexpr int BottomLeft = 221;
// The colours' names as a screen reader hears them, by colour number.
inline const char* const ColorNames[] = {"leer", "rot", "blau", "grün", "gelb", "pink", "orange"};

// The program's three windows, started afresh for each test in a working directory of its own,
// with the modal dialogs answered by a script.
class MainWindowFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // symbols: as the command line's --symbols or --no-symbols, when given.
    void Start(std::optional<bool> symbols = std::nullopt);
    // Makes the main window the active one, as a click on its title would, and waits until it is.
    void Activate() const;
    // A settled board of the given rows at the given level, shown in the tiles.
    void Play(const std::vector<std::string>& rows, int level = 2);

    TMultiImage* Tile(int n) const;
    QPoint TileCenter(int n) const;
    // Through the window, as the platform delivers a real click.
    void Click(int n, Qt::MouseButton button = Qt::LeftButton);
    // A key pressed and released in the main window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    QString Panel(int index) const;
    // The picture each tile shows, as board rows.
    std::vector<std::string> Pictures() const;

    template <typename Widget> Widget* Find(const QString& name) const {
        return form1_->findChild<Widget*>(name);
    }

    ScratchDirectory directory_;
    ModalScript dialogs_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TForm3> form3_;
};

// Posts input once, the moment the watched widget first repaints: in the middle of a refresh.
class PostOnPaint : public QObject {
public:
    explicit PostOnPaint(std::function<void()> post);

    bool Posted() const { return posted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> post_;
    bool posted_ = false;
};
