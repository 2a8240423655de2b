#include "platform/video/DGCarad.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
