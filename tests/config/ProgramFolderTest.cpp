/*
 * Checks config::EnterProgramFolder in a scratch tree. SetUp makes start/ the working folder and
 * creates bin/image. Each case decides whether start/ has its own image folder and which program
 * folder is passed, then compares the returned flag and the final working folder.
 */
#include "config/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Works in a scratch tree: start/ (where the program is started) and bin/ (its own folder).
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device device;
    // canonical resolves a temporary folder that is reached through a link, so root_ matches what
    // current_path reports in the final comparison.
    root_ = fs::canonical(fs::temp_directory_path()) / ("mirsel_dir_" + std::to_string(device()));
    fs::create_directories(root_ / "start");
    fs::create_directories(root_ / "bin" / "image");
    saved_ = fs::current_path();
    fs::current_path(root_ / "start");
  }
  void TearDown() override {
    // The working folder is restored before the tree is removed, because the test may still be
    // standing inside it.
    fs::current_path(saved_);
    fs::remove_all(root_);
  }

  fs::path root_;
  fs::path saved_;
};

TEST_F(ProgramFolderTest, MovesToTheProgramFolderOnlyWithoutImageHere) {
  struct Case {
    const char* what;
    bool imageHere;
    const char* programFolder;  // under root_, or "" for none
    bool changed;
    const char* endsIn;
  };
  const Case cases[] = {
      {"data here: stay", true, "bin", false, "start"},
      {"no data here: go to the program folder", false, "bin", true, "bin"},
      {"no program folder known: stay", false, "", false, "start"},
      {"program folder gone: stay", false, "gone", false, "start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(root_ / "start");
    fs::remove_all(root_ / "start" / "image");
    if (c.imageHere) fs::create_directory(root_ / "start" / "image");
    const fs::path folder = *c.programFolder ? root_ / c.programFolder : fs::path();
    EXPECT_EQ(config::EnterProgramFolder(folder), c.changed);
    EXPECT_EQ(fs::current_path(), root_ / c.endsIn);
  }
}

}  // namespace
