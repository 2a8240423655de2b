#include "platform/audio/RenderedMusicStream.h"

#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

namespace platform {

namespace {

class TRenderedMusicStream final : public TMusicStream {
 public:
  ~TRenderedMusicStream() override { Halt(); }

  bool Available(std::string&) const override { return true; }

  bool Open(std::string& Error) override {
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
      Error = Mix_GetError();
      return false;
    }
    return true;
  }

  // Opening the mixer set the music's volume back to full: the player's volume goes in now.
  void Attach() override {
    Attached = true;
    ApplyGain();
  }

  void Add(const std::string& Name, std::span<const uint8_t> Tune) override {
    Tunes[Name].assign(Tune.begin(), Tune.end());
  }

  void Play(const std::string& Name) override {
    Halt();
    const auto tune = Tunes.find(Name);
    if (tune == Tunes.end()) return;
    const std::vector<uint8_t>& bytes = tune->second;
    Music.reset(
        Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    if (Music) Mix_PlayMusic(Music.get(), -1);
  }

  void Halt() override {
    // Freeing a tune that fades out would wait for the fade: halt first.
    Mix_HaltMusic();
    Music.reset();
  }

  void FadeOut(int Ms) override { Mix_FadeOutMusic(Ms); }
  bool Fading() const override { return Mix_FadingMusic() == MIX_FADING_OUT && Mix_PlayingMusic(); }
  bool Playing() const override { return Mix_PlayingMusic() != 0; }

  void SetGain(float AGain) override {
    Gain = AGain;
    if (Attached) ApplyGain();
  }

 private:
  // Kept by the mixer for every tune started later, fades included.
  void ApplyGain() const { Mix_VolumeMusic(static_cast<int>(std::lround(MIX_MAX_VOLUME * Gain))); }

  struct TMusicFree {
    void operator()(Mix_Music* Music) const { Mix_FreeMusic(Music); }
  };

  std::map<std::string, std::vector<uint8_t>> Tunes;
  std::unique_ptr<Mix_Music, TMusicFree> Music;
  float Gain = 1.0f;
  bool Attached = false;
};

}  // namespace

std::unique_ptr<TMusicStream> MakeRenderedMusicStream() {
  return std::make_unique<TRenderedMusicStream>();
}

}  // namespace platform
