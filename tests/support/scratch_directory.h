#pragma once

#include <filesystem>

// Makes a fresh, empty working directory for one test, since the program keeps "scores.dat" in
// the working directory. Its name is new on every run, so two build trees can test at once.
// Restores the previous working directory and removes the scratch one afterwards, even when a
// test left it or "scores.dat" read-only.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
};
