#include "platform/system/PngWriter.h"

#include <zlib.h>

#include <array>

#include "platform/system/ReplacingFile.h"

namespace platform {

namespace {

void PutU32(std::vector<uint8_t>& Out, uint32_t V) {
  for (int shift = 24; shift >= 0; shift -= 8) Out.push_back(static_cast<uint8_t>(V >> shift));
}

void PutChunk(std::vector<uint8_t>& Out, const char Type[4], const std::vector<uint8_t>& Data) {
  PutU32(Out, static_cast<uint32_t>(Data.size()));
  const size_t typeAt = Out.size();
  Out.insert(Out.end(), Type, Type + 4);
  Out.insert(Out.end(), Data.begin(), Data.end());
  const uLong crc = crc32(0, Out.data() + typeAt, static_cast<uInt>(Out.size() - typeAt));
  PutU32(Out, static_cast<uint32_t>(crc));
}

// Rows of RGB bytes, each after its filter byte. The "Up" filter makes the
// game's mostly black, mostly repeating pictures compress well.
std::vector<uint8_t> FilteredRows(int W, int H, const std::vector<uint32_t>& Argb) {
  const size_t rowBytes = static_cast<size_t>(W) * 3;
  std::vector<uint8_t> raw((rowBytes + 1) * H);
  std::vector<uint8_t> previous(rowBytes, 0), current(rowBytes);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const uint32_t p = Argb[static_cast<size_t>(y) * W + x];
      current[x * 3 + 0] = static_cast<uint8_t>(p >> 16);
      current[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
      current[x * 3 + 2] = static_cast<uint8_t>(p);
    }
    uint8_t* out = raw.data() + y * (rowBytes + 1);
    out[0] = 2;  // Up
    for (size_t i = 0; i < rowBytes; ++i)
      out[i + 1] = static_cast<uint8_t>(current[i] - previous[i]);
    previous.swap(current);
  }
  return raw;
}

}  // namespace

std::vector<uint8_t> EncodePng(int W, int H, const std::vector<uint32_t>& Argb) {
  if (W <= 0 || H <= 0 || Argb.size() != static_cast<size_t>(W) * H) return {};
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(W));
  PutU32(header, static_cast<uint32_t>(H));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
  PutChunk(png, "IHDR", header);

  const std::vector<uint8_t> raw = FilteredRows(W, H, Argb);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    return {};
  }
  packed.resize(size);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

bool WritePng(const std::filesystem::path& File, int W, int H, const std::vector<uint32_t>& Argb,
              std::string& Error) {
  const std::vector<uint8_t> png = EncodePng(W, H, Argb);
  if (png.empty()) {
    Error = "the picture could not be encoded";
    return false;
  }
  // Written beside File and put in its place whole: a full disk leaves no
  // empty or half picture, and an older one of that name stays.
  TReplacingFile out(File);
  if (!out.Write(png) || !out.Commit()) {
    Error = out.Error();
    return false;
  }
  return true;
}

}  // namespace platform
