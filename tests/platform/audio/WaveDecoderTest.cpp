#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio/WaveDecoder.h"
#include "platform/system/Environment.h"

namespace {

void Put32(std::vector<uint8_t>& B, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) B[At + i] = static_cast<uint8_t>(V >> (8 * i));
}

class WaveDecoderTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetEnvironment("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0);
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_Quit();
  }

  // 8-bit mono PCM with Samples samples, 11025 Hz.
  static std::vector<uint8_t> Wave(uint32_t Samples) {
    std::vector<uint8_t> b(44, 0);
    b.resize(44 + Samples, 0x80);  // silence
    std::memcpy(b.data(), "RIFF", 4);
    Put32(b, 4, 36 + Samples);
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    Put32(b, 16, 16);
    b[20] = 1;  // PCM
    b[22] = 1;  // mono
    Put32(b, 24, 11025);
    Put32(b, 28, 11025);
    b[32] = 1;
    b[34] = 8;
    std::memcpy(b.data() + 36, "data", 4);
    Put32(b, 40, Samples);
    return b;
  }
};

TEST_F(WaveDecoderTest, AWaveIsConvertedToTheDeviceFormat) {
  std::string error;
  const platform::TMixChunk chunk = platform::DecodeWave(Wave(441), error);
  ASSERT_TRUE(chunk) << error;
  // 441 samples at 11025 Hz are 40 ms: 1764 stereo 16-bit frames at 44100 Hz.
  EXPECT_NEAR(static_cast<double>(chunk->alen) / 4, 1764, 8);
}

TEST_F(WaveDecoderTest, AChunkClaimingMoreThanTheFileHoldsIsRefused) {
  // Found by fuzzing: a data chunk claiming 3.8 GB made the loader try to allocate it.
  std::vector<uint8_t> damaged = Wave(64);
  Put32(damaged, 40, 0xE4000040u);
  std::string error;
  EXPECT_FALSE(platform::DecodeWave(damaged, error));
  EXPECT_EQ(error, "the chunk \"data\" runs past the end of the file");
  // A pad byte missing after the last, odd-sized chunk is no damage.
  std::string none;
  EXPECT_TRUE(platform::DecodeWave(Wave(63), none)) << none;
}

}  // namespace
