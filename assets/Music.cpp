/*
 * Creates runDir/music, then composes the title and stage themes and writes each as a MIDI file.
 */
#include "assets/Music.h"

#include "assets/MusicStage.h"
#include "assets/MusicTitle.h"

namespace assets {

void WriteMusic(const std::filesystem::path& runDir) {
  const std::filesystem::path folder = runDir / "music";
  std::filesystem::create_directories(folder);
  ComposeTitle().Write(folder / "title.mid");
  ComposeStage().Write(folder / "stage.mid");
}

}  // namespace assets
