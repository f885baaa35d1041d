#include "about_box.h"

#include "accessible_roles.h"
#include "placed_widgets.h"
#include "program_icon.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TAboutBox::TAboutBox(QWidget* parent)
    : TFixedDialog(parent, QStringLiteral("Info"), QSize(282, 149)) {
    setObjectName(QStringLiteral("AboutBox"));
    // A raised panel inside a lowered outer edge, in the box's own face so that the light edges show.
    QFrame* panel =
        PlaceFrame(this, QStringLiteral("Panel1"), QRect(8, 8, 265, 97), QFrame::Box | QFrame::Sunken);
    PlaceFrame(panel, QStringLiteral("Bevel1"), QRect(8, 8, 249, 81), QFrame::Panel | QFrame::Sunken);

    programIcon_ = new QLabel(panel);
    programIcon_->setObjectName(QStringLiteral("ProgramIcon"));
    programIcon_->setGeometry(24, 16, 33, 33);
    programIcon_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const QLabel* const texts[] = {
        PlaceLabel(panel, QStringLiteral("ProductName"), QStringLiteral("Zorbel"), QPoint(88, 14)),
        PlaceLabel(panel, QStringLiteral("Version"), QStringLiteral("Version " ZORBEL_VERSION),
                   QPoint(136, 14)),
        PlaceLabel(panel, QStringLiteral("Notice"), QStringLiteral("Ein Legespiel in C++ und Qt"),
                   QPoint(88, 40)),
        PlaceLabel(panel, QStringLiteral("Label1"), QStringLiteral("Freeware"), QPoint(88, 64)),
    };
    // A screen reader speaks the panel as one text when the box opens: it reads short labels of a
    // dialog on their own only in its flat review.
    QStringList reading;
    for (const QLabel* text : texts) {
        reading << text->text();
    }
    panel->setAccessibleName(reading.join(QStringLiteral(", ")));
    ExposeAs(panel, QAccessible::StaticText);

    auto* ok =
        Place<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("OK"), QRect(103, 116, 75, 25));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The icon is drawn for the screen the box opens on, so that it stays unscaled pixel art there too.
void TAboutBox::showEvent(QShowEvent* event) {
    const qreal ratio = devicePixelRatioF();
    QPixmap icon = DrawProgramIcon(qRound(32 * ratio));
    icon.setDevicePixelRatio(ratio);
    programIcon_->setPixmap(icon);
    TFixedDialog::showEvent(event);
}
