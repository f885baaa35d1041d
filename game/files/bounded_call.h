#pragma once

#include <chrono>
#include <functional>

// Runs `call` in a thread of its own and waits for it until `deadline` at most. A call that is not
// done by then goes on alone, so it must own everything it uses; no one waits for its end.
void CallUntil(std::chrono::steady_clock::time_point deadline, std::function<void()> call);
