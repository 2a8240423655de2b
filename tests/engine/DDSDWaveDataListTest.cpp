/*
 * These tests cover the sound bank. LoadSound keeps one entry per exact file name and counts how
 * many times it was asked for, and the bank refuses new loads once it holds 32 sounds.
 * BindChannels gives the sound at index i the TDDSD channel i, and Clear empties the bank and
 * undoes those bindings. Playback runs against SDL's dummy driver, a driver that does not exist,
 * or a capture written to disk. A missing file or an archive name ends the program with status 1
 * only when a sound device is present.
 */
#include "engine/DDSDWaveDataList.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/audio/AudioFixture.h"

namespace {

using audio_fixture::Envelope;
using audio_fixture::FirstAbove;
using audio_fixture::FirstAtOrBelow;
using audio_fixture::RisingSineWav;
using audio_fixture::SineWav;
using audio_fixture::TDiskCapture;
using audio_fixture::TEnvGuard;
using audio_fixture::TTempDir;
using audio_fixture::WriteFile;
using engine::TDDSDWaveDataEx;
using engine::TDDSDWaveDataList;
using platform::TDDSD;

class DDSDWaveDataListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The death test below runs after SDL, and possibly its audio thread, has started; the
    // threadsafe style runs the test binary again instead of forking the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SDL_Init returns 0 on success; an ASSERT in SetUp ends the test before its body runs.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  // Quitting SDL after each test pairs with SetUp's init, so no audio device or channel binding
  // carries over to the next test.
  void TearDown() override { SDL_Quit(); }

  // A short tone under the given name in the test's folder.
  std::string Wav(const std::string& Name, double Seconds = 0.2) {
    const std::string path = Dir.File(Name);
    // The tone is 440 Hz sampled at 22050 Hz, 0.2 s long unless a length is given.
    WriteFile(path, SineWav(22050, 440.0, Seconds));
    return path;
  }

  TTempDir Dir{"bank"};
};

// A second load of the same name returns the same pointer and raises RefCount from 1 to 2.
// Hit0.wav differs only in case, so it becomes a second entry at index 1.
TEST_F(DDSDWaveDataListTest, AFileIsLoadedOnceAndSharedByExactName) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  TDDSDWaveDataList bank(ddsd);
  const std::string hit = Wav("hit0.wav");
  const std::string upper = Wav("Hit0.wav");
  TDDSDWaveDataEx* first = bank.LoadSound(hit, "");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FileName, hit);
  EXPECT_EQ(first->ArchiveName, "");
  EXPECT_EQ(first->RefCount, 1);
  EXPECT_EQ(first->Channel, nullptr);
  EXPECT_TRUE(first->HasBuffer());
  EXPECT_EQ(bank.LoadSound(hit, ""), first);
  EXPECT_EQ(first->RefCount, 2);
  TDDSDWaveDataEx* other = bank.LoadSound(upper, "");
  EXPECT_NE(other, first) << "names match case-sensitively";
  EXPECT_EQ(other->RefCount, 1);
  EXPECT_EQ(bank.Count(), 2);
  EXPECT_EQ(&bank.Items(1), other);
}

TEST_F(DDSDWaveDataListTest, AFullBankAnswersNothingEvenForAFileItHolds) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  TDDSDWaveDataList bank(ddsd);
  // Each of these 32 short sounds fills one slot.
  for (int i = 0; i < 32; ++i) {
    ASSERT_NE(bank.LoadSound(Wav("s" + std::to_string(i) + ".wav", 0.01), ""), nullptr) << i;
  }
  // The 33rd load is refused, and so is s0.wav, which the bank already holds.
  EXPECT_EQ(bank.LoadSound(Wav("s32.wav", 0.01), ""), nullptr);
  EXPECT_EQ(bank.LoadSound(Dir.File("s0.wav"), ""), nullptr);
  // The refused request for s0.wav did not count as a share, so its count stays at 1.
  EXPECT_EQ(bank.Items(0).RefCount, 1);
  EXPECT_EQ(bank.Count(), 32);
}

TEST_F(DDSDWaveDataListTest, BindChannelsGivesSoundITheChannelI) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  TDDSDWaveDataList bank(ddsd);
  // With an empty bank, binding leaves channel 0 without a wave.
  bank.BindChannels();
  EXPECT_EQ(ddsd.Channel(0).Wave(), nullptr) << "nothing to bind";
  const std::string names[] = {"a.wav", "b.wav", "c.wav"};
  // Each tone lasts 2 s, so all three are still playing when they are checked below.
  for (const auto& name : names) bank.LoadSound(Wav(name, 2.0), "");
  // Binding a second time gives the same pairing as the first.
  for (int round = 0; round < 2; ++round) {
    bank.BindChannels();
    for (int i = 0; i < bank.Count(); ++i) {
      EXPECT_EQ(bank.Items(i).Channel, &ddsd.Channel(i));
      EXPECT_EQ(ddsd.Channel(i).Wave(), &bank.Items(i));
    }
    EXPECT_EQ(ddsd.Channel(3).Wave(), nullptr);
  }
  // Each sound plays on its own channel, so all three sound together.
  for (int i = 0; i < bank.Count(); ++i) bank.Items(i).PlaySound();
  for (int i = 0; i < bank.Count(); ++i) EXPECT_TRUE(bank.Items(i).Playing()) << i;
  bank.Items(1).StopSound();
  EXPECT_FALSE(bank.Items(1).Playing());
  EXPECT_TRUE(bank.Items(2).Playing());
  // Clear also detaches the waves from their channels.
  bank.Clear();
  EXPECT_EQ(bank.Count(), 0);
  EXPECT_EQ(ddsd.Channel(0).Wave(), nullptr);
}

TEST_F(DDSDWaveDataListTest, PlayingAgainRestartsTheSoundFromItsBeginning) {
  TDiskCapture capture(Dir.File("out.raw"));
  // Rising from quiet to loud, so that the restart shows as the one place
  // where the level falls, however late the audio thread ran.
  const std::string shot = Dir.File("fnshot.wav");
  // The 0.4 s tone grows louder from start to end, so a restart is the only place where the
  // captured level drops.
  WriteFile(shot, RisingSineWav(22050, 440.0, 0.4, 0.02, 0.5));
  {
    TDDSD ddsd;
    TDDSDWaveDataList bank(ddsd);
    TDDSDWaveDataEx* sound = bank.LoadSound(shot, "");
    bank.BindChannels();
    // What the game does to play a sound: stop, then play from the start.
    sound->StopSound();
    sound->PlaySound();
    // The tone is restarted 200 ms in, halfway through. The 800 ms wait that follows is long
    // enough for the whole restarted 0.4 s to be heard.
    SDL_Delay(200);
    sound->StopSound();
    sound->PlaySound();
    SDL_Delay(800);
  }
  // The sound starts at the first step with a level above 300 and ends at the first later step
  // with a level of 0.
  const auto peaks = Envelope(capture.Read());
  const int on = FirstAbove(peaks, 300);
  ASSERT_GE(on, 0) << "the effect was not heard";
  const int off = FirstAtOrBelow(peaks, 0, on);
  ASSERT_GT(off, on);
  std::vector<int> falls;
  // Any step that is more than 300 below the step before it counts as a fall.
  for (int i = on + 1; i < off; ++i) {
    if (peaks[i] + 300 < peaks[i - 1]) falls.push_back(i);
  }
  ASSERT_EQ(falls.size(), 1u) << "one restart, from the quiet start";
  // After the restart the whole 0.4 s, in 10 ms steps (the restart falls
  // somewhere within the step before the fall).
  EXPECT_NEAR((off - falls[0]) * 10, 400, 20) << "milliseconds heard after the restart";
  EXPECT_LE(*std::max_element(peaks.begin(), peaks.end()), 16400) << "one instance at a time";
  // Nothing may be heard after the silence begins.
  EXPECT_EQ(FirstAbove(peaks, 0, off), -1);
}

// With an unknown driver, TDDSD's complaint on stderr is captured and thrown away. A missing file
// still yields an entry, which is shared by count and bound to channel 0, and PlaySound leaves it
// not playing.
TEST_F(DDSDWaveDataListTest, WithoutASoundDeviceEveryOperationReturnsNormally) {
  TEnvGuard driver("SDL_AUDIODRIVER", "no-such-driver");
  testing::internal::CaptureStderr();
  TDDSD ddsd;
  testing::internal::GetCapturedStderr();
  TDDSDWaveDataList bank(ddsd);
  TDDSDWaveDataEx* sound = bank.LoadSound(Dir.File("missing.wav"), "");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(bank.LoadSound(Dir.File("missing.wav"), ""), sound);
  EXPECT_EQ(sound->RefCount, 2);
  bank.BindChannels();
  EXPECT_EQ(sound->Channel, &ddsd.Channel(0));
  sound->StopSound();
  sound->PlaySound();
  EXPECT_FALSE(sound->Playing());
}

// Each EXPECT_EXIT checks for exit code 1 and matches its text against stderr. The first expects
// the missing file's name, the second the refusal of a non-empty archive name.
TEST_F(DDSDWaveDataListTest, AMissingSoundWithADeviceEndsTheProgram) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  EXPECT_EXIT(
      {
        TDDSD ddsd;
        TDDSDWaveDataList bank(ddsd);
        bank.LoadSound("sound/nothing-here.wav", "");
      },
      ::testing::ExitedWithCode(1), "sound/nothing-here.wav");
  EXPECT_EXIT(
      {
        TDDSD ddsd;
        TDDSDWaveDataList bank(ddsd);
        bank.LoadSound("hit0.wav", "sound.dat");
      },
      ::testing::ExitedWithCode(1), "archives are not supported");
}

}  // namespace
