// The sound loading path: any bytes give a sound in the device's format, or
// an error, never a crash. The sound device is SDL's dummy one.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/WaveDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string error;
  const platform::TMixChunk chunk = platform::DecodeWave({Data, Size}, error);
  if (!chunk && error.empty()) std::abort();
  // Converted to the device's format: whole sample frames only.
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  const Uint32 frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  if (chunk && (frameBytes == 0 || chunk->alen % frameBytes != 0)) std::abort();
  return 0;
}
