/*
 * Lays out labels side by side from one table of styles and keeps what a screen reader says of
 * each in step with its text. The constructor makes the labels, and resizeEvent places them
 * through PanelGeometry. Setting a text or linking a caption ends in NamePanel, which works out
 * the spoken name afresh.
 */
#include "status_bar.h"

#include "accessible_roles.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace {

struct PanelStyle {
    int width; // 0: the rest of the bar
    Qt::AlignmentFlag alignment;
    bool lowered;
};

// The fixed widths add up to 325. The 0 must stay last, as PanelGeometry adds up the widths before
// a panel to find its left edge.
constexpr std::array<PanelStyle, TStatusBar::PanelCount> Styles{{
    {45, Qt::AlignRight, false},
    {50, Qt::AlignHCenter, true},
    {70, Qt::AlignRight, false},
    {50, Qt::AlignHCenter, true},
    {110, Qt::AlignRight, false},
    {0, Qt::AlignLeft, true},
}};

// The panels keep a strip of the bar's face above them, as a bar along a window's bottom edge does.
constexpr int TopMargin = 2;
// Keeps a text off the edge it is aligned to, where the next panel may begin.
constexpr int TextIndent = 2;

} // namespace

TStatusBar::TStatusBar(QWidget* parent)
    : QWidget(parent) {
    for (int i = 0; i < PanelCount; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setIndent(TextIndent);
        panel->setAlignment(Styles[i].alignment | Qt::AlignVCenter);
        if (Styles[i].lowered)
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i] = panel;
    }
}

void TStatusBar::SetPanelText(int index, const QString& text, const QString& spoken) {
    // at() throws on a bad index before the unchecked accesses below.
    panels_.at(index)->setText(text);
    spoken_[index] = spoken;
    NamePanel(index);
}

void TStatusBar::NamePanel(int index) {
    QLabel* panel = panels_[index];
    const QString read = (spoken_[index].isEmpty() ? panel->text() : spoken_[index]).trimmed();
    const auto caption = std::find_if(panels_.begin(), panels_.end(),
                                      [&](const QLabel* other) { return other->buddy() == panel; });
    // Where the relation is not passed on, a caption "Time" and a figure " 12 " give the name
    // "Time 12"; elsewhere the name is "12".
    const bool captioned = !CaptionByRelation && caption != panels_.end();
    panel->setAccessibleName(captioned ? (*caption)->text() + u' ' + read : read);
    SetAccessibleText(panel, read);
}

QString TStatusBar::PanelText(int index) const {
    return panels_.at(index)->text();
}

QRect TStatusBar::PanelGeometry(int index) const {
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += Styles[i].width;
    // In a bar 400 wide the last panel gets 400 - 325 = 75; in one narrower than 325 it gets 0,
    // not a negative width.
    const int width = Styles.at(index).width > 0 ? Styles[index].width : std::max(0, this->width() - left);
    return QRect(left, TopMargin, width, height() - TopMargin);
}

void TStatusBar::LabelPanel(int caption, int panel) {
    // The buddy is set first, since NamePanel finds the caption by it.
    panels_.at(caption)->setBuddy(panels_.at(panel));
    ExposeAs(panels_[panel], QAccessible::StaticText);
    NamePanel(panel);
}

void TStatusBar::resizeEvent(QResizeEvent*) {
    for (int i = 0; i < PanelCount; ++i)
        panels_[i]->setGeometry(PanelGeometry(i));
}
