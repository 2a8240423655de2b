// Pictures and sounds that are no data files: the game ends at start with a
// message naming the file, instead of waiting for a pipe's writer for ever or
// reading a device or a huge file into memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A game folder in the temporary folder whose image/ and sound/ link to the
// built data file by file, so that a test can take one away or replace it.
class TDataFolder {
 public:
  TDataFolder()
      : Dir(fs::temp_directory_path() /
            ("mirsel_data_e2e_" + std::to_string(std::random_device()()))) {
    for (const char* folder : {"image", "sound"}) {
      fs::create_directories(Dir / folder);
      for (const auto& entry : fs::directory_iterator(fs::path(MIRSEL_RUN_DIR) / folder))
        fs::create_symlink(entry.path(), Dir / folder / entry.path().filename());
    }
  }
  ~TDataFolder() { fs::remove_all(Dir); }
  TDataFolder(const TDataFolder&) = delete;
  TDataFolder& operator=(const TDataFolder&) = delete;

  // Runs the game there headless with Arguments; its status and what it said.
  int Run(const std::string& Arguments, std::string& Output) const {
    // Killed after a minute: a game that waits for a pipe's writer fails here.
    const std::string command = "cd '" + Dir.string() + "' && timeout -s KILL 60 " +
                                (fs::path(MIRSEL_RUN_DIR) / "mirsel").string() + " --headless " +
                                Arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) Output.append(buffer, n);
    return pclose(pipe);
  }

  const fs::path Dir;
};

bool EndedWithStatus1(int Status) {
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 1;
}

TEST(DataFilesTest, OnlyRegularDataFilesOfSaneSizeAreRead) {
  struct TCase {
    const char* File;
    std::function<void(const fs::path&)> Make;
    const char* Message;
  } const cases[] = {
      {"image/arealine.bmp", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "cannot load bitmap image/arealine.bmp: a pipe, not a regular file"},
      {"sound/fnshot.wav", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "cannot load sound \"sound/fnshot.wav\": a device, not a regular file"},
      {"image/title.bmp",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "BM";
         fs::resize_file(p, std::uintmax_t{1} << 30);  // sparse: no disk used
       },
       "cannot load bitmap image/title.bmp: larger than 16 MiB"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    const TDataFolder folder;
    fs::remove(folder.Dir / c.File);
    c.Make(folder.Dir / c.File);
    std::string output;
    const int status = folder.Run("--frames 5", output);
    EXPECT_TRUE(EndedWithStatus1(status)) << status << ": " << output;
    EXPECT_NE(output.find(c.Message), std::string::npos) << output;
  }
}

// The battle is built behind the title, yet a file of it that is missing, or is
// a folder, ends the game before its first picture, as one of the title does.
TEST(DataFilesTest, AMissingFileEndsTheGameBeforeItsFirstPicture) {
  struct TCase {
    const char* File;
    bool Folder;  // a folder in its place instead of nothing
    const char* Message;
  } const cases[] = {
      {"image/enemy2.bmp", false, "cannot load bitmap image/enemy2.bmp: No such file or directory"},
      {"image/sight.bmp", true, "cannot load bitmap image/sight.bmp: Is a directory"},
      {"sound/hit2.wav", false, "cannot load sound \"sound/hit2.wav\": No such file or directory"},
      {"sound/Blaster2.wav", false,
       "cannot load sound \"sound/Blaster2.wav\": No such file or directory"},
      {"image/title.bmp", false, "cannot load bitmap image/title.bmp: No such file or directory"},
      {"sound/decide.wav", false,
       "cannot load sound \"sound/decide.wav\": No such file or directory"},
      {"image/character.bmp", false,
       "cannot load bitmap image/character.bmp: No such file or directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    const TDataFolder folder;
    fs::remove(folder.Dir / c.File);
    if (c.Folder) fs::create_directory(folder.Dir / c.File);
    const fs::path picture = folder.Dir / "first.png";
    std::string output;
    const int status = folder.Run("--frames 5 --screenshot 1:" + picture.string(), output);
    EXPECT_TRUE(EndedWithStatus1(status)) << status << ": " << output;
    EXPECT_NE(output.find(c.Message), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(picture)) << "a picture was drawn before the error";
  }
}

}  // namespace
