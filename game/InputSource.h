#pragma once

namespace game {

class TGameMain;

// Something that watches, or stands in for, the devices at the three places a
// frame depends on them: a recording takes the input as the game read it, a
// replay puts the recorded input there instead, tools count and time frames.
// The game without one reads its devices as they are.
class TInputSource {
 public:
  virtual ~TInputSource() = default;

  // Every pass of the frame pump, where it decides whether the window is
  // active (an inactive window pauses the game). Returns the state to use.
  virtual bool WindowActive(bool Active) = 0;
  // Every frame, once the pads and the mouse have been read and before
  // anything uses them or the function-key latches.
  virtual void InputRead(TGameMain& GameMain) = 0;
  // Every frame, last thing, once the function keys have been handled.
  virtual void FrameEnd(TGameMain& GameMain) = 0;
  // Whether the game needs its own pads: not when something stands in for
  // them, and then the joysticks are never opened (SDL would otherwise look
  // for new ones at every pass of the pump).
  virtual bool PadsWanted() const { return true; }
};

}  // namespace game
