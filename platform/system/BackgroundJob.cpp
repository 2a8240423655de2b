#include "platform/system/BackgroundJob.h"

#include <thread>

namespace platform {

std::future<bool> RunInBackground(std::function<bool()> Job) {
  return std::async(std::launch::async, std::move(Job));
}

unsigned ThreadsAtWork() {
  return std::thread::hardware_concurrency();
}

}  // namespace platform
