// The bitmap loading path of the display: any bytes give a picture of the
// size its header claims, or an error, never a crash or a huge allocation.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  platform::TBitmapPixels picture;
  std::string error;
  if (!platform::DecodeBmp({Data, Size}, picture, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > platform::BmpMaxSide ||
      picture.Height > platform::BmpMaxSide ||
      picture.Pixels.size() != static_cast<size_t>(picture.Width) * picture.Height) {
    std::abort();
  }
  for (const uint32_t p : picture.Pixels) {
    if (p >> 24 != 0xFF) std::abort();  // loaded bitmaps are opaque
  }
  return 0;
}
