/*
 * Counts signals as bytes in a pipe, so one sent before the other side waits is kept until it is
 * read.
 */
#include "process_pipe.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

Pipe::Pipe() {
    EXPECT_EQ(pipe(ends_), 0);
}

Pipe::~Pipe() {
    close(ends_[0]);
    close(ends_[1]);
}

void Pipe::Signal(int times) {
    for (int i = 0; i < times; ++i) {
        EXPECT_EQ(write(ends_[1], "x", 1), 1);
    }
}

bool Pipe::Await(int times) {
    char byte;
    for (int i = 0; i < times; ++i) {
        if (read(ends_[0], &byte, 1) != 1) {
            return false;
        }
    }
    return true;
}

bool Pipe::Take() {
    pollfd waiting{ends_[0], POLLIN, 0};
    // The zero timeout makes poll return at once, and Await reads only when the pipe is ready.
    return poll(&waiting, 1, 0) == 1 && Await();
}
