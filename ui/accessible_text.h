#pragma once

#include <QAccessible>

#include <functional>

// A plain text as a screen reader reads it through its text interface: no caret, no selection, no
// attributes, no geometry of its own. Screen readers that read a label by its text and not by its
// name (Orca 48 in a status bar) need one.
class TAccessibleText : public QAccessibleTextInterface {
public:
    // `text` is asked at each question, so the screen reader gets the text of that moment.
    explicit TAccessibleText(std::function<QString()> text);

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    std::function<QString()> text_;
};
