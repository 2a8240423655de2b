#pragma once

#include <functional>
#include <future>

namespace platform {

// Runs Job on a thread of its own; its result is ready when the future says so. Where there
// are no threads to spare (the browser's page has one), Job has run by the time this returns.
std::future<bool> RunInBackground(std::function<bool()> Job);

// How many threads can work at once (1 where the program has only its own).
unsigned ThreadsAtWork();

}  // namespace platform
