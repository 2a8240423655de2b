#include "game/GameTitle.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/DGTextureList.h"
#include "engine/PrintString.h"
#include "engine/QDJoyControl.h"
#include "platform/audio/KbgmPlayer.h"
#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"
#include "platform/system/Random.h"

namespace game {

namespace {

constexpr char TitleFile[] = "image/title.bmp";
constexpr char StarFile[] = "image/star.bmp";
constexpr auto SoundFiles = std::to_array<const char*>({"sound/select.wav", "sound/decide.wav"});
constexpr char TitleMusic[] = "music/title";
constexpr uint32_t White = 0xFFFFFFFF;
constexpr int32_t BlendAdd = 1;
constexpr int32_t BlendAlpha = 2;
constexpr uint8_t FilterDefault = 2;
constexpr int32_t ItemCount = 4;

}  // namespace

TGameTitle::TGameTitle(TGameMain& AGameMain) : TGameMainObject(AGameMain) {
  Cells = std::make_unique<engine::TDGTexNameList>(Scene);
  Pulse = std::make_unique<engine::TTurnCounter>(10);
  Clock = std::make_unique<engine::TCounter>(4000);
  AddCells();
  for (const char* file : SoundFiles) Sounds.push_back(WaveDataList.LoadSound(file, ""));
  std::error_code error;
  if (std::filesystem::exists(std::string(TitleMusic) + ".mid", error)) {
    KbgmPlayer.Load(TitleMusic);
  }
  // Drawn before the game seeds the generator: the same field at every start.
  for (int i = 0; i < StarCount; ++i) {
    Stars[i].X = static_cast<float>(platform::Random(660) - 10);
    Stars[i].Y = static_cast<float>(platform::Random(500) - 10);
    StarKinds[i] = platform::Random(StarCellCount);
  }
  Cursor = 0;
}

TDataFiles TGameTitle::DataFiles() {
  return {{TitleFile, StarFile}, {SoundFiles.begin(), SoundFiles.end()}};
}

void TGameTitle::AddCells() {
  // The title picture is opaque: it is added over the stars, and the labels
  // cover what lies under them.
  engine::TDGTextureEx* title = TextureList.LoadTexture(TitleFile, "");
  Cells->AddCell("Title", 0, title, {0, 0, 640, 320}, {320, 160});
  for (int32_t i = 0; i < ItemCount; ++i) {
    Cells->AddCell("Menu", i, title, {100 * i, 320, 100 * i + 100, 340}, {0, 10});
  }
  Cells->AddCell("Copyright", 0, title, {0, 340, 290, 360}, {0, 0});
  Cells->AddCell("Cursor", 0, title, {300, 340, 320, 360}, {10, 10});
  Cells->AddCell("ShotOnly", 0, title, {0, 360, 60, 380}, {0, 10});

  engine::TDGTextureEx* star = TextureList.LoadTexture(StarFile, "");
  star->SetColorKey({0, 0, star->Width(), star->Height()}, 0);
  for (int32_t i = 0; i < StarCellCount; ++i)
    Cells->AddCell("Star", i, star, {16 * i, 0, 16 * i + 16, 16}, {8, 8});
}

TGameTitle::~TGameTitle() {
  TextureList.ReleaseTexture(Cells->GetTexture("Star", 0));
  TextureList.ReleaseTexture(Cells->GetTexture("Title", 0));
}

void TGameTitle::SetNextMode(uint8_t Value) {
  TGameMainObject::SetNextMode(Value);
  KbgmPlayer.Stop(0);
}

void TGameTitle::Start() {
  TGameMainObject::Start();
  CursorHeld = false;
  Pulse->Reset();
  Clock->Reset();
  // Waits for a battle's fade-out to end before it starts.
  KbgmPlayer.Play(TitleMusic);
}

void TGameTitle::Frame() {
  MoveAndDrawStars();
  Clock->Step();
  DrawTitle();
  DrawMenu();
  DrawCell("Cursor", 0, {265, 340.0f + 30 * Cursor}, BlendAdd, White, Pulse->Count / 20.0f + 0.5f);
  Pulse->Step();
  MoveCursor();
  if ((Cursor == 0 || Cursor == 1) && JoyControl.MouseRight) {
    // White with alpha 191 to 227, pulsing with the cursor.
    const uint32_t alpha = 0xBFFFFFFFu + static_cast<uint32_t>(Pulse->Count) * 0x04000000u;
    DrawCell("ShotOnly", 0, {205, 330.0f + 30 * Cursor}, BlendAdd, alpha, 1);
  }
  if (JoyControl.MouseLeft) Decide();
}

void TGameTitle::MoveAndDrawStars() {
  // One full turn of the drift direction in 4000 frames.
  const platform::Extended a = Clock->Count * platform::TwoPi / 4000;
  const platform::Extended dx = platform::Cos(a) * 20, dy = platform::Sin(a) * 20;
  // Every star is one of four cells: each looked up once a frame, not once a star.
  std::array<const engine::TDGTexName*, StarCellCount> cells{};
  for (int32_t i = 0; i < StarCellCount; ++i) cells[i] = Cells->Find("Star", i);
  for (int i = 0; i < StarCount; ++i) {
    platform::TVector2& star = Stars[i];
    star.X = static_cast<float>(star.X + dx);
    star.Y = static_cast<float>(star.Y + dy);
    if (star.X < -10) {
      star.X += 660;
    } else if (star.X > 649) {
      star.X -= 660;
    }
    if (star.Y < -10) {
      star.Y += 500;
    } else if (star.Y > 489) {
      star.Y -= 500;
    }
    DrawCell(cells[StarKinds[i]], star, BlendAdd, White, 1);
  }
}

void TGameTitle::DrawTitle() {
  DrawCell("Title", 0, {320, 160}, BlendAdd, White, 1);
  // The flash: 16 frames in every 200, growing from scale 1.00 to 1.15 while
  // it fades from alpha 255 to 15.
  const uint32_t b = (Clock->Count + 16) % 200;
  if (b < 16) {
    DrawCell("Title", 0, {320, 160}, BlendAdd, White - b * 0x10000000u, 1 + b / 100.0f);
  }
}

void TGameTitle::DrawMenu() {
  for (int32_t i = 0; i < ItemCount; ++i) {
    DrawCell("Menu", i, {280, 340.0f + 30 * i}, BlendAlpha, White, 1);
  }
  DrawCell("Copyright", 0, {350, 458}, BlendAlpha, White, 1);
  PrintString.Print("VER 0.42A", {0, 480}, 2, BlendAlpha, White, 1, 1, FilterDefault, true, 0);
}

void TGameTitle::MoveCursor() {
  // One push moves one item; holding does not repeat.
  const int32_t y = JoyControl.GetPad(1).Y;
  if (!CursorHeld && y != 0) {
    Cursor = (Cursor + y + ItemCount) % ItemCount;
    CursorHeld = true;
    RestartSound(0);
  } else if (CursorHeld && y == 0) {
    CursorHeld = false;
  }
}

void TGameTitle::Decide() {
  // The button is read as a state: held when the title starts, it decides at once.
  switch (Cursor) {
    case 0:
    case 1:
      SetNextMode(ModeBattle);
      RestartSound(1);
      break;
    case 3:
      SetNextMode(ModeEnd);
      break;
    default:
      break;  // item 2 has no function
  }
}

void TGameTitle::RestartSound(int Index) {
  Sounds[Index]->StopSound();
  Sounds[Index]->PlaySound();
}

void TGameTitle::DrawCell(const char* Name, int32_t Number, platform::TVector2 Position,
                          int32_t Blend, uint32_t Color, float Scale) {
  DrawCell(Cells->Find(Name, Number), Position, Blend, Color, Scale);
}

void TGameTitle::DrawCell(const engine::TDGTexName* Cell, platform::TVector2 Position,
                          int32_t Blend, uint32_t Color, float Scale) {
  Cells->DrawCell(Cell, Position, Blend, Color, Scale, Scale, 0, FilterDefault, true, 0);
}

}  // namespace game
