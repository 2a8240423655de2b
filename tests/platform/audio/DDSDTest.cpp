/*
 * Tests the sound device wrapper TDDSD and its waves, which play WAV files written into a
 * temporary folder of each test's own. Tests that check what is heard route the device to a file
 * through the disk driver and read the left channel back in 10 ms peak windows. Tests that check
 * only state or channels use the dummy driver. Each test starts SDL's event system in SetUp and
 * quits it in TearDown, so no device outlives a test.
 */
#include "platform/audio/DDSD.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/platform/audio/AudioFixture.h"

namespace {

using audio_fixture::Envelope;
using audio_fixture::FirstAbove;
using audio_fixture::FirstAtOrBelow;
using audio_fixture::SineWav;
using audio_fixture::TDiskCapture;
using audio_fixture::TEnvGuard;
using audio_fixture::TTempDir;
using audio_fixture::WriteFile;
using platform::TDDSD;
using platform::TDDSDWaveData;

class DDSDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In this style EXPECT_EXIT runs its child by starting the test binary again, not by a plain
    // fork of the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // Created for each test and removed by its destructor after TearDown.
  TTempDir Dir{"ddsd"};
};

// Rising zero crossings per second over [Begin, End).
double Frequency(const std::vector<int16_t>& Samples, size_t Begin, size_t End) {
  // Counts rising crossings and scales them to a second: a 441 Hz tone over 4410 samples, a tenth
  // of a second, gives about 44 crossings, and 44 * 44100 / 4410 is 440.
  int crossings = 0;
  for (size_t i = Begin + 1; i < End; ++i) {
    if (Samples[i - 1] < 0 && Samples[i] >= 0) ++crossings;
  }
  return crossings * double{TDiskCapture::Rate} / static_cast<double>(End - Begin);
}

TEST_F(DDSDTest, APlayedWaveIsHeardOnceAtItsOwnPitchAndLength) {
  const std::string wav = Dir.File("tone.wav");
  // The file is at 22050 Hz while the device runs at 44100, so the pitch check shows the wave was
  // converted and not just copied.
  WriteFile(wav, SineWav(22050, 441.0, 0.3));
  TDiskCapture capture(Dir.File("out.raw"));
  {
    TDDSD ddsd;
    ASSERT_TRUE(ddsd.Initialized());
    TDDSDWaveData wave(ddsd, wav);
    ASSERT_TRUE(wave.HasBuffer());
    wave.PlaySound();
    EXPECT_TRUE(wave.Playing());
    // 700 ms is more than twice the 300 ms tone, so a looping wave would still be playing here.
    SDL_Delay(700);
    EXPECT_FALSE(wave.Playing()) << "plays once, not looping";
  }
  // Read only after the block has closed the device, so the captured file is complete.
  const auto samples = capture.Read();
  const auto peaks = Envelope(samples);
  const int on = FirstAbove(peaks, 1000);
  ASSERT_GE(on, 0) << "nothing was heard";
  // The first silent window after the onset; each window is 10 ms, so 30 windows apart means 300
  // ms heard.
  const int off = FirstAtOrBelow(peaks, 0, on);
  ASSERT_GT(off, on);
  EXPECT_NEAR((off - on) * 10, 300, 30) << "milliseconds heard";
  // SineWav's default level 0.5 peaks near 16384; 50 ms in, the tone is well past its start.
  EXPECT_GT(peaks[on + 5], 16000 * 9 / 10) << "full volume";
  // At 44100 Hz a 10 ms window holds 441 samples; leaving out two windows at each end keeps the
  // edges of the tone out of the count.
  const size_t begin = static_cast<size_t>(on + 2) * 441;
  const size_t end = static_cast<size_t>(off - 2) * 441;
  EXPECT_NEAR(Frequency(samples, begin, end), 441.0, 10.0);
  EXPECT_EQ(FirstAbove(peaks, 0, off), -1) << "heard again after its end";
}

TEST_F(DDSDTest, StopSilencesTheWaveAndDoesNothingWhenIdle) {
  const std::string wav = Dir.File("long.wav");
  WriteFile(wav, SineWav(44100, 300.0, 2.0));
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  TDDSDWaveData wave(ddsd, wav);
  // Stopping a wave that never played changes nothing.
  wave.StopSound();
  EXPECT_FALSE(wave.Playing());
  wave.PlaySound();
  ASSERT_TRUE(wave.Playing());
  wave.StopSound();
  EXPECT_FALSE(wave.Playing());
  wave.StopSound();
  EXPECT_FALSE(wave.Playing());
}

TEST_F(DDSDTest, AnAttachedWavePlaysOnItsOwnChannel) {
  const std::string wav = Dir.File("long.wav");
  WriteFile(wav, SineWav(44100, 300.0, 2.0));
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  ASSERT_EQ(ddsd.ChannelCount(), 32);
  TDDSDWaveData first(ddsd, wav);
  TDDSDWaveData second(ddsd, wav);
  ddsd.Channel(7).Attach(first);
  ddsd.Channel(31).Attach(second);
  first.PlaySound();
  second.PlaySound();
  EXPECT_TRUE(Mix_Playing(7));
  EXPECT_TRUE(Mix_Playing(31));
  // With -1, Mix_Playing gives the number of channels playing.
  EXPECT_EQ(Mix_Playing(-1), 2);
  // Playing again restarts on the same channel rather than taking another.
  first.PlaySound();
  EXPECT_EQ(Mix_Playing(-1), 2);
  first.StopSound();
  EXPECT_FALSE(Mix_Playing(7));
  EXPECT_TRUE(Mix_Playing(31));
}

TEST_F(DDSDTest, FreeingAnAttachedWaveLeavesTheChannelEmpty) {
  const std::string wav = Dir.File("short.wav");
  WriteFile(wav, SineWav(44100, 300.0, 0.1));
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  auto wave = std::make_unique<TDDSDWaveData>(ddsd, wav);
  ddsd.Channel(3).Attach(*wave);
  EXPECT_EQ(ddsd.Channel(3).Wave(), wave.get());
  wave->PlaySound();
  // Destroying the wave detaches it and stops its channel.
  wave.reset();
  EXPECT_EQ(ddsd.Channel(3).Wave(), nullptr);
  EXPECT_FALSE(Mix_Playing(3));
}

struct TBadWave {
  const char* Name;
  std::vector<uint8_t> Bytes;  // empty: no file at all
  const char* Reason;
};

TEST_F(DDSDTest, AMissingOrBrokenWaveEndsTheProgramNamingTheFile) {
  std::vector<uint8_t> noData = SineWav(22050, 441.0, 0.01);
  noData.resize(36);  // RIFF header and fmt chunk only
  std::vector<uint8_t> shortFmt = SineWav(22050, 441.0, 0.01);
  shortFmt.resize(28);  // the fmt chunk cut in its middle
  std::vector<uint8_t> notRiff = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'};
  std::vector<uint8_t> aiff = SineWav(22050, 441.0, 0.01);
  // Replaces the RIFF tag, leaving the rest a valid WAV.
  std::copy_n("FORM", 4, aiff.begin());
  // An empty Reason matches any message, so those cases check only that the file is named.
  const TBadWave cases[] = {
      {"missing.wav", {}, ""},
      {"text.wav", notRiff, "not a RIFF WAVE file"},
      {"form.wav", aiff, "not a RIFF WAVE file"},
      {"nodata.wav", noData, ""},
      {"shortfmt.wav", shortFmt, ""},
  };
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  for (const auto& bad : cases) {
    const std::string path = Dir.File(bad.Name);
    if (!bad.Bytes.empty()) WriteFile(path, bad.Bytes);
    // Made before the device opens, the wave is converted when it does.
    for (const TDDSD::TOpening opening : {TDDSD::TOpening::AtOnce, TDDSD::TOpening::WhenAsked}) {
      // Each case runs under both ways of opening, expecting exit code 1 and the file name
      // followed by a quote.
      EXPECT_EXIT(
          {
            TDDSD ddsd(TDDSD::DefaultChannelCount, opening);
            TDDSDWaveData wave(ddsd, path);
            ddsd.OpenDevice();
          },
          ::testing::ExitedWithCode(1),
          ::testing::AllOf(::testing::HasSubstr(std::string(bad.Name) + "\""),
                           ::testing::HasSubstr(bad.Reason)))
          << bad.Name;
    }
  }
}

TEST_F(DDSDTest, WavesMadeBeforeTheDeviceOpensPlayOnceItHasOpened) {
  const std::string wav = Dir.File("tone.wav");
  WriteFile(wav, SineWav(22050, 441.0, 0.3));
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd(TDDSD::DefaultChannelCount, TDDSD::TOpening::WhenAsked);
  // 40 percent becomes a mixer volume of (128 * 40 + 50) / 100 = 51, rounded to the nearest step.
  ddsd.SetVolume(40);
  TDDSDWaveData early(ddsd, wav);
  // Destroyed before the device opens, so opening must skip waves already gone.
  auto gone = std::make_unique<TDDSDWaveData>(ddsd, wav);
  EXPECT_FALSE(ddsd.Initialized());
  EXPECT_FALSE(early.HasBuffer());
  early.PlaySound();  // nothing to hear yet, and nothing fails
  gone.reset();
  ddsd.OpenDevice();
  ASSERT_TRUE(ddsd.Initialized());
  EXPECT_FALSE(ddsd.OpeningAwaited());
  ASSERT_TRUE(early.HasBuffer());
  early.PlaySound();
  EXPECT_TRUE(early.Playing());
  EXPECT_EQ(Mix_Volume(-1, -1), (128 * 40 + 50) / 100) << "the volume set before opening";
  TDDSDWaveData late(ddsd, wav);
  EXPECT_TRUE(late.HasBuffer());
}

TEST_F(DDSDTest, WithoutASoundDeviceEverythingIsSilentAndNothingFails) {
  TEnvGuard driver("SDL_AUDIODRIVER", "no-such-driver");
  testing::internal::CaptureStderr();
  TDDSD ddsd;
  const std::string note = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ddsd.Initialized());
  EXPECT_THAT(note, ::testing::HasSubstr("without sound"));
  // Without a device a missing file leaves the wave without a buffer instead of ending the
  // program.
  TDDSDWaveData wave(ddsd, Dir.File("missing.wav"));
  EXPECT_FALSE(wave.HasBuffer());
  ddsd.Channel(0).Attach(wave);
  wave.PlaySound();
  EXPECT_FALSE(wave.Playing());
  wave.StopSound();
}

}  // namespace
