/*
 * Writes the game's tunes into a temporary folder once per suite and reads each MIDI file back
 * with its own Standard MIDI File parser, so the checks see the bytes the way a player would.
 * SmfReader turns the bytes into a MidiSong of per-track events with absolute ticks; EndTick,
 * Seconds, IsNoteOn and IsNoteOff work on that song. The parameterized tests check each tune's
 * format, length through the tempo map, drums and instruments, and that notes are balanced before
 * a bar-aligned loop end. Two tests render the tunes: one through the fluidsynth program and the
 * game's look-ahead limiter, one through SynthesizeTune and LimitTune. They measure peak and
 * loudness. The Score tests cover note names, chord symbols, voicings and bar counting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/Music.h"
#include "assets/Score.h"
#include "assets/TuneRender.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/MidiCheck.h"
#include "platform/audio/MusicStream.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {

namespace fs = std::filesystem;

// Tick is absolute, the running sum of the delta times. Data holds the one or two data bytes of a
// channel message, or the payload of a meta or system-exclusive event.
struct MidiEvent {
  uint32_t Tick;
  uint8_t Status;  // 0xFF for meta events
  uint8_t Type;    // meta type
  std::vector<uint8_t> Data;
};

// Division is ticks per quarter note. Format stays -1 until a header has been read.
struct MidiSong {
  int Format = -1;
  int Division = 0;
  std::vector<std::vector<MidiEvent>> Tracks;
};

// Reads a Standard MIDI File the way a player does: chunks, delta times,
// running status, meta and system-exclusive events. Throws on anything malformed.
class SmfReader {
 public:
  explicit SmfReader(std::vector<uint8_t> bytes) : b_(std::move(bytes)) {}

  // The header chunk must declare exactly 6 bytes. Tracks are read in file order, and a file that
  // carries bytes past its last declared track is refused.
  MidiSong Read() {
    MidiSong song;
    Expect("MThd");
    if (Big(4) != 6) throw std::runtime_error("header length");
    song.Format = static_cast<int>(Big(2));
    const uint32_t tracks = Big(2);
    song.Division = static_cast<int>(Big(2));
    for (uint32_t t = 0; t < tracks; ++t) song.Tracks.push_back(Track());
    if (at_ != b_.size()) throw std::runtime_error("bytes after the last track");
    return song;
  }

 private:
  // Bounds against end_, the end of the current chunk rather than the file, so an event that
  // overruns its track's declared length throws here.
  uint8_t Byte() {
    if (at_ >= end_) throw std::runtime_error("event runs past its chunk");
    return b_[at_++];
  }
  // Big-endian: the bytes 01 E0 read as 0x01E0 = 480.
  uint32_t Big(int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | Byte();
    return value;
  }
  // Seven bits per byte, with the top bit marking that more follow. For example, 0x81 0x48 gives 1
  // << 7 | 0x48 = 200. A fifth continuation byte throws.
  uint32_t Variable() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t c = Byte();
      value = value << 7 | (c & 0x7F);
      if (c < 0x80) return value;
    }
    throw std::runtime_error("variable-length number longer than 4 bytes");
  }
  // Resets end_ to the file's size, since a chunk tag lies outside any chunk; until then end_
  // still marks the previous track's end.
  void Expect(const char* tag) {
    end_ = b_.size();
    for (int i = 0; i < 4; ++i)
      if (Byte() != static_cast<uint8_t>(tag[i]))
        throw std::runtime_error("missing " + std::string(tag));
  }

  std::vector<MidiEvent> Track() {
    Expect("MTrk");
    const uint32_t length = Big(4);
    // From here Byte refuses to read beyond the length the chunk declares, and that length is
    // checked against the file.
    end_ = at_ + length;
    if (end_ > b_.size()) throw std::runtime_error("track runs past the file");
    std::vector<MidiEvent> events;
    uint32_t tick = 0;
    uint8_t running = 0;
    while (at_ < end_) {
      tick += Variable();
      MidiEvent e{tick, Byte(), 0, {}};
      if (e.Status == 0xFF) {
        e.Type = Byte();
        e.Data.resize(Variable());
        for (uint8_t& d : e.Data) d = Byte();
      } else if (e.Status == 0xF0 || e.Status == 0xF7) {
        e.Data.resize(Variable());
        for (uint8_t& d : e.Data) d = Byte();
      } else {
        // With running status the status byte is left out; stepping at_ back lets the same byte be
        // read again as the first data byte.
        if (e.Status < 0x80) {  // running status: this byte is data
          if (running == 0) throw std::runtime_error("data byte without a status");
          --at_;
          e.Status = running;
        }
        // Only channel messages set the running status; meta and system-exclusive events leave it
        // as it was.
        running = e.Status;
        const int kind = e.Status >> 4;
        e.Data.push_back(Byte());
        // Program change (0xC) and channel pressure (0xD) carry one data byte; every other channel
        // message carries two.
        if (kind != 0xC && kind != 0xD) e.Data.push_back(Byte());
      }
      events.push_back(e);
    }
    // Every track must end with the End of Track meta event (type 0x2F), which also makes back()
    // safe in EndTick.
    if (events.empty() || events.back().Status != 0xFF || events.back().Type != 0x2F)
      throw std::runtime_error("track does not close with End of Track");
    return events;
  }

  std::vector<uint8_t> b_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
};

MidiSong ReadSong(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return SmfReader({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}).Read();
}

// Each track's last event is its End of Track, so this is the tick where the file ends and the
// player loops.
uint32_t EndTick(const MidiSong& song) {
  uint32_t end = 0;
  for (const auto& track : song.Tracks) end = std::max(end, track.back().Tick);
  return end;
}

// Plays through the tempo map: microseconds per quarter note change at tempo events.
double Seconds(const MidiSong& song) {
  // Until a tempo event says otherwise, a quarter lasts 500000 microseconds. A tempo event at tick
  // 0 replaces this entry, and the event's three data bytes are read big-endian.
  std::map<uint32_t, uint32_t> tempi = {{0, 500000}};
  for (const auto& track : song.Tracks)
    for (const MidiEvent& e : track)
      if (e.Status == 0xFF && e.Type == 0x51)
        tempi[e.Tick] = e.Data[0] << 16 | e.Data[1] << 8 | e.Data[2];
  const uint32_t end = EndTick(song);
  double seconds = 0;
  for (auto it = tempi.begin(); it != tempi.end(); ++it) {
    // Each tempo holds until the next change or the end. For example, with a Division of 480 and
    // 500000 microseconds per quarter, 960 ticks give 960 / 480 * 0.5 = 1 second.
    const uint32_t until = std::next(it) == tempi.end() ? end : std::min(end, std::next(it)->first);
    if (until > it->first) seconds += double(until - it->first) / song.Division * it->second / 1e6;
  }
  return seconds;
}

bool IsNoteOn(const MidiEvent& e) {
  // A note-on with velocity 0 counts as a release, matching IsNoteOff.
  return (e.Status >> 4) == 0x9 && e.Data[1] > 0;
}
bool IsNoteOff(const MidiEvent& e) {
  return (e.Status >> 4) == 0x8 || ((e.Status >> 4) == 0x9 && e.Data[1] == 0);
}

// The parameter is a file name inside the music folder that WriteMusic fills once for the whole
// suite.
class MusicTest : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    runDir_ = fs::temp_directory_path() / ("mirsel-music-" + std::to_string(::getpid()));
    assets::WriteMusic(runDir_);
  }
  static void TearDownTestSuite() { fs::remove_all(runDir_); }

  MidiSong Song() const { return ReadSong(runDir_ / "music" / GetParam()); }

  static inline fs::path runDir_;
};

TEST_P(MusicTest, IsAFormat1FileWithSeveralTracks) {
  MidiSong song;
  ASSERT_NO_THROW(song = Song());
  EXPECT_EQ(song.Format, 1);
  EXPECT_GT(song.Division, 0);
  // A Division with its top bit set would mean SMPTE frames rather than ticks.
  EXPECT_LT(song.Division, 0x8000) << "ticks per quarter, not SMPTE time";
  EXPECT_GE(song.Tracks.size(), 4u);
}

// The game plays only tunes that pass its check.
TEST_P(MusicTest, PassesTheGamesTuneCheck) {
  std::string error;
  EXPECT_TRUE(platform::CheckMidiFile(runDir_ / "music" / GetParam(), error)) << error;
}

TEST_P(MusicTest, LastsBetweenOneAndTwoMinutes) {
  const double seconds = Seconds(Song());
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 120.0);
}

TEST_P(MusicTest, DrumsPlayOnChannel10AndEveryOtherChannelChoosesItsInstrument) {
  std::set<int> programmed;
  int drumHits = 0;
  for (const auto& track : Song().Tracks)
    for (const MidiEvent& e : track) {
      // Channels are zero-based here, so channel 9 is General MIDI's drum channel 10.
      const int channel = e.Status & 0x0F;
      if ((e.Status >> 4) == 0xC) programmed.insert(channel);
      if (!IsNoteOn(e)) continue;
      if (channel == 9) {
        ++drumHits;
        EXPECT_GE(e.Data[0], 35);  // the General MIDI kit
        EXPECT_LE(e.Data[0], 81);
      } else {
        // programmed persists across tracks in file order, so a program change in an earlier track
        // counts for later ones.
        EXPECT_TRUE(programmed.count(channel))
            << "channel " << channel + 1 << " plays before choosing";
      }
    }
  EXPECT_GT(drumHits, 50);
  EXPECT_GE(programmed.size(), 4u);
}

// The player loops at the end of the file: a note still held there would hang
// over the restart, and an end off the bar line would stumble into bar one.
TEST_P(MusicTest, EveryNoteEndsByTheLoopPointOnABarLine) {
  const MidiSong song = Song();
  const uint32_t end = EndTick(song);
  // This assumes four quarters per bar. With a Division of 480, the end must be a multiple of
  // 1920.
  EXPECT_EQ(end % (4 * song.Division), 0u) << "ends inside a bar";
  for (const auto& track : song.Tracks) {
    std::map<std::pair<int, int>, int> held;
    for (const MidiEvent& e : track) {
      const std::pair<int, int> key{e.Status & 0x0F, e.Status < 0xF0 ? e.Data[0] : 0};
      if (IsNoteOn(e)) ++held[key];
      if (IsNoteOff(e)) {
        EXPECT_GT(held[key], 0) << "release of a note that is not held";
        --held[key];
      }
    }
    for (const auto& [key, count] : held)
      EXPECT_EQ(count, 0) << "note " << key.second << " never released";
  }
}

// The game plays the tunes through FluidSynth at the player's mastered gain. A
// tune whose loud passages came near full scale would leave the effects no
// room; one far quieter would be lost under them. Rendered here, once through,
// by FluidSynth's own program with the soundfont the game finds.
TEST_P(MusicTest, LoudestPassagePeaksUnderMinus6DbfsAtTheGamesGain) {
  // Through the limiter the game puts on the music, as the game plays it.
  const fs::path raw = runDir_ / (std::string(GetParam()) + ".raw");
  // Renders raw 32-bit floats at 44100 Hz at the player's gain; the paths are single-quoted for
  // the shell.
  const std::string command = "fluidsynth -ni -q -r 44100 -T raw -O float -g " +
                              std::to_string(platform::TKbgmPlayer::MasteredGain) + " -F '" +
                              raw.string() + "' /usr/share/sounds/sf2/default-GM.sf2 '" +
                              (runDir_ / "music" / GetParam()).string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples;
  // Reads until a whole float can no longer be read, so a trailing partial sample is dropped.
  for (float sample = 0.0f; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
    samples.push_back(sample);
  }
  platform::TLookAheadLimiter(44100, 2, platform::MusicPeaks).Process(samples);
  float peak = 0.0f;
  for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
  const std::size_t count = samples.size();
  // Two channels times 44100 frames times 60 seconds is one minute of stereo.
  ASSERT_GT(count, 2u * 44100 * 60) << "less than a minute rendered";
  const double peakDb = 20 * std::log10(peak);
  RecordProperty("PeakDb", std::to_string(peakDb));
  // -6 dBFS is a peak of about 0.5 of full scale; -24 dBFS is about 0.063.
  EXPECT_LT(peakDb, -6.0);
  EXPECT_GT(peakDb, -24.0);
}

// The Windows game plays the tunes as rendered here, through the music's
// limiter, as the Linux player plays them: the drums' peaks are turned down
// smoothly ahead of time, never cut flat at the ceiling, and the tune keeps
// its loudness.
TEST_P(MusicTest, RenderedTuneIsTurnedDownNotClippedAndKeepsItsLoudness) {
  assets::TRenderedTune tune;
  std::vector<float> samples;
  std::string error;
  ASSERT_TRUE(assets::SynthesizeTune(runDir_ / "music" / GetParam(),
                                     "/usr/share/sounds/sf2/default-GM.sf2", samples, tune, error))
      << error;
  const audio_fixture::TLevels synthesized = audio_fixture::Levels(samples);
  assets::LimitTune(samples, tune);
  ASSERT_EQ(samples.size(), static_cast<size_t>(4 * tune.LoopStart)) << "out of step with the loop";
  const audio_fixture::TLevels limited = audio_fixture::Levels(samples);
  RecordProperty("PeakDb", std::to_string(limited.PeakDb));
  RecordProperty("LoudestSecondDb", std::to_string(limited.LoudestSecondDb));
  RecordProperty("SynthesizedPeakDb", std::to_string(synthesized.PeakDb));
  RecordProperty("SynthesizedLoudestSecondDb", std::to_string(synthesized.LoudestSecondDb));
  RecordProperty("FlatTops", std::to_string(limited.FlatTops));
  EXPECT_GT(synthesized.PeakDb, limited.PeakDb) << "nothing to limit";
  // The 1e-4 dB allows for float rounding at the limiter's ceiling.
  EXPECT_LE(limited.PeakDb, 20 * std::log10(platform::MusicPeakLevel) + 1e-4);
  EXPECT_EQ(limited.FlatTops, 0u);
  // Where the tunes were mastered, against the effects: the loudest second of
  // either near -21.3 dBFS, some 4.5 dB under the synthesizer's.
  EXPECT_NEAR(limited.LoudestSecondDb, -21.3, 0.5);
}

// Each test takes its name from the file's first five characters, "title" or "stage".
INSTANTIATE_TEST_SUITE_P(Tunes, MusicTest, ::testing::Values("title.mid", "stage.mid"),
                         [](const auto& info) { return std::string(info.param).substr(0, 5); });

TEST(Score, NoteNamesGiveMidiKeys) {
  // C4 is 60. Cb4 and B#3 cross the octave boundary and land on 59 and 60.
  const std::pair<const char*, int> cases[] = {{"C4", 60},  {"A4", 69},  {"F#3", 54}, {"Bb2", 46},
                                               {"Cb4", 59}, {"B#3", 60}, {"E1", 28}};
  for (const auto& [name, key] : cases) EXPECT_EQ(assets::PitchOf(name), key) << name;
  EXPECT_THROW(assets::PitchOf("H4"), std::invalid_argument);
  EXPECT_THROW(assets::PitchOf("C"), std::invalid_argument);
}

TEST(Score, ChordSymbolsGiveRootBassAndTones) {
  const struct {
    const char* Symbol;
    int Root, Bass;
    // Tones are semitones above the root. Bass differs from Root only in a slash chord such as
    // D/F#.
    std::vector<int> Tones;
  } cases[] = {{"Bm", 11, 11, {0, 3, 7}},
               {"F#sus4", 6, 6, {0, 5, 7}},
               {"D/F#", 2, 6, {0, 4, 7}},
               {"Ebmaj7", 3, 3, {0, 4, 7, 11}},
               {"Em9", 4, 4, {0, 3, 7, 10, 14}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    const assets::Chord chord = assets::ParseChord(c.Symbol);
    EXPECT_EQ(chord.root, c.Root);
    EXPECT_EQ(chord.bass, c.Bass);
    EXPECT_EQ(chord.tones, c.Tones);
  }
  EXPECT_THROW(assets::ParseChord("Cblues"), std::invalid_argument);
}

TEST(Score, VoicingsStayNearTheirCentreInsideTheChord) {
  const assets::Chord chord = assets::ParseChord("Gmaj7");
  const std::vector<int> voicing = assets::Voicing(chord, 64, 4);
  ASSERT_EQ(voicing.size(), 4u);
  for (std::size_t i = 0; i < voicing.size(); ++i) {
    EXPECT_TRUE(std::set<int>({7, 11, 2, 6}).count(voicing[i] % 12)) << voicing[i];
    // Each voice stays within 9 semitones of the requested centre, 64.
    EXPECT_NEAR(voicing[i], 64, 9);
    if (i > 0) {
      EXPECT_GT(voicing[i] - voicing[i - 1], 1) << "voices a semitone apart";
    }
  }
}

TEST(Score, AMiscountedBarIsRefused) {
  assets::MidiFile file(assets::kTicksPerQuarter);
  assets::Part part(file.AddTrack("test"), {"test", 0, 0, 100, 64, 0, 0});
  // The durations in each bar must add to 16: 4 + 4 + 8 passes, while 4 + 4 + 6 = 14 throws.
  EXPECT_EQ(part.Line(0, "C5:4 D5:4 E5:8 | G5:16", 90), assets::Bars(2));
  EXPECT_THROW(part.Line(0, "C5:4 D5:4 E5:6 | G5:16", 90), std::invalid_argument);
}

}  // namespace
