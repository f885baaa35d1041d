#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Makes the system calls of the score file fail on purpose. The test program takes the calls over
// at link time, so the game's own code runs as it ships; while nothing is armed every call goes
// straight through.
namespace FaultInjection {

// The calls taken over, by their C names.
extern const std::vector<std::string> Calls;

struct Fault {
    int call = 0;                      // which call, counted from 0 over all calls taken over since arming
    int error = 0;                     // the errno it fails with; none when 0
    bool short_ = false;               // a write that takes only half of its bytes, without an error
    std::function<void()> before = {}; // what happens just before the call, as another process would do it
};

// What a call that succeeded did to the files, as a power cut may keep or lose it. Names are those
// the call was given, relative to the directory it was given; files are told apart by their number.
struct Effect {
    enum class Kind { Create, Write, Truncate, Rename, Link, Unlink, FlushFile, FlushDirectory, FlushAll };
    Kind kind;
    std::uint64_t file = 0;                // Create, Write, Truncate, FlushFile
    std::string name = {};                 // Create, Unlink, and where Rename and Link start
    std::string to = {};                   // Rename, Link
    std::size_t offset = 0;                // Write; the new length for Truncate
    std::vector<unsigned char> bytes = {}; // Write: the bytes it wrote
};

// While alive: every call taken over is recorded, and the faults strike their calls. With
// `refuseNewFiles`, every file creation fails as permission denied, as in a directory the player
// may not write.
class Armed {
public:
    explicit Armed(std::vector<Fault> faults = {}, bool refuseNewFiles = false);
    ~Armed();
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;

    // The names of the calls made so far, in their order.
    std::vector<std::string> Made() const;
    // What the calls made so far did to the files, in their order.
    std::vector<Effect> Effects() const;
};

} // namespace FaultInjection
