#include "platform/audio/AlsaErrors.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/audio/DDSD.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {

// Opening the sound device through ALSA, with a sound card or without one
// (as on a build machine), leaves on stderr only what the game says itself.
TEST(AlsaErrorsTest, OpeningTheSoundDeviceSaysOnlyTheGamesOwnWords) {
  audio_fixture::TEnvGuard driver("SDL_AUDIODRIVER", "alsa");
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  testing::internal::CaptureStderr();
  { platform::TDDSD ddsd; }
  const std::string said = testing::internal::GetCapturedStderr();
  SDL_Quit();
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("MIRSEL: ", 0), 0u) << said;
  }
}

}  // namespace
