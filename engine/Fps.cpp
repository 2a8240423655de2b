#include "engine/Fps.h"

namespace engine {

TFps::TFps(const platform::TClock& Clock) : Clock(Clock) {
  Reset();
}

void TFps::Reset() {
  Rate = 0;
  Frames = 0;
  StartTime = Clock.Milliseconds();
}

void TFps::Update() {
  ++Frames;
  // Unsigned difference: keeps counting across the clock's wrap-around.
  if (Clock.Milliseconds() - StartTime >= 1000) {
    Rate = Frames;
    Frames = 0;
    StartTime = Clock.Milliseconds();
  }
}

}  // namespace engine
