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

}  // namespace platform
