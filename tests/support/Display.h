#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Application.h"
#include "platform/video/DGCarad.h"

namespace testing_support {

// A real window and renderer under whatever SDL video driver the test runs
// with (offscreen in CTest).
struct TDisplay {
  platform::TApplication Application;
  platform::TDGCarad DGCarad{Application, "MIRSEL test"};
};

// Writes a 24-bit BMP whose pixels are given as 0xRRGGBB, row by row from the top.
inline void WriteBmp(const std::filesystem::path& Path, int W, int H,
                     const std::vector<uint32_t>& Rgb) {
  const int rowBytes = (W * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(rowBytes * H);
  std::vector<uint8_t> file(54 + dataSize, 0);
  auto put32 = [&file](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(W));
  put32(22, static_cast<uint32_t>(H));
  file[26] = 1;
  file[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < H; ++y) {
    uint8_t* row = file.data() + 54 + static_cast<size_t>(H - 1 - y) * rowBytes;
    for (int x = 0; x < W; ++x) {
      const uint32_t c = Rgb[static_cast<size_t>(y) * W + x];
      row[x * 3 + 0] = static_cast<uint8_t>(c);
      row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

}  // namespace testing_support
