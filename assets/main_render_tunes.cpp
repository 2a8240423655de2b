// Renders every tune of a music folder (music/*.mid) into music/*.ogg, for the Windows game,
// which has no MIDI synthesizer of its own to play them.
// Usage: mirsel_render_tunes <music folder> [soundfont]
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/TuneRender.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: mirsel_render_tunes <music folder> [soundfont]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::filesystem::path soundFont =
      argc == 3 ? argv[2] : "/usr/share/sounds/sf2/default-GM.sf2";
  int failed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".mid") continue;
    const std::filesystem::path ogg = std::filesystem::path(entry.path()).replace_extension(".ogg");
    assets::TRenderedTune tune;
    std::string error;
    if (!assets::RenderTune(entry.path(), soundFont, ogg, tune, error)) {
      std::fprintf(stderr, "mirsel_render_tunes: %s\n", error.c_str());
      ++failed;
      continue;
    }
    std::printf("%s: loop from %.3f s, %.3f s long\n", ogg.filename().c_str(),
                static_cast<double>(tune.LoopStart) / assets::TuneSampleRate,
                static_cast<double>(tune.LoopLength) / assets::TuneSampleRate);
  }
  return failed == 0 ? 0 : 1;
}
