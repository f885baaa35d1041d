#pragma once

// A pipe between a test and the processes it forks, to say "now" across a fork: each signal is one
// byte, and awaiting one blocks until it has come.
class Pipe {
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    void Signal(int times = 1);
    // False when every writer closed the pipe before the signals came.
    bool Await(int times = 1);
    // Takes a signal that has come, without waiting for one; false when none has.
    bool Take();

private:
    int ends_[2] = {-1, -1};
};
