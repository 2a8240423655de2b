#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DDSDWaveDataList.h"
#include "engine/SXSceneEx.h"
#include "engine/Utility.h"
#include "game/GameMainDefinitions.h"

namespace game {

// The title screen, mode 1: drifting stars, the title picture with its
// flash, the menu with its pulsing cursor and the title music. The game opens
// on it and every battle returns to it.
class TGameTitle : public TGameMainObject {
 public:
  static constexpr int StarCount = 64;
  static constexpr int32_t StarCellCount = 4;  // kinds of star

  explicit TGameTitle(TGameMain& AGameMain);
  ~TGameTitle() override;

  // Every bitmap and sound the title loads.
  static TDataFiles DataFiles();

  void SetNextMode(uint8_t Value) override;
  void Start() override;
  void Frame() override;
  // The menu item under the cursor; the battle reads it as its game type.
  uint8_t SelectedItem() const { return static_cast<uint8_t>(Cursor); }

  std::unique_ptr<engine::TDGTexNameList> Cells;
  std::vector<engine::TDDSDWaveDataEx*> Sounds;  // select, decide; the bank owns them
  int32_t Cursor = 0;
  bool CursorHeld = false;
  std::unique_ptr<engine::TTurnCounter> Pulse;
  std::array<platform::TVector2, StarCount> Stars{};
  std::array<int32_t, StarCount> StarKinds{};
  std::unique_ptr<engine::TCounter> Clock;

 private:
  void AddCells();
  void MoveAndDrawStars();
  void DrawTitle();
  void DrawMenu();
  void MoveCursor();
  void Decide();
  void RestartSound(int Index);
  void DrawCell(const char* Name, int32_t Number, platform::TVector2 Position, int32_t Blend,
                uint32_t Color, float Scale);
  void DrawCell(const engine::TDGTexName* Cell, platform::TVector2 Position, int32_t Blend,
                uint32_t Color, float Scale);
};

}  // namespace game
