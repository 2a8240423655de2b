/*
 * Checks the RIFF WAVE header in memory, then lets SDL_mixer decode the bytes into a chunk that
 * TMixChunkFree frees; any failure returns null with Error set.
 */
#include "platform/WaveDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace platform {

void TMixChunkFree::operator()(Mix_Chunk* Chunk) const {
  Mix_FreeChunk(Chunk);
}

TMixChunk DecodeWave(std::span<const uint8_t> Bytes, std::string& Error) {
  constexpr size_t HeaderSize = 12;
  if (Bytes.size() < HeaderSize || std::memcmp(Bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(Bytes.data() + 8, "WAVE", 4) != 0) {
    Error = "not a RIFF WAVE file";
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
  // The 1 lets SDL_mixer close the memory stream itself once loading is done.
  TMixChunk chunk(source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr);
  if (!chunk) Error = Mix_GetError();
  return chunk;
}

}  // namespace platform
