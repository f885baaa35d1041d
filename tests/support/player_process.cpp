/*
 * Runs a check in a forked child under the player's identity and carries its findings back as
 * text. The child prepares with the rights it inherited, drops them through BecomePlayer, and
 * writes the check's report into a pipe that the parent reads to its end. Acting as two users
 * takes root's rights, so a program started without them can replace itself with a copy running
 * under unshare. A process that has dropped root cannot take it back, so that step belongs in a
 * child.
 */
#include "player_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
// Any unprivileged user other than the player: it needs no name.
constexpr uid_t Neighbour = 65533;
constexpr gid_t NeighbourGroup = 65533;

bool Become(uid_t user, gid_t group) {
    // Changing the groups takes root's rights, so setuid comes last; done earlier, it would make
    // the other two fail.
    return setgroups(0, nullptr) == 0 && setgid(group) == 0 && setuid(user) == 0 && geteuid() == user;
}

[[noreturn]] void RunChild(int output, const std::function<std::string()>& check,
                           const std::function<bool()>& prepare) {
    const std::string report = !prepare()                      ? "could not prepare the player's process"
                               : PlayerProcess::BecomePlayer() ? check()
                                                               : "could not drop to the unprivileged user";
    // write may take only part of a long report, so the loop goes on from the first byte not yet
    // written.
    for (std::size_t done = 0; done < report.size();) {
        const ssize_t written = write(output, report.data() + done, report.size() - done);
        if (written <= 0) {
            _exit(1);
        }
        done += static_cast<std::size_t>(written);
    }
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // program.
    _exit(0);
}

// unshare maps the account to root, and its subordinate users from /etc/subuid and /etc/subgid to
// the users after root, through the set-user-id helpers newuidmap and newgidmap.
constexpr const char* Unshare = "/usr/bin/unshare";

// The result points into `program` and `arguments` without copying them, so both must outlive it.
std::vector<char*> InUserNamespace(const char* program, char** arguments) {
    std::vector<const char*> command = {Unshare, "--map-auto", "--map-root-user", "--", program};
    for (; *arguments != nullptr; ++arguments) {
        command.push_back(*arguments);
    }
    command.push_back(nullptr);
    // exec takes the strings as char* for C's sake; it writes none of them.
    std::vector<char*> writable;
    for (const char* word : command) {
        writable.push_back(const_cast<char*>(word));
    }
    return writable;
}

// Starts `command` as the leader of a process group of its own, its output thrown away: what it
// says is not ours to pass on. -1 when it could not start.
pid_t StartQuietlyInGroupOfItsOwn(const std::vector<char*>& command) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    for (const int output : {STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&quiet, output, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t own_group;
    posix_spawnattr_init(&own_group);
    posix_spawnattr_setflags(&own_group, POSIX_SPAWN_SETPGROUP);
    // Group 0 stands for the child's own process id, which lets the caller signal the whole group
    // as -child.
    posix_spawnattr_setpgroup(&own_group, 0);
    pid_t child = -1;
    const bool started = posix_spawn(&child, command[0], &quiet, &own_group, command.data(), environ) == 0;
    posix_spawnattr_destroy(&own_group);
    posix_spawn_file_actions_destroy(&quiet);
    return started ? child : -1;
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

bool SucceedsLeavingNothingBehind(const std::vector<char*>& command) {
    const pid_t child = StartQuietlyInGroupOfItsOwn(command);
    if (child == -1) {
        return false;
    }
    int status = 0;
    const bool succeeded =
        waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The leader has ended, but processes it started may still be in its group.
    kill(-child, SIGKILL);
    return succeeded;
}

void RunAgainAsRootOfUserNamespace(char** argv) {
    // The program started again under unshare has user id 0 and returns here, which ends the
    // cycle.
    if (TestsRunAsRoot()) {
        return;
    }
    std::error_code unknown;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", unknown).string();
    char* noArguments[] = {nullptr};
    // The trial with /bin/true comes first because a successful execv leaves no process to come
    // back to if unshare then fails.
    if (!unknown && SucceedsLeavingNothingBehind(InUserNamespace("/bin/true", noArguments))) {
        // argv + 1 leaves out the old program name, since `self` takes its place. execv returns
        // only on failure, and then the message below is printed.
        execv(Unshare, InUserNamespace(self.c_str(), argv + 1).data());
    }
    std::fprintf(stderr, "%s\n", NeedsRootRights);
}

std::string Run(const std::function<std::string()>& check, const std::function<bool()>& prepare) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        RunChild(pipe_ends[1], check, prepare);
    }
    // The parent's copy of the write end must go, or read would never see the end of the pipe.
    close(pipe_ends[1]);
    std::string report;
    std::array<char, 512> buffer;
    // Reading comes before waitpid, since a child whose report overfills the pipe blocks until
    // someone reads.
    for (ssize_t count; (count = read(pipe_ends[0], buffer.data(), buffer.size())) > 0;) {
        report.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(pipe_ends[0]);
    int status = 0;
    // After a failed fork the loop above ends at once with an empty report, and the line added
    // here keeps that from passing as success.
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
