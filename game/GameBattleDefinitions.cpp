/*
 * Defines the constructors of the battle's base types and helpers the parts share. The helpers
 * list the battle's data files, load a bitmap by its table entry with black keyed out, register a
 * whole texture as one cell, release a cell's texture, and stop or restart bank sounds while
 * ignoring a missing one.
 */
#include "game/GameBattleDefinitions.h"

#include <span>

#include "engine/DDSDWaveDataList.h"
#include "engine/DGTextureList.h"
#include "engine/SXSceneEx.h"
#include "game/GameBattle.h"
#include "platform/system/Extended.h"

namespace game {

// Binds references to the battle's own texture cache, sound list, scene and printer, so every part
// draws and loads through the same objects.
TBattleObject::TBattleObject(TGameBattle& ABattle)
    : Battle(ABattle),
      TextureList(ABattle.TextureList),
      WaveDataList(ABattle.WaveDataList),
      Scene(ABattle.Scene),
      PrintString(ABattle.PrintString) {}

TShotObject::TShotObject(TVector2 APosition, platform::Extended AAngle, int32_t APower,
                         uint32_t AColor)
    : Position(APosition), Angle(AAngle), Power(APower), Color(AColor) {}

TEnemyObject::TEnemyObject(TEnemy& AOwner, TVector2 APosition, platform::Extended AHeading,
                           int32_t AHitPoints)
    : Owner(AOwner), Position(APosition), Heading(AHeading), HitPoints(AHitPoints) {}

TEffectObject::TEffectObject(TEffect& AOwner, TVector2 APosition, platform::Extended AAngle)
    : Owner(AOwner), Position(APosition), Angle(AAngle) {}

TDataFiles BattleDataFiles() {
  TDataFiles files;
  files.Bitmaps.assign(BattleBitmapFiles.begin(), BattleBitmapFiles.end());
  // Fighter sounds first, then enemy, then hit sounds: 12 + 7 + 3 = 22 names, each in its part's
  // numbering order.
  for (const auto& sounds : {std::span<const char* const>(FighterSoundFiles),
                             std::span<const char* const>(EnemySoundFiles),
                             std::span<const char* const>(HitSoundFiles)}) {
    files.Sounds.insert(files.Sounds.end(), sounds.begin(), sounds.end());
  }
  return files;
}

engine::TDGTextureEx* LoadBattleTexture(engine::TDGTextureList& TextureList, TBattleBitmap Bitmap) {
  // The enum value indexes the file table; the static_assert keeps that table the same length as
  // the enum.
  const char* file = BattleBitmapFiles[static_cast<std::size_t>(Bitmap)];
  engine::TDGTextureEx* texture = TextureList.LoadTexture(file, "");
  texture->SetColorKey({0, 0, texture->Width(), texture->Height()}, 0);
  return texture;
}

void AddWholeCell(engine::TDGTexNameList& Cells, std::string_view Name, int32_t Number,
                  engine::TDGTextureEx* Texture, TVector2 Center) {
  Cells.AddCell(Name, Number, Texture, {0, 0, Texture->Width(), Texture->Height()}, Center);
}

void ReleaseCellTexture(engine::TDGTextureList& TextureList, const engine::TDGTexNameList& Cells,
                        std::string_view Name, int32_t Number) {
  // One release per texture, not per cell: the star field releases only "Star" 0, though four
  // cells were cut from that texture.
  TextureList.ReleaseTexture(Cells.GetTexture(Name, Number));
}

void RestartSound(engine::TDDSDWaveDataEx* Sound) {
  if (Sound == nullptr) return;
  // Stopping first makes a sound that is already playing start over from its beginning.
  Sound->StopSound();
  Sound->PlaySound();
}

void StopBankSound(engine::TDDSDWaveDataEx* Sound) {
  if (Sound != nullptr) Sound->StopSound();
}

}  // namespace game
