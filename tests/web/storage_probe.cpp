#include "score_file.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>
#include <string>

// Stands in for the game on its page: loads "scores.dat" and saves one entry into the first level's
// table through the same core. The page's address says which: "?NAME/RANK" saves at once,
// "?NAME/RANK/wait" once the page's window.go is set, so that another tab can save meanwhile.
// Each step writes a line into the page: "loaded" or "saved" and the table's names.

namespace {

// clang-format off
EM_JS(void, WriteLine, (const char* text), {
    const line = document.createElement("pre");
    line.className = "probe";
    line.textContent = UTF8ToString(text);
    document.body.appendChild(line);
});
// clang-format on

void Report(const std::string& step, const HighScoreTables& tables) {
    std::string line = step;
    for (const HighScoreEntry& entry : tables[0]) {
        line += " " + entry.Name;
    }
    WriteLine(line.c_str());
}

} // namespace

int main() {
    std::istringstream order(std::string(emscripten_run_script_string("location.search.slice(1)")));
    std::string name, rank, wait;
    std::getline(order, name, '/');
    std::getline(order, rank, '/');
    std::getline(order, wait, '/');
    HighScoreTables shown{};
    Report(ScoreFile::Load("scores.dat", shown) ? "unreadable" : "loaded", shown);
    while (wait == "wait" && emscripten_run_script_int("window.go ? 1 : 0") == 0) {
        emscripten_sleep(50);
    }
    HighScoreTables saved{};
    const auto error = ScoreFile::Save("scores.dat", [&](const std::optional<HighScoreTables>& stored) {
        saved = stored.value_or(shown);
        saved[0][std::atoi(rank.c_str())] = HighScoreEntry{name, 100};
        return saved;
    });
    Report(error ? "unsaved" : "saved", saved);
}
