// The tune check: any bytes give a verdict, never a crash, a hang or a read
// outside them; and a verdict against a tune always comes with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/MidiCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string error;
  if (!platform::CheckMidi({Data, Size}, error) && error.empty()) std::abort();
  return 0;
}
