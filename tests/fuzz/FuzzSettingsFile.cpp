// The settings file: any file reads without a crash; what is written reads
// back the same, and the settings program's save changes only its own keys.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/IniFile.h"

namespace {

constexpr const char* Keys[] = {"D3DFormat",  "MoveKey",     "Filter",
                                "FullScreen", "WindowSizeX", "WindowSizeY"};

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto f =
        std::filesystem::temp_directory_path() / ("mirsel_fuzz_ini_" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

void Check(bool Condition) {
  if (!Condition) std::abort();
}

int32_t Int32At(const uint8_t* Data, size_t Size, size_t At) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | (At + i < Size ? Data[At + i] : 0);
  return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const auto file = Folder() / "mirsel.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));

  config::TIniFile first(file);
  Check(first.LoadError().empty());
  const std::string text = first.Text();

  // Saved unchanged, the file reads back as the same settings.
  std::string error;
  Check(first.UpdateFile(error));
  config::TIniFile second(file);
  Check(second.Text() == text);
  for (const char* key : Keys) {
    Check(second.ReadString("Config", key, "-") == first.ReadString("Config", key, "-"));
  }

  // The settings program's save: every key reads back what was written.
  for (size_t i = 0; i < std::size(Keys); ++i) {
    second.WriteInteger("Config", Keys[i], Int32At(Data, Size, i * 4));
  }
  Check(second.UpdateFile(error));
  const config::TIniFile third(file);
  for (size_t i = 0; i < std::size(Keys); ++i) {
    Check(third.ReadInteger("Config", Keys[i], 0) == Int32At(Data, Size, i * 4));
  }
  Check(third.Text() == second.Text());
  return 0;
}
