#include "data_folder.h"
#include "modal_script.h"
#include "player_process.h"
#include "scratch_directory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test, or takes it away, and puts it back afterwards.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, std::optional<QByteArray> value)
        : name_(name)
        , previous_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        Set(value);
    }
    ~EnvironmentSetting() { Set(previous_); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    void Set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }

    const char* name_;
    std::optional<QByteArray> previous_;
};

QByteArray Scratch(const char* name) {
    return QFile::encodeName(QDir::current().filePath(QString::fromUtf8(name)));
}

// A start from the menu works in "zorbel" in the player's data folder, made where it is missing, as
// the freedesktop rules find it: $XDG_DATA_HOME, else ~/.local/share.
TEST(DataFolder, isMadeAndBecomesTheWorkingDirectory) {
    struct Case {
        std::optional<const char*> dataHome;
        const char* folder;
    };
    for (const Case& start : {Case{"data", "data/zorbel"}, Case{std::nullopt, "home/.local/share/zorbel"}}) {
        ScratchDirectory scratch;
        const fs::path expected = fs::current_path() / start.folder;
        const EnvironmentSetting home("HOME", Scratch("home"));
        const EnvironmentSetting dataHome(
            "XDG_DATA_HOME", start.dataHome ? std::optional(Scratch(*start.dataHome)) : std::nullopt);
        ModalScript noBox;
        ASSERT_TRUE(EnterDataFolder("zorbel")) << start.folder;
        EXPECT_EQ(fs::current_path(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        EXPECT_TRUE(noBox.SeenDialogs().empty());
    }
}

// With a file where the data folder would have to be, the player learns in a box captioned with the
// program's name which folder could not be made and why, and the working directory stays.
TEST(DataFolder, thatCannotBeMadeIsReportedInABox) {
    ScratchDirectory scratch;
    QFile("data").open(QIODevice::WriteOnly);
    const EnvironmentSetting dataHome("XDG_DATA_HOME", Scratch("data"));
    const fs::path before = fs::current_path();
    ModalScript dialogs;
    dialogs.Then(ModalScript::PressOk);
    EXPECT_FALSE(EnterDataFolder("zorbel"));
    EXPECT_EQ(fs::current_path(), before);
    ASSERT_TRUE(dialogs.Done());
    ASSERT_EQ(dialogs.SeenDialogs().size(), 1u);
    const ModalScript::Seen& box = dialogs.SeenDialogs()[0];
    EXPECT_EQ(box.className, "QMessageBox");
    EXPECT_EQ(box.title, "zorbel");
    EXPECT_TRUE(
        box.text.startsWith(QStringLiteral("Der Ordner \"%1/zorbel\" für die Bestenliste kann nicht angelegt "
                                           "werden: ")
                                .arg(QString::fromUtf8(Scratch("data")))))
        << box.text.toStdString();
}

// A data folder that is there but that the player may not enter is reported as well: passed by, it
// would leave the scores in whatever folder the game was started from. Permissions hold only for a
// player who is not root.
TEST(DataFolder, thatCannotBeEnteredIsReportedInABox) {
    ScratchDirectory scratch;
    fs::create_directories("data/zorbel");
    fs::permissions("data/zorbel", fs::perms::none);
    const EnvironmentSetting dataHome("XDG_DATA_HOME", Scratch("data"));
    const QString expected =
        QStringLiteral("Der Ordner \"%1/zorbel\" für die Bestenliste kann nicht geöffnet werden: ")
            .arg(QString::fromUtf8(Scratch("data")));
    const std::string report = PlayerProcess::Run([&] {
        PlayerProcess::Report report;
        const fs::path before = fs::current_path();
        ModalScript dialogs;
        dialogs.Then(ModalScript::PressOk);
        report.Expect(!EnterDataFolder("zorbel"), "the start goes on");
        report.Expect(fs::current_path() == before, "the working directory changed");
        report.Expect(dialogs.Done() && dialogs.SeenDialogs().size() == 1 &&
                          dialogs.SeenDialogs()[0].text.startsWith(expected),
                      "no box says that the folder cannot be opened");
        return report.Text();
    });
    fs::permissions("data/zorbel", fs::perms::owner_all);
    EXPECT_EQ(report, "");
}

} // namespace
