/*
 * Builds mono 16-bit PCM WAVE files in memory and writes them to disk. EncodeWave emits the
 * 44-byte RIFF header followed by the samples in little-endian order, and WriteWave stores those
 * bytes in a file.
 */
#include "assets/Wave.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace assets {
namespace {

// Writes the low byte first, so 0x1234 becomes 0x34 followed by 0x12.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xff));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  PutU16(out, value & 0xffff);
  PutU16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<uint8_t>(tag[i]));
  }
}

// Clamps the sample and scales it by 32767, so 0.5 becomes 16384 and -1 becomes -32767; -32768 is
// never produced.
int16_t ToPcm16(float sample) {
  const float clamped = std::clamp(sample, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

std::vector<uint8_t> EncodeWave(const std::vector<float>& samples) {
  constexpr uint32_t kChannels = 1;
  constexpr uint32_t kBytesPerSample = 2;
  // For 1000 samples this gives 2000 data bytes; the RIFF size field is 36 more than that, which
  // is the file length minus the eight-byte RIFF header.
  const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);

  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, kChannels);
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * kChannels * kBytesPerSample);
  PutU16(out, kChannels * kBytesPerSample);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float sample : samples) {
    // Negative values keep their two's-complement bits when written as an unsigned 16-bit value.
    PutU16(out, static_cast<uint16_t>(ToPcm16(sample)));
  }
  return out;
}

void WriteWave(const std::filesystem::path& file, const std::vector<float>& samples) {
  const std::vector<uint8_t> bytes = EncodeWave(samples);
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  // This check also catches a file that could not be opened, since a write to a failed stream
  // leaves it failed.
  if (!stream) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace assets
