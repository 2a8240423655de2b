/*
 * These tests cover the texture list. LoadTexture shares one entry per exact file name and counts
 * its users, and ReleaseTexture drops the entry when the last user releases it. SetColorKey clears
 * the alpha of exactly black pixels. The fixture writes a 3 by 2 BMP into a folder and draws on
 * the DGCarad of a test display.
 */
#include "engine/DGTextureList.h"

#include <gtest/gtest.h>

#include "support/Display.h"
#include "support/PosixFiles.h"

namespace {

namespace fs = std::filesystem;

class TextureListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name includes the process id, so test processes running at the same time use
    // separate folders.
    Folder = fs::temp_directory_path() / ("mirsel_textures_" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    // 3 x 2: black, white, red / green, black, blue.
    testing_support::WriteBmp(Folder / "cells.bmp", 3, 2,
                              {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x000000, 0x0000FF});
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string File() const { return (Folder / "cells.bmp").string(); }

  fs::path Folder;
  testing_support::TDisplay Display;
  // Members are built in the order they are declared, so List is built after Display, whose
  // DGCarad it uses, and destroyed before it.
  engine::TDGTextureList List{Display.DGCarad};
};

TEST_F(TextureListTest, SharedByCountAndFreedByTheLastRelease) {
  engine::TDGTextureEx* first = List.LoadTexture(File(), "");
  engine::TDGTextureEx* second = List.LoadTexture(File(), "");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->RefCount, 2);
  EXPECT_EQ(first->Width(), 3);
  EXPECT_EQ(first->Height(), 2);
  // The first release leaves the entry in the list. The second removes it, so the next load starts
  // a new count at 1.
  List.ReleaseTexture(first);
  EXPECT_EQ(List.Count(), 1u);
  List.ReleaseTexture(first);
  EXPECT_EQ(List.Count(), 0u);
  engine::TDGTextureEx* third = List.LoadTexture(File(), "");
  EXPECT_EQ(third->RefCount, 1);
}

TEST_F(TextureListTest, NamesAreComparedExactly) {
  MIRSEL_SKIP_WITHOUT_POSIX_FILES("file names that differ only in case");
  fs::copy_file(Folder / "cells.bmp", Folder / "CELLS.bmp");
  engine::TDGTextureEx* lower = List.LoadTexture(File(), "");
  engine::TDGTextureEx* upper = List.LoadTexture((Folder / "CELLS.bmp").string(), "");
  EXPECT_NE(lower, upper);
  EXPECT_EQ(List.Count(), 2u);
}

TEST_F(TextureListTest, ColourKeyMakesExactlyBlackTransparent) {
  engine::TDGTextureEx* texture = List.LoadTexture(File(), "");
  for (uint32_t p : texture->Pixels()) EXPECT_EQ(p >> 24, 0xFFu);  // unkeyed: opaque
  // Pixels are ARGB with alpha in the top byte. Keying on 0 across the whole texture turns
  // 0x000000 into 0x00000000, while red, for example, stays 0xFFFF0000.
  texture->SetColorKey({0, 0, texture->Width(), texture->Height()}, 0);
  const std::vector<uint32_t> expected{0x00000000, 0xFFFFFFFF, 0xFFFF0000,
                                       0xFF00FF00, 0x00000000, 0xFF0000FF};
  EXPECT_EQ(texture->Pixels(), expected);
}

// A missing bitmap exits with code 1, and stderr names the path.
TEST(TextureFileDeathTest, MissingBitmapEndsTheProgramNamingTheFile) {
  EXPECT_EXIT(
      {
        testing_support::TDisplay display;
        engine::TDGTextureList list(display.DGCarad);
        list.LoadTexture("image/no-such-picture.bmp", "");
      },
      ::testing::ExitedWithCode(1), "image/no-such-picture.bmp");
}

}  // namespace
