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

TEST(DataFilesTest, OnlyRegularDataFilesOfSaneSizeAreRead) {
  const fs::path run(MIRSEL_RUN_DIR);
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
    const fs::path dir =
        fs::temp_directory_path() / ("mirsel_data_e2e_" + std::to_string(std::random_device()()));
    for (const char* folder : {"image", "sound"}) {
      fs::create_directories(dir / folder);
      for (const auto& entry : fs::directory_iterator(run / folder))
        fs::create_symlink(entry.path(), dir / folder / entry.path().filename());
    }
    fs::remove(dir / c.File);
    c.Make(dir / c.File);
    // Killed after a minute: a game that waits for the pipe's writer fails here.
    const std::string command = "cd '" + dir.string() + "' && timeout -s KILL 60 " +
                                (run / "mirsel").string() + " --headless --frames 5 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    for (size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    fs::remove_all(dir);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ": " << output;
    EXPECT_NE(output.find(c.Message), std::string::npos) << output;
  }
}

}  // namespace
