/*
 * Checks when a score qualifies for the high score table and where its entry lands. Tables are
 * indexed by level - 1, and the game's own level selects the one that counts. GameStateSetup puts
 * tables, level and score straight into the state, so no game has to be played to reach them.
 */
#include "game_state_setup.h"

#include <gtest/gtest.h>

namespace {

// Level must be 1 to 3 and points no longer than a table, as both index it directly. Entries not
// given keep their initial values.
GameState WithTable(std::vector<std::int32_t> points, std::int32_t score, int level = 2) {
    GameState state(1);
    HighScoreTables tables{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        tables[level - 1][i] = {"old" + std::to_string(i + 1), points[i]};
    }
    GameStateSetup::SetHighScores(state, tables);
    GameStateSetup::SetGame(state, level, score);
    return state;
}

// Joins name and points as "old1:500", so a single comparison covers order, names and scores.
std::vector<std::string> Names(const HighScoreTable& table) {
    std::vector<std::string> names;
    for (const HighScoreEntry& entry : table) {
        names.push_back(entry.Name + ":" + std::to_string(entry.Points));
    }
    return names;
}

} // namespace

TEST(IsHighScore, needsMoreThanTheFifthEntryOfTheGamesLevel) {
    EXPECT_FALSE(WithTable({500, 400, 300, 200, 100}, 100).IsHighScore())
        << "an equal score does not qualify";
    EXPECT_TRUE(WithTable({500, 400, 300, 200, 100}, 101).IsHighScore());
    EXPECT_FALSE(WithTable({0, 0, 0, 0, 0}, 0).IsHighScore());
    GameState otherLevel = WithTable({500, 400, 300, 200, 100}, 101, 1);
    HighScoreTables tables = otherLevel.HighScores();
    // The game is at level 1, whose fifth entry is 100. Filling level 2 with 1000 makes a look
    // into the wrong table refuse the 101.
    tables[1].fill({"x", 1000});
    GameStateSetup::SetHighScores(otherLevel, tables);
    EXPECT_TRUE(otherLevel.IsHighScore()) << "only the level the game was dealt at counts";
    GameState noLevel = WithTable({}, 5000);
    // Level 0 is the state before the first deal and has no table, so even 5000 points do not
    // qualify.
    GameStateSetup::SetGame(noLevel, 0, 5000);
    EXPECT_FALSE(noLevel.IsHighScore());
}

struct InsertCase {
    const char* rule;
    std::vector<std::int32_t> before;
    std::int32_t score;
    std::vector<std::string> after;
};

void PrintTo(const InsertCase& c, std::ostream* out) {
    *out << c.rule;
}

class InsertScore : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertScore, placesTheEntryBelowEqualPointsAndResetsTheScore) {
    GameState state = WithTable(GetParam().before, GetParam().score);
    state.InsertScore("neu");
    // WithTable uses level 2 unless told otherwise, hence index 1.
    EXPECT_EQ(Names(state.HighScores()[1]), GetParam().after) << GetParam().rule;
    EXPECT_EQ(state.Score(), 0);
}

// In the first case 300 goes below old3, which has equal points; old4 moves to fifth place and
// old5 with its 100 drops out.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertScore,
    ::testing::Values(InsertCase{"a tie stays ahead",
                                 {500, 400, 300, 200, 100},
                                 300,
                                 {"old1:500", "old2:400", "old3:300", "neu:300", "old4:200"}},
                      InsertCase{"one above the fifth replaces only the fifth",
                                 {500, 400, 300, 200, 100},
                                 101,
                                 {"old1:500", "old2:400", "old3:300", "old4:200", "neu:101"}},
                      InsertCase{"five equal entries: first place",
                                 {0, 0, 0, 0, 0},
                                 4,
                                 {"neu:4", "old1:0", "old2:0", "old3:0", "old4:0"}},
                      InsertCase{"a table with negative points takes the entry once",
                                 {500, 400, 300, -1, -5},
                                 250,
                                 {"old1:500", "old2:400", "old3:300", "neu:250", "old4:-1"}},
                      InsertCase{"a new best",
                                 {500, 400, 300, 200, 100},
                                 9999,
                                 {"neu:9999", "old1:500", "old2:400", "old3:300", "old4:200"}}));

TEST(InsertScore, keepsTheFirstTwelveCharactersInWindows1252) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    // The limit counts characters, not UTF-8 bytes: "Zwölf Zeichen" has 13, so only the final n
    // goes, and ö is stored as the single byte F6. A character that Windows-1252 lacks becomes one
    // question mark.
    const Case cases[] = {
        {"", ""},
        {"Zwölf Zeichen", "Zw\xF6lf Zeiche"},
        {"Ärger & Co", "\xC4rger & Co"},
        {"名前", "??"},
        {"€uro", "\x80uro"},
    };
    for (const Case& c : cases) {
        GameState state = WithTable({0, 0, 0, 0, 0}, 10);
        state.InsertScore(c.typed);
        EXPECT_EQ(state.HighScores()[1][0].Name, c.stored) << c.typed;
    }
}

TEST(InsertScore, changesNothingOutsideTheThreeLevels) {
    GameState state = WithTable({}, 50);
    GameStateSetup::SetGame(state, 4, 50);
    state.InsertScore("x");
    // A successful insertion sets the score to 0, so the 50 still standing shows that the call was
    // ignored.
    EXPECT_EQ(state.Score(), 50);
}
