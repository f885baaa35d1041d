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
            ASSERT_TRUE(Vga.count(icon.pixel(x, y))) << x << "," << y;
            colours.insert(icon.pixel(x, y));
        }
    }
    EXPECT_EQ(colours.size(), 10u); // frame, field and seven tile colours
}

// Every size repeats each pixel of the smallest one in a whole square block: no smoothing.
TEST(ProgramIcon, scalesByWholePixelsAtEverySize) {
    const QImage unit = IconImage(16);
    for (int size : {16, 32, 48, 64, 128}) {
        const QImage icon = IconImage(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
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

// On a dark panel the desktop's icon shows the field and its tiles, and nothing around them; at the
// small sizes it is the pixel art.
TEST(ProgramIcon, leavesTheFrameOutOfTheDesktopIcon) {
    const QImage desktop = DrawDesktopIcon(32);
    const QImage framed = IconImage(32);
    ASSERT_EQ(desktop.size(), QSize(32, 32));
    EXPECT_TRUE(desktop.hasAlphaChannel());
    for (int i = 0; i < 32; ++i) {
        for (const QPoint edge : {QPoint(i, 0), QPoint(i, 31), QPoint(0, i), QPoint(31, i)})
            ASSERT_EQ(qAlpha(desktop.pixel(edge)), 0) << edge.x() << "," << edge.y();
    }
    for (int y = 2; y < 30; ++y) {
        for (int x = 2; x < 30; ++x)
            ASSERT_EQ(desktop.pixel(x, y), framed.pixel(x, y)) << x << "," << y;
    }
}

// From 48 pixels up the desktop icon is drawn smooth: every tile of the pixel design keeps its colour
// at its centre, the tiles stand apart on the black field, and the rounded edges fade out in steps
// of transparency rather than in whole pixels.
TEST(ProgramIcon, drawsTheDesktopIconSmoothFrom48Pixels) {
    const QImage pixels = DrawDesktopIcon(16);
    for (int size : DesktopIconSizes) {
        if (size < SmoothIconSize)
            continue;
        const QImage icon = DrawDesktopIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        const int unit = size / 16;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                const int x = 2 + 2 * column, y = 2 + 2 * row;
                EXPECT_EQ(icon.pixel((x + 1) * unit - 1, (y + 1) * unit - 1), pixels.pixel(x, y))
                    << size << ": tile " << column << "," << row;
            }
        }
        if (size >= 128) { // where the gap is wider than a pixel
            EXPECT_EQ(icon.pixel(4 * unit - 1, 5 * unit), qRgb(0, 0, 0)) << size << ": between two tiles";
        }
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        int partlyTransparent = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                partlyTransparent += qAlpha(icon.pixel(x, y)) > 0 && qAlpha(icon.pixel(x, y)) < 255;
        }
        EXPECT_GT(partlyTransparent, 0) << size << ": no smoothed edge";
    }
}

// The scalable icon is the smooth one: the field and one rounded square per tile, each of the colour
// the 128-pixel picture shows at its centre.
TEST(ProgramIcon, drawsTheScalableIconAsTheSmoothPicture) {
    const QImage icon = DrawDesktopIcon(128);
    static const QRegularExpression rect(QStringLiteral(
        R"re(<rect x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)" rx="[\d.]+" fill="(#[0-9a-f]{6})"/>)re"));
    int shapes = 0;
    for (auto match = rect.globalMatch(QString::fromUtf8(DesktopIconSvg())); match.hasNext(); ++shapes) {
        const QRegularExpressionMatch found = match.next();
        const QRectF shape(found.captured(1).toDouble(), found.captured(2).toDouble(),
                           found.captured(3).toDouble(), found.captured(4).toDouble());
        const QPoint centre = (shape.center() * 8).toPoint();
        EXPECT_EQ(QColor(icon.pixel(centre)).name(), found.captured(5)) << centre.x() << "," << centre.y();
    }
    EXPECT_EQ(shapes, 1 + 6 * 6);
}

// The icon files that the desktop, Windows and macOS show are the design, drawn anew at each size.
TEST(ProgramIcon, isWhatTheCommittedIconFilesShow) {
    for (int size : DesktopIconSizes) {
        const QString file = QStringLiteral(ZORBEL_ICON_FILE).arg(size);
        const QImage committed(file);
        ASSERT_FALSE(committed.isNull()) << file.toStdString();
        EXPECT_EQ(committed.convertToFormat(QImage::Format_ARGB32), DrawDesktopIcon(size))
            << file.toStdString() << " is out of date: run scripts/make-icons";
    }
    QFile scalable(QStringLiteral(ZORBEL_SCALABLE_ICON_FILE));
    ASSERT_TRUE(scalable.open(QIODevice::ReadOnly)) << ZORBEL_SCALABLE_ICON_FILE;
    EXPECT_EQ(scalable.readAll(), DesktopIconSvg())
        << ZORBEL_SCALABLE_ICON_FILE " is out of date: run scripts/make-icons";
}

} // namespace
