#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "run/FrameInput.h"

namespace run {

// A replay file: everything needed to play a run again, written while it is
// played and flushed record by record, so a run that ends any way at all
// keeps what it recorded.
//
// All numbers little-endian. The header: the 8 bytes "MIRSELRP", the format
// version (u16), the generator's seed (u64), the game's version (u8 length and
// that many bytes), and a CRC-32 of everything before it (u32). Then records,
// each a kind byte, its data and a CRC-32 of the kind and the data (u32):
//   'I' one frame's input (13 bytes: u16 buttons, u8 directions, u16
//       function-key latches, i32 mouse X, i32 mouse Y),
//   'C' a checksum of the game state (u32 frames run, u64 checksum), every
//       ReplayChecksumInterval frames,
//   'E' the orderly end (u32 frames run, u64 checksum); nothing may follow it.
inline constexpr char ReplayMagic[] = "MIRSELRP";
inline constexpr uint16_t ReplayVersion = 1;
inline constexpr uint32_t ReplayChecksumInterval = 60;

// The game state's checksum once Frame frames had run.
struct TReplayChecksum {
  uint32_t Frame = 0;
  uint64_t Value = 0;

  bool operator==(const TReplayChecksum&) const = default;
};

struct TReplay {
  uint16_t Version = ReplayVersion;
  uint64_t Seed = 0;
  std::string GameVersion;
  std::vector<TFrameInput> Frames;
  std::vector<TReplayChecksum> Checksums;  // in frame order, the end's last
  bool Ended = false;                      // the run ended in order, not cut short
};

struct TReplayError {
  std::string Message;  // one line, without the file's name
};

// Reads a whole replay file's contents. Anything that is not a complete,
// intact replay of a version this game reads gives an error saying what is
// wrong and where.
std::variant<TReplay, TReplayError> ParseReplay(std::span<const uint8_t> Bytes);

// Reads a replay file; the error names the file.
std::variant<TReplay, TReplayError> LoadReplay(const std::filesystem::path& File);

// The bytes of a whole replay, as TReplayWriter would have written them.
std::vector<uint8_t> SerializeReplay(const TReplay& Replay);

// Writes a replay file as the run goes, every record flushed at once.
class TReplayWriter {
 public:
  // Creates (or replaces) the file; Error() says why when it could not.
  explicit TReplayWriter(const std::filesystem::path& File);

  const std::string& Error() const { return Error_; }

  void WriteHeader(uint64_t Seed, const std::string& GameVersion);
  void WriteFrame(const TFrameInput& Input);
  void WriteChecksum(const TReplayChecksum& Checksum);
  void WriteEnd(const TReplayChecksum& Checksum);

 private:
  struct TClose {
    void operator()(std::FILE* File) const { std::fclose(File); }
  };
  void Put(const std::vector<uint8_t>& Bytes);

  std::filesystem::path Path;
  std::unique_ptr<std::FILE, TClose> File;
  std::string Error_;
};

// CRC-32 (the one of zip and PNG) of Bytes, continuing from Crc.
uint32_t Crc32(std::span<const uint8_t> Bytes, uint32_t Crc = 0);

}  // namespace run
