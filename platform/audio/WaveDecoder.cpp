#include "platform/audio/WaveDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace platform {

void TMixChunkFree::operator()(Mix_Chunk* Chunk) const {
  Mix_FreeChunk(Chunk);
}

namespace {

constexpr size_t HeaderSize = 12;
constexpr size_t ChunkHeaderSize = 8;

uint32_t Le32(const uint8_t* P) {
  return uint32_t{P[0]} | uint32_t{P[1]} << 8 | uint32_t{P[2]} << 16 | uint32_t{P[3]} << 24;
}

// Every chunk must lie inside the file: the loader allocates what a chunk
// claims before it reads it, so a damaged size would ask for gigabytes.
bool ChunksFit(std::span<const uint8_t> Bytes, std::string& Error) {
  size_t at = HeaderSize;
  while (at + ChunkHeaderSize <= Bytes.size()) {
    const uint32_t size = Le32(Bytes.data() + at + 4);
    if (size > Bytes.size() - at - ChunkHeaderSize) {
      Error = "the chunk \"" + std::string(reinterpret_cast<const char*>(Bytes.data() + at), 4) +
              "\" runs past the end of the file";
      return false;
    }
    at += ChunkHeaderSize + size + (size & 1);  // chunks are padded to even sizes
  }
  return true;
}

}  // namespace

TMixChunk DecodeWave(std::span<const uint8_t> Bytes, std::string& Error) {
  if (Bytes.size() < HeaderSize || std::memcmp(Bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(Bytes.data() + 8, "WAVE", 4) != 0) {
    Error = "not a RIFF WAVE file";
    return nullptr;
  }
  if (!ChunksFit(Bytes, Error)) return nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
  TMixChunk chunk(source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr);
  if (!chunk) Error = Mix_GetError();
  return chunk;
}

}  // namespace platform
