/*
 * Checks a Standard MIDI File before it reaches the player. CheckHeader validates the fixed
 * 14-byte header, then CheckMidi walks the track chunks in order and runs a fresh TTrackReader
 * over each body. All readers share one TTiming, which collects the latest end-of-track tick and
 * every tempo change. Seconds turns that into the length of one pass, which must fall in the
 * allowed range. Every failure returns false with a reason in Error; track errors are prefixed
 * with the track number.
 */
#include "platform/audio/MidiCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/system/FileBytes.h"

namespace platform {

namespace {

constexpr size_t HeaderSize = 14;
constexpr size_t ChunkHeaderSize = 8;
// Microseconds per quarter note until the first tempo change; 500000 is the standard's default,
// 120 quarter notes a minute.
constexpr uint32_t DefaultTempo = 500'000;
// The player counts ticks in a signed 32-bit number.
constexpr uint64_t MaxTrackTicks = std::numeric_limits<int32_t>::max();

constexpr uint8_t MetaEvent = 0xFF;
constexpr uint8_t SysEx = 0xF0;
constexpr uint8_t MetaEndOfTrack = 0x2F;
constexpr uint8_t MetaTempo = 0x51;

struct TTempoChange {
  uint64_t Tick;
  uint32_t Tempo;
};

// What the tracks tell about the tune's length.
struct TTiming {
  uint64_t EndTick = 0;
  std::vector<TTempoChange> Tempos;
};

// Reads a big-endian 16-bit number, the byte order of every number in the file.
uint32_t Be16(const uint8_t* P) {
  return uint32_t{P[0]} << 8 | P[1];
}

// Be16 returns uint32_t, so the shift by 16 stays inside the type.
uint32_t Be32(const uint8_t* P) {
  return Be16(P) << 16 | Be16(P + 2);
}

bool Fail(std::string& Error, std::string Reason) {
  Error = std::move(Reason);
  return false;
}

std::string Hex(uint32_t Value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", Value);
  return text;
}

// The length the player insists on for the meta events it reads; -1 for any.
int MetaLength(uint8_t Type) {
  switch (Type) {
    case MetaEndOfTrack:
      return 0;
    case MetaTempo:
      return 3;
    case 0x54:  // SMPTE offset
      return 5;
    case 0x58:  // time signature
      return 4;
    case 0x59:  // key signature
      return 2;
    default:
      return -1;
  }
}

// Reads one track chunk's events, noting its end and its tempo changes.
class TTrackReader {
 public:
  // Timing is shared by the readers of all tracks, so each track adds its tempos and may raise
  // EndTick; Body must outlive the reader.
  TTrackReader(std::span<const uint8_t> Body, TTiming& Timing) : Body(Body), Timing(Timing) {}

  bool Read(std::string& Error) {
    while (At < Body.size()) {
      uint32_t delta = 0;
      if (!VarLen(delta)) return Fail(Error, "a delta time is cut off or longer than four bytes");
      // A delta holds at most 28 bits and Tick is 64-bit, so the sum cannot wrap before the 2^31
      // check.
      Tick += delta;
      if (Tick > MaxTrackTicks) return Fail(Error, "the track lasts more than 2^31 ticks");
      if (At == Body.size()) return Fail(Error, "an event is cut off");
      uint8_t status = Body[At];
      // A byte below 0x80 is data and is not consumed here, so ChannelData reads it as the first
      // data byte under the last channel status.
      if (status < 0x80) {
        if (Running == 0) return Fail(Error, "a data byte with no running status");
        status = Running;
      } else {
        ++At;
      }
      if (status < SysEx) {
        if (!ChannelData(status, Error)) return false;
        Running = status;
        continue;
      }
      // SysEx and meta events cancel running status.
      Running = 0;
      if (status == SysEx) {
        uint32_t length = 0;
        if (!VarLen(length) || length > Left()) {
          return Fail(Error, "a SysEx message runs past the end of the track");
        }
        At += length;
      } else if (status == MetaEvent) {
        bool ended = false;
        if (!Meta(ended, Error)) return false;
        if (ended) return true;
      } else {
        // Any status from 0xF1 to 0xFE, 0xF7 included, is refused.
        return Fail(Error, "a system message " + Hex(status) + " in the file");
      }
    }
    // Running out of bytes without an end of track fails, an empty chunk included.
    return Fail(Error, "no end of track");
  }

 private:
  size_t Left() const { return Body.size() - At; }

  // Seven bits per byte, high bit set on all but the last; for example 0x81 0x00 gives 128. After
  // four flagged bytes, or at the end of the body, it fails and leaves Value partial.
  bool VarLen(uint32_t& Value) {
    Value = 0;
    for (int i = 0; i < 4 && At < Body.size(); ++i) {
      const uint8_t b = Body[At++];
      Value = Value << 7 | (b & 0x7F);
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }

  bool ChannelData(uint8_t Status, std::string& Error) {
    const uint8_t kind = Status & 0xF0;
    // Program change (0xC0) and channel pressure (0xD0) carry one data byte; the other channel
    // messages carry two.
    const size_t count = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
    if (count > Left()) return Fail(Error, "an event is cut off");
    for (size_t i = 0; i < count; ++i) {
      if (Body[At++] >= 0x80) {
        return Fail(Error, "a data byte of message " + Hex(Status) + " has its top bit set");
      }
    }
    return true;
  }

  bool Meta(bool& Ended, std::string& Error) {
    uint32_t length = 0;
    if (Left() < 1) return Fail(Error, "a meta event is cut off");
    const uint8_t type = Body[At++];
    // The length is checked against what is left before At advances, so At never passes
    // Body.size().
    if (!VarLen(length) || length > Left()) {
      return Fail(Error, "meta event " + Hex(type) + " runs past the end of the track");
    }
    const uint8_t* data = Body.data() + At;
    At += length;
    const int wanted = MetaLength(type);
    if (wanted >= 0 && length != static_cast<uint32_t>(wanted)) {
      return Fail(Error, "meta event " + Hex(type) + " has length " + std::to_string(length) +
                             ", not " + std::to_string(wanted));
    }
    if (type == MetaTempo) {
      // A 24-bit big-endian number; for example 07 A1 20 gives 500000. The fixed length of 3
      // checked above makes these bytes present.
      const uint32_t tempo = uint32_t{data[0]} << 16 | Be16(data + 1);
      if (tempo < MidiMinTempo) {
        return Fail(Error, "a tempo of " + std::to_string(tempo) + " microseconds a quarter note");
      }
      Timing.Tempos.push_back({Tick, tempo});
    } else if (type == MetaEndOfTrack) {
      // The end of track must close the chunk; any bytes after FF 2F 00 fail.
      if (At != Body.size()) return Fail(Error, "events after the end of track");
      // The tune lasts as long as its longest track.
      Timing.EndTick = std::max(Timing.EndTick, Tick);
      Ended = true;
    }
    return true;
  }

  std::span<const uint8_t> Body;
  TTiming& Timing;
  size_t At = 0;
  uint64_t Tick = 0;
  uint8_t Running = 0;  // the last channel message's status; 0 for none
};

// One pass of the tune, with the tempo changes of every track in tick order.
double Seconds(TTiming Timing, uint32_t Division) {
  // A stable sort keeps file order among changes on the same tick, so the last of them sets the
  // tempo from that tick on.
  std::stable_sort(Timing.Tempos.begin(), Timing.Tempos.end(),
                   [](const TTempoChange& A, const TTempoChange& B) { return A.Tick < B.Tick; });
  double microseconds = 0;
  uint64_t from = 0;
  uint32_t tempo = DefaultTempo;
  for (const TTempoChange& change : Timing.Tempos) {
    // Changes at or after the end add no time.
    if (change.Tick >= Timing.EndTick) break;
    // A stretch lasts ticks × tempo ÷ division; for example 960 ticks at 500000 with a division of
    // 480 gives 1000000 µs, one second.
    microseconds += static_cast<double>(change.Tick - from) * tempo / Division;
    from = change.Tick;
    tempo = change.Tempo;
  }
  microseconds += static_cast<double>(Timing.EndTick - from) * tempo / Division;
  return microseconds / 1e6;
}

bool CheckHeader(std::span<const uint8_t> Bytes, std::string& Error) {
  if (Bytes.size() < HeaderSize || std::memcmp(Bytes.data(), "MThd", 4) != 0) {
    return Fail(Error, "not a Standard MIDI File");
  }
  const uint32_t length = Be32(Bytes.data() + 4);
  // Only the 6-byte header is accepted, so the first chunk always starts at byte 14.
  if (length != 6) return Fail(Error, "a header length of " + std::to_string(length) + ", not 6");
  const uint32_t format = Be16(Bytes.data() + 8);
  const uint32_t tracks = Be16(Bytes.data() + 10);
  const uint32_t division = Be16(Bytes.data() + 12);
  if (format > 1) return Fail(Error, "format " + std::to_string(format) + ", not 0 or 1");
  if (tracks < 1 || tracks > MidiMaxTracks) {
    return Fail(Error,
                std::to_string(tracks) + " tracks, not 1 to " + std::to_string(MidiMaxTracks));
  }
  if (format == 0 && tracks != 1) return Fail(Error, "format 0 with more than one track");
  // A set top bit means SMPTE frames instead of ticks per quarter note, which Seconds cannot use.
  if ((division & 0x8000) != 0) return Fail(Error, "SMPTE timing");
  if (division == 0) return Fail(Error, "a division of 0 ticks a quarter note");
  return true;
}

}  // namespace

bool CheckMidi(std::span<const uint8_t> Bytes, std::string& Error) {
  if (!CheckHeader(Bytes, Error)) return false;
  // CheckHeader has already checked these bytes.
  const uint32_t tracks = Be16(Bytes.data() + 10);
  const uint32_t division = Be16(Bytes.data() + 12);
  TTiming timing;
  size_t at = HeaderSize;
  // The player reads the tracks one after the other: a chunk of another kind
  // among them makes it lose its place.
  for (uint32_t track = 1; track <= tracks; ++track) {
    const std::string name = "track " + std::to_string(track);
    // at never exceeds Bytes.size(), so this subtraction cannot wrap.
    if (Bytes.size() - at < ChunkHeaderSize) {
      return Fail(Error, "the file ends before track " + std::to_string(track) + " of " +
                             std::to_string(tracks));
    }
    const uint8_t* id = Bytes.data() + at;
    const uint32_t length = Be32(id + 4);
    if (std::memcmp(id, "MTrk", 4) != 0) return Fail(Error, name + " is not a track chunk");
    // Comparing against what is left avoids computing at + length, which a 32-bit length near its
    // maximum could overflow.
    if (length > Bytes.size() - at - ChunkHeaderSize) {
      return Fail(Error, name + " runs past the end of the file");
    }
    const auto body = Bytes.subspan(at + ChunkHeaderSize, length);
    at += ChunkHeaderSize + length;
    std::string reason;
    // Each reader starts at tick 0 with no running status, but all of them fill the same timing.
    if (!TTrackReader(body, timing).Read(reason)) return Fail(Error, name + ": " + reason);
  }
  // A tune of only end-of-track events at tick 0 lasts 0 s and fails the minimum.
  const double seconds = Seconds(std::move(timing), division);
  if (seconds < MidiMinSeconds || seconds > MidiMaxSeconds) {
    char text[96];
    std::snprintf(text, sizeof text, "one pass lasts %.3g s, not %g s to %g s", seconds,
                  MidiMinSeconds, MidiMaxSeconds);
    return Fail(Error, text);
  }
  return true;
}

bool ReadMidiFile(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                  std::string& Error) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(File, error);
  // If the size cannot be read, the limit is skipped and reading goes ahead.
  if (!error && size > MidiMaxFileBytes) {
    // Shifting by 20 turns bytes into MiB: 4 << 20 prints as 4.
    return Fail(Error, "larger than " + std::to_string(MidiMaxFileBytes >> 20) + " MiB");
  }
  if (!ReadFileBytes(File, Bytes, Error)) return false;
  return CheckMidi(Bytes, Error);
}

bool CheckMidiFile(const std::filesystem::path& File, std::string& Error) {
  // The bytes are dropped once checked.
  std::vector<uint8_t> bytes;
  return ReadMidiFile(File, bytes, Error);
}

}  // namespace platform
