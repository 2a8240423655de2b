// The data generator: draws, synthesizes and composes every data file of the game
// into a run folder. Usage: mirsel_datagen <run folder> [contact sheet .png]
#include <exception>
#include <filesystem>
#include <iostream>

#include "assets/ContactSheet.h"
#include "assets/Images.h"
#include "assets/Music.h"
#include "assets/Sounds.h"

namespace {

void MakeFolders(const std::filesystem::path& runDir) {
  for (const char* folder : {"image", "sound", "music"})
    std::filesystem::create_directories(runDir / folder);
}

// The review sheet goes beside the run folder, so it is never shipped with the game.
std::filesystem::path DefaultSheet(const std::filesystem::path& runDir) {
  return std::filesystem::absolute(runDir / "").parent_path().parent_path() / "contact-sheet.png";
}

void WriteData(const std::filesystem::path& runDir, const std::filesystem::path& sheet) {
  MakeFolders(runDir);
  assets::WriteImages(runDir);
  assets::WriteSounds(runDir);
  assets::WriteMusic(runDir);
  assets::WriteContactSheet(runDir, sheet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: mirsel_datagen <run folder> [contact sheet .png]\n";
    return 2;
  }
  try {
    const std::filesystem::path runDir = argv[1];
    WriteData(runDir, argc > 2 ? std::filesystem::path(argv[2]) : DefaultSheet(runDir));
  } catch (const std::exception& error) {
    std::cerr << "mirsel_datagen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
