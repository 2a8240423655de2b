#include "platform/input/PressLatch.h"

namespace platform {

void TPressLatch::Press() {
  // A key's auto-repeat is no new press.
  if (!Down && Pending < MaxPending) ++Pending;
  Down = true;
}

void TPressLatch::Release() {
  Down = false;
}

void TPressLatch::Follow(bool Value) {
  if (Value && !Down) Press();
  if (!Value) Release();
}

bool TPressLatch::Read() {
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

}  // namespace platform
