#include "run/Headless.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/Environment.h"
#include "platform/video/DGCarad.h"
#include "run/Replay.h"
#include "support/GameDriver.h"

namespace {

using testing_support::TGameDriver;

// The present path asks for a vertical retrace: SDL's software renderer then
// imitates one, holding every frame to 16 ms.
bool WaitsForVsync(TGameDriver& Driver) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(Driver.Form->DGCarad->Renderer(), &info);
  return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// A replay whose player pressed F4 twice: full screen, then back to the
// window, which turns the retrace on for a player's window.
bool WaitsAfterFullScreenAndBack() {
  TGameDriver driver;
  run::TReplay replay;
  replay.Frames.resize(20);
  replay.Frames[5].FunctionKeys = 1u << 3;
  replay.Frames[10].FunctionKeys = 1u << 3;
  run::TReplayPlayer player(std::move(replay));
  driver.Form->InputSource = &player;
  player.Begin(driver.Main());
  for (int pass = 0; pass < 100 && !driver.Application.Terminated(); ++pass) driver.Frame();
  EXPECT_TRUE(player.Complete());
  EXPECT_TRUE(driver.Form->DGCarad->WindowMode());
  const bool waits = WaitsForVsync(driver);
  driver.Form->InputSource = nullptr;
  return waits;
}

TEST(HeadlessTest, AHeadlessReplayNeverWaitsForTheRetrace) {
  platform::ClearEnvironment("SDL_RENDER_VSYNC");
  EXPECT_TRUE(WaitsAfterFullScreenAndBack()) << "the game as a player runs it waits";
  run::UseHeadlessDrivers();
  EXPECT_FALSE(WaitsAfterFullScreenAndBack());
  platform::ClearEnvironment("SDL_RENDER_VSYNC");
}

}  // namespace
