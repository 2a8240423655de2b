#include "platform/video/DGCarad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/video/SXScene.h"
#include "support/Display.h"

namespace {

TEST(DGCaradTest, RendererResetRestoresTexturesFromTheirPixels) {
  testing_support::TDisplay display;
  platform::TDGCarad& dg = display.DGCarad;
  platform::TDGTexture texture(dg);
  texture.CreateEmpty(2, 2);
  EXPECT_EQ(dg.TestCooperativeLevel(), platform::D3D_OK);

  SDL_Event event{};
  event.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&event);
  display.Application.ProcessMessages();
  EXPECT_EQ(dg.TestCooperativeLevel(), platform::D3DERR_DEVICENOTRESET);
  dg.Reset();
  EXPECT_EQ(dg.TestCooperativeLevel(), platform::D3D_OK);
  ASSERT_NE(texture.Handle(false), nullptr);

  // The texture draws as before: a white quad through its opaque keyed pixels.
  texture.CreateEmpty(1, 1);
  texture.SetColorKey({0, 0, 1, 1}, 0x123456);
  platform::TSXScene scene(dg);
  dg.BeginScene();
  scene.Clear(1, 0, 1, 0);
  platform::TSXPolygon quad{{0, 0},
                            0,
                            {{{0, 0, 0xFFFFFFFF, 0, 0, 0},
                              {8, 0, 0xFFFFFFFF, 0, 1, 0},
                              {0, 8, 0xFFFFFFFF, 0, 0, 1},
                              {8, 8, 0xFFFFFFFF, 0, 1, 1}}},
                            &texture,
                            2,
                            false,
                            true};
  scene.PushPolygon(quad);
  scene.Render();
  // The empty texture is black, opaque after keying with another colour.
  EXPECT_EQ(dg.ReadBackBuffer()[4 * 640 + 4], 0xFF000000u);
}

// A 24-bit bitmap of one row: a black pixel, then a red one.
std::string BlackAndRedBitmap() {
  const std::string file = (std::filesystem::temp_directory_path() / "mirsel_dgcarad.bmp").string();
  const uint8_t bytes[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0,   0, 0,  // file header
                           40,  0,   0,  0, 2, 0, 0, 0, 1, 0, 0,  0,   1, 0, 24, 0, 0,
                           0,   0,   0,  8, 0, 0, 0, 0, 0, 0, 0,  0,   0, 0, 0,  0, 0,
                           0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  255, 0, 0};  // B G R, B G R,
                                                                               // padding
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return file;
}

// A display that keeps what it decoded hands every texture of a file the
// same pixels, and keying one of them changes none of the others.
TEST(DGCaradTest, KeptPicturesAreSharedButKeyedApart) {
  testing_support::TDisplay display;
  platform::TDGCarad& dg = display.DGCarad;
  const std::string file = BlackAndRedBitmap();
  platform::TDGTexture fresh(dg);
  fresh.LoadFromFile(file);
  fresh.SetColorKey({0, 0, fresh.Width(), fresh.Height()}, 0);
  dg.KeepPictures = true;
  platform::TDGTexture first(dg), second(dg), third(dg);
  first.LoadFromFile(file);
  second.LoadFromFile(file);
  EXPECT_EQ(first.Pixels().data(), second.Pixels().data()) << "decoded once";
  first.SetColorKey({0, 0, first.Width(), first.Height()}, 0);
  EXPECT_EQ(first.Pixels(), fresh.Pixels());
  EXPECT_NE(second.Pixels(), fresh.Pixels()) << "the unkeyed picture is still opaque";
  third.LoadFromFile(file);
  third.SetColorKey({0, 0, third.Width(), third.Height()}, 0);
  EXPECT_EQ(third.Pixels().data(), first.Pixels().data()) << "keyed once";
  EXPECT_EQ(first.Pixels(), (std::vector<uint32_t>{0x00000000u, 0xFFFF0000u}));
  std::filesystem::remove(file);
}

// Nobody sees the window of a run that draws no picture: full screen is a
// mode the game reads back, not a change of the window.
TEST(DGCaradTest, AnUnseenWindowSwitchesToFullScreenInNameOnly) {
  testing_support::TDisplay display;
  platform::TDGCarad& dg = display.DGCarad;
  dg.PictureSeen = false;
  const int w = dg.ClientWidth(), h = dg.ClientHeight();
  dg.SwitchToFullScreen(platform::D3DFMT_A8R8G8B8);
  EXPECT_FALSE(dg.WindowMode());
  EXPECT_EQ(SDL_GetWindowFlags(dg.Window()) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(dg.ClientWidth(), w);
  EXPECT_EQ(dg.ClientHeight(), h);
  dg.SwitchToWindow();
  EXPECT_TRUE(dg.WindowMode());
}

TEST(DGCaradTest, PictureFillsTheClientAreaInWindowMode) {
  testing_support::TDisplay display;
  display.DGCarad.SetClientSize(800, 600);
  EXPECT_EQ(display.DGCarad.ClientWidth(), 800);
  EXPECT_EQ(display.DGCarad.ClientHeight(), 600);
  int x = -1, y = -1, w = 0, h = 0;
  display.DGCarad.PresentationRect(x, y, w, h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

}  // namespace
