#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/DDSDWaveDataList.h"
#include "engine/DGTextureList.h"
#include "engine/Fps.h"
#include "engine/PrintString.h"
#include "engine/QDJoyControl.h"
#include "engine/SXSceneEx.h"
#include "game/GameMainDefinitions.h"
#include "platform/input/DDIDEX_PadAim.h"
#include "platform/system/MathPack.h"

namespace platform {
class TDGCarad;
class TDDSD;
class TKbgmPlayer;
}  // namespace platform

namespace game {

class TMainForm;
class TGameTitle;
class TGameBattle;

struct TPoint {
  int32_t X, Y;
};

// The game's root object: applies the settings, owns the engine services and
// both modes, runs one frame at a time and switches between the modes.
class TGameMain {
 public:
  explicit TGameMain(TMainForm& AForm);
  ~TGameMain();
  TGameMain(const TGameMain&) = delete;
  TGameMain& operator=(const TGameMain&) = delete;

  void Frame();
  // 1 title, 2 battle; 3 ends the program.
  void SetMode(uint8_t M);
  void CheckFunctionKeys();
  bool FunctionKeyPressed(int N);
  // Builds the battle mode with its pictures and sounds, once: the game asks
  // after its first picture, once the title's tune plays, and a battle asked
  // for sooner builds it first.
  void CreateBattle();
  // Every bitmap and sound the game loads: the font's, the title's and the battle's.
  static TDataFiles DataFiles();

  TMainForm& Form;
  std::unique_ptr<engine::TFps> Fps;
  int32_t DisplayFormat = 0;
  uint8_t Mode = 0;
  TGameMainObject* CurrentMode = nullptr;
  bool ShowFps = false;
  TPoint WindowSize{640, 480};
  platform::TDGCarad& DGCarad;
  platform::TDDSD& DDSD;
  platform::TKbgmPlayer& KbgmPlayer;
  std::unique_ptr<engine::TQDJoyControl> JoyControl;
  std::unique_ptr<engine::TDGTextureList> TextureList;
  std::unique_ptr<engine::TDDSDWaveDataList> WaveDataList;
  std::unique_ptr<engine::TSxSceneEx> Scene;
  std::unique_ptr<engine::TPrintString> PrintString;
  bool Paused = false;
  std::unique_ptr<TGameTitle> Title;
  std::unique_ptr<TGameBattle> Battle;
  // Called each drawn frame once everything is queued and before it is
  // rendered, so tests and tools can look at what the frame draws.
  std::function<void()> OnBeforeRender;

 private:
  struct TSettings {
    int32_t MoveKey;
    bool Filter;
    bool FullScreen;
    int32_t MusicVolume;
    int32_t EffectVolume;
    platform::TDIPadAimSetting PadAim;
  };
  TSettings ReadSettings();
  // Where the sight is for a pad that points at it: only while a battle
  // moves it (not on the title, in a pause or once the ship is lost).
  std::optional<platform::TVector2> MovingSight() const;
  // The generator's state for the battle's construction.
  uint64_t BattleRandSeed = 0;
  void AssignKeys(int32_t MoveKey);
  // One look at every file the game will load, before anything is loaded.
  static void CheckDataFiles();
  void LoadFont();
  void PrintPauseScreen();
  void ToggleFullScreen();
};

}  // namespace game
