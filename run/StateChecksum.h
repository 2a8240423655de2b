#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "platform/system/Extended.h"

namespace game {
class TGameMain;
}  // namespace game

namespace run {

// FNV-1a over the bytes of the values fed to it, in order. Extended numbers
// are taken by the 10 bytes x87 stores for them, on every system, so that a
// replay recorded on one system checks on another.
class TStateHash {
 public:
  void Bytes(std::span<const uint8_t> Data) {
    for (const uint8_t b : Data) Value = (Value ^ b) * 0x100000001B3ULL;
  }
  template <typename T>
  requires std::is_arithmetic_v<T> || std::is_same_v<T, platform::Extended>
  void Add(T V) {
    if constexpr (std::is_same_v<T, platform::Extended>) {
      Bytes(platform::ExtendedBytes(V));
    } else {
      uint8_t raw[sizeof(T)];
      std::memcpy(raw, &V, sizeof V);
      Bytes(raw);
    }
  }

  uint64_t Value = 0xCBF29CE484222325ULL;
};

// A checksum of everything that decides how the game goes on: the mode, the
// pause, the generator, the title's menu and stars, and in a battle its
// counters, the fighter, the sight, every enemy, shot and effect. Two runs
// whose checksums agree frame after frame are playing the same game.
uint64_t GameStateChecksum(const game::TGameMain& GameMain);

}  // namespace run
