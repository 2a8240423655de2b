#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/system/BmpDecoder.h"
#include "platform/video/CellMesh.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class TApplication;
class TCpuCompositor;

// Colour formats of the full-screen display, by their Direct3D 9 codes as the
// settings file stores them.
inline constexpr int32_t D3DFMT_R8G8B8 = 20;
inline constexpr int32_t D3DFMT_A8R8G8B8 = 21;
inline constexpr int32_t D3DFMT_R5G6B5 = 23;
inline constexpr int32_t D3DFMT_A4R4G4B4 = 26;

// Results of TestCooperativeLevel.
inline constexpr int32_t D3D_OK = 0;
inline constexpr int32_t D3DERR_DEVICELOST = static_cast<int32_t>(0x88760868u);
inline constexpr int32_t D3DERR_DEVICENOTRESET = static_cast<int32_t>(0x88760869u);

// The picture the game draws is always 640 x 480; it is stretched to the window.
inline constexpr int BackBufferWidth = 640;
inline constexpr int BackBufferHeight = 480;

// A rectangle in pixels; Right and Bottom are exclusive.
struct TRect {
  int32_t Left, Top, Right, Bottom;
};

// The display: the game's one window, its renderer and the 640 x 480 picture
// every frame is drawn into, presented stretched to the window (or, in full
// screen, to the largest 4:3 area of the display).
class TDGCarad {
 public:
  TDGCarad(TApplication& Application, const std::string& Caption);
  ~TDGCarad();
  TDGCarad(const TDGCarad&) = delete;
  TDGCarad& operator=(const TDGCarad&) = delete;

  bool WindowMode() const { return !FullScreen; }
  int ClientWidth() const;
  int ClientHeight() const;
  // Sizes the window so that its client area is W x H (window mode only),
  // or the size FitClientSize gives for it.
  void SetClientSize(int W, int H);
  // Leaves W x H as it is when the display and the renderer can give a
  // window that size; otherwise says so in one line on stderr and makes it
  // 640 x 480, or the largest 4:3 size that fits a display smaller than that.
  void FitClientSize(int& W, int& H) const;
  // Shows the window, centred on the screen, once the game has set it up.
  void Show();

  // An exclusive 640 x 480 mode in the given colour format where the display
  // has one; otherwise the desktop's own mode with the picture scaled up.
  void SwitchToFullScreen(int32_t Format);
  void SwitchToWindow();

  // D3D_OK, or D3DERR_DEVICENOTRESET after the renderer lost its textures.
  int32_t TestCooperativeLevel() const;
  // Releases and restores everything registered below, around a renderer reset.
  void Reset();

  void BeginScene();
  void Clear(uint32_t Color);
  void EndScene();
  void Present();

  // Called with false before a reset and true after it, for textures and
  // anything else that lives in the renderer.
  int AddResetHandler(std::function<void(bool Restore)> Handler);
  void RemoveResetHandler(int Id);

  SDL_Renderer* Renderer() const { return SdlRenderer; }
  // Where there is no GL, the picture is drawn on the CPU by this, and only
  // presented through SDL's software renderer; none otherwise.
  TCpuCompositor* Compositor() const { return CpuCompositor.get(); }
  SDL_Window* Window() const { return SdlWindow; }
  // The last picture drawn, 640 x 480 ARGB values row by row (tests, screenshots).
  std::vector<uint32_t> ReadBackBuffer() const;
  // Where the picture lands in the window's drawable area.
  void PresentationRect(int& X, int& Y, int& W, int& H) const;

  // False where nobody sees the picture (a headless run that saves none):
  // the game draws every frame as usual, but the scene keeps none of its
  // quads and nothing is drawn or presented,
  // the last picture read back is the one before this was cleared, and
  // switching to full screen and back changes only WindowMode.
  bool PictureSeen = true;

  // Pictures made for textures (a bitmap file decoded, then keyed), by how
  // they were made: with KeepPictures each is made once for as long as the
  // display is open, and every texture made the same way shares it. For tools
  // that start many games on one display; the game makes each once anyway.
  bool KeepPictures = false;
  std::shared_ptr<TBitmapPixels> KeptPicture(const std::string& Recipe) const;
  void KeepPicture(const std::string& Recipe, const std::shared_ptr<TBitmapPixels>& Picture);

 private:
  void HandleEvent(const SDL_Event& Event);
  void CreateBackBuffer();
  void SetVSync(bool On);
  void CoverDisplay(int Display);
  void UncoverDisplay();

  SDL_Window* SdlWindow = nullptr;
  SDL_Renderer* SdlRenderer = nullptr;
  SDL_Texture* BackBuffer = nullptr;
  std::unique_ptr<TCpuCompositor> CpuCompositor;
  bool FullScreen = false;
  bool DesktopFullScreen = false;
  bool FirstPicturePresented = false;
  // Full screen made by hand: the window, borderless, covers the display.
  bool CoveringDisplay = false;
  TRect WindowedRect{};  // where the window was before that
  bool ResetPending = false;
  int NextHandlerId = 1;
  std::map<int, std::function<void(bool)>> ResetHandlers;
  std::map<std::string, std::shared_ptr<TBitmapPixels>> KeptPictures;
};

// A texture with its pixels kept in memory, so that it can be made again after
// the renderer lost it and re-keyed at any time.
class TDGTexture {
 public:
  explicit TDGTexture(TDGCarad& DGCarad);
  virtual ~TDGTexture();
  TDGTexture(const TDGTexture&) = delete;
  TDGTexture& operator=(const TDGTexture&) = delete;

  // W x H pixels of transparent black.
  void CreateEmpty(int W, int H);
  // A 24-bit or 8-bit BMP; every pixel opaque. A file that cannot be read ends
  // the program with a message naming it.
  void LoadFromFile(const std::string& FileName);
  // Ends the program as LoadFromFile would when FileName is not there as a
  // regular file; only looks at it, reads nothing.
  static void CheckFile(const std::string& FileName);
  // Inside Rect, pixels whose RGB equals Key's become transparent, all others opaque.
  void SetColorKey(TRect Rect, uint32_t Key);

  int Width() const { return Picture->Width; }
  int Height() const { return Picture->Height; }
  const std::vector<uint32_t>& Pixels() const { return Picture->Pixels; }
  // The renderer's texture, set for point (Linear false) or bilinear sampling;
  // made from the pixels when first asked for after they changed.
  SDL_Texture* Handle(bool Linear);
  // The parts of a cell worth drawing, worked out from its pixels the first
  // time the cell is drawn and kept until the pixels change.
  const TCellMesh& CellMesh(TRect Cell, TCellVisibility Visibility, int32_t FinestTile = 8);
  // The pixels with their colours multiplied by their alpha, made when first asked for.
  const std::vector<uint32_t>& PremultipliedPixels();

 protected:
  TDGCarad& DGCarad;

 private:
  void PixelsChanged();
  void Upload();
  void Release();

  // Shared with the display and other textures while it is kept there;
  // changed in place only where nobody else holds it.
  std::shared_ptr<TBitmapPixels> Picture;
  // How the pixels were made, for the display to keep them by; empty for
  // pixels of no file.
  std::string Recipe;
  SDL_Texture* SdlTexture = nullptr;
  bool LinearNow = false;
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, TCellVisibility, int32_t>, TCellMesh>
      Meshes;
  std::vector<uint32_t> Premultiplied;
  int ResetHandlerId = 0;
};

}  // namespace platform
