#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {

class TSystemClock;

// Windows-style key codes of the keys the game shell reacts to.
inline constexpr int32_t VK_ESCAPE = 27;
inline constexpr int32_t VK_F1 = 112;
inline constexpr int32_t VK_F12 = 123;

// The application object: SDL's lifetime, the message loop and its idle
// handler. The idle handler runs whenever the queue is empty; if it leaves
// Done true the loop sleeps until the next message, otherwise it calls the
// handler again, after waiting for the due time the handler named with
// IdleUntil (waiting for messages meanwhile).
class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  std::string Title;
  std::function<void(bool& Done)> OnIdle;
  // Escape and F1..F12, as Windows key codes (VK_ESCAPE, VK_F1 + n).
  std::function<void(int32_t KeyCode)> OnKeyDown;

  // Every event taken off the queue is shown to these first (input, display).
  void AddEventHandler(std::function<void(const SDL_Event&)> Handler);

  void Run(TSystemClock& Clock);
  void ProcessMessages();
  void Terminate() { Terminated_ = true; }
  // Lets the loop run again after Terminate, for another game in the same process.
  void Restart() { Terminated_ = false; }
  bool Terminated() const { return Terminated_; }

  // The main window has the focus and is not minimised.
  bool Active() const { return Focused && !Minimised; }

  // Hides the mouse cursor for good; the mouse then reports relative motion,
  // not stopped by the screen edges.
  void HideCursor();

  // Called from the idle handler: the next call is wanted at Due, not earlier.
  void IdleUntil(uint32_t Due) { WaitDue = Due; }

  // The folder the running program was started from (empty if unknown).
  static std::filesystem::path ProgramFolder();

 private:
  // One pass of the loop: the messages waiting, then the idle handler, which sets Done and may
  // name its due time. False once the program is to end.
  bool IdlePass(bool& Done);
  void Dispatch(const SDL_Event& Event);
  void WaitForMessagesUntil(TSystemClock& Clock, uint32_t Due);

  std::vector<std::function<void(const SDL_Event&)>> EventHandlers;
  std::optional<uint32_t> WaitDue;
  bool Terminated_ = false;
  // In the browser: when the loop last gave the page's thread back to the browser.
  int64_t LastBrowserTurnNs = 0;
  // A new window counts as active until the window system says otherwise.
  bool Focused = true;
  bool Minimised = false;
};

}  // namespace platform
