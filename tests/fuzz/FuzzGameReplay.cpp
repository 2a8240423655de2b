// The game fed with replays it accepts: random but valid input for up to a
// few hundred frames (flying, aiming, firing, the function keys, losing the
// window), played headless through the run's own path. Any crash, sanitizer
// report or run that does not end as a replay without an end record does is
// a fault.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <variant>

#include "platform/system/Application.h"
#include "run/Headless.h"
#include "run/Replay.h"
#include "run/ReplayFile.h"
#include "run/Session.h"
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
// corpus paths lead.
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  run::UseHeadlessDrivers();
  GameFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < SeedBytes) return 0;
  run::TReplay replay;
  replay.Seed = Data[0] | static_cast<uint64_t>(Data[1]) << 8;
  replay.GameVersion = "fuzz";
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
  platform::TApplication application;
  const int status = run::PlayRun(application, options, nullptr,
                                  std::make_unique<run::TReplayPlayer>(std::move(*accepted)));
  // The replay has no end record, so a whole run of it is reported cut short
  // (status 1); without checksums it cannot diverge. Anything else is a fault.
  if (status != run::kExitRunFailed) std::abort();
  return 0;
}
