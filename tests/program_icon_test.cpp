/*
 * Checks the program icon pixel by pixel: its palette and frame, its scaling, the frameless
 * desktop variant with its SVG form, and the icon files on disk. The 16 by 16 picture serves as
 * the unit that the larger sizes and the SVG are measured against. The last test reads its files
 * from paths given by macros, so it depends on those files being present and drawn again after a
 * change of design.
 */
#include "program_icon.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

// RGB32 carries no transparency, so pixel() reports alpha 255, the same as qRgb and the palette
// entries; colours can then be compared as plain numbers.
QImage IconImage(int size) {
    return DrawProgramIcon(size).toImage().convertToFormat(QImage::Format_RGB32);
}

const std::set<QRgb> Vga{0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                         0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                         0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

TEST(ProgramIcon, framesABlackFieldWhiteAboveAndGreyBelow) {
    const QImage icon = IconImage(32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixel(10, 0), qRgb(255, 255, 255));
    EXPECT_EQ(icon.pixel(0, 10), qRgb(255, 255, 255));
    EXPECT_EQ(icon.pixel(10, 31), qRgb(128, 128, 128));
    EXPECT_EQ(icon.pixel(31, 10), qRgb(128, 128, 128));
    EXPECT_EQ(icon.pixel(2, 2), qRgb(0, 0, 0));
    std::set<QRgb> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The assertion ends the test at the first stray colour instead of reporting up to
            // 1024 of them.
            ASSERT_TRUE(Vga.count(icon.pixel(x, y))) << x << "," << y;
            colours.insert(icon.pixel(x, y));
        }
    }
    // White and grey frame the icon, black is the field, and the tiles add seven: 2 + 1 + 7 = 10.
    EXPECT_EQ(colours.size(), 10u); // frame, field and seven tile colours
}

// Every size repeats each pixel of the smallest one in a whole square block: no smoothing.
TEST(ProgramIcon, scalesByWholePixelsAtEverySize) {
    const QImage unit = IconImage(16);
    for (int size : {16, 32, 48, 64, 128}) {
        const QImage icon = IconImage(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        // Integer division leads each pixel back to its unit: at size 48 the scale is 3, so
        // columns 3, 4 and 5 are all compared with unit column 1.
        const int scale = size / 16;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(icon.pixel(x, y), unit.pixel(x / scale, y / scale))
                    << size << ": " << x << "," << y;
        }
    }
}

TEST(ProgramIcon, offersEverySizeToTheWindowSystem) {
    const QList<QSize> sizes = ProgramIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

// On a dark panel the desktop's icon shows the field and its tiles, and nothing around them.
TEST(ProgramIcon, leavesTheFrameOutOfTheDesktopIcon) {
    const QImage desktop = DrawDesktopIcon(32);
    const QImage framed = IconImage(32);
    ASSERT_EQ(desktop.size(), QSize(32, 32));
    EXPECT_TRUE(desktop.hasAlphaChannel());
    for (int i = 0; i < 32; ++i) {
        for (const QPoint edge : {QPoint(i, 0), QPoint(i, 31), QPoint(0, i), QPoint(31, i)})
            ASSERT_EQ(qAlpha(desktop.pixel(edge)), 0) << edge.x() << "," << edge.y();
    }
    // At size 32 a unit is two pixels wide, so the frame takes 0 to 1 and 30 to 31, and the
    // picture to compare runs from 2 to 29.
    for (int y = 2; y < 30; ++y) {
        for (int x = 2; x < 30; ++x)
            ASSERT_EQ(desktop.pixel(x, y), framed.pixel(x, y)) << x << "," << y;
    }
}

// The scalable icon is the same design: one opaque square of the picture's colour per unit.
TEST(ProgramIcon, drawsTheScalableIconUnitByUnit) {
    const QByteArray svg = DesktopIconSvg();
    const QImage unit = DrawDesktopIcon(16);
    int opaque = 0, covered = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            opaque += qAlpha(unit.pixel(x, y)) != 0;
    }
    // A rectangle may span several units of one row. An opaque unit drawn in some other form is
    // not matched, so the count at the end falls short.
    static const QRegularExpression rect(
        QStringLiteral(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="(#[0-9a-f]{6})"/>)re"));
    for (auto match = rect.globalMatch(QString::fromUtf8(svg)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const int x = found.captured(1).toInt(), y = found.captured(2).toInt();
        for (int i = 0; i < found.captured(3).toInt(); ++i) {
            // QColor::name gives lowercase #rrggbb, the form that the expression captures, so the
            // two compare as text.
            ASSERT_EQ(QColor(unit.pixel(x + i, y)).name(), found.captured(4)) << x + i << "," << y;
            ++covered;
        }
    }
    EXPECT_EQ(covered, opaque);
}

// The icon files that the desktop, Windows and macOS show are the design, drawn anew at each size.
TEST(ProgramIcon, isWhatTheCommittedIconFilesShow) {
    for (int size : DesktopIconSizes) {
        const QString file = QStringLiteral(ZORBEL_ICON_FILE).arg(size);
        const QImage committed(file);
        ASSERT_FALSE(committed.isNull()) << file.toStdString();
        // QImage's comparison also looks at the pixel format, and a loaded file has whichever its
        // reader chose, hence the conversion first.
        EXPECT_EQ(committed.convertToFormat(QImage::Format_ARGB32), DrawDesktopIcon(size))
            << file.toStdString() << " is out of date: run scripts/make-icons";
    }
    QFile scalable(QStringLiteral(ZORBEL_SCALABLE_ICON_FILE));
    ASSERT_TRUE(scalable.open(QIODevice::ReadOnly)) << ZORBEL_SCALABLE_ICON_FILE;
    EXPECT_EQ(scalable.readAll(), DesktopIconSvg())
        << ZORBEL_SCALABLE_ICON_FILE " is out of date: run scripts/make-icons";
}

} // namespace
