// The least an SDL2 program can do in the game's place, to measure the game
// against (scripts/measure-performance runs both side by side):
//   BareSdl first-frame   a 640 x 480 window with a renderer, one cleared
//                         picture presented, and the end
//   BareSdl quad SECONDS  the same window showing one full-picture textured
//                         quad each frame, at the game's pace of a frame
//                         every 16 ms, for SECONDS
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr Uint32 FrameMs = 16;

// A picture with something in every pixel, so that no pass can skip any.
SDL_Texture* Picture(SDL_Renderer* Renderer) {
  std::vector<uint32_t> pixels(static_cast<size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      pixels[static_cast<size_t>(y) * Width + x] =
          0xFF000000u | (static_cast<uint32_t>(x * 255 / Width) << 16) |
          (static_cast<uint32_t>(y * 255 / Height) << 8) | static_cast<uint32_t>((x ^ y) & 0xFF);
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, Width, Height);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), Width * 4);
  return texture;
}

void ShowQuads(SDL_Renderer* Renderer, double Seconds) {
  SDL_Texture* texture = Picture(Renderer);
  const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(Seconds * 1000);
  Uint32 due = SDL_GetTicks();
  while (static_cast<Sint32>(end - SDL_GetTicks()) > 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_RenderClear(Renderer);
    SDL_RenderCopy(Renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(Renderer);
    due += FrameMs;
    const auto wait = static_cast<Sint32>(due - SDL_GetTicks());
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
  }
  SDL_DestroyTexture(texture);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quad = argc >= 3 && std::strcmp(argv[1], "quad") == 0;
  if (!quad && (argc < 2 || std::strcmp(argv[1], "first-frame") != 0)) {
    SDL_Log("usage: BareSdl first-frame | BareSdl quad SECONDS");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, 0);
  // The game's renderer: accelerated where there is one, synchronised with
  // the display where it can be.
  SDL_Renderer* renderer =
      window != nullptr
          ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
          : nullptr;
  if (renderer == nullptr) return 1;
  if (quad) {
    ShowQuads(renderer, std::atof(argv[2]));
  } else {
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
