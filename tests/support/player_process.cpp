#include "player_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
// Any unprivileged user other than the player: it needs no name.
constexpr uid_t Neighbour = 65533;
constexpr gid_t NeighbourGroup = 65533;

bool Become(uid_t user, gid_t group) {
    return setgroups(0, nullptr) == 0 && setgid(group) == 0 && setuid(user) == 0 && geteuid() == user;
}

[[noreturn]] void RunChild(int output, const std::function<std::string()>& check) {
    const std::string report =
        PlayerProcess::BecomePlayer() ? check() : "could not drop to the unprivileged user";
    for (std::size_t done = 0; done < report.size();) {
        const ssize_t written = write(output, report.data() + done, report.size() - done);
        if (written <= 0) {
            _exit(1);
        }
        done += static_cast<std::size_t>(written);
    }
    _exit(0);
}

} // namespace

namespace PlayerProcess {

void Report::Expect(bool holds, const std::string& what) {
    if (!holds) {
        text_ += what + "\n";
    }
}

bool BecomePlayer() {
    return !TestsRunAsRoot() || Become(Nobody, NoGroup);
}

unsigned PlayerNumber() {
    return TestsRunAsRoot() ? Nobody : geteuid();
}

bool BecomeNeighbour() {
    return TestsRunAsRoot() && Become(Neighbour, NeighbourGroup);
}

void GiveToNeighbour(const std::filesystem::path& path) {
    if (lchown(path.c_str(), Neighbour, NeighbourGroup) != 0) {
        std::abort();
    }
}

bool TestsRunAsRoot() {
    return geteuid() == 0;
}

std::string Run(const std::function<std::string()>& check) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        RunChild(pipe_ends[1], check);
    }
    close(pipe_ends[1]);
    std::string report;
    std::array<char, 512> buffer;
    for (ssize_t count; (count = read(pipe_ends[0], buffer.data(), buffer.size())) > 0;) {
        report.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(pipe_ends[0]);
    int status = 0;
    if (child == -1 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        report += "\nthe player's process did not end normally";
    }
    return report;
}

void GiveToPlayer(const std::filesystem::path& path) {
    if (TestsRunAsRoot() && lchown(path.c_str(), Nobody, NoGroup) != 0) {
        std::abort();
    }
}

} // namespace PlayerProcess
