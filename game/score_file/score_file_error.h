#pragma once

#include <string>

// An input/output failure on the score file, in the words the player is shown.
struct ScoreFileError {
    std::string Message;
};
