#include "platform/system/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/PosixFiles.h"

namespace {

namespace fs = std::filesystem;

class FileBytesTest : public testing::Test {
 protected:
  void SetUp() override {
    Dir =
        fs::temp_directory_path() / ("mirsel_filebytes_" + std::to_string(std::random_device()()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  fs::path Dir;
};

TEST_F(FileBytesTest, ARegularFileIsReadWhole) {
  std::ofstream(Dir / "a.bmp", std::ios::binary) << std::string(70000, 'x') << "end";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(platform::ReadFileBytes(Dir / "a.bmp", bytes, error)) << error;
  EXPECT_EQ(bytes.size(), 70003u);
  EXPECT_EQ(std::string(bytes.end() - 3, bytes.end()), "end");
}

// A run being recorded is read while the game still holds it open for writing: on Windows a
// file open for writing stays readable only to a reader that shares it so.
TEST_F(FileBytesTest, AFileStillBeingWrittenIsReadAsFarAsItGoes) {
  std::ofstream writing(Dir / "run.mrp", std::ios::binary);
  writing << "MIRSELRP" << std::string(100, 'r');
  writing.flush();
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(platform::ReadRegularFileBytes(Dir / "run.mrp", bytes, error)) << error;
  EXPECT_EQ(bytes.size(), 108u);
  ASSERT_TRUE(platform::ReadFileBytes(Dir / "run.mrp", bytes, error)) << error;
  EXPECT_EQ(bytes.size(), 108u);
  fs::create_directory(Dir / "folder.mrp");
  for (const auto& [name, said] : {std::pair{"missing.mrp", "cannot open: "},
                                   std::pair{"folder.mrp", "cannot read: it is a directory"}}) {
    EXPECT_FALSE(platform::ReadRegularFileBytes(Dir / name, bytes, error)) << name;
    EXPECT_EQ(error.rfind(said, 0), 0u) << error;
  }
}

// Each of these once hung the game at start or filled its memory.
TEST_F(FileBytesTest, OnlyRegularFilesUnderTheCapAreRead) {
  // Windows has no named pipes and no /dev: those two cases are left out there.
  if (testing_support::PosixFiles) {
    ASSERT_TRUE(testing_support::MakeFifo(Dir / "pipe.bmp"));
    fs::create_symlink("/dev/zero", Dir / "zero.wav");
  }
  fs::create_directory(Dir / "folder.bmp");
  // Sparse: a huge size costs no disk.
  std::ofstream(Dir / "huge.bmp", std::ios::binary) << "BM";
  fs::resize_file(Dir / "huge.bmp", platform::DataFileMaxBytes + 1);
  std::ofstream(Dir / "small.wav", std::ios::binary) << std::string((1 << 20) + 1, 'x');
  struct TCase {
    const char* Name;
    uintmax_t Cap;
    const char* Error;
    bool PosixOnly = false;
  } const cases[] = {
      {"pipe.bmp", platform::DataFileMaxBytes, "a pipe, not a regular file", true},
      {"zero.wav", platform::DataFileMaxBytes, "a device, not a regular file", true},
      {"folder.bmp", platform::DataFileMaxBytes, "Is a directory"},
      {"huge.bmp", platform::DataFileMaxBytes, "larger than 16 MiB"},
      {"small.wav", 1 << 20, "larger than 1 MiB"},
      {"missing.bmp", platform::DataFileMaxBytes, "No such file or directory"},
  };
  for (const TCase& c : cases) {
    if (c.PosixOnly && !testing_support::PosixFiles) continue;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(platform::ReadFileBytes(Dir / c.Name, bytes, error, c.Cap)) << c.Name;
    EXPECT_EQ(error, c.Error) << c.Name;
  }
}

}  // namespace
