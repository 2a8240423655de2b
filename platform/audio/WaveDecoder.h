#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace platform {

struct TMixChunkFree {
  void operator()(Mix_Chunk* Chunk) const;
};
using TMixChunk = std::unique_ptr<Mix_Chunk, TMixChunkFree>;

// Decodes the bytes of a RIFF WAVE file into the open sound device's format.
// Returns nothing, with the reason in Error, for anything else (the mixer
// would take other formats too) or a file it cannot read.
TMixChunk DecodeWave(std::span<const uint8_t> Bytes, std::string& Error);

}  // namespace platform
