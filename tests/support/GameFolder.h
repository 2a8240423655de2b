#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/PosixFiles.h"

namespace testing_support {

// A scratch folder to run the game in: links to the generated data of the
// build and a mirsel.ini of the test's own. The current folder is moved
// there for the fixture's lifetime.
class TGameFolder {
 public:
  explicit TGameFolder(const std::string& Ini = "", bool WithImages = true, bool WithMusic = true) {
    namespace fs = std::filesystem;
    std::random_device device;
    Root = fs::temp_directory_path() / ("mirsel_game_" + std::to_string(device()));
    fs::create_directories(Root);
    const fs::path run(MIRSEL_RUN_DIR);
    for (const char* folder : {"image", "sound", "music"}) {
      const std::string name(folder);
      if ((WithImages || name != "image") && (WithMusic || name != "music")) {
        if (PosixFiles) {
          fs::create_directory_symlink(run / folder, Root / folder);
        } else {
          // Links need rights a Windows account lacks: a copy (a few MB) does as well.
          fs::copy(run / folder, Root / folder, fs::copy_options::recursive);
        }
      }
    }
    if (!Ini.empty()) std::ofstream(Root / "mirsel.ini", std::ios::binary) << Ini;
    Saved = fs::current_path();
    fs::current_path(Root);
  }
  ~TGameFolder() {
    std::filesystem::current_path(Saved);
    std::filesystem::remove_all(Root);
  }
  TGameFolder(const TGameFolder&) = delete;
  TGameFolder& operator=(const TGameFolder&) = delete;

  std::filesystem::path Root;

 private:
  std::filesystem::path Saved;
};

}  // namespace testing_support
