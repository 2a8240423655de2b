// The game fed with replays it accepts: random but valid input for up to a
// few hundred frames (flying, aiming, firing, the function keys, losing the
// window), played headless through the run's own path. Any crash, sanitizer
// report or run that does not end as a replay without an end record does is
// a fault. Each input is a new game; the window and the devices are kept.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <variant>

#include "game/GameMain.h"
#include "game/Main.h"
#include "platform/audio/DDSD.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/video/DGCarad.h"
#include "run/Headless.h"
#include "run/Replay.h"
#include "run/ReplayFile.h"
#include "run/Session.h"
#include "run/StateChecksum.h"
#include "support/GameFolder.h"

namespace {

constexpr size_t SeedBytes = 2;
constexpr size_t FrameBytes = 4;
constexpr size_t MaxFrames = 400;

// Each axis as -1, 0, +1; the fourth value holds still.
int32_t Axis(uint8_t Bits) {
  return Bits == 3 ? 0 : static_cast<int32_t>(Bits) - 1;
}

// Four bytes a frame: pad 1's directions and the mouse buttons; the mouse's
// motion; then F1 to F4 or a lost window (rarely), and pad buttons.
run::TFrameInput DecodeFrame(const uint8_t* In) {
  run::TFrameInput frame;
  frame.Pads[0].X = Axis(In[0] & 3);
  frame.Pads[0].Y = Axis(In[0] >> 2 & 3);
  frame.MouseLeft = (In[0] & 0x10) != 0;
  frame.MouseRight = (In[0] & 0x20) != 0;
  frame.Pads[1].X = Axis(In[0] >> 6 & 3);
  frame.MouseX = static_cast<int8_t>(In[1]);
  frame.MouseY = static_cast<int8_t>(In[2]);
  const uint8_t special = In[3] & 0x0F;
  if (special >= 1 && special <= 4) frame.FunctionKeys = static_cast<uint16_t>(1u << (special - 1));
  frame.Inactive = special == 5;
  for (int b = 0; b < 4; ++b) frame.Pads[0].Buttons[b] = (In[3] >> (4 + b) & 1) != 0;
  return frame;
}

// The generated pictures and sounds (without the tunes each run starts
// faster). The game runs in there; the fuzzer keeps its own folder, where its
// corpus paths lead and its crash files go.
const std::filesystem::path& GameFolder() {
  static const std::filesystem::path started = std::filesystem::current_path();
  static const testing_support::TGameFolder folder("", true, false);
  static const bool back = (std::filesystem::current_path(started), true);
  static_cast<void>(back);
  return folder.Root;
}

class TInFolder {
 public:
  explicit TInFolder(const std::filesystem::path& Folder) : Saved(std::filesystem::current_path()) {
    std::filesystem::current_path(Folder);
  }
  ~TInFolder() { std::filesystem::current_path(Saved); }
  TInFolder(const TInFolder&) = delete;
  TInFolder& operator=(const TInFolder&) = delete;

 private:
  std::filesystem::path Saved;
};

// What every input is played on, opened once for all of them: SDL, the game's
// window and devices, and the headless clock. The game itself is started
// anew for each input from where a new process starts it, so an input plays
// the same after a thousand others as alone.
struct TGameShell {
  TGameShell() {
    Application.Title = "MIRSEL";
    Form = std::make_unique<game::TMainForm>(Application, HeadlessClock);
    Form->DGCarad->KeepPictures = true;
    Form->DDSD->KeepSounds = true;
  }

  platform::TApplication Application;
  run::THeadlessClock HeadlessClock;
  platform::TSystemClock SystemClock;
  std::unique_ptr<game::TMainForm> Form;
};

TGameShell& Shell() {
  static TGameShell shell;
  return shell;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  run::UseHeadlessDrivers();
  const TInFolder inGame(GameFolder());
  Shell();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < SeedBytes) return 0;
  run::TReplay replay;
  replay.Seed = Data[0] | static_cast<uint64_t>(Data[1]) << 8;
  replay.GameVersion = "fuzz";
  replay.Frames.reserve(std::min(MaxFrames, (Size - SeedBytes) / FrameBytes));
  for (size_t at = SeedBytes; at + FrameBytes <= Size && replay.Frames.size() < MaxFrames;
       at += FrameBytes) {
    replay.Frames.push_back(DecodeFrame(Data + at));
  }
  // Through the file format, as a player's replay comes.
  auto parsed = run::ParseReplay(run::SerializeReplay(replay));
  auto* accepted = std::get_if<run::TReplay>(&parsed);
  if (accepted == nullptr || accepted->Frames != replay.Frames) std::abort();

  run::TRunOptions options;
  options.Headless = true;
  options.Replay = "fuzz input";
  const TInFolder inGame(GameFolder());
  TGameShell& shell = Shell();
  shell.HeadlessClock.Now = 0;
  shell.Form->RestartGame();
  const int status = run::PlayGame(*shell.Form, options, nullptr,
                                   std::make_unique<run::TReplayPlayer>(std::move(*accepted)),
                                   shell.HeadlessClock, shell.SystemClock);
  // The replay has no end record, so a whole run of it is reported cut short,
  // and one whose game ended first stopped before the end (status 1 both);
  // without checksums it cannot diverge. Anything else is a fault.
  if (status != run::kExitRunFailed) std::abort();
  // Where the game ended up: the same for an input alone and after others.
  run::TStateHash input;
  input.Bytes({Data, Size});
  std::cout << std::hex << std::setfill('0') << "fuzz_game_replay: input " << std::setw(16)
            << input.Value << " ended in game state " << std::setw(16)
            << run::GameStateChecksum(*shell.Form->GameMain) << std::dec << "\n";
  // Taken down now, not with the next input: the fuzzer counts what an input
  // leaves allocated as a possible leak, and runs it again to look.
  shell.Form->GameMain.reset();
  return 0;
}
