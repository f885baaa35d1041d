/*
 * Brings up the main window with its two secondary windows, feeds it mouse and key input, and
 * reads back what the tiles and the status bar show. Start must run before the other helpers,
 * because they reach the widgets through form1_. Input goes to the native window, so Qt itself
 * picks the widget that receives it.
 */
#include "main_window_fixture.h"

#include "board_fixture.h"
#include "multi_image.h"
#include "status_bar.h"
#include "window_checks.h"

#include <QEvent>
#include <QTest>
#include <QWindow>

#include <utility>

void MainWindowFixture::TearDown() {
    // The main window was given plain pointers to the other two, so it goes first; the members'
    // own order would destroy it after them.
    form1_.reset();
}

void MainWindowFixture::Start(std::optional<bool> symbols) {
    form1_ = std::make_unique<TForm1>(symbols);
    aboutBox_ = std::make_unique<TAboutBox>();
    form3_ = std::make_unique<TForm3>();
    form1_->SetSecondaryWindows(aboutBox_.get(), form3_.get());
    form1_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1_.get(), StateWaitBound));
}

void MainWindowFixture::Activate() const {
    form1_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1_.get(), StateWaitBound));
}

void MainWindowFixture::Play(const std::vector<std::string>& rows, int level) {
    // Deal sets up a board of its own, so the wanted rows go in after it.
    form1_->State().Deal(level);
    SetBoard(form1_->State(), rows);
    form1_->ShowImages();
}

TMultiImage* MainWindowFixture::Tile(int n) const {
    return Find<TMultiImage>(QString("MultiImage%1").arg(n));
}

void MainWindowFixture::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    QTest::keyClick(form1_->windowHandle(), key, modifiers);
}

QPoint MainWindowFixture::TileCenter(int n) const {
    TMultiImage* tile = Tile(n);
    return tile->mapTo(form1_.get(), tile->rect().center());
}

void MainWindowFixture::Click(int n, Qt::MouseButton button) {
    QTest::mouseClick(form1_->windowHandle(), button, {}, TileCenter(n));
}

QString MainWindowFixture::Panel(int index) const {
    return Find<TStatusBar>("StatusBar1")->PanelText(index);
}

std::vector<std::string> MainWindowFixture::Pictures() const {
    Grid shown;
    for (int n = 1; n <= Grid::CellCount; ++n) {
        shown[n].Color = Tile(n)->ImageIndex();
    }
    return RowsOf(shown);
}

PostOnPaint::PostOnPaint(std::function<void()> post)
    : post_(std::move(post)) {}

bool PostOnPaint::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && !posted_) {
        // Set before the call, so a paint that post_ causes cannot run it again.
        posted_ = true;
        post_();
    }
    return false;
}
