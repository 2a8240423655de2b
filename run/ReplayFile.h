#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/system/ReplacingFile.h"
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
// A run stopped while a record was being written (a full disk, a crash) may
// leave that last record cut off: the replay is then the whole records before it.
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
  bool CutShort = false;                   // its last record was cut off part way
};

struct TReplayError {
  std::string Message;  // one line, without the file's name
};

// Reads a whole replay file's contents. Anything that is not a complete,
// intact replay of a version this game reads gives an error saying what is
// wrong and where.
std::variant<TReplay, TReplayError> ParseReplay(std::span<const uint8_t> Bytes);

// Reads a replay file (a regular file only: a folder, a device or a pipe is
// refused); the error says why it cannot be read.
std::variant<TReplay, TReplayError> LoadReplay(const std::filesystem::path& File);

// The bytes of a whole replay, as TReplayWriter would have written them.
std::vector<uint8_t> SerializeReplay(const TReplay& Replay);

// Writes a replay file as the run goes, every record written through at once.
// The file is prepared beside File and takes its place with the header, once
// the run has started: a run that fails to start leaves an older replay of
// that name as it was.
class TReplayWriter {
 public:
  // Error() says why when the file cannot be made.
  explicit TReplayWriter(const std::filesystem::path& File);

  // Why the file could not be written; empty while all is well. After the
  // first error nothing more is written, and the file holds whole records only.
  const std::string& Error() const { return Out.Error(); }

  // Writes the header and puts the file in place.
  void WriteHeader(uint64_t Seed, const std::string& GameVersion);
  void WriteFrame(const TFrameInput& Input);
  void WriteChecksum(const TReplayChecksum& Checksum);
  void WriteEnd(const TReplayChecksum& Checksum);

 private:
  void Put(const std::vector<uint8_t>& Bytes);

  platform::TReplacingFile Out;
};

// CRC-32 (the one of zip and PNG) of Bytes, continuing from Crc.
uint32_t Crc32(std::span<const uint8_t> Bytes, uint32_t Crc = 0);

}  // namespace run
