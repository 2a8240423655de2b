#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/Midi.h"

// Writing music for the MIDI writer: note names, chord symbols, progressions,
// melody lines in a compact text form, and parts that voice, arpeggiate and
// play bass lines over a progression. Everything is in 4/4.
namespace assets {

constexpr int kTicksPerQuarter = 480;
constexpr uint32_t kStep = kTicksPerQuarter / 4;  // a sixteenth note
constexpr uint32_t kBar = 16 * kStep;

constexpr uint32_t Bars(int bars) {
  return static_cast<uint32_t>(bars) * kBar;
}

// "C4" is middle C (60); "F#3", "Bb2". Throws std::invalid_argument.
int PitchOf(std::string_view name);

struct Chord {
  int root = 0;            // pitch class, C = 0
  int bass = 0;            // pitch class of the lowest note: the root unless "/X" is given
  std::vector<int> tones;  // semitones above the root, the root (0) first
};

// "Bm", "F#", "Gmaj7", "Em9", "A7", "Dsus4", "Cadd9", "E5", "D/F#"...
// Throws std::invalid_argument on a symbol it does not know.
Chord ParseChord(std::string_view symbol);

struct ChordSpan {
  uint32_t start;
  uint32_t length;
  Chord chord;
};

// Bars are separated by "|"; the chords within one bar share it equally:
// "Bm | G | Em | F#sus4 F#".
std::vector<ChordSpan> Progression(std::string_view bars, uint32_t start);

// `voices` chord tones in close position (extending the chord upward by
// octaves), the inversion whose middle lies nearest `centre`, lowest first.
std::vector<int> Voicing(const Chord& chord, int centre, int voices);

struct Instrument {
  std::string name;
  int channel;
  int program;  // General MIDI, counted from 0
  int volume;
  int pan;  // 64 centre
  int reverb;
  int chorus;
};

// One instrument on its own track and channel.
class Part {
 public:
  Part(MidiTrack& track, const Instrument& instrument);

  // Plays a line of notes from `start` and returns where it ends. Tokens are
  // "pitch:sixteenths" with optional marks after the length: ">" accent,
  // "." short, "_" held to the full length; "r:4" is a rest and "D5+F#5:4"
  // a double stop; "|" marks a bar line, and a bar that does not add up to 16
  // sixteenths throws std::invalid_argument. Example: "F#4:4 B4:4 C#5:2 D5:6> | B4:16".
  uint32_t Line(uint32_t start, std::string_view notes, int velocity, int transpose = 0);
  void Notes(uint32_t start, uint32_t length, const std::vector<int>& pitches, int velocity);

  // Sustained chords, voiced around `centre`.
  void Pads(const std::vector<ChordSpan>& chords, int centre, int voices, int velocity);
  // Broken chords: `order` lists voice indices (lowest 0) or "." for a rest,
  // one per `step`, repeated through each chord; each note rings `ring` steps.
  void Arpeggio(const std::vector<ChordSpan>& chords, int centre, std::string_view order,
                uint32_t step, int velocity, int ring = 1);
  // A bass line or riff by rhythm, one letter per sixteenth from the bar line:
  // "R" the bass note, "O" its octave, "F" the fifth above the root, "P" a
  // power chord (root, fifth, octave); lower case plays the same softer; "-"
  // holds, "." is silent. The bass note is placed in the octave from `lowest` up.
  void Riff(const std::vector<ChordSpan>& chords, std::string_view rhythm, int lowest,
            int velocity);

  // A gradual change of expression (CC 11) from `from` to `to`.
  void Expression(uint32_t from, uint32_t to, int fromValue, int toValue);

 private:
  int Humanize(int velocity);

  MidiTrack& track_;
  int channel_;
  uint32_t variation_ = 1;
};

// General MIDI percussion keys.
enum DrumKey : int {
  kKick = 36,
  kSideStick = 37,
  kSnare = 38,
  kClap = 39,
  kFloorTom = 41,
  kClosedHat = 42,
  kPedalHat = 44,
  kLowTom = 45,
  kOpenHat = 46,
  kMidTom = 47,
  kHighTom = 50,
  kCrash = 49,
  kRide = 51,
  kRideBell = 53,
  kTambourine = 54,
  kSplash = 55,
  kCrash2 = 57,
  kShaker = 70,
};

using DrumLine = std::pair<int, std::string_view>;

// The drum kit on channel 10.
class Drums {
 public:
  Drums(MidiTrack& track, int volume, int reverb);

  // One bar (or as many steps as the lines are long) from `start`: per key a
  // line of sixteenths, "x" a hit, "X" an accent, "o" a ghost note, "." rest.
  void Pattern(uint32_t start, std::initializer_list<DrumLine> lines, int velocity);
  void Hit(uint32_t tick, int key, int velocity);

 private:
  MidiTrack& track_;
};

}  // namespace assets
