#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class TKbgmPlayer;
}
namespace engine {
class TQDJoyControl;
class TDGTextureList;
class TDDSDWaveDataList;
class TSxSceneEx;
class TPrintString;
}  // namespace engine

namespace game {

class TGameMain;

// Mode numbers: what a mode asks for next, and what the game main runs.
inline constexpr uint8_t ModeStay = 0;
inline constexpr uint8_t ModeTitle = 1;
inline constexpr uint8_t ModeBattle = 2;
inline constexpr uint8_t ModeEnd = 3;

// The bitmaps and sounds a part of the game loads, named as it loads them: the
// game checks before its first picture that each one is there.
struct TDataFiles {
  std::vector<std::string> Bitmaps;
  std::vector<std::string> Sounds;
};

// A mode of the game (the title, the battle): created once, entered by Start
// every time it becomes current, run by Frame once per unpaused frame, and
// left by asking for the next mode with SetNextMode.
class TGameMainObject {
 public:
  explicit TGameMainObject(TGameMain& AGameMain);
  virtual ~TGameMainObject() = default;
  TGameMainObject(const TGameMainObject&) = delete;
  TGameMainObject& operator=(const TGameMainObject&) = delete;

  virtual void SetNextMode(uint8_t Value);
  // A new run of the mode: no mode asked for, every sound on its own channel again.
  virtual void Start();
  // One frame: update and queue this frame's sprites.
  virtual void Frame() = 0;

  TGameMain& GameMain;
  platform::TKbgmPlayer& KbgmPlayer;
  engine::TQDJoyControl& JoyControl;
  engine::TDGTextureList& TextureList;
  engine::TDDSDWaveDataList& WaveDataList;
  engine::TSxSceneEx& Scene;
  engine::TPrintString& PrintString;
  uint8_t NextMode = ModeStay;
};

}  // namespace game
