// The data generator: draws, synthesizes and composes every data file of the game
// into a run folder, and the desktop icons beside it.
// Usage: mirsel_datagen <run folder> [contact sheet .png [icon folder]]
#include <exception>
#include <filesystem>
#include <iostream>

#include "assets/ContactSheet.h"
#include "assets/IconImages.h"
#include "assets/Images.h"
#include "assets/Music.h"
#include "assets/Sounds.h"

namespace {

void MakeFolders(const std::filesystem::path& runDir) {
  for (const char* folder : {"image", "sound", "music"})
    std::filesystem::create_directories(runDir / folder);
}

// The review sheet and the desktop icons go beside the run folder, so they are never
// part of the portable game folder.
std::filesystem::path BesideRunFolder(const std::filesystem::path& runDir, const char* name) {
  return std::filesystem::absolute(runDir / "").parent_path().parent_path() / name;
}

void WriteData(const std::filesystem::path& runDir, const std::filesystem::path& sheet,
               const std::filesystem::path& icons) {
  MakeFolders(runDir);
  assets::WriteImages(runDir);
  assets::WriteSounds(runDir);
  assets::WriteMusic(runDir);
  assets::WriteContactSheet(runDir, sheet);
  assets::WriteIcons(icons);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: mirsel_datagen <run folder> [contact sheet .png [icon folder]]\n";
    return 2;
  }
  try {
    const std::filesystem::path runDir = argv[1];
    WriteData(
        runDir,
        argc > 2 ? std::filesystem::path(argv[2]) : BesideRunFolder(runDir, "contact-sheet.png"),
        argc > 3 ? std::filesystem::path(argv[3]) : BesideRunFolder(runDir, "icons"));
  } catch (const std::exception& error) {
    std::cerr << "mirsel_datagen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
