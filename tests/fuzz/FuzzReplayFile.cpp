// The replay file reader: any bytes give a replay or an error, never a crash,
// and a replay it accepts is written back byte for byte as it was read.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "run/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::span<const uint8_t> bytes(Data, Size);
  const auto parsed = run::ParseReplay(bytes);
  const auto* replay = std::get_if<run::TReplay>(&parsed);
  if (replay == nullptr) return 0;
  const std::vector<uint8_t> written = run::SerializeReplay(*replay);
  // Only the game's version string may be cut (to 255 bytes, which it never exceeds).
  if (written.size() != Size || !std::equal(written.begin(), written.end(), Data)) std::abort();
  return 0;
}
