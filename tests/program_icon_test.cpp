#include "program_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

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

// The icon files that the desktop, Windows and macOS show are the design, drawn anew at each size.
TEST(ProgramIcon, isWhatTheCommittedIconFilesShow) {
    for (int size : ProgramIconSizes) {
        const QString file = QStringLiteral(ZORBEL_ICON_FILE).arg(size);
        const QImage committed(file);
        ASSERT_FALSE(committed.isNull()) << file.toStdString();
        EXPECT_EQ(committed.convertToFormat(QImage::Format_RGB32), IconImage(size))
            << file.toStdString() << " is out of date: run scripts/make-icons";
    }
}

} // namespace
