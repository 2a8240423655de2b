#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/Limiter.h"

namespace platform {

// FluidSynth's gain for the tunes at full music volume, the level they are
// mastered at: their loudest second sits within a few dB of the effects', so
// that the battle keeps its tune. (FluidSynth's own default is 0.2.)
inline constexpr float MusicMasteredGain = 1.1f;
// Where the music's peaks (the drums) are held, at full music volume: -12
// dBFS, under the quietest warning and the fighter's damage.
inline constexpr float MusicPeakLevel = 0.25f;
// How the music is held there: turned down smoothly ahead of each peak, never
// cut flat at the level (the Windows game's tunes are rendered through it too).
inline constexpr TLookAheadLimiter::TSettings MusicPeaks{.Threshold = MusicPeakLevel};

// What turns the game's tunes into sound inside the mixer's music stream. One
// stream serves every tune; the MIDI player (TKbgmPlayer) decides what plays
// and when. Every call comes from the game's thread, except Open, which may
// run on a thread of its own while nothing else is called but Add and SetGain.
class TMusicStream {
 public:
  virtual ~TMusicStream() = default;

  // Whether tunes can be heard here at all; if not, Why says why (no
  // soundfont, say). Cheap: nothing heavy is loaded.
  virtual bool Available(std::string& Why) const = 0;
  // Loads what playing needs (the synthesizer and its soundfont, a tenth of a
  // second). Returns false with the reason in Error.
  virtual bool Open(std::string& Error) = 0;
  // Joins the mixer's output, once Open has succeeded.
  virtual void Attach() = 0;

  // Keeps a tune that passed the tune check, for playing under Name.
  virtual void Add(const std::string& Name, std::span<const uint8_t> Tune) = 0;
  // Plays the tune added under Name from its beginning, looping for ever, in
  // place of the one playing.
  virtual void Play(const std::string& Name) = 0;
  // Silence at once.
  virtual void Halt() = 0;
  // Lowers the tune playing to silence over Ms milliseconds, then halts.
  virtual void FadeOut(int Ms) = 0;
  virtual bool Fading() const = 0;
  // A tune is playing or fading out.
  virtual bool Playing() const = 0;

  // 0 to 1 of the level the tunes were mastered at; takes effect at once,
  // fades included.
  virtual void SetGain(float Gain) = 0;
};

// The stream of this platform, for the mixer that TDDSD opened.
std::unique_ptr<TMusicStream> MakeMusicStream();

}  // namespace platform
