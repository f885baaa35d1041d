#include "grid.h"
#include "main_window_fixture.h"
#include "qt_provider_tap.h"
#include "uia_element.h"
#include "window_checks.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The game's main window as UI Automation hands it to a screen reader on Windows. Each test starts the
// window in this program, takes the provider Qt hands over for it, and walks the tree through the
// provider calls that Windows' UI Automation makes on a screen reader's behalf.

namespace {

std::string Narrow(const std::wstring& wide) {
    std::string utf8(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                        nullptr);
    utf8.pop_back();
    return utf8;
}

// Colours 1 to 6 in diagonal bands two columns wide: every tile has exactly one partner, its
// neighbour in its pair of columns, so that every move removes 2 tiles.
std::vector<std::string> PairedBoard() {
    std::vector<std::string> rows(Grid::Rows, std::string(Grid::Columns, '0'));
    for (int row = 0; row < Grid::Rows; ++row) {
        for (int column = 0; column < Grid::Columns; ++column) {
            rows[row][column] = char('1' + (row + column / 2) % 6);
        }
    }
    return rows;
}

struct Element {
    UiaElement Node;
    std::string Name;
    int Type;
};

std::vector<Element> Read(const UiaElement& root, int depth = -1) {
    std::vector<Element> elements;
    for (const UiaElement& node : root.Descendants(depth)) {
        elements.push_back({node, Narrow(node.Name()), node.ControlType()});
    }
    return elements;
}

class UiaTree : public MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        Play(PairedBoard());
        const auto provider = RootProvider(reinterpret_cast<HWND>(form1_->winId()));
        ASSERT_TRUE(provider) << "Qt handed UI Automation no provider for the main window";
        root_.emplace(provider);
        elements_ = Read(*root_);
    }

    // The one element of this name and control type; where there is none or more, the test fails
    // and shows the tree.
    const UiaElement& Find(const std::string& name, int type) const {
        const auto same = [&](const Element& e) { return e.Name == name && e.Type == type; };
        if (std::count_if(elements_.begin(), elements_.end(), same) != 1) {
            std::string tree;
            for (const Element& e : elements_) {
                tree += "  " + std::to_string(e.Type) + " \"" + e.Name + "\"\n";
            }
            throw std::runtime_error("not one element \"" + name + "\" of control type " +
                                     std::to_string(type) + " in:\n" + tree);
        }
        return std::find_if(elements_.begin(), elements_.end(), same)->Node;
    }

    // The status bar's figures, in their order: the score, the tiles left, the preview.
    std::vector<std::string> Figures() const {
        const auto bar = std::find_if(elements_.begin(), elements_.end(),
                                      [](const Element& e) { return e.Type == UIA_StatusBarControlTypeId; });
        if (bar == elements_.end()) {
            throw std::runtime_error("no status bar");
        }
        std::vector<std::string> figures;
        for (const Element& figure : Read(bar->Node, 1)) {
            figures.push_back(figure.Name);
        }
        return figures;
    }

    // Tells the release check what was found, once the test has found it as it should be.
    void Found(const std::string& what) const {
        if (!HasFailure()) {
            std::cout << "found: " << what << "\n";
        }
    }

    std::optional<UiaElement> root_;
    std::vector<Element> elements_;
};

TEST_F(UiaTree, NamesTheMainWindowByItsTitle) {
    EXPECT_EQ(Narrow(root_->Name()), "Zorbel " ZORBEL_VERSION);
    EXPECT_EQ(root_->ControlType(), UIA_WindowControlTypeId);
    Found("the main window \"Zorbel " ZORBEL_VERSION "\", a window");
}

// A screen reader finds the board as a table whose grid has the board's rows and columns, and whose
// cells, as children in reading order and as the grid's items alike, are named by their colours;
// the cursor's, the bottom left one as a game starts, also by its place and group.
TEST_F(UiaTree, ShowsTheBoardAsAGridOfNamedCells) {
    const std::vector<std::string> rows = PairedBoard();
    const UiaElement& board = Find("Spielfeld", UIA_TableControlTypeId);
    const std::vector<Element> cells = Read(board, 1);
    ASSERT_EQ(cells.size(), size_t(Grid::CellCount));
    ASSERT_EQ(board.GridRows(), Grid::Rows);
    ASSERT_EQ(board.GridColumns(), Grid::Columns);
    for (int n = 1; n <= Grid::CellCount; ++n) {
        const int row = Grid::Row(n);
        const int column = Grid::Column(n);
        const std::string color = ColorNames[rows[row][column] - '0'];
        const auto named = [&](const std::string& name) {
            return n == BottomLeft ? name.starts_with("Zeile 12, Spalte 1: " + color + ", ") : name == color;
        };
        EXPECT_EQ(cells[n - 1].Type, UIA_DataItemControlTypeId) << "cell " << n;
        EXPECT_TRUE(named(cells[n - 1].Name)) << "cell " << n << ": " << cells[n - 1].Name;
        EXPECT_TRUE(named(Narrow(board.GridItem(row, column).Name())))
            << "row " << row << ", column " << column;
    }
    Found("the board \"Spielfeld\", a table of " + std::to_string(cells.size()) + " cells in " +
          std::to_string(board.GridRows()) + " rows of " + std::to_string(board.GridColumns()) +
          ", each named by its colour");
}

TEST_F(UiaTree, NamesTheSidePanelsButtonsAndLevelOptions) {
    for (const char* name : {"Neues Spiel", "Bestenliste", "Info", "Beenden"}) {
        Find(name, UIA_ButtonControlTypeId);
    }
    std::vector<std::string> options;
    for (const Element& option : Read(Find("Level", UIA_GroupControlTypeId), 1)) {
        EXPECT_EQ(option.Type, UIA_RadioButtonControlTypeId) << option.Name;
        options.push_back(option.Name);
    }
    EXPECT_EQ(options, (std::vector<std::string>{"leicht", "normal", "schwer"}));
    Found("the buttons \"Neues Spiel\", \"Bestenliste\", \"Info\", \"Beenden\" and the group \"Level\" "
          "with \"leicht\", \"normal\", \"schwer\"");
}

// Each figure is named with its caption, since Qt's UI Automation hands a screen reader no
// relation between the two. Every tile of the board has one partner: a click removes 2 tiles and scores 4
// points.
TEST_F(UiaTree, StatusBarReadsTheFiguresAfterAMove) {
    const std::vector<std::string> before = Figures();
    ASSERT_EQ(before, (std::vector<std::string>{"Punkte 0", "Restfelder 240",
                                                "Vorschau Menü-Taste oder Umschalt+F10"}));
    Click(BottomLeft);
    std::vector<std::string> figures;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            elements_ = Read(*root_);
            figures = Figures();
            return figures.at(1) != before[1];
        },
        StateWaitBound))
        << "the tiles left still read 240";
    EXPECT_EQ(figures.at(0), "Punkte 4");
    EXPECT_EQ(figures.at(1), "Restfelder 238");
    Found("after a move of 2 tiles the status bar reads \"" + figures[0] + "\" and \"" + figures[1] +
          "\", \"" + before[0] + "\" and \"" + before[1] + "\" before");
}

} // namespace
