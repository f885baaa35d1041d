/*
 * Makes the player's data folder the working directory, so that relative file names lead there.
 * Enter returns its fault as the end of a German sentence, which EnterDataFolder completes and
 * shows. The message box needs an existing QApplication.
 */
#include "data_folder.h"

#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

QString Because(const QString& what, const std::error_code& error) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(error.message());
}

// What keeps the player from working in `path`, or nothing once it is the working directory.
QString Enter(const std::filesystem::path& path) {
    std::error_code error;
    // A folder that already exists is no error here, so later starts pass through as well.
    std::filesystem::create_directories(path, error);
    if (error)
        return Because(QStringLiteral("kann nicht angelegt werden"), error);
    std::filesystem::current_path(path, error);
    if (error)
        return Because(QStringLiteral("kann nicht geöffnet werden"), error);
    return {};
}

} // namespace

QString DataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zorbel");
}

bool EnterDataFolder(const QString& caption) {
    const QString folder = DataFolder();
    const QString fault = Enter(QFile::encodeName(folder).toStdString());
    if (fault.isEmpty())
        return true;
    // Both arguments go in at once, so a "%2" within the folder's name is not replaced by the
    // fault.
    const QString message = QStringLiteral("Der Ordner \"%1\" für die Bestenliste %2.").arg(folder, fault);
    std::fprintf(stderr, "zorbel: %s\n", message.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, caption, message);
    return false;
}
