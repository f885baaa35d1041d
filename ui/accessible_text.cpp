/*
 * Calls the stored function anew for each answer, so a length and a text asked one after the other
 * may come from different moments.
 */
#include "accessible_text.h"

#include <utility>

TAccessibleText::TAccessibleText(std::function<QString()> text)
    : text_(std::move(text)) {}

void TAccessibleText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString TAccessibleText::text(int startOffset, int endOffset) const {
    const QString all = text_();
    // A negative or too large end stands for the end of the text: with "Bereit", text(2, -1) gives
    // "reit".
    if (endOffset < 0 || endOffset > all.size()) {
        endOffset = static_cast<int>(all.size());
    }
    return startOffset >= 0 && startOffset < endOffset ? all.mid(startOffset, endOffset - startOffset)
                                                       : QString();
}

int TAccessibleText::characterCount() const {
    return static_cast<int>(text_().size());
}

// The whole text is one run without attributes.
QString TAccessibleText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
