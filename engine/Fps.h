#pragma once

#include <cstdint>

#include "platform/system/Clock.h"

namespace engine {

// Counts frames against the clock: Rate is the number of frames of the last
// completed window of at least one second.
class TFps {
 public:
  explicit TFps(const platform::TClock& Clock);
  virtual ~TFps() = default;

  virtual void Reset();
  virtual void Update();

  uint32_t StartTime = 0;
  int32_t Frames = 0;
  int32_t Rate = 0;

 private:
  const platform::TClock& Clock;
};

}  // namespace engine
