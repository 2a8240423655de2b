/*
 * Turns replays into bytes and back, in the layout described by ReplayFile.h. TBytes appends
 * little-endian numbers and CRCs, and TCursor reads them back. PutInput and GetInput pack one
 * frame's input into a 13-byte record body. ParseReplay reads the header, then one record after
 * another until the bytes run out, building a TReplay. SerializeReplay emits the same records all
 * at once, and TReplayWriter emits them one record per call as the run goes.
 */
#include "run/ReplayFile.h"

#include <array>
#include <cstring>
#include <optional>

#include "platform/system/FileBytes.h"

namespace run {

namespace {

constexpr size_t MagicSize = 8;
constexpr uint8_t KindInput = 'I';
constexpr uint8_t KindChecksum = 'C';
constexpr uint8_t KindEnd = 'E';
// Record body sizes without the kind byte or CRC. 13 is u16 buttons + u8 directions + u16 function
// keys + two i32 mouse positions, and 12 is u32 frame + u64 checksum.
constexpr size_t InputSize = 13;
constexpr size_t ChecksumSize = 12;
constexpr size_t CrcSize = 4;

// Buttons word: pad 1 in bits 0-5, pad 2 in bits 6-11, then the mouse
// buttons and the window's inactivity.
constexpr int MouseLeftBit = 12;
constexpr int MouseRightBit = 13;
constexpr int InactiveBit = 14;
// Bits 0-14 hold the twelve pad buttons and the three flags above, and GetInput refuses a word
// with bit 15 set. Function keys may use bits 0-11 only.
constexpr uint16_t ButtonsMask = 0x7FFF;
constexpr uint16_t FunctionKeysMask = 0x0FFF;

// Output buffer in which each number goes out low byte first, e.g. U16(0x1234) appends 0x34, then
// 0x12.
class TBytes {
 public:
  void U8(uint8_t V) { Data.push_back(V); }
  void U16(uint16_t V) { Le(V, 2); }
  void U32(uint32_t V) { Le(V, 4); }
  void U64(uint64_t V) { Le(V, 8); }
  void Raw(std::span<const uint8_t> V) { Data.insert(Data.end(), V.begin(), V.end()); }
  // Appends the CRC-32 of everything from offset From to the current end, so a record's CRC covers
  // its kind byte and data but not itself.
  void Crc(size_t From) { U32(Crc32(std::span<const uint8_t>(Data).subspan(From))); }
  std::vector<uint8_t> Data;

 private:
  void Le(uint64_t V, int Count) {
    for (int i = 0; i < Count; ++i) Data.push_back(static_cast<uint8_t>(V >> (8 * i)));
  }
};

// Reads numbers from the front of a byte range; every read is checked.
class TCursor {
 public:
  explicit TCursor(std::span<const uint8_t> Bytes) : Bytes(Bytes) {}

  size_t Offset() const { return At; }
  size_t Left() const { return Bytes.size() - At; }
  // The bytes read between offset From and the current position, used to take the CRC of what was
  // just read.
  std::span<const uint8_t> Since(size_t From) const { return Bytes.subspan(From, At - From); }

  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  uint64_t U64() { return Le(8); }
  // Callers compare against Left() first, as they do for Le.
  std::span<const uint8_t> Raw(size_t Count) {
    const auto part = Bytes.subspan(At, Count);
    At += Count;
    return part;
  }

 private:
  // Callers make sure that Count bytes are left.
  uint64_t Le(int Count) {
    uint64_t v = 0;
    for (int i = 0; i < Count; ++i) v |= static_cast<uint64_t>(Bytes[At + i]) << (8 * i);
    At += Count;
    return v;
  }

  std::span<const uint8_t> Bytes;
  size_t At = 0;
};

// Each entry is the CRC register after byte value n has been shifted through all eight bit steps,
// so Crc32 can take a whole byte per table lookup.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void PutInput(TBytes& Out, const TFrameInput& In) {
  uint16_t buttons = 0;
  uint8_t directions = 0;
  for (int pad = 0; pad < 2; ++pad) {
    for (int b = 0; b < 6; ++b) {
      // Button b of pad p goes to bit p*6+b, e.g. the second pad's fourth button (p=1, b=3) goes
      // to bit 9.
      if (In.Pads[pad].Buttons[b]) buttons |= static_cast<uint16_t>(1u << (pad * 6 + b));
    }
    // Each axis as 0, 1, 2 for -1, 0, +1.
    directions |= static_cast<uint8_t>((In.Pads[pad].X + 1) << (pad * 4));
    // Example: the first pad at X=-1, Y=+1 gives 0x08, and the second pad at rest gives 0x10 |
    // 0x40 = 0x50, so the byte is 0x58.
    directions |= static_cast<uint8_t>((In.Pads[pad].Y + 1) << (pad * 4 + 2));
  }
  if (In.MouseLeft) buttons |= 1u << MouseLeftBit;
  if (In.MouseRight) buttons |= 1u << MouseRightBit;
  if (In.Inactive) buttons |= 1u << InactiveBit;
  Out.U16(buttons);
  Out.U8(directions);
  Out.U16(In.FunctionKeys);
  // Negative positions keep their two's-complement bits, and GetInput casts them back.
  Out.U32(static_cast<uint32_t>(In.MouseX));
  Out.U32(static_cast<uint32_t>(In.MouseY));
}

std::optional<TFrameInput> GetInput(TCursor& In) {
  const uint16_t buttons = In.U16();
  const uint8_t directions = In.U8();
  TFrameInput input;
  input.FunctionKeys = In.U16();
  input.MouseX = static_cast<int32_t>(In.U32());
  input.MouseY = static_cast<int32_t>(In.U32());
  // Set bits that carry no meaning are refused rather than dropped, so a record whose CRC matches
  // but which holds stray bits still fails.
  if ((buttons & ~ButtonsMask) != 0 || (input.FunctionKeys & ~FunctionKeysMask) != 0)
    return std::nullopt;
  for (int pad = 0; pad < 2; ++pad) {
    for (int b = 0; b < 6; ++b) input.Pads[pad].Buttons[b] = (buttons >> (pad * 6 + b) & 1u) != 0;
    const int x = directions >> (pad * 4) & 3;
    const int y = directions >> (pad * 4 + 2) & 3;
    // Code 3 stands for no direction, so it marks the record as corrupt.
    if (x == 3 || y == 3) return std::nullopt;
    input.Pads[pad].X = x - 1;
    input.Pads[pad].Y = y - 1;
  }
  input.MouseLeft = (buttons >> MouseLeftBit & 1u) != 0;
  input.MouseRight = (buttons >> MouseRightBit & 1u) != 0;
  input.Inactive = (buttons >> InactiveBit & 1u) != 0;
  return input;
}

// 'C' and 'E' records share this layout; only Kind differs.
void PutChecksum(TBytes& Out, uint8_t Kind, const TReplayChecksum& Checksum) {
  const size_t from = Out.Data.size();
  Out.U8(Kind);
  Out.U32(Checksum.Frame);
  Out.U64(Checksum.Value);
  Out.Crc(from);
}

std::vector<uint8_t> HeaderBytes(uint64_t Seed, const std::string& GameVersion) {
  TBytes out;
  out.Raw({reinterpret_cast<const uint8_t*>(ReplayMagic), MagicSize});
  out.U16(ReplayVersion);
  out.U64(Seed);
  // Longer version text is cut to 255 bytes so its length fits the u8.
  const size_t length = std::min<size_t>(GameVersion.size(), 255);
  out.U8(static_cast<uint8_t>(length));
  out.Raw({reinterpret_cast<const uint8_t*>(GameVersion.data()), length});
  // The CRC covers the magic, format version, seed and version text.
  out.Crc(0);
  return out.Data;
}

void PutFrame(TBytes& Out, const TFrameInput& Input) {
  const size_t from = Out.Data.size();
  Out.U8(KindInput);
  PutInput(Out, Input);
  Out.Crc(from);
}

std::vector<uint8_t> FrameBytes(const TFrameInput& Input) {
  TBytes out;
  PutFrame(out, Input);
  return out.Data;
}

// Error text giving the byte offset where the faulty record starts, e.g. "corrupted record
// (unknown kind) at byte 27".
TReplayError At(size_t Offset, const std::string& What) {
  return {What + " at byte " + std::to_string(Offset)};
}

std::optional<TReplayError> ParseHeader(TCursor& In, TReplay& Replay) {
  // Raw runs only when eight bytes are left, because || stops at the size check.
  if (In.Left() < MagicSize || std::memcmp(In.Raw(MagicSize).data(), ReplayMagic, MagicSize) != 0) {
    return TReplayError{"not a MIRSEL replay file"};
  }
  // Covers the format version, the seed and the version text's length byte: 2 + 8 + 1 bytes.
  if (In.Left() < 2 + 8 + 1) return TReplayError{"truncated in the header"};
  Replay.Version = In.U16();
  // Newer formats are refused with both numbers in the message; older ones, down to 1, are read.
  if (Replay.Version > ReplayVersion) {
    return TReplayError{"made by a newer MIRSEL (replay format " + std::to_string(Replay.Version) +
                        "; this game reads up to " + std::to_string(ReplayVersion) + ")"};
  }
  if (Replay.Version == 0) return TReplayError{"corrupted header (format version 0)"};
  Replay.Seed = In.U64();
  const uint8_t length = In.U8();
  if (In.Left() < length + CrcSize) return TReplayError{"truncated in the header"};
  const auto version = In.Raw(length);
  Replay.GameVersion.assign(version.begin(), version.end());
  // Computed before the stored CRC is read, over everything from the start of the file.
  const uint32_t crc = Crc32(In.Since(0));
  if (In.U32() != crc) return TReplayError{"corrupted header (checksum mismatch)"};
  return std::nullopt;
}

// One record after the header; Replay.Ended is set by the end record.
std::optional<TReplayError> ParseRecord(TCursor& In, TReplay& Replay) {
  const size_t start = In.Offset();
  const uint8_t kind = In.U8();
  // Chosen before the kind is checked; an unknown kind returns just below without using it.
  const size_t size = kind == KindInput ? InputSize : ChecksumSize;
  if (kind != KindInput && kind != KindChecksum && kind != KindEnd)
    return At(start, "corrupted record (unknown kind)");
  // A record whose body or CRC would run past the end counts as cut off. The cursor skips the
  // rest, which ends ParseReplay's loop, and the records before it stand.
  if (In.Left() < size + CrcSize) {
    // The run stopped while writing it: what came before is a replay.
    In.Raw(In.Left());
    Replay.CutShort = true;
    return std::nullopt;
  }
  In.Raw(size);
  const uint32_t crc = Crc32(In.Since(start));
  if (In.U32() != crc) return At(start, "corrupted record (checksum mismatch)");
  // A fresh cursor over the body alone, with the kind byte skipped, so the reads below cannot run
  // past this record.
  TCursor data(In.Since(start).subspan(1, size));
  if (kind == KindInput) {
    const auto input = GetInput(data);
    if (!input) return At(start, "corrupted input record (values out of range)");
    Replay.Frames.push_back(*input);
    return std::nullopt;
  }
  TReplayChecksum checksum;
  checksum.Frame = data.U32();
  checksum.Value = data.U64();
  const uint32_t last = Replay.Checksums.empty() ? 0 : Replay.Checksums.back().Frame;
  // A checksum must name the number of input records read so far, since it is written after that
  // many frames. An 'E' may repeat the frame of the checksum before it, but a 'C' must be past it.
  if (checksum.Frame != Replay.Frames.size() || (checksum.Frame <= last && kind == KindChecksum))
    return At(start, "corrupted checksum record (frame number out of order)");
  Replay.Checksums.push_back(checksum);
  // ParseReplay refuses any record after an end record.
  Replay.Ended = kind == KindEnd;
  return std::nullopt;
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> Bytes, uint32_t Crc) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  // Inverting before and after lets a CRC be continued: Crc32(B, Crc32(A)) equals the CRC of A
  // followed by B.
  uint32_t c = Crc ^ 0xFFFFFFFFu;
  for (const uint8_t b : Bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::variant<TReplay, TReplayError> ParseReplay(std::span<const uint8_t> Bytes) {
  TReplay replay;
  TCursor in(Bytes);
  if (auto error = ParseHeader(in, replay)) return *error;
  // Room for as many frames as the records can hold, taken at once: most
  // records are frames, and a long replay would otherwise be copied a dozen times.
  replay.Frames.reserve(in.Left() / (1 + InputSize + CrcSize));
  while (in.Left() > 0) {
    if (replay.Ended) return At(in.Offset(), "corrupted (data after the end record)");
    if (auto error = ParseRecord(in, replay)) return *error;
  }
  return replay;
}

std::variant<TReplay, TReplayError> LoadReplay(const std::filesystem::path& File) {
  std::vector<uint8_t> bytes;
  std::string error;
  // The read error's text becomes the message unchanged.
  if (!platform::ReadRegularFileBytes(File, bytes, error)) return TReplayError{error};
  return ParseReplay(bytes);
}

std::vector<uint8_t> SerializeReplay(const TReplay& Replay) {
  TBytes out;
  out.Data = HeaderBytes(Replay.Seed, Replay.GameVersion);
  // Every record written in place, into room made once.
  out.Data.reserve(out.Data.size() + Replay.Frames.size() * (1 + InputSize + CrcSize) +
                   Replay.Checksums.size() * (1 + ChecksumSize + CrcSize));
  size_t mark = 0;
  // Writes, in order, every checksum taken after Frame frames. The last checksum becomes the end
  // record when the replay Ended.
  const auto putMarks = [&](uint32_t Frame) {
    while (mark < Replay.Checksums.size() && Replay.Checksums[mark].Frame == Frame) {
      const bool last = mark + 1 == Replay.Checksums.size();
      PutChecksum(out, Replay.Ended && last ? KindEnd : KindChecksum, Replay.Checksums[mark++]);
    }
  };
  for (size_t i = 0; i < Replay.Frames.size(); ++i) {
    // Checksums for i frames go before frame i's input, in the order they were written during the
    // run, so ParseRecord's frame count matches.
    putMarks(static_cast<uint32_t>(i));
    PutFrame(out, Replay.Frames[i]);
  }
  // Checksums taken after the last frame, the end record among them.
  putMarks(static_cast<uint32_t>(Replay.Frames.size()));
  return out.Data;
}

TReplayWriter::TReplayWriter(const std::filesystem::path& File) : Out(File) {}

void TReplayWriter::Put(const std::vector<uint8_t>& Bytes) {
  // Written through at once: a crash or a closed window must not lose the frames so far.
  Out.Write(Bytes);
}

void TReplayWriter::WriteHeader(uint64_t Seed, const std::string& GameVersion) {
  Put(HeaderBytes(Seed, GameVersion));
  // Commit comes only after the header, so a run that never got this far leaves any older file of
  // that name as it was.
  Out.Commit();
}

void TReplayWriter::WriteFrame(const TFrameInput& Input) {
  Put(FrameBytes(Input));
}

void TReplayWriter::WriteChecksum(const TReplayChecksum& Checksum) {
  TBytes out;
  PutChecksum(out, KindChecksum, Checksum);
  Put(out.Data);
}

void TReplayWriter::WriteEnd(const TReplayChecksum& Checksum) {
  TBytes out;
  PutChecksum(out, KindEnd, Checksum);
  Put(out.Data);
}

}  // namespace run
