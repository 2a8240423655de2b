// The program is not linked with SDL2_mixer and FluidSynth: it defines each
// function of theirs that it calls, forwarding to the library loaded on first
// use, so that their loading (a dozen libraries between them) waits until
// sound is wanted, after the first picture.
#include "platform/audio/SoundLibraries.h"

#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

// The names the libraries' packages install them under (their ABI versions).
constexpr const char* Mixer = "libSDL2_mixer-2.0.so.0";
constexpr const char* FluidSynth = "libfluidsynth.so.3";

// Loading a library again only hands back the handle of the first load.
void* Load(const char* Library, std::string& Error) {
  // Kept out of the program's own symbol scope: the libraries see only theirs.
  void* handle = dlopen(Library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) Error = dlerror();
  return handle;
}

// The library's own function; a library without it cannot be the one built
// against, and a call made where it cannot be loaded is the program's own error.
template <typename TFunction>
TFunction* Bind(const char* Library, const char* Name) {
  std::string error;
  void* handle = Load(Library, error);
  void* address = handle != nullptr ? dlsym(handle, Name) : nullptr;
  if (address == nullptr) {
    std::fprintf(stderr, "MIRSEL: sound: cannot find %s in %s (%s)\n", Name, Library,
                 error.empty() ? "no such function" : error.c_str());
    std::fflush(stderr);
    std::abort();
  }
  return reinterpret_cast<TFunction*>(address);
}

}  // namespace

bool LoadSoundLibraries(std::string& Error) {
  return Load(Mixer, Error) != nullptr && Load(FluidSynth, Error) != nullptr;
}

}  // namespace platform

// Each forwarder binds its function once; the type comes from the library's
// own header, so a forwarder that does not match it does not compile.
#define MIRSEL_FORWARD(Library, Function) \
  static auto* const real = platform::Bind<decltype(::Function)>(platform::Library, #Function)

extern "C" {

int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize,
                        const char* device, int allowed_changes) {
  MIRSEL_FORWARD(Mixer, Mix_OpenAudioDevice);
  return real(frequency, format, channels, chunksize, device, allowed_changes);
}

// The tools that decode sounds without the game's device open the mixer so.
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  MIRSEL_FORWARD(Mixer, Mix_OpenAudio);
  return real(frequency, format, channels, chunksize);
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  MIRSEL_FORWARD(Mixer, Mix_QuerySpec);
  return real(frequency, format, channels);
}

void Mix_CloseAudio(void) {
  MIRSEL_FORWARD(Mixer, Mix_CloseAudio);
  real();
}

void Mix_Quit(void) {
  MIRSEL_FORWARD(Mixer, Mix_Quit);
  real();
}

int Mix_AllocateChannels(int numchans) {
  MIRSEL_FORWARD(Mixer, Mix_AllocateChannels);
  return real(numchans);
}

void Mix_SetPostMix(void (*mix_func)(void* udata, Uint8* stream, int len), void* arg) {
  MIRSEL_FORWARD(Mixer, Mix_SetPostMix);
  real(mix_func, arg);
}

void Mix_HookMusic(void (*mix_func)(void* udata, Uint8* stream, int len), void* arg) {
  MIRSEL_FORWARD(Mixer, Mix_HookMusic);
  real(mix_func, arg);
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
  MIRSEL_FORWARD(Mixer, Mix_LoadWAV_RW);
  return real(src, freesrc);
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  MIRSEL_FORWARD(Mixer, Mix_FreeChunk);
  real(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  MIRSEL_FORWARD(Mixer, Mix_PlayChannel);
  return real(channel, chunk, loops);
}

int Mix_HaltChannel(int channel) {
  MIRSEL_FORWARD(Mixer, Mix_HaltChannel);
  return real(channel);
}

int Mix_Playing(int channel) {
  MIRSEL_FORWARD(Mixer, Mix_Playing);
  return real(channel);
}

Mix_Chunk* Mix_GetChunk(int channel) {
  MIRSEL_FORWARD(Mixer, Mix_GetChunk);
  return real(channel);
}

int Mix_Volume(int channel, int volume) {
  MIRSEL_FORWARD(Mixer, Mix_Volume);
  return real(channel, volume);
}

fluid_log_function_t fluid_set_log_function(int level, fluid_log_function_t fun, void* data) {
  MIRSEL_FORWARD(FluidSynth, fluid_set_log_function);
  return real(level, fun, data);
}

void fluid_free(void* ptr) {
  MIRSEL_FORWARD(FluidSynth, fluid_free);
  real(ptr);
}

fluid_settings_t* new_fluid_settings(void) {
  MIRSEL_FORWARD(FluidSynth, new_fluid_settings);
  return real();
}

void delete_fluid_settings(fluid_settings_t* settings) {
  MIRSEL_FORWARD(FluidSynth, delete_fluid_settings);
  real(settings);
}

int fluid_settings_dupstr(fluid_settings_t* settings, const char* name, char** str) {
  MIRSEL_FORWARD(FluidSynth, fluid_settings_dupstr);
  return real(settings, name, str);
}

int fluid_settings_setnum(fluid_settings_t* settings, const char* name, double val) {
  MIRSEL_FORWARD(FluidSynth, fluid_settings_setnum);
  return real(settings, name, val);
}

fluid_synth_t* new_fluid_synth(fluid_settings_t* settings) {
  MIRSEL_FORWARD(FluidSynth, new_fluid_synth);
  return real(settings);
}

void delete_fluid_synth(fluid_synth_t* synth) {
  MIRSEL_FORWARD(FluidSynth, delete_fluid_synth);
  real(synth);
}

int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets) {
  MIRSEL_FORWARD(FluidSynth, fluid_synth_sfload);
  return real(synth, filename, reset_presets);
}

int fluid_synth_system_reset(fluid_synth_t* synth) {
  MIRSEL_FORWARD(FluidSynth, fluid_synth_system_reset);
  return real(synth);
}

int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr,
                            void* rout, int roff, int rincr) {
  MIRSEL_FORWARD(FluidSynth, fluid_synth_write_float);
  return real(synth, len, lout, loff, lincr, rout, roff, rincr);
}

fluid_player_t* new_fluid_player(fluid_synth_t* synth) {
  MIRSEL_FORWARD(FluidSynth, new_fluid_player);
  return real(synth);
}

void delete_fluid_player(fluid_player_t* player) {
  MIRSEL_FORWARD(FluidSynth, delete_fluid_player);
  real(player);
}

int fluid_player_add_mem(fluid_player_t* player, const void* buffer, size_t len) {
  MIRSEL_FORWARD(FluidSynth, fluid_player_add_mem);
  return real(player, buffer, len);
}

int fluid_player_set_loop(fluid_player_t* player, int loop) {
  MIRSEL_FORWARD(FluidSynth, fluid_player_set_loop);
  return real(player, loop);
}

int fluid_player_play(fluid_player_t* player) {
  MIRSEL_FORWARD(FluidSynth, fluid_player_play);
  return real(player);
}

int fluid_player_stop(fluid_player_t* player) {
  MIRSEL_FORWARD(FluidSynth, fluid_player_stop);
  return real(player);
}

}  // extern "C"
