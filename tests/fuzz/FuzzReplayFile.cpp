// The replay file reader: any bytes give a replay or an error, never a crash,
// and a replay it accepts is written back byte for byte as it was read, but
// for a last record cut off part way.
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
  // A last record cut off part way is dropped; all before it is written back
  // as it was read.
  const bool whole = replay->CutShort ? written.size() < Size : written.size() == Size;
  if (!whole || !std::equal(written.begin(), written.end(), Data)) std::abort();
  return 0;
}
