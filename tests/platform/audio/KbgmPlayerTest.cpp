/*
 * Checks the music player end to end on platforms whose tunes are MIDI. Each test writes tunes
 * into a temporary folder and drives a TKbgmPlayer built on a TDDSD through Load, Play, Stop,
 * SetVolume and Poll. State-only tests force SDL's dummy audio driver and check the player's
 * answers and what it wrote to stderr. Sound tests capture the output to disk, then reduce it to
 * the loudest sample per time window and time the music's start, fades and silences. The player
 * lives in an inner block, so it is gone before the capture is read.
 */
#include "platform/audio/KbgmPlayer.h"
#include "platform/audio/TuneFormat.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/DDSD.h"
#include "tests/platform/audio/AudioFixture.h"
#include "tests/support/PosixFiles.h"

namespace {

using audio_fixture::Envelope;
using audio_fixture::FirstAbove;
using audio_fixture::FirstAtOrBelow;
using audio_fixture::TDiskCapture;
using audio_fixture::TEnvGuard;
using audio_fixture::TMidiTrack;
using audio_fixture::TTempDir;
using audio_fixture::WriteFile;
using platform::TDDSD;
using platform::TKbgmPlayer;
using Clock = std::chrono::steady_clock;

// Ticks of TMidiTrack in one second, so event times read in seconds: 10 * Second is ten seconds
// and Second / 5 is 0.2 s.
constexpr int Second = TMidiTrack::TicksPerSecond;
// General MIDI program numbers counted from 0: 80 is the square-wave lead, whose flat level makes
// fades easy to measure, and 0 is the acoustic grand piano.
constexpr int SquareLeadProgram = 80;
constexpr int PianoProgram = 0;

// Milliseconds on the steady clock as a double, so waits of a few milliseconds keep their fraction
// when compared against limits like 30 ms.
double MsSince(Clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

class KbgmPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These tests write MIDI tunes and hear them through FluidSynth; the Windows player plays
    // tunes rendered at build time instead (checked end to end by scripts/check-windows).
    if (platform::TuneFormat().Midi == false)
      GTEST_SKIP() << "Windows plays rendered tunes, not MIDI";
    // Only the event subsystem is started here; each test picks its audio driver through the
    // environment before building the player.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // Writes <name>.mid and returns the name the player loads it under.
  std::string Tune(const std::string& Name, const std::vector<uint8_t>& Midi) {
    // The returned path has no extension, because Load and Play take names without ".mid" and
    // append it themselves.
    const std::string name = Dir.File(Name);
    WriteFile(name + ".mid", Midi);
    return name;
  }
  // A square-wave lead note held for ten seconds: a steady level to watch fade.
  std::string HeldNote(const std::string& Name, int Note) {
    return Tune(
        Name,
        TMidiTrack().Program(SquareLeadProgram).NoteOn(0, Note).NoteOff(10 * Second, Note).File(0));
  }

  // Plays a held note looping, lets Meanwhile act on the player, and gives
  // back the loudest sample of each WindowMs of what was heard.
  std::vector<int> HeldNoteHeard(int WindowMs, const std::function<void(TKbgmPlayer&)>& Meanwhile) {
    // The capture is made before the player and read only after the inner block has destroyed the
    // player.
    TDiskCapture capture(Dir.File("out.raw"));
    const std::string tune = HeldNote("held", 60);
    {
      TDDSD ddsd;
      TKbgmPlayer player(ddsd);
      EXPECT_TRUE(player.Load(tune));
      player.Play(tune);
      // Meanwhile runs while the tune is playing, and its delays decide how long the capture
      // lasts.
      Meanwhile(player);
    }
    // With WindowMs of 20, a 0.4 s span is 20 entries of the result.
    return Envelope(capture.Read(), WindowMs);
  }

  TTempDir Dir{"kbgm"};
};

// The median of Count windows from From: a held note's steady level.
int SteadyLevel(const std::vector<int>& Peaks, int From, int Count) {
  // From + Count must lie within Peaks. With Count 8 the median is element 4 of the sorted copy,
  // so one or two glitching windows cannot move the level.
  std::vector<int> steady(Peaks.begin() + From, Peaks.begin() + From + Count);
  std::sort(steady.begin(), steady.end());
  return steady[steady.size() / 2];
}

// A missing file fails Load without a word on stderr, and playing an unloaded name neither
// interrupts a fade under way nor leaves a current tune.
TEST_F(KbgmPlayerTest, MissingFilesAndUnloadedNamesAreSkippedSilently) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  TKbgmPlayer player(ddsd);
  const std::string held = HeldNote("held", 60);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(player.Load(Dir.File("absent")));
  // Passing the name with ".mid" makes the player look for a doubled extension, so this load must
  // fail too.
  EXPECT_FALSE(player.Load(held + ".mid")) << "the player appends .mid itself";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(player.Loaded(Dir.File("absent")));

  ASSERT_TRUE(player.Load(held));
  player.Play(held);
  // Fade time 5 starts a fade of about a second, which is still running when the next line plays
  // an unloaded name.
  player.Stop(5);
  player.Play(Dir.File("absent"));
  EXPECT_TRUE(player.Fading()) << "a fade-out under way runs to its end";
  EXPECT_EQ(player.Current(), "");
  player.Stop(0);
  EXPECT_FALSE(player.Playing());
}

// Asking for a tune that failed to load stops the current one at once, with no fade and nothing
// left playing.
TEST_F(KbgmPlayerTest, ATuneThatCannotBePlayedStillStopsTheOnePlaying) {
  // The battle's tune, then the title's, whose file is missing.
  TDiskCapture capture(Dir.File("out.raw"));
  const std::string stage = HeldNote("stage", 60);
  {
    TDDSD ddsd;
    TKbgmPlayer player(ddsd);
    ASSERT_TRUE(player.Load(stage));
    EXPECT_FALSE(player.Load(Dir.File("title")));
    player.Play(stage);
    SDL_Delay(500);
    player.Play(Dir.File("title"));
    EXPECT_EQ(player.Current(), "");
    EXPECT_FALSE(player.Playing());
    SDL_Delay(700);
  }
  const auto peaks = Envelope(capture.Read());
  const int on = FirstAbove(peaks, 500);
  ASSERT_GE(on, 0) << "no music was heard";
  // The search starts 20 windows, 0.2 s, after the onset, so the quiet attack of the first note is
  // not taken for the stop.
  const int silent = FirstAtOrBelow(peaks, 0, on + 20);
  // 50 windows of 10 ms are the 0.5 s the tune played before the missing one was asked for, with
  // 0.15 s of slack either way.
  EXPECT_NEAR(silent - on, 50, 15) << "0.5 s of music, in 10 ms windows";
  // A result of -1 means no window after the silence has any sound.
  EXPECT_EQ(FirstAbove(peaks, 0, silent), -1) << "the battle's tune went on";
}

TEST_F(KbgmPlayerTest, ABrokenTuneIsNotLoadedAndNamedOnce) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  TKbgmPlayer player(ddsd);
  const std::string broken = Tune("broken", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 7, 0, 1, 1, 0});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(player.Load(broken));
  const std::string said = testing::internal::GetCapturedStderr();
  // The error names the file with its extension and the format the check refused, and it appears
  // exactly once.
  EXPECT_EQ(said, "MIRSEL: cannot play music \"" + broken +
                      ".mid\" (format 7, not 0 or 1); playing without it\n");
  EXPECT_FALSE(player.Loaded(broken));
  // The player still plays good tunes.
  const std::string held = HeldNote("held", 60);
  ASSERT_TRUE(player.Load(held));
  player.Play(held);
  EXPECT_TRUE(player.Playing());
}

// A FIFO, a symlink to a device and a directory must each be refused at Load with the same
// message, before any read.
TEST_F(KbgmPlayerTest, ATuneThatIsNoRegularFileIsNamedLikeABrokenOneWithoutWaiting) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  TKbgmPlayer player(ddsd);
  const std::string fifo = Dir.File("fifo"), device = Dir.File("device"),
                    folder = Dir.File("folder");
  // A pipe nobody writes to would hold the game at its start for ever.
  ASSERT_TRUE(testing_support::MakeFifo(fifo + ".mid"));
  // The symlink is followed, and /dev/zero never ends, so reading it as a tune would not finish.
  std::filesystem::create_symlink("/dev/zero", device + ".mid");
  std::filesystem::create_directory(folder + ".mid");
  for (const std::string& name : {fifo, device, folder}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player.Load(name));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MIRSEL: cannot play music \"" + name +
                  ".mid\" (not a regular file); playing without it\n");
    EXPECT_FALSE(player.Loaded(name));
  }
}

// With TOpening::WhenAsked, Play only records the tune as current. It is heard only after
// OpenInBackground has loaded the synthesizer and a later Poll starts it.
TEST_F(KbgmPlayerTest, ATunePlayedBeforeTheSynthesizerIsLoadedStartsOnceItIs) {
  TDiskCapture capture(Dir.File("out.raw"));
  const std::string tune = HeldNote("held", 60);
  {
    TDDSD ddsd;
    TKbgmPlayer player(ddsd, TKbgmPlayer::TOpening::WhenAsked);
    ASSERT_TRUE(player.Load(tune));
    player.Play(tune);
    EXPECT_EQ(player.Current(), tune);
    EXPECT_FALSE(player.Playing()) << "the synthesizer was loaded before it was asked for";
    SDL_Delay(300);
    // A Poll before OpenInBackground must not start the synthesizer.
    player.Poll();
    EXPECT_FALSE(player.Playing());
    const auto asked = Clock::now();
    player.OpenInBackground();
    // Polls every 5 ms, as a game frame would, giving up after 5 s.
    while (!player.Playing() && MsSince(asked) < 5000) {
      player.Poll();
      SDL_Delay(5);
    }
    ASSERT_TRUE(player.Playing()) << "the waiting tune never started";
    RecordProperty("StartedAfterMs", std::to_string(MsSince(asked)));
    SDL_Delay(500);
  }
  // Silence while the synthesizer was not asked for, then the tune.
  const auto peaks = Envelope(capture.Read());
  const int on = FirstAbove(peaks, 500);
  ASSERT_GE(on, 0) << "no music was heard";
  // 25 windows of 10 ms are 0.25 s. The tune was asked for 300 ms before OpenInBackground, so
  // earlier sound would mean the synthesizer loaded unasked.
  EXPECT_GE(on, 25) << "heard before the synthesizer was asked for";
}

// Play during the background load replaces the waiting tune, and the tune loaded meanwhile is the
// one started.
TEST_F(KbgmPlayerTest, ATuneLoadedWhileTheSynthesizerLoadsPlaysOnceItIs) {
  // The game builds the battle, which loads its tune, while the title's tune
  // still waits for the synthesizer.
  TDiskCapture capture(Dir.File("out.raw"));
  const std::string first = HeldNote("first", 60);
  const std::string second = HeldNote("second", 67);
  {
    TDDSD ddsd;
    TKbgmPlayer player(ddsd, TKbgmPlayer::TOpening::WhenAsked);
    ASSERT_TRUE(player.Load(first));
    player.Play(first);
    player.OpenInBackground();
    EXPECT_TRUE(player.SynthesizerLoading());
    ASSERT_TRUE(player.Load(second));
    player.Play(second);
    const auto asked = Clock::now();
    while (!player.Playing() && MsSince(asked) < 5000) {
      player.Poll();
      SDL_Delay(5);
    }
    EXPECT_FALSE(player.SynthesizerLoading());
    ASSERT_TRUE(player.Playing()) << "the tune loaded meanwhile never started";
    EXPECT_EQ(player.Current(), second);
    SDL_Delay(300);
  }
  EXPECT_GE(FirstAbove(Envelope(capture.Read()), 500), 0) << "no music was heard";
}

TEST_F(KbgmPlayerTest, ALoopingTuneIsHeardAgainAfterItsEnd) {
  // One short note in a tune of 0.6 s.
  const std::string tune = Tune("loop", TMidiTrack()
                                            .Program(PianoProgram)
                                            .NoteOn(0, 69)
                                            .NoteOff(Second / 5, 69)
                                            .File(2 * Second / 5));
  TDiskCapture capture(Dir.File("out.raw"));
  {
    TDDSD ddsd;
    TKbgmPlayer player(ddsd);
    const auto start = Clock::now();
    ASSERT_TRUE(player.Load(tune));
    RecordProperty("LoadMs", std::to_string(MsSince(start)));
    player.Play(tune);
    SDL_Delay(2000);
    EXPECT_TRUE(player.Playing());
  }
  const auto peaks = Envelope(capture.Read());
  // Each pass lasts 0.6 s, which is 60 windows of 10 ms.
  const int on = FirstAbove(peaks, 500);
  ASSERT_GE(on, 0) << "no music was heard";
  // Each pass starts loud 0.6 s after the one before; a tune played once
  // would have died away long before the third pass.
  const int loud = *std::max_element(peaks.begin() + on, peaks.begin() + on + 10);
  for (int pass = 1; pass <= 2; ++pass) {
    // The later passes are expected 60 and 120 windows after the onset. The search reaches 3
    // windows early and 10 late to allow for drift, and each must reach half the first pass's
    // peak.
    const int at = on + pass * 60;
    // The capture must reach past the second repeat, or the loop cannot be checked.
    ASSERT_LT(at + 10, static_cast<int>(peaks.size()));
    const int passPeak = *std::max_element(peaks.begin() + at - 3, peaks.begin() + at + 10);
    EXPECT_GT(passPeak, loud / 2) << "pass " << pass;
  }
}

TEST_F(KbgmPlayerTest, TheVolumeScalesTheMusicAsAPercentOfItsMasteredLevel) {
  const auto peaks = HeldNoteHeard(20, [](TKbgmPlayer& Player) {
    SDL_Delay(800);
    Player.SetVolume(50);
    SDL_Delay(600);
    Player.SetVolume(0);
    SDL_Delay(400);
  });
  const int on = FirstAbove(peaks, 500);
  ASSERT_GE(on, 0) << "no music was heard";
  // The held note's steady level at full volume, then at half, then nothing.
  const int full = SteadyLevel(peaks, on + 20, 8), half = SteadyLevel(peaks, on + 52, 8);
  // A half-to-full ratio of 0.5, within 0.08, shows the volume scales the amplitude linearly.
  EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.08);
  const int silent = FirstAtOrBelow(peaks, 0, on + 60);
  // A negative result means no window fell to zero after volume 0.
  ASSERT_GT(silent, 0) << "volume 0 is not silent";
  EXPECT_EQ(FirstAbove(peaks, 0, silent), -1);
}

TEST_F(KbgmPlayerTest, FadeTimeFiveFallsToSilenceInAboutASecond) {
  const auto peaks = HeldNoteHeard(20, [](TKbgmPlayer& Player) {
    SDL_Delay(700);
    Player.Stop(5);
    EXPECT_TRUE(Player.Fading());
    SDL_Delay(1600);
    EXPECT_FALSE(Player.Fading());
    EXPECT_FALSE(Player.Playing());
  });
  const int on = FirstAbove(peaks, 500);
  ASSERT_GE(on, 0) << "no music was heard";
  // The steady level of the held note (0.4 to 0.6 s after it began), then
  // the fall from 75 % of it to silence, which a linear fade of a second
  // covers in 0.75 s. The fade was asked for 0.7 s after the start.
  const int level = SteadyLevel(peaks, on + 20, 10);
  // The search for the fall starts at on + 30, which is 0.6 s, after the steady windows.
  const int falling = FirstAtOrBelow(peaks, level * 3 / 4, on + 30);
  ASSERT_GT(falling, on);
  // 1 % of the steady level counts as silence.
  const int silent = FirstAtOrBelow(peaks, level / 100, falling);
  ASSERT_GT(silent, falling);
  // The drop from 75 % to 1 % covers about three quarters of a linear fade. For example, 38
  // windows of 20 ms are 760 ms, and 760 / 0.75 gives about 1013 ms for the whole fade.
  const double fadeMs = (silent - falling) * 20 / 0.75;
  RecordProperty("FadeMs", std::to_string(fadeMs));
  EXPECT_NEAR(fadeMs, 1000, 250);
  // Nothing may rise above 1 % after the fade, so the looping tune did not restart.
  EXPECT_EQ(FirstAbove(peaks, level / 100, silent), -1) << "heard again after the fade";
}

// A tune asked for during a fade becomes current at once but starts only when the fade ends,
// through Poll. Neither Play nor any Poll may block on the fade.
TEST_F(KbgmPlayerTest, ATuneAskedForDuringAFadeStartsWhenItEndsWithoutWaiting) {
  TDiskCapture capture(Dir.File("out.raw"));
  const std::string battle = HeldNote("stage", 60);
  const std::string title = HeldNote("title", 67);
  {
    TDDSD ddsd;
    TKbgmPlayer player(ddsd);
    ASSERT_TRUE(player.Load(battle));
    ASSERT_TRUE(player.Load(title));
    player.Play(battle);
    SDL_Delay(500);
    const auto fadeStart = Clock::now();
    player.Stop(5);
    player.Play(title);
    EXPECT_LT(MsSince(fadeStart), 30) << "asking for a tune during a fade must not wait";
    EXPECT_EQ(player.Current(), title);
    EXPECT_FALSE(player.Playing());
    double longestPoll = 0;
    while (!player.Playing() && MsSince(fadeStart) < 3000) {
      const auto pollStart = Clock::now();
      player.Poll();
      // The slowest single Poll is kept, so one frame that waited for the fade would show.
      longestPoll = std::max(longestPoll, MsSince(pollStart));
      SDL_Delay(5);
    }
    const double startedAfter = MsSince(fadeStart);
    ASSERT_TRUE(player.Playing()) << "the waiting tune never started";
    EXPECT_LT(longestPoll, 30) << "a frame waited for the fade";
    EXPECT_NEAR(startedAfter, 1000, 300);
    SDL_Delay(500);
  }
  // Music, the fade to silence, then the second tune.
  const auto peaks = Envelope(capture.Read());
  const int on = FirstAbove(peaks, 500);
  ASSERT_GE(on, 0);
  const int silent = FirstAtOrBelow(peaks, 0, on + 20);
  ASSERT_GT(silent, on);
  // 150 windows of 10 ms are 0.5 s of music plus the 1 s fade from Stop(5).
  EXPECT_NEAR(silent - on, 150, 30) << "0.5 s of music and a 1 s fade, in 10 ms windows";
  // The second tune must be heard above 500 in a window later than the silence.
  EXPECT_GT(FirstAbove(peaks, 500, silent), silent) << "the waiting tune was not heard";
}

// Stop(0) during a fade ends it and drops the tune queued behind it, so a later Poll starts
// nothing.
TEST_F(KbgmPlayerTest, StopAtOnceDropsATuneWaitingForAFade) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TDDSD ddsd;
  TKbgmPlayer player(ddsd);
  const std::string first = HeldNote("first", 60);
  const std::string second = HeldNote("second", 67);
  ASSERT_TRUE(player.Load(first));
  ASSERT_TRUE(player.Load(second));
  player.Play(first);
  player.Stop(5);
  player.Play(second);
  player.Stop(0);
  EXPECT_FALSE(player.Fading());
  EXPECT_EQ(player.Current(), "");
  player.Poll();
  EXPECT_FALSE(player.Playing());
}

// A missing soundfont with forcing on leaves music off. Stderr is captured from before
// construction so a message from either construction or loading is counted, and two loads and a
// play give exactly one line.
TEST_F(KbgmPlayerTest, WithoutASoundfontMusicIsOffAndSaidOnce) {
  TEnvGuard driver("SDL_AUDIODRIVER", "dummy");
  TEnvGuard fonts("SDL_SOUNDFONTS", Dir.File("none.sf2"));
  TEnvGuard force("SDL_FORCE_SOUNDFONTS", "1");
  TDDSD ddsd;
  testing::internal::CaptureStderr();
  TKbgmPlayer player(ddsd);
  const std::string first = HeldNote("first", 60);
  const std::string second = HeldNote("second", 67);
  EXPECT_FALSE(player.Load(first));
  EXPECT_FALSE(player.Load(second));
  player.Play(first);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(player.Playing());
  EXPECT_THAT(said, ::testing::HasSubstr("without music"));
  EXPECT_THAT(said, ::testing::HasSubstr(first + ".mid"));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// An unknown audio driver leaves no sound device. Stderr is captured only to keep it out of the
// test's output, and the calls after the failed Load must leave nothing playing.
TEST_F(KbgmPlayerTest, WithoutASoundDeviceNothingIsLoadedOrPlayed) {
  TEnvGuard driver("SDL_AUDIODRIVER", "no-such-driver");
  testing::internal::CaptureStderr();
  TDDSD ddsd;
  TKbgmPlayer player(ddsd);
  const std::string tune = HeldNote("held", 60);
  EXPECT_FALSE(player.Load(tune));
  player.Play(tune);
  player.Stop(5);
  player.Poll();
  player.Stop(0);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(player.Playing());
}

}  // namespace
