/*
 * Turns compact text into MIDI events: note names become key numbers, chord symbols become a root,
 * bass and interval list, and a bar string becomes timed ChordSpans. Voicing picks actual keys for
 * a chord, and Part's Pads, Arpeggio and Riff walk a span list and send keys through Notes, which
 * humanizes each velocity before writing to the shared MidiTrack. Line parses melody tokens itself
 * and returns its end tick, so lines can be chained. Part and Drums write their channel setup at
 * tick 0 in their constructors.
 */
#include "assets/Score.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace assets {
namespace {

// Semitones above C for a natural note letter in either case, or -1 for any other character, which
// callers treat as "not a note".
int PitchClassOf(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return -1;
  }
}

// Reads a letter and its sharps or flats from the front of `text`.
int TakePitchClass(std::string_view& text) {
  if (text.empty() || PitchClassOf(text.front()) < 0) {
    throw std::invalid_argument("not a note name: " + std::string(text));
  }
  int pitchClass = PitchClassOf(text.front());
  text.remove_prefix(1);
  // Any run of '#' and 'b' is summed, so "C##" is 2 and "Ebb" is 2; the letter is consumed first,
  // so a leading "b" is still the note B.
  while (!text.empty() && (text.front() == '#' || text.front() == 'b')) {
    pitchClass += text.front() == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  // Adding 12 brings a flat below C back into range: "Cb" sums to -1 and returns 11.
  return (pitchClass + 12) % 12;
}

// Maps a quality suffix to intervals above the root, built once on first call and returned by
// reference. Intervals past 12 (14, 18) put the tone in the next octave, and Voicing keeps that
// height.
const std::map<std::string_view, std::vector<int>>& Qualities() {
  static const std::map<std::string_view, std::vector<int>> qualities = {
      {"", {0, 4, 7}},
      {"m", {0, 3, 7}},
      {"5", {0, 7}},
      {"6", {0, 4, 7, 9}},
      {"m6", {0, 3, 7, 9}},
      {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},
      {"9", {0, 4, 7, 10, 14}},
      {"m9", {0, 3, 7, 10, 14}},
      {"maj9", {0, 4, 7, 11, 14}},
      {"add9", {0, 4, 7, 14}},
      {"madd9", {0, 3, 7, 14}},
      {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},
      {"7sus4", {0, 5, 7, 10}},
      {"dim", {0, 3, 6}},
      {"aug", {0, 4, 8}},
      {"m7b5", {0, 3, 6, 10}},
      {"maj7#11", {0, 4, 7, 11, 18}},
  };
  return qualities;
}

// Every piece is kept, even empty ones: "a||b" gives "a", "", "b", and empty text gives one empty
// piece. The views point into the storage behind `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) {
      return parts;
    }
    text.remove_prefix(at + 1);
  }
}

// Runs of spaces yield no words, because pieces left empty after trimming are dropped.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::string_view part : Split(text, ' ')) {
    // Line breaks and tabs inside the text count as spaces too.
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) {
      part.remove_prefix(1);
    }
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) {
      part.remove_suffix(1);
    }
    if (!part.empty()) {
      words.push_back(part);
    }
  }
  return words;
}

// The key of `pitch`'s pitch class within [lowest, lowest + 11]; the inner "+ 12" keeps the
// remainder non-negative when pitch is below lowest. Example: Wrap(2, 40) is 40 + ((-38 % 12) +
// 12) % 12 = 40 + 10 = 50, a D.
int Wrap(int pitch, int lowest) {
  return lowest + ((pitch - lowest) % 12 + 12) % 12;
}

}  // namespace

int PitchOf(std::string_view name) {
  std::string_view rest = name;
  // The natural letter is read before TakePitchClass consumes it; an empty name gives '?', which
  // makes TakePitchClass throw.
  const char letter = rest.empty() ? '?' : rest.front();
  int pitchClass = TakePitchClass(rest);
  // A flat or sharp may cross the octave (Cb4 is B3), so count from the letter.
  const int shift = pitchClass - PitchClassOf(letter);
  // A shift of more than six semitones means TakePitchClass wrapped past the octave. Cb4: class
  // 11, shift 11, crossing -12, so (4 + 1) * 12 + 0 + 11 - 12 = 59; B#4 gives 60 + 11 - 11 + 12 =
  // 72.
  const int crossing = shift > 6 ? -12 : (shift < -6 ? 12 : 0);
  if (rest.empty()) {
    throw std::invalid_argument("no octave in " + std::string(name));
  }
  // atoi accepts a sign, so "C-1" is octave -1, key 0.
  const int octave = std::atoi(std::string(rest).c_str());
  return (octave + 1) * 12 + PitchClassOf(letter) + shift + crossing;
}

Chord ParseChord(std::string_view symbol) {
  Chord chord;
  std::string_view rest = symbol;
  chord.root = TakePitchClass(rest);
  chord.bass = chord.root;
  // The slash is searched only after the root is consumed, and the quality must match exactly what
  // lies between them: "D/F#" gives root 2, bass 6 and the major triad under the empty key.
  const std::size_t slash = rest.find('/');
  if (slash != std::string_view::npos) {
    std::string_view bass = rest.substr(slash + 1);
    // Only a pitch class is taken from the bass; any text after it is not looked at.
    chord.bass = TakePitchClass(bass);
    rest = rest.substr(0, slash);
  }
  const auto quality = Qualities().find(rest);
  if (quality == Qualities().end()) {
    throw std::invalid_argument("unknown chord " + std::string(symbol));
  }
  chord.tones = quality->second;
  return chord;
}

// Bars holding no symbols, such as the empty pieces around a leading, trailing or doubled "|", are
// skipped without advancing time.
std::vector<ChordSpan> Progression(std::string_view bars, uint32_t start) {
  std::vector<ChordSpan> spans;
  uint32_t barStart = start;
  for (std::string_view bar : Split(bars, '|')) {
    const std::vector<std::string_view> symbols = Words(bar);
    if (symbols.empty()) {
      continue;
    }
    // Integer division: three chords get 640 ticks each; seven get 274 each, and the bar's last
    // two ticks carry no chord.
    const uint32_t length = kBar / static_cast<uint32_t>(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      spans.push_back(
          {barStart + static_cast<uint32_t>(i) * length, length, ParseChord(symbols[i])});
    }
    barStart += kBar;
  }
  return spans;
}

// Each inversion stacks `voices` consecutive chord tones from tone `inversion`, an octave higher
// each time the list wraps, and is tried on every base of the root's class from centre - 30 up to
// below centre + 12. The score is 2 * |sum - centre * voices|, plus the span and 24 per semitone
// between neighbours, both times voices; the lowest wins and ties keep the earlier candidate.
// Example: C major, three voices, centre 60 gives 55 60 64, scoring 2 + 27 = 29. A chord without
// tones returns an empty vector.
std::vector<int> Voicing(const Chord& chord, int centre, int voices) {
  const int count = static_cast<int>(chord.tones.size());
  std::vector<int> best;
  int bestDistance = 1 << 30;
  for (int inversion = 0; inversion < count; ++inversion) {
    std::vector<int> shape;
    for (int k = 0; k < voices; ++k) {
      const int index = (k + inversion) % count;
      // Inversion 1 of a four-voice C triad: indices 1 2 0 1, octaves 0 0 1 1, giving offsets 4 7
      // 12 16.
      const int octave = (k + inversion) / count;
      shape.push_back(chord.tones[index] + 12 * octave);
    }
    std::sort(shape.begin(), shape.end());
    for (int base = Wrap(chord.root, centre - 30); base < centre + 12; base += 12) {
      int sum = 0;
      for (int tone : shape) {
        sum += base + tone;
      }
      int distance = std::abs(2 * sum - 2 * centre * voices) +
                     std::abs(shape.back() - shape.front()) * voices;  // keep it close
      for (std::size_t k = 1; k < shape.size(); ++k) {
        // The offsets share one base, so a semitone between offsets is a semitone between the
        // keys.
        if (shape[k] - shape[k - 1] == 1) {
          distance += 24 * voices;  // neighbouring voices a semitone apart sound muddy
        }
      }
      if (distance < bestDistance) {
        bestDistance = distance;
        best.clear();
        for (int tone : shape) {
          best.push_back(base + tone);
        }
      }
    }
  }
  std::sort(best.begin(), best.end());
  return best;
}

Part::Part(MidiTrack& track, const Instrument& instrument)
    : track_(track), channel_(instrument.channel) {
  // Every controller is set at the start, so a loop back to it restores them.
  track_.Controller(0, channel_, 0, 0);  // General MIDI bank
  track_.Program(0, channel_, instrument.program);
  track_.Controller(0, channel_, 7, instrument.volume);
  track_.Controller(0, channel_, 10, instrument.pan);
  track_.Controller(0, channel_, 91, instrument.reverb);
  track_.Controller(0, channel_, 93, instrument.chorus);
  // Expression (CC 11) starts at full, 127, until Expression ramps it.
  track_.Controller(0, channel_, 11, 127);
}

// A linear congruential step on variation_, which starts at 1 in every Part, so each run gives the
// same velocities. The offset (variation_ >> 16) % 7 - 3 lies in -3..3 and is drawn once per key,
// so the notes of one chord differ slightly.
int Part::Humanize(int velocity) {
  variation_ = variation_ * 1103515245u + 12345u;
  return velocity + static_cast<int>((variation_ >> 16) % 7) - 3;
}

uint32_t Part::Line(uint32_t start, std::string_view notes, int velocity, int transpose) {
  // now advances by each token's full length, rests included; bar lines only check the running
  // total.
  uint32_t now = start;
  for (std::string_view token : Words(notes)) {
    if (token == "|") {
      // A bar line: a miscounted bar would shift the rest of the line.
      if ((now - start) % kBar != 0) {
        throw std::invalid_argument("a bar of the wrong length before " +
                                    std::to_string((now - start) / kBar + 1) + " |");
      }
      continue;
    }
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) {
      throw std::invalid_argument("no length in " + std::string(token));
    }
    std::string_view marks = token.substr(colon + 1);
    // atoi stops at the first mark, so "6>" reads 6, which is 720 ticks.
    const int steps = std::atoi(std::string(marks).c_str());
    const uint32_t length = static_cast<uint32_t>(steps) * kStep;
    const bool accent = marks.find('>') != std::string_view::npos;
    // By default a note sounds nine tenths of its length: 4 sixteenths (480 ticks) sound 432. "."
    // is checked before "_", so it wins when both appear.
    uint32_t sounding = length - length / 10;
    if (marks.find('.') != std::string_view::npos) {
      sounding = length / 2;
    } else if (marks.find('_') != std::string_view::npos) {
      sounding = length;
    }
    const std::string_view pitches = token.substr(0, colon);
    if (pitches != "r") {
      std::vector<int> keys;
      for (std::string_view name : Split(pitches, '+')) {
        keys.push_back(PitchOf(name) + transpose);
      }
      // The accent is added before humanizing, so an accented note still varies by up to 3.
      Notes(now, sounding, keys, accent ? velocity + 16 : velocity);
    }
    now += length;
  }
  return now;
}

void Part::Notes(uint32_t start, uint32_t length, const std::vector<int>& pitches, int velocity) {
  for (int pitch : pitches) {
    track_.Note(start, channel_, pitch, Humanize(velocity), length);
  }
}

void Part::Pads(const std::vector<ChordSpan>& chords, int centre, int voices, int velocity) {
  for (const ChordSpan& span : chords) {
    Notes(span.start, span.length, Voicing(span.chord, centre, voices), velocity);
  }
}

void Part::Arpeggio(const std::vector<ChordSpan>& chords, int centre, std::string_view order,
                    uint32_t step, int velocity, int ring) {
  // One more voice than the highest digit, so every index has a tone: "0121" asks for three.
  int voices = 1;
  for (char c : order) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      voices = std::max(voices, c - '0' + 1);
    }
  }
  const auto size = static_cast<uint32_t>(order.size());
  for (const ChordSpan& span : chords) {
    const std::vector<int> voicing = Voicing(span.chord, centre, voices);
    const uint32_t end = span.start + span.length;
    for (uint32_t tick = span.start; tick < end; tick += step) {
      // The position counts from tick 0, not the span's start, so a new chord takes the pattern up
      // where it stands instead of restarting it.
      const char c = order[(tick / step) % size];
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        continue;
      }
      // Ring on, but stop before the same note comes round again or the chord changes.
      uint32_t length = static_cast<uint32_t>(ring) * step;
      // Example: order "0121", ring 4; the "1" at position 1 meets another "1" two steps later, so
      // it rings 2 steps.
      for (uint32_t k = 1; k < static_cast<uint32_t>(ring); ++k) {
        if (order[(tick / step + k) % size] == c) {
          length = k * step;
          break;
        }
      }
      length = std::min(length, end - tick);
      // After clipping at the chord's end, each note sounds seven eighths of its length.
      Notes(tick, length - length / 8, {voicing[static_cast<std::size_t>(c - '0')]}, velocity);
    }
  }
}

void Part::Riff(const std::vector<ChordSpan>& chords, std::string_view rhythm, int lowest,
                int velocity) {
  const auto size = static_cast<uint32_t>(rhythm.size());
  for (const ChordSpan& span : chords) {
    // "R" and "O" build on the bass, "F" and "P" on the root, so over "D/F#" an "R" plays F# and
    // an "F" plays A.
    const int bass = Wrap(span.chord.bass, lowest);
    const int root = Wrap(span.chord.root, lowest);
    const uint32_t end = span.start + span.length;
    for (uint32_t tick = span.start; tick < end; tick += kStep) {
      const char c = rhythm[(tick / kStep) % size];
      std::vector<int> pitches;
      switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'R':
          pitches = {bass};
          break;
        case 'O':
          pitches = {bass + 12};
          break;
        case 'F':
          pitches = {root + 7};
          break;
        case 'P':
          pitches = {root, root + 7, root + 12};
          break;
        // ".", "-" and any other character start nothing.
        default:
          continue;
      }
      uint32_t length = kStep;
      // Following "-" steps extend the note up to the chord's end: "R---" lasts 480 ticks and
      // sounds 450.
      while (tick + length < end && rhythm[((tick + length) / kStep) % size] == '-') {
        length += kStep;
      }
      const bool soft = std::islower(static_cast<unsigned char>(c)) != 0;
      Notes(tick, length - kStep / 4, pitches, soft ? velocity * 3 / 4 : velocity);
    }
  }
}

// Sends CC 11 every 60 ticks from `from` through `to`, interpolated and rounded: 0 to 240 going 0
// to 100 sends 0 25 50 75 100. If the range is not a multiple of 60, the last event lands before
// `to`; when from equals to, x is 1 and one event carries toValue.
void Part::Expression(uint32_t from, uint32_t to, int fromValue, int toValue) {
  constexpr uint32_t kEvery = kStep / 2;
  for (uint32_t tick = from; tick <= to; tick += kEvery) {
    const double x = to > from ? static_cast<double>(tick - from) / (to - from) : 1.0;
    track_.Controller(tick, channel_, 11,
                      static_cast<int>(fromValue + (toValue - fromValue) * x + 0.5));
  }
}

// The same tick-0 setup as Part, fixed to the drum channel with pan centred at 64.
Drums::Drums(MidiTrack& track, int volume, int reverb) : track_(track) {
  track_.Controller(0, kDrumChannel, 0, 0);
  track_.Program(0, kDrumChannel, 0);  // the standard kit
  track_.Controller(0, kDrumChannel, 7, volume);
  track_.Controller(0, kDrumChannel, 10, 64);
  track_.Controller(0, kDrumChannel, 91, reverb);
  track_.Controller(0, kDrumChannel, 11, 127);
}

// Each line's characters are read one sixteenth apiece from `start`, independently of the other
// lines; "X" adds 22 to the velocity, "o" halves it, and any other character is silent.
void Drums::Pattern(uint32_t start, std::initializer_list<DrumLine> lines, int velocity) {
  for (const auto& [key, steps] : lines) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const uint32_t tick = start + static_cast<uint32_t>(i) * kStep;
      switch (steps[i]) {
        case 'x':
          Hit(tick, key, velocity);
          break;
        case 'X':
          Hit(tick, key, velocity + 22);
          break;
        case 'o':
          Hit(tick, key, velocity / 2);
          break;
        default:
          break;
      }
    }
  }
}

// Every hit lasts half a sixteenth, 60 ticks.
void Drums::Hit(uint32_t tick, int key, int velocity) {
  track_.Note(tick, kDrumChannel, key, velocity, kStep / 2);
}

}  // namespace assets
