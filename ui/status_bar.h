#pragma once

#include <QWidget>

#include <array>

class QLabel;

// A status bar of six panels with fixed widths, the last taking the rest of the bar; no size grip.
// The panels are named "StatusPanel0" to "StatusPanel5", apart from the names of the window's own
// panels, and show plain text. Geometry is in bar coordinates.
class TStatusBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int PanelCount = 6;
    // Whether a screen reader learns a figure's caption from the relation between the two. Qt 6.4's
    // UI Automation on Windows hands it no labelled-by property, so there the caption is read as
    // part of the figure's name instead.
#ifdef Q_OS_WIN
    static constexpr bool CaptionByRelation = false;
#else
    static constexpr bool CaptionByRelation = true;
#endif

    explicit TStatusBar(QWidget* parent = nullptr);

    // A screen reader reads `spoken` in place of the text where it is given, e.g. the keys that do what
    // a shown mouse hint says.
    void SetPanelText(int index, const QString& text, const QString& spoken = QString());
    QString PanelText(int index) const;
    QRect PanelGeometry(int index) const;
    // A screen reader names the figure in `panel` by the text of `caption`, and reads the caption only
    // with it; the figure's text interface holds what it is read as, for a screen reader that reads
    // a label by its text.
    void LabelPanel(int caption, int panel);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void NamePanel(int index);

    std::array<QLabel*, PanelCount> panels_{};
    std::array<QString, PanelCount> spoken_{};
};
