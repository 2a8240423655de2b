// The game with a broken tune: it plays on without that music and says so in
// one line, however the file is broken.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(BrokenTuneTest, TheDemoReplaysHeadlessWithOneLineNamingTheTune) {
  // A game folder whose stage tune is 5,000 random bytes.
  const fs::path dir =
      fs::temp_directory_path() / ("mirsel_broken_tune_" + std::to_string(std::random_device()()));
  const fs::path run(MIRSEL_RUN_DIR);
  fs::create_directories(dir / "music");
  fs::create_directory_symlink(run / "image", dir / "image");
  fs::create_directory_symlink(run / "sound", dir / "sound");
  fs::copy_file(run / "music" / "title.mid", dir / "music" / "title.mid");
  {
    std::mt19937 random(15);
    std::ofstream out(dir / "music" / "stage.mid", std::ios::binary);
    for (int i = 0; i < 5000; ++i) out.put(static_cast<char>(random()));
  }
  // A game that hangs is killed, and its stderr is cut short: a stuck
  // synthesizer repeats its complaint hundreds of megabytes a second.
  const std::string command = "cd '" + dir.string() + "' && { { timeout -s KILL 120 '" +
                              (run / "mirsel").string() +
                              "' --headless --replay '" MIRSEL_SOURCE_DIR
                              "/docs/demo.mrp' 2>&1 1>&3 3>&-; echo $? >status.txt; }"
                              " | head -c 65536 >stderr.txt; } 3>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  const auto read = [&dir](const char* Name) {
    std::ifstream in(dir / Name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string status = read("status.txt");
  const std::string err = read("stderr.txt");
  fs::remove_all(dir);

  EXPECT_EQ(status, "0\n") << out << err;
  EXPECT_NE(out.find("checksums matched"), std::string::npos) << out;
  EXPECT_EQ(err,
            "MIRSEL: cannot play music \"music/stage.mid\" (not a Standard MIDI File); playing "
            "without it\n");
}

}  // namespace
