/*
 * Runs each job on a thread of its own and asks after it without waiting.
 */
#include "platform/system/BackgroundJob.h"

#include <chrono>
#include <thread>

namespace platform {

std::future<bool> RunInBackground(std::function<bool()> Job) {
  return std::async(std::launch::async, std::move(Job));
}

bool Done(std::future<bool>& Job) {
  return Job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

unsigned ThreadsAtWork() {
  // The standard allows 0 when the count cannot be told.
  return std::thread::hardware_concurrency();
}

}  // namespace platform
