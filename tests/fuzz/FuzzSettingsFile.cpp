// The settings file: any text parses without a crash; what is written reads back the same, and
// the settings program's save changes only its own keys. The text round trips run in memory;
// the first inputs of a run (the seed corpus) also go through a real file and UpdateFile.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "config/IniFile.h"

namespace {

constexpr const char* Keys[] = {"D3DFormat",  "MoveKey",     "Filter",
                                "FullScreen", "WindowSizeX", "WindowSizeY"};

// Enough for the seed corpus and the saved regressions, few enough to stay out of the way.
constexpr int FileRoundTrips = 64;

void Check(bool Condition) {
  if (!Condition) std::abort();
}

int32_t Int32At(const uint8_t* Data, size_t Size, size_t At) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | (At + i < Size ? Data[At + i] : 0);
  return static_cast<int32_t>(v);
}

void CheckSameSettings(const config::TIniFile& A, const config::TIniFile& B) {
  Check(A.Text() == B.Text());
  for (const char* key : Keys) {
    Check(A.ReadString("Config", key, "-") == B.ReadString("Config", key, "-"));
  }
}

// What the settings program does: every key reads back what was written.
void WriteKeys(config::TIniFile& Ini, const uint8_t* Data, size_t Size) {
  for (size_t i = 0; i < std::size(Keys); ++i) {
    Ini.WriteInteger("Config", Keys[i], Int32At(Data, Size, i * 4));
  }
}

void CheckKeys(const config::TIniFile& Ini, const uint8_t* Data, size_t Size) {
  for (size_t i = 0; i < std::size(Keys); ++i) {
    Check(Ini.ReadInteger("Config", Keys[i], 0) == Int32At(Data, Size, i * 4));
  }
}

// The same rounds through mirsel.ini on disk: the reader and UpdateFile agree with the text.
// The round's folder goes with it; one a failed check stops in is left to look at.
void FileRoundTrip(std::string_view Input, const uint8_t* Data, size_t Size) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("mirsel_fuzz_ini_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto file = folder / "mirsel.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(Input.data(), static_cast<std::streamsize>(Input.size()));
  config::TIniFile first(file);
  Check(first.LoadError().empty());
  Check(first.Text() == config::TIniFile::FromText(file, Input).Text());
  std::string error;
  Check(first.UpdateFile(error));
  config::TIniFile second(file);
  CheckSameSettings(first, second);
  WriteKeys(second, Data, Size);
  Check(second.UpdateFile(error));
  const config::TIniFile third(file);
  CheckKeys(third, Data, Size);
  Check(third.Text() == second.Text());
  std::filesystem::remove_all(folder);
}

}  // namespace

// Each round makes and frees a few dozen small strings. ASan's default quarantine (256 MB) keeps
// freed memory out of use for so long that every round touches fresh pages, which cost more
// than the parsing; 16 MB still holds thousands of rounds' worth, far more than one round's
// use after free needs to be caught.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const std::filesystem::path file = "mirsel.ini";

  const config::TIniFile first = config::TIniFile::FromText(file, input);
  const std::string text = first.Text();

  // Saved unchanged, the text reads back as the same settings.
  config::TIniFile second = config::TIniFile::FromText(file, text);
  Check(second.Text() == text);
  for (const char* key : Keys) {
    Check(second.ReadString("Config", key, "-") == first.ReadString("Config", key, "-"));
  }

  // The settings program's save.
  WriteKeys(second, Data, Size);
  const std::string saved = second.Text();
  const config::TIniFile third = config::TIniFile::FromText(file, saved);
  CheckKeys(third, Data, Size);
  Check(third.Text() == saved);

  static int fileRounds = 0;
  // Files over 1 MB are refused by the reader, as they should be.
  if (fileRounds < FileRoundTrips && Size <= 1024 * 1024) {
    ++fileRounds;
    FileRoundTrip(input, Data, Size);
  }
  return 0;
}
