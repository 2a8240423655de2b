#pragma once

namespace platform {

// One key or button between readings: held while down, and every press read
// held at least once, with a release read before the next press. So a tap
// shorter than a frame still reads held in one reading, and a press that
// comes while the reading still says held waits one reading.
class TPressLatch {
 public:
  void Press();
  void Release();
  // Follows a state polled from the device, for a change no event told of.
  void Follow(bool Down);
  // Here, not out of line: the keyboard reads all 256 of its latches a frame.
  bool Read() {
    if (LastRead) {
      // Still held, unless it was let go or pressed anew since.
      LastRead = Down && Pending == 0;
    } else if (Pending > 0) {
      --Pending;
      LastRead = true;
    } else {
      LastRead = Down;
    }
    return LastRead;
  }
  void Clear() { *this = TPressLatch(); }

 private:
  // Presses still to be read; more than this in one frame are let go.
  static constexpr int MaxPending = 8;
  bool Down = false;
  bool LastRead = false;
  int Pending = 0;
};

}  // namespace platform
