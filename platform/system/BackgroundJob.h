#pragma once

#include <functional>
#include <future>

namespace platform {

// Runs Job on a thread of its own, for loading what the game needs after its first picture.
// Where there are no threads to spare (the browser's page has one), Job waits until the page's
// data has all arrived and then runs on the game's thread, when Done is next asked.
std::future<bool> RunInBackground(std::function<bool()> Job);

// Whether Job has finished, without waiting for it: its result can then be taken.
bool Done(std::future<bool>& Job);

// How many threads can work at once (1 where the program has only its own).
unsigned ThreadsAtWork();

}  // namespace platform
