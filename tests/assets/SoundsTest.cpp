/*
 * Generates every sound effect once per suite with assets::WriteSounds into a per-process
 * temporary folder, then reads each file back with a small RIFF chunk reader into a WaveFile. The
 * tests then check format, peak and RMS levels, quiet edges, lengths, decay before a restart,
 * relative loudness and byte-for-byte repeatability. Cases() is the one list of the game's file
 * names and their timing limits, and every suite test walks it. All suite tests share runDir_ and
 * waves_, which SetUpTestSuite fills before any of them runs. Two standalone tests cover
 * assets::EncodeWave clamping and WriteSounds reporting a folder it cannot create.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/Sounds.h"
#include "assets/Wave.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 0.016;  // one frame of the game

// A sound effect as the game's loader sees it: a RIFF WAVE file read chunk by chunk.
struct WaveFile {
  // These mirror the fields of the "fmt " chunk and stay zero when the file has none.
  uint16_t Format = 0, Channels = 0, BitsPerSample = 0, BlockAlign = 0;
  uint32_t SampleRate = 0, ByteRate = 0;
  std::vector<int16_t> Samples;
  // Sample count over the rate gives the length only because the files are mono; for example, 4410
  // samples at 44100 Hz give 0.1 s.
  double Seconds() const { return static_cast<double>(Samples.size()) / SampleRate; }
};

// Little-endian read that walks from the highest byte down, shifting each one in; bytes 0x34 0x12
// give 0x1234. b.at throws on a read past the end instead of reading stray memory.
uint32_t Le(const std::vector<uint8_t>& b, std::size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b.at(at + i);
  return value;
}

// Binary mode keeps the bytes exact. A file that cannot be opened yields an empty vector.
std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails the test (and returns what it got) when the file is not a well-formed WAVE.
WaveFile ParseWave(const fs::path& file) {
  const std::vector<uint8_t> b = ReadBytes(file);
  WaveFile wave;
  // 44 bytes is the smallest canonical header, but parsing goes on down to 12 bytes so that the
  // RIFF and WAVE checks below can still report what they see.
  EXPECT_GE(b.size(), 44u);
  if (b.size() < 12) return wave;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size counts everything after its own 8-byte tag and size field.
  EXPECT_EQ(Le(b, 4, 4), b.size() - 8) << "RIFF size";
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
  bool sawFormat = false, sawData = false;
  // Each chunk is an 8-byte header (tag and size) followed by its body; the loop stops when no
  // full header is left.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string tag(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = Le(b, at + 4, 4);
    EXPECT_LE(at + 8 + size, b.size()) << tag << " chunk runs past the end";
    // Stops at a chunk whose size overruns the file, so the fields and samples below never read
    // past the end.
    if (at + 8 + size > b.size()) break;
    if (tag == "fmt ") {
      sawFormat = true;
      // Offsets are fixed within the fmt body: format at 0, channels at 2, rate at 4, byte rate at
      // 8, block align at 12, bits at 14.
      wave.Format = static_cast<uint16_t>(Le(b, at + 8, 2));
      wave.Channels = static_cast<uint16_t>(Le(b, at + 10, 2));
      wave.SampleRate = Le(b, at + 12, 4);
      wave.ByteRate = Le(b, at + 16, 4);
      wave.BlockAlign = static_cast<uint16_t>(Le(b, at + 20, 2));
      wave.BitsPerSample = static_cast<uint16_t>(Le(b, at + 22, 2));
    } else if (tag == "data") {
      sawData = true;
      // Reads 16-bit samples in pairs of bytes; an odd last byte is dropped.
      for (std::size_t i = 0; i + 1 < size; i += 2)
        wave.Samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
    }
    // Chunk bodies of odd size are followed by one pad byte, so the next chunk starts at an even
    // offset.
    at += 8 + size + (size & 1);
  }
  EXPECT_TRUE(sawFormat);
  EXPECT_TRUE(sawData);
  return wave;
}

int Peak(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int peak = 0;
  // The range is clipped to the vector's size. std::abs works on the sample promoted to int, so
  // -32768 gives 32768 rather than overflowing.
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

double Rms(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  std::size_t n = 0;
  // Squares are summed in double so that long sounds cannot overflow.
  for (std::size_t i = from; i < std::min(to, s.size()); ++i, ++n) sum += double(s[i]) * s[i];
  // An empty range gives 0 rather than dividing by zero.
  return n == 0 ? 0.0 : std::sqrt(sum / n);
}

struct SoundCase {
  const char* File;
  double MinSeconds, MaxSeconds;
  double Restart;  // seconds between the game's restarts of it; 0 when it plays once
};

// When each sound plays decides how long it may be.
const std::vector<SoundCase>& Cases() {
  // Built once on first call, so every test walks the same list in the same order.
  static const std::vector<SoundCase> cases = {
      {"select.wav", 0.05, 0.25, 0},  // cursor moves: short and clean
      {"decide.wav", 0.2, 0.8, 0},
      {"recover0.wav", 0.2, 0.9, 0},
      {"recover1.wav", 0.2, 1.0, 0},
      {"change.wav", 0.05, 0.35, 0},
      {"shield.wav", 0.1, 0.6, 0},
      {"fbomb0.wav", 0.8, 2.5, 0},
      {"fbomb1.wav", 2.0, 3.0, 0},  // the fighter's end
      {"fnshot.wav", 0.03, 0.15, 5 * kFrame},
      {"barrier0.wav", 0.3, 1.0, 0},
      {"barrier1.wav", 0.1, 0.3, 16 * kFrame},
      {"Blaster0.wav", 0.4, 1.0, 0},  // covers the 25-frame charge
      {"Blaster1.wav", 0.4, 1.5, 0},
      {"Blaster2.wav", 0.05, 0.15, 6 * kFrame},
      {"eshot0.wav", 0.05, 0.25, 0},
      {"charge.wav", 0.1, 0.4, 20 * kFrame},
      {"eshot1.wav", 0.2, 1.0, 0},
      {"eshot2.wav", 0.05, 0.25, 0},
      {"ebomb0.wav", 0.4, 1.2, 0},
      {"ebomb1.wav", 0.6, 1.8, 0},
      {"ebomb2.wav", 1.0, 2.5, 0},
      {"hit0.wav", 0.02, 0.15, 0},
      {"hit1.wav", 0.4, 1.6, 0},
      {"hit2.wav", 0.03, 0.15, 7 * kFrame},
  };
  return cases;
}

class SoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps runs of the suite on one machine from sharing a folder.
    runDir_ = fs::temp_directory_path() / ("mirsel-sounds-" + std::to_string(::getpid()));
    assets::WriteSounds(runDir_);
    // A file that is missing reads as no bytes, so ParseWave's expectations report it rather than
    // the later tests crashing.
    for (const SoundCase& c : Cases()) waves_[c.File] = ParseWave(runDir_ / "sound" / c.File);
  }
  static void TearDownTestSuite() { fs::remove_all(runDir_); }

  static inline fs::path runDir_;
  // Filled once and read by all tests; waves_.at throws for a name that Cases() does not list.
  static inline std::map<std::string, WaveFile> waves_;
};

TEST_F(SoundsTest, TheSoundFolderHoldsExactlyTheGamesFiles) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(runDir_ / "sound"))
    names.push_back(entry.path().filename().string());
  std::vector<std::string> expected;
  for (const SoundCase& c : Cases()) expected.push_back(c.File);
  // Both lists are sorted because directory_iterator gives entries in no set order.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);  // case matters: "Blaster0.wav"
}

TEST_F(SoundsTest, EverySoundIs16BitMonoPcmAt44100Hz) {
  for (const SoundCase& c : Cases()) {
    SCOPED_TRACE(c.File);
    const WaveFile& w = waves_.at(c.File);
    // Format 1 is integer PCM; block align 2 and byte rate 88200 follow from 1 channel × 2 bytes ×
    // 44100 Hz.
    EXPECT_EQ(w.Format, 1);
    EXPECT_EQ(w.Channels, 1);
    EXPECT_EQ(w.SampleRate, 44100u);
    EXPECT_EQ(w.BitsPerSample, 16);
    EXPECT_EQ(w.BlockAlign, 2);
    EXPECT_EQ(w.ByteRate, 88200u);
  }
}

// -6 dBFS leaves the mix room for the music and a few sounds at once.
TEST_F(SoundsTest, EverySoundPeaksAtOrBelowMinus6DbfsAndIsAudible) {
  for (const SoundCase& c : Cases()) {
    SCOPED_TRACE(c.File);
    const std::vector<int16_t>& s = waves_.at(c.File).Samples;
    const int peak = Peak(s, 0, s.size());
    // 32768 × 10^(-6/20) is about 16422.
    EXPECT_LE(peak, 16422) << "louder than -6 dBFS";
    // 32768 / 16 = 2048, a factor of 16 below full scale, which is about -24 dB.
    EXPECT_GT(peak, 32768 / 16) << "quieter than -24 dBFS";
    EXPECT_GT(Rms(s, 0, s.size()), 32768 * 0.01) << "next to silent";
  }
}

// The RMS of the loudest 100 ms, in dB.
double Loudness(const std::vector<int16_t>& s) {
  // 4410 samples are 100 ms at 44100 Hz. The window slides in steps of 441 samples (10 ms).
  const std::size_t window = 4410;
  double loudest = 0;
  // The at == 0 test lets a sound shorter than one window still be measured once; Rms clips that
  // window to the sound's end. A silent sound gives log10(0), that is minus infinity.
  for (std::size_t at = 0; at == 0 || at + window <= s.size(); at += 441) {
    loudest = std::max(loudest, Rms(s, at, at + window));
  }
  return 20 * std::log10(loudest);
}

// What the player must not miss over the music (damage, warnings, the state of
// the shield and the banks) is clearly louder than what repeats all through a
// fight (the volley, the beam, the barrier's hum, bolts striking, enemy fire).
TEST_F(SoundsTest, WarningsAndDamageStandAboveWhatRepeats) {
  const char* cues[] = {"shield.wav", "fbomb0.wav",   "fbomb1.wav",  "eshot1.wav",
                        "charge.wav", "recover0.wav", "recover1.wav"};
  const char* repeated[] = {"fnshot.wav", "Blaster2.wav", "barrier1.wav", "hit0.wav",
                            "hit2.wav",   "eshot0.wav",   "eshot2.wav"};
  for (const char* cue : cues) {
    for (const char* other : repeated) {
      // Every cue is compared against every repeated sound, 7 × 7 pairs, and each must be at least
      // 3 dB louder.
      EXPECT_GE(Loudness(waves_.at(cue).Samples), Loudness(waves_.at(other).Samples) + 3.0)
          << cue << " against " << other;
    }
  }
}

TEST_F(SoundsTest, NoSoundClicksAtItsStartOrEnd) {
  constexpr std::size_t kEdge = 11;  // a quarter of a millisecond
  for (const SoundCase& c : Cases()) {
    SCOPED_TRACE(c.File);
    const std::vector<int16_t>& s = waves_.at(c.File).Samples;
    // Asserted first so that the two edge windows cannot overlap and s.size() - kEdge cannot wrap
    // around.
    ASSERT_GT(s.size(), 2 * kEdge);
    const int peak = Peak(s, 0, s.size());
    EXPECT_LE(std::abs(s.front()), 64);
    EXPECT_LE(std::abs(s.back()), 64);
    // Each edge must stay below a quarter of the peak, about -12 dB.
    EXPECT_LT(Peak(s, 0, kEdge), peak / 4) << "starts with a step";
    EXPECT_LT(Peak(s, s.size() - kEdge, s.size()), peak / 4) << "stops with a step";
  }
}

TEST_F(SoundsTest, EachLengthFitsItsEvent) {
  for (const SoundCase& c : Cases()) {
    SCOPED_TRACE(c.File);
    const double seconds = waves_.at(c.File).Seconds();
    EXPECT_GE(seconds, c.MinSeconds);
    EXPECT_LE(seconds, c.MaxSeconds);
  }
}

// The game cuts a sound off when it restarts it; a repeated sound must have
// died away by then, or every restart clicks.
TEST_F(SoundsTest, RepeatedSoundsHaveDiedAwayWhenTheyRestart) {
  for (const SoundCase& c : Cases()) {
    if (c.Restart == 0) continue;
    SCOPED_TRACE(c.File);
    const std::vector<int16_t>& s = waves_.at(c.File).Samples;
    // The cut sits 5 ms before the restart; for fnshot.wav, 5 × 0.016 = 0.08 s gives (0.08 -
    // 0.005) × 44100 = 3307 samples. A factor of 0.03 is about -30 dB.
    const auto cut = static_cast<std::size_t>((c.Restart - 0.005) * 44100);
    EXPECT_LT(Rms(s, cut, s.size()), Peak(s, 0, s.size()) * 0.03)
        << "louder than -30 dB at the cut";
  }
}

TEST_F(SoundsTest, ExplosionsGrowFromTheSmallestEnemyToTheFighter) {
  const char* order[] = {"ebomb0.wav", "ebomb1.wav", "ebomb2.wav", "fbomb1.wav"};
  // Each explosion must be strictly longer than the one before it.
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_LT(waves_.at(order[i - 1]).Seconds(), waves_.at(order[i]).Seconds());
  }
}

TEST_F(SoundsTest, EveryBuildWritesTheSameFiles) {
  // Lies beside runDir_/sound, not inside it, so the folder listing test is unaffected, and
  // TearDownTestSuite removes it with the rest.
  const fs::path again = runDir_ / "again";
  assets::WriteSounds(again);
  for (const SoundCase& c : Cases()) {
    SCOPED_TRACE(c.File);
    EXPECT_TRUE(ReadBytes(again / "sound" / c.File) == ReadBytes(runDir_ / "sound" / c.File));
  }
}

TEST(Wave, SamplesBeyondFullScaleAreClampedNotWrapped) {
  const std::vector<uint8_t> bytes = assets::EncodeWave({2.0f, -2.0f, 0.5f, -1.0f});
  // 44 header bytes plus four 16-bit samples.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  EXPECT_EQ(static_cast<int16_t>(Le(bytes, 44, 2)), 32767);
  EXPECT_EQ(static_cast<int16_t>(Le(bytes, 46, 2)), -32767);
  // The expected values imply scaling by 32767 with rounding, as 0.5 × 32767 = 16383.5 gives
  // 16384, and a clamp to ±32767 that never reaches -32768.
  EXPECT_EQ(static_cast<int16_t>(Le(bytes, 48, 2)), 16384);
  EXPECT_EQ(static_cast<int16_t>(Le(bytes, 50, 2)), -32767);
}

TEST(WriteSounds, AnUnwritableFolderIsReported) {
  const fs::path blocker =
      fs::temp_directory_path() / ("mirsel-not-a-folder-" + std::to_string(::getpid()));
  // A regular file sits where the run folder should be created, so WriteSounds cannot make its
  // folders there.
  std::ofstream(blocker) << "a file where the run folder should be";
  EXPECT_ANY_THROW(assets::WriteSounds(blocker));
  fs::remove(blocker);
}

}  // namespace
