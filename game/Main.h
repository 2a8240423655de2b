#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace platform {
class TApplication;
class TClock;
class TDGCarad;
class TDDIDEX;
class TDDSD;
class TKbgmPlayer;
}  // namespace platform

namespace game {

class TGameMain;
class TInputSource;

// The game's one window with its display, input, sound and music components;
// it latches the function keys and drives the game from the application's
// idle handler at most once every FrameInterval milliseconds.
class TMainForm {
 public:
  TMainForm(platform::TApplication& AApplication, platform::TClock& AClock);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Escape ends the program; F1..F12 set their latch.
  void FormKeyDown(int32_t Key);
  // The frame pump, run whenever the message queue is empty.
  void AppIdle(bool& Done);
  void ClearFunctionKeys();
  // Reads latch N (1..12) and marks every latch to be cleared after this pass.
  bool FunctionKeyPressed(int N);
  // Takes the game down and starts it again on the same window and devices,
  // from where a new start of the program would: for tools that play many
  // runs in one process, with the pictures and sounds the devices keep.
  void RestartGame();

  platform::TApplication& Application;
  platform::TClock& Clock;
  std::unique_ptr<platform::TDGCarad> DGCarad;
  std::unique_ptr<platform::TDDIDEX> DDIDEX;
  std::unique_ptr<platform::TDDSD> DDSD;
  std::unique_ptr<platform::TKbgmPlayer> KbgmPlayer;
  std::array<bool, 13> FunctionKeys{};  // [1..12]
  bool FunctionKeysRead = false;
  uint32_t LastFrameTime = 0;
  std::unique_ptr<TGameMain> GameMain;
  uint32_t FrameInterval = 16;
  // False where nobody hears the music (headless runs): the synthesizer is
  // then never loaded and the tunes stay silent.
  bool MusicHeard = true;
  // Recording, replaying and headless runs; none in ordinary play.
  TInputSource* InputSource = nullptr;

 private:
  void FormCreate();
};

}  // namespace game
