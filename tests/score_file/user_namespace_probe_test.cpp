#include "player_process.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Where the shell tells the number: far above the pipe's own ends.
constexpr int Told = 9;

// Where the kernel refuses a user namespace, unshare fails and leaves behind a child that waits
// forever; a shell that leaves a sleeper behind and tells its number stands in for it here. Run in a
// child of the test, which takes the sleeper over when the shell ends, so that it can wait for it.
[[noreturn]] void ProbeAndWaitForWhatItLeft() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], Told) != Told) {
        _exit(2);
    }
    char shell[] = "/bin/sh", option[] = "-c", script[] = "sleep 30 & echo $! >&9";
    const bool succeeded = PlayerProcess::SucceedsLeavingNothingBehind({shell, option, script, nullptr});
    close(Told);
    close(ends[1]);
    char number[32] = {};
    int status = 0;
    const bool read_it = read(ends[0], number, sizeof number - 1) > 0;
    const bool ended = read_it && waitpid(std::atoi(number), &status, 0) > 0 && WIFSIGNALED(status);
    _exit(succeeded && ended ? 0 : 1);
}

} // namespace

TEST(UserNamespaceProbe, endsWhateverTheCommandLeftBehind) {
    const pid_t child = fork();
    if (child == 0) {
        ProbeAndWaitForWhatItLeft();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the probe failed, or a process it left behind outlived it ";
}
