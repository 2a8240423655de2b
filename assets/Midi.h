#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

// A Standard MIDI File writer: format 1, one track per instrument plus a
// conductor track holding tempo, metre and section markers.
namespace assets {

// Channels are counted from 0 here; General MIDI's drum channel "10" is 9.
constexpr int kDrumChannel = 9;

class MidiTrack {
 public:
  explicit MidiTrack(std::string name);

  void Tempo(uint32_t tick, double beatsPerMinute);
  void TimeSignature(uint32_t tick, int numerator, int denominator);
  // `sharps` < 0 counts flats.
  void KeySignature(uint32_t tick, int sharps, bool minor);
  void Marker(uint32_t tick, const std::string& text);

  void Program(uint32_t tick, int channel, int program);
  void Controller(uint32_t tick, int channel, int controller, int value);
  // A note held for `length` ticks; keys and velocities are clamped to 0..127.
  void Note(uint32_t tick, int channel, int key, int velocity, uint32_t length);

  // The last tick at which anything in the track happens.
  uint32_t LastTick() const;

  // The track chunk ("MTrk"), closed by End of Track at `endTick` (or at its
  // last event when that is later).
  std::vector<uint8_t> Encode(uint32_t endTick) const;

 private:
  // At one tick: meta events, then set-up, then releases, then new notes, so a
  // repeated key is released before it sounds again.
  enum class Order { Meta, Setup, NoteOff, NoteOn };
  struct Event {
    uint32_t tick;
    Order order;
    std::vector<uint8_t> bytes;
  };

  void Add(uint32_t tick, Order order, std::vector<uint8_t> bytes);
  void AddMeta(uint32_t tick, uint8_t type, const std::vector<uint8_t>& data);

  std::vector<Event> events_;
};

class MidiFile {
 public:
  explicit MidiFile(int ticksPerQuarter);

  int TicksPerQuarter() const { return ticksPerQuarter_; }
  // The first track added is the conductor track.
  MidiTrack& AddTrack(const std::string& name);
  // Every track ends here, so a looping player restarts on the beat.
  void SetEnd(uint32_t tick) { end_ = tick; }

  std::vector<uint8_t> Encode() const;
  // Throws std::runtime_error when the file cannot be written.
  void Write(const std::filesystem::path& file) const;

 private:
  int ticksPerQuarter_;
  uint32_t end_ = 0;
  std::deque<MidiTrack> tracks_;  // a deque: AddTrack's references stay valid
};

}  // namespace assets
