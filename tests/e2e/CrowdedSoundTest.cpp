// The loudest moment the game can make: every one of the 32 channels started
// on one frame over the stage tune, played through the real mixer with the
// game's own sounds and music, and captured from the sound device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/DDSD.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/audio/MusicStream.h"
#include "support/GameFolder.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {

// The loudest of the game's sounds first, so the channels left over double them.
const char* const SoundFiles[] = {
    "fbomb1.wav",   "fbomb0.wav",   "ebomb2.wav", "ebomb1.wav",   "ebomb0.wav",   "hit1.wav",
    "shield.wav",   "Blaster1.wav", "charge.wav", "barrier0.wav", "recover0.wav", "recover1.wav",
    "change.wav",   "eshot1.wav",   "eshot0.wav", "eshot2.wav",   "fnshot.wav",   "Blaster0.wav",
    "Blaster2.wav", "barrier1.wav", "hit0.wav",   "hit2.wav",     "select.wav",   "decide.wav",
};

// Plays a tune of a game folder through the real mixer, runs During
// meanwhile, and gives back what reached the sound device.
std::vector<float> OverTheTune(const std::string& Tag, const std::string& Tune,
                               const std::function<void(platform::TDDSD&)>& During) {
  testing_support::TGameFolder folder;
  audio_fixture::TTempDir dir(Tag);
  audio_fixture::TDiskCapture capture(dir.File("out.raw"));
  EXPECT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    platform::TDDSD ddsd;
    EXPECT_TRUE(ddsd.Initialized());
    platform::TKbgmPlayer music(ddsd);
    EXPECT_TRUE(music.Load(Tune));
    music.Play(Tune);
    During(ddsd);
  }
  SDL_Quit();
  return capture.Samples();
}

TEST(CrowdedSoundTest, AllChannelsAtOnceOverTheStageTuneNeverReachFullScale) {
  const auto samples = OverTheTune("crowded", "music/stage", [](platform::TDDSD& ddsd) {
    std::vector<std::unique_ptr<platform::TDDSDWaveData>> sounds;
    for (int i = 0; i < ddsd.ChannelCount(); ++i) {
      const std::string file = std::string("sound/") + SoundFiles[i % std::size(SoundFiles)];
      sounds.push_back(std::make_unique<platform::TDDSDWaveData>(ddsd, file));
    }
    SDL_Delay(1500);
    for (auto& sound : sounds) sound->PlaySound();
    int playing = 0;
    for (auto& sound : sounds) playing += sound->Playing();
    EXPECT_EQ(playing, ddsd.ChannelCount());
    SDL_Delay(3000);
  });
  const audio_fixture::TLevels levels = audio_fixture::Levels(samples);
  RecordProperty("FullScaleSamples", std::to_string(levels.FullScale));
  RecordProperty("PeakDb", std::to_string(levels.PeakDb));
  RecordProperty("LoudestSecondDb", std::to_string(levels.LoudestSecondDb));
  EXPECT_EQ(levels.FullScale, 0u);
  EXPECT_GT(levels.PeakDb, -3.0) << "the moment is not crowded: nothing to hold back";
}

// The loudest sample of a 16-bit PCM WAV file, full scale 1.
double WavePeak(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  size_t at = 12;
  while (at + 8 <= bytes.size() && std::memcmp(bytes.data() + at, "data", 4) != 0) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    at += 8 + size + (size & 1);
  }
  double peak = 0;
  for (size_t i = at + 8; i + 1 < bytes.size(); i += 2) {
    int16_t sample = 0;
    std::memcpy(&sample, bytes.data() + i, 2);
    peak = std::max(peak, std::fabs(sample / 32768.0));
  }
  return peak;
}

// The warnings and the fighter's damage must stand above the stage tune's
// loudest moments, played at full music volume.
TEST(CrowdedSoundTest, TheStageTunePeaksUnderEveryWarning) {
  const audio_fixture::TLevels levels = audio_fixture::Levels(
      OverTheTune("music-peaks", "music/stage", [](platform::TDDSD&) { SDL_Delay(8000); }));
  RecordProperty("MusicPeakDb", std::to_string(levels.PeakDb));
  RecordProperty("MusicLoudestSecondDb", std::to_string(levels.LoudestSecondDb));
  EXPECT_GT(levels.LoudestSecondDb, -30.0) << "the tune is not heard";
  for (const char* cue : {"shield.wav", "fbomb0.wav", "fbomb1.wav", "eshot1.wav", "charge.wav",
                          "recover0.wav", "recover1.wav"}) {
    EXPECT_LT(levels.PeakDb, 20 * std::log10(WavePeak(std::string(MIRSEL_RUN_DIR "/sound/") + cue)))
        << cue;
  }
}

// The music's level control turns the tunes down ahead of their loudest drums
// instead of cutting them flat at its ceiling. The title tune's drums grow
// within its first 15 seconds; cut flat, they would leave a score of flat tops.
TEST(CrowdedSoundTest, TheTitleTuneIsTurnedDownNotClipped) {
  const audio_fixture::TLevels levels = audio_fixture::Levels(
      OverTheTune("flat-tops", "music/title", [](platform::TDDSD&) { SDL_Delay(15000); }));
  RecordProperty("PeakDb", std::to_string(levels.PeakDb));
  RecordProperty("LoudestSecondDb", std::to_string(levels.LoudestSecondDb));
  RecordProperty("FlatTops", std::to_string(levels.FlatTops));
  EXPECT_GT(levels.PeakDb, 20 * std::log10(platform::MusicPeakLevel) - 1) << "nothing to limit";
  EXPECT_EQ(levels.FlatTops, 0u);
}

}  // namespace
