#include "program_icon.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

// Writes DIRECTORY/<size>x<size>/apps/NAME.png at every icon size and DIRECTORY/scalable/apps/NAME.svg,
// the layout of a desktop icon theme. Each size is drawn from the design itself, so none is a blurred
// copy of another.
int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons DIRECTORY NAME\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : DesktopIconSizes) {
        const QString folder = QString("%1x%1/apps").arg(size);
        if (!directory.mkpath(folder) ||
            !DrawDesktopIcon(size).save(directory.filePath(folder + "/" + name + ".png"))) {
            std::fprintf(stderr, "make_icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    QFile svg(directory.filePath("scalable/apps/" + name + ".svg"));
    if (!directory.mkpath("scalable/apps") || !svg.open(QIODevice::WriteOnly) ||
        svg.write(DesktopIconSvg()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "make_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
