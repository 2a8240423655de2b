/*
 * Builds a Standard MIDI File in memory. A MidiTrack collects events with absolute ticks and an
 * Order rank in any sequence. Its Encode sorts them stably by tick, then by rank, turns ticks into
 * delta times and closes with an end-of-track event. MidiFile owns the tracks, finds the latest
 * tick of end_ and of all its tracks so that every track ends at the same tick, then writes a
 * format-1 header followed by each track chunk.
 */
#include "assets/Midi.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace assets {
namespace {

// Data bytes hold 7 bits, so 130 becomes 127 and -3 becomes 0.
uint8_t Data7(int value) {
  return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

// The channel is clamped to 0–15 and ORed into the low nibble; Status(0x90, 3) gives 0x93.
uint8_t Status(int kind, int channel) {
  return static_cast<uint8_t>(kind | (std::clamp(channel, 0, 15)));
}

// Splits the value into 7-bit groups, lowest first, then emits them highest first with bit 7 set
// on all but the last: 200 becomes 0x81 0x48. Zero still emits one 0x00 byte.
void PutVariableLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(value & 0x7f);
    value >>= 7;
  } while (value != 0);
  while (count > 1) {
    out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
  }
  out.push_back(groups[0]);
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>((value >> shift) & 0xff));
  }
}

// Writes exactly four characters with no terminator.
void PutText(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<uint8_t>(tag[i]));
  }
}

}  // namespace

// The name becomes a track-name meta event (type 3) at tick 0, so no track is ever empty of
// events.
MidiTrack::MidiTrack(std::string name) {
  AddMeta(0, 0x03, std::vector<uint8_t>(name.begin(), name.end()));
}

void MidiTrack::Add(uint32_t tick, Order order, std::vector<uint8_t> bytes) {
  events_.push_back({tick, order, std::move(bytes)});
}

void MidiTrack::AddMeta(uint32_t tick, uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes = {0xff, type};
  PutVariableLength(bytes, static_cast<uint32_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  Add(tick, Order::Meta, std::move(bytes));
}

// Stored as microseconds per quarter note in 3 bytes; 120 beats per minute gives 500000.
void MidiTrack::Tempo(uint32_t tick, double beatsPerMinute) {
  const auto microseconds = static_cast<uint32_t>(std::lround(60'000'000.0 / beatsPerMinute));
  std::vector<uint8_t> data;
  PutBigEndian(data, microseconds, 3);
  AddMeta(tick, 0x51, data);
}

// The denominator is stored as a power of two, so 8 gives 3, and a 6 would round up to 3. The
// numbers 24 and 8 are the standard clocks per click and 32nd notes per quarter.
void MidiTrack::TimeSignature(uint32_t tick, int numerator, int denominator) {
  uint8_t power = 0;
  while ((1 << power) < denominator) {
    ++power;
  }
  AddMeta(tick, 0x58, {static_cast<uint8_t>(numerator), power, 24, 8});
}

// Flats are negative sharps, stored as a two's-complement byte, so -2 gives 0xFE.
void MidiTrack::KeySignature(uint32_t tick, int sharps, bool minor) {
  AddMeta(tick, 0x59,
          {static_cast<uint8_t>(static_cast<int8_t>(sharps)), minor ? uint8_t{1} : uint8_t{0}});
}

void MidiTrack::Marker(uint32_t tick, const std::string& text) {
  AddMeta(tick, 0x06, std::vector<uint8_t>(text.begin(), text.end()));
}

void MidiTrack::Program(uint32_t tick, int channel, int program) {
  Add(tick, Order::Setup, {Status(0xc0, channel), Data7(program)});
}

void MidiTrack::Controller(uint32_t tick, int channel, int controller, int value) {
  Add(tick, Order::Setup, {Status(0xb0, channel), Data7(controller), Data7(value)});
}

void MidiTrack::Note(uint32_t tick, int channel, int key, int velocity, uint32_t length) {
  if (length == 0) {
    return;
  }
  // Velocity 0 would be a release: the softest note is 1.
  Add(tick, Order::NoteOn, {Status(0x90, channel), Data7(key), Data7(std::max(velocity, 1))});
  // The note-off is placed at tick + length with release velocity 64; a zero length adds neither
  // event.
  Add(tick + length, Order::NoteOff, {Status(0x80, channel), Data7(key), 64});
}

uint32_t MidiTrack::LastTick() const {
  uint32_t last = 0;
  for (const Event& event : events_) {
    last = std::max(last, event.tick);
  }
  return last;
}

std::vector<uint8_t> MidiTrack::Encode(uint32_t endTick) const {
  std::vector<Event> sorted = events_;
  // The stable sort keeps insertion order among events of the same tick and rank.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const Event& event : sorted) {
    PutVariableLength(body, event.tick - now);
    body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    now = event.tick;
  }
  // The end-of-track event falls at endTick, or straight after the last event if endTick is
  // earlier.
  PutVariableLength(body, std::max(endTick, now) - now);
  body.insert(body.end(), {0xff, 0x2f, 0x00});

  std::vector<uint8_t> chunk;
  PutText(chunk, "MTrk");
  // The chunk length counts only the body, not the tag or the length field itself.
  PutBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

MidiFile::MidiFile(int ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {}

MidiTrack& MidiFile::AddTrack(const std::string& name) {
  tracks_.emplace_back(name);
  return tracks_.back();
}

std::vector<uint8_t> MidiFile::Encode() const {
  // A shared end tick makes every track's end-of-track event land at the same time.
  uint32_t end = end_;
  for (const MidiTrack& track : tracks_) {
    end = std::max(end, track.LastTick());
  }
  std::vector<uint8_t> out;
  PutText(out, "MThd");
  PutBigEndian(out, 6, 4);
  PutBigEndian(out, 1, 2);  // format 1: simultaneous tracks
  PutBigEndian(out, static_cast<uint32_t>(tracks_.size()), 2);
  PutBigEndian(out, static_cast<uint32_t>(ticksPerQuarter_), 2);
  for (const MidiTrack& track : tracks_) {
    const std::vector<uint8_t> chunk = track.Encode(end);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

void MidiFile::Write(const std::filesystem::path& file) const {
  const std::vector<uint8_t> bytes = Encode();
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  // Checking the stream after the write catches both a failed open and a failed write.
  if (!stream) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace assets
