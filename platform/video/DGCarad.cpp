/*
 * Owns the game's window, its renderer and a 640 x 480 target texture that every frame is drawn
 * into. Present copies that texture to the window, stretched to it or, in desktop full screen,
 * fitted to a centred 4:3 area. Where the renderer is software only, a CPU compositor draws the
 * frame instead, and Present uploads its pixels into the target first. A device reset only sets a
 * flag; the game sees it through TestCooperativeLevel and calls Reset, which runs every registered
 * handler with false, remakes the target, then runs them again with true. Textures keep their
 * pixels in memory, drop their renderer texture on reset and upload again when next drawn; decoded
 * and keyed pictures can be shared through the display by a recipe string.
 */
#include "platform/video/DGCarad.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "platform/system/Application.h"
#include "platform/system/BmpDecoder.h"
#include "platform/system/Fatal.h"
#include "platform/system/FileBytes.h"
#include "platform/video/CpuCompositor.h"
#include "platform/video/FirstPicture.h"
#include "platform/video/VideoDriver.h"
#include "platform/video/WindowManager.h"

namespace platform {

namespace {

// Picks the SDL pixel format of the wanted full-screen mode; D3DFMT_A8R8G8B8 and any unknown code
// fall to 32-bit ARGB.
uint32_t SdlFormatOf(int32_t Format) {
  switch (Format) {
    case D3DFMT_A4R4G4B4:
      return SDL_PIXELFORMAT_ARGB4444;
    case D3DFMT_R8G8B8:
      return SDL_PIXELFORMAT_RGB888;
    case D3DFMT_R5G6B5:
      return SDL_PIXELFORMAT_RGB565;
    default:
      return SDL_PIXELFORMAT_ARGB8888;
  }
}

// Three tries: accelerated with target textures and vsync, then the same without asking for
// acceleration, then software alone; null only when all three fail.
SDL_Renderer* CreateRenderer(SDL_Window* Window) {
  // Forcing a driver (SDL_RENDER_DRIVER) would silently switch batching off.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(Window, -1, flags | SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(Window, -1, flags);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

}  // namespace

// The window starts hidden so the game can size it before Show. Only a renderer that reports
// itself as software gets a CPU compositor; if its info cannot be read, none is made.
TDGCarad::TDGCarad(TApplication& Application, const std::string& Caption) {
  SdlWindow = SDL_CreateWindow(Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               BackBufferWidth, BackBufferHeight, SDL_WINDOW_HIDDEN);
  if (SdlWindow == nullptr) FatalSdlError("cannot open the game window");
  SdlRenderer = CreateRenderer(SdlWindow);
  if (SdlRenderer == nullptr) FatalSdlError("cannot create a renderer for the game window");
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(SdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    CpuCompositor = std::make_unique<TCpuCompositor>();
  }
  CreateBackBuffer();
  // Device resets reach the display only through this handler.
  Application.AddEventHandler([this](const SDL_Event& Event) { HandleEvent(Event); });
}

// Each TDGTexture removes its handler in its destructor, so an empty map means every texture went
// before the renderer destroyed below.
TDGCarad::~TDGCarad() {
  assert(ResetHandlers.empty() && "textures must go before the display");
  if (BackBuffer != nullptr) SDL_DestroyTexture(BackBuffer);
  SDL_DestroyRenderer(SdlRenderer);
  SDL_DestroyWindow(SdlWindow);
}

// Called at construction and from Reset. It drops any old target and leaves the new one as render
// target, so drawing goes straight into it. With no blending, its copy in Present overwrites the
// window rather than mixing with it.
void TDGCarad::CreateBackBuffer() {
  if (BackBuffer != nullptr) SDL_DestroyTexture(BackBuffer);
  BackBuffer = SDL_CreateTexture(SdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 BackBufferWidth, BackBufferHeight);
  if (BackBuffer == nullptr) FatalSdlError("cannot create the 640 x 480 picture");
  SDL_SetTextureBlendMode(BackBuffer, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(BackBuffer, SDL_ScaleModeLinear);
  SDL_SetRenderTarget(SdlRenderer, BackBuffer);
}

// Window coordinates, which on high-density displays can differ from the drawable pixels
// PresentationRect works in.
int TDGCarad::ClientWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(SdlWindow, &w, &h);
  return w;
}

int TDGCarad::ClientHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(SdlWindow, &w, &h);
  return h;
}

// In full screen the call does nothing at all, not even the fitting.
void TDGCarad::SetClientSize(int W, int H) {
  if (FullScreen) return;
  FitClientSize(W, H);
  SDL_SetWindowSize(SdlWindow, W, H);
}

// Example: on a 600 x 400 display, 640 x 480 does not fit, so W = min(600, 400 * 4 / 3 = 533) =
// 533 and H = 533 * 3 / 4 = 399. A request of 0 x 0 or a negative size also falls back to 640 x
// 480.
void TDGCarad::FitClientSize(int& W, int& H) const {
  // A window beyond the display is of no use, and the window system and the
  // renderer fail on sizes far beyond it (X counts in 16 bits).
  SDL_Rect display{0, 0, BackBufferWidth, BackBufferHeight};
  // A negative display index (no display found) falls to display 0; a failed or empty bounds query
  // leaves 640 x 480 as the limit.
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(SdlWindow)), &display) != 0 ||
      display.w < 1 || display.h < 1) {
    display.w = BackBufferWidth;
    display.h = BackBufferHeight;
  }
  int maxW = display.w, maxH = display.h;
  SDL_RendererInfo info{};
  // A limit of 0 means the renderer reported none, so only positive limits narrow the size.
  if (SDL_GetRendererInfo(SdlRenderer, &info) == 0) {
    if (info.max_texture_width > 0) maxW = std::min(maxW, info.max_texture_width);
    if (info.max_texture_height > 0) maxH = std::min(maxH, info.max_texture_height);
  }
  if (W >= 1 && H >= 1 && W <= maxW && H <= maxH) return;
  const int requestedW = W, requestedH = H;
  W = BackBufferWidth;
  H = BackBufferHeight;
  if (W > maxW || H > maxH) {
    W = std::min(maxW, maxH * 4 / 3);
    H = W * 3 / 4;
  }
  // Without a window to show (a headless run) the size is nothing to tell the player about.
  if (WindowlessVideoDriver()) return;
  std::fprintf(stderr,
               "MIRSEL: cannot open a %d x %d window (at most %d x %d here); using %d x %d\n",
               requestedW, requestedH, maxW, maxH, W, H);
  std::fflush(stderr);
}

void TDGCarad::Show() {
  SDL_SetWindowPosition(SdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(SdlWindow);
  SDL_RaiseWindow(SdlWindow);
}

void TDGCarad::SetVSync(bool On) {
  // Not every renderer can change it; the picture is right either way. Turned
  // off for the whole program (SDL_RENDER_VSYNC=0, as headless runs do), it
  // stays off.
  if (!SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE)) On = false;
  SDL_RenderSetVSync(SdlRenderer, On ? 1 : 0);
}

// Three outcomes: an exclusive 640 x 480 mode, desktop full screen with scaling, or a fatal error
// when both fail. Vsync is turned off in any of the two that succeed.
void TDGCarad::SwitchToFullScreen(int32_t Format) {
  // A window nobody sees stays as it is, full screen in name only: changing
  // it would only make SDL allocate pictures for it.
  if (!PictureSeen) {
    FullScreen = true;
    return;
  }
  const int display = std::max(0, SDL_GetWindowDisplayIndex(SdlWindow));
  if (!WindowManagerHandlesFullScreen(SdlWindow)) {
    // Nobody would resize the window: the picture would be drawn for the
    // whole display into the unchanged window.
    CoverDisplay(display);
    return;
  }
  // PresentationRect fills the whole output when DesktopFullScreen is false. For that reason the
  // exclusive path is taken only when the closest mode is exactly 640 x 480; refresh rate 0
  // accepts any rate.
  SDL_DisplayMode wanted{SdlFormatOf(Format), BackBufferWidth, BackBufferHeight, 0, nullptr};
  SDL_DisplayMode closest{};
  const bool exact = SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr &&
                     closest.w == BackBufferWidth && closest.h == BackBufferHeight;
  // The mode is set before the full-screen flag, so that SDL switches to it rather than to the
  // desktop's mode.
  if (exact && SDL_SetWindowDisplayMode(SdlWindow, &closest) == 0 &&
      SDL_SetWindowFullscreen(SdlWindow, SDL_WINDOW_FULLSCREEN) == 0) {
    DesktopFullScreen = false;
  } else if (SDL_SetWindowFullscreen(SdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    // Most current displays have no 640 x 480 mode: keep theirs and scale up.
    DesktopFullScreen = true;
  } else {
    FatalSdlError("cannot switch to full screen");
  }
  FullScreen = true;
  SetVSync(false);
}

// Saves where the window was, with exclusive Right and Bottom, then makes it borderless and as
// large as the display. DesktopFullScreen makes Present fit the picture to 4:3 within it.
void TDGCarad::CoverDisplay(int Display) {
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(Display, &bounds) != 0) FatalSdlError("cannot switch to full screen");
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(SdlWindow, &x, &y);
  SDL_GetWindowSize(SdlWindow, &w, &h);
  WindowedRect = {x, y, x + w, y + h};
  SDL_SetWindowBordered(SdlWindow, SDL_FALSE);
  SDL_SetWindowPosition(SdlWindow, bounds.x, bounds.y);
  SDL_SetWindowSize(SdlWindow, bounds.w, bounds.h);
  CoveringDisplay = true;
  DesktopFullScreen = true;
  FullScreen = true;
  SetVSync(false);
}

// Width and height come back as Right - Left and Bottom - Top because WindowedRect was saved with
// exclusive edges.
void TDGCarad::UncoverDisplay() {
  const TRect& r = WindowedRect;
  SDL_SetWindowSize(SdlWindow, r.Right - r.Left, r.Bottom - r.Top);
  SDL_SetWindowPosition(SdlWindow, r.Left, r.Top);
  SDL_SetWindowBordered(SdlWindow, SDL_TRUE);
  CoveringDisplay = false;
}

// A window that really went full screen is still restored even if PictureSeen was cleared since.
// Only when nothing was changed does the flag alone flip.
void TDGCarad::SwitchToWindow() {
  const bool shownFullScreen =
      CoveringDisplay || (SDL_GetWindowFlags(SdlWindow) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!PictureSeen && !shownFullScreen) {
    FullScreen = false;
    return;
  }
  if (CoveringDisplay) {
    UncoverDisplay();
  } else if (SDL_SetWindowFullscreen(SdlWindow, 0) != 0) {
    FatalSdlError("cannot switch to window mode");
  }
  FullScreen = false;
  DesktopFullScreen = false;
  SetVSync(true);
}

// Only D3D_OK and D3DERR_DEVICENOTRESET come from here; D3DERR_DEVICELOST never does.
int32_t TDGCarad::TestCooperativeLevel() const {
  return ResetPending ? D3DERR_DEVICENOTRESET : D3D_OK;
}

// Handlers run in id order, which is the order they were added, since ids only increase. Every
// release happens before the target is remade, and every restore after it.
void TDGCarad::Reset() {
  for (auto& [id, handler] : ResetHandlers) handler(false);
  CreateBackBuffer();
  for (auto& [id, handler] : ResetHandlers) handler(true);
  ResetPending = false;
}

void TDGCarad::HandleEvent(const SDL_Event& Event) {
  // Losing the device drops every texture; the picture target is simply drawn
  // again each frame, so losing only targets needs nothing.
  if (Event.type == SDL_RENDER_DEVICE_RESET) ResetPending = true;
}

// Ids start at 1 and are never reused, so removing an old id cannot remove a newer handler.
int TDGCarad::AddResetHandler(std::function<void(bool)> Handler) {
  const int id = NextHandlerId++;
  ResetHandlers.emplace(id, std::move(Handler));
  return id;
}

// Erasing an id that is not there does nothing.
void TDGCarad::RemoveResetHandler(int Id) {
  ResetHandlers.erase(Id);
}

// Present and the constructor already leave the back buffer as target; this sets it again in case
// other code changed it.
void TDGCarad::BeginScene() {
  SDL_SetRenderTarget(SdlRenderer, BackBuffer);
}

// Color is ARGB in one value: 0xFF102030 gives alpha 255, red 0x10, green 0x20, blue 0x30. With a
// compositor the GPU target is left alone, since Present overwrites it with the compositor's
// pixels.
void TDGCarad::Clear(uint32_t Color) {
  if (!PictureSeen) return;
  if (CpuCompositor) {
    CpuCompositor->Clear(Color);
    return;
  }
  SDL_SetRenderDrawColor(SdlRenderer, (Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF,
                         (Color >> 24) & 0xFF);
  SDL_RenderClear(SdlRenderer);
}

// Sends the batched draws to the target now rather than at Present.
void TDGCarad::EndScene() {
  if (!PictureSeen) return;
  SDL_RenderFlush(SdlRenderer);
}

// In drawable pixels. Example for 1920 x 1080: W = min(1920, 1440) = 1440, H = 1080, X = 240, Y =
// 0.
void TDGCarad::PresentationRect(int& X, int& Y, int& W, int& H) const {
  int outW = 0, outH = 0;
  SDL_GetWindowSizeInPixels(SdlWindow, &outW, &outH);
  X = 0;
  Y = 0;
  W = outW;
  H = outH;
  if (!DesktopFullScreen) return;  // the window's client area, whatever its shape
  // The largest 4:3 area, centred on black.
  W = std::min(outW, outH * 4 / 3);
  H = W * 3 / 4;
  X = (outW - W) / 2;
  Y = (outH - H) / 2;
}

// The compositor's frame is uploaded with a row pitch of 640 * 4 bytes. Drawing then goes to the
// window (null target) for the copy. At the end the back buffer is made the target again, so the
// next frame draws into it.
void TDGCarad::Present() {
  if (!PictureSeen) return;
  if (CpuCompositor) {
    SDL_UpdateTexture(BackBuffer, nullptr, CpuCompositor->Pixels().data(), BackBufferWidth * 4);
  }
  SDL_SetRenderTarget(SdlRenderer, nullptr);
  SDL_Rect dst{};
  PresentationRect(dst.x, dst.y, dst.w, dst.h);
  // The picture, copied without blending, covers a window whole: only the
  // bars beside it in full screen need clearing, not another pass over it all.
  if (DesktopFullScreen) {
    SDL_SetRenderDrawColor(SdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(SdlRenderer);
  }
  // Copied pixel for pixel, every sample falls on a texel's centre: the
  // nearest texel is what filtering would give, for much less work.
  const bool unscaled = dst.w == BackBufferWidth && dst.h == BackBufferHeight;
  SDL_SetTextureScaleMode(BackBuffer, unscaled ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(SdlRenderer, BackBuffer, nullptr, &dst);
  SDL_RenderPresent(SdlRenderer);
  // FirstPictureShown is called once, after the first picture actually presented; unseen pictures
  // return early above and never count.
  if (!FirstPicturePresented) {
    FirstPicturePresented = true;
    FirstPictureShown();
  }
  SDL_SetRenderTarget(SdlRenderer, BackBuffer);
}

// The GPU path briefly makes the back buffer the target to read it, then restores whichever target
// was current.
std::vector<uint32_t> TDGCarad::ReadBackBuffer() const {
  if (CpuCompositor) {
    std::vector<uint32_t> pixels = CpuCompositor->Pixels();
    // Alpha is forced to 255 so both paths give opaque ARGB.
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    return pixels;
  }
  std::vector<uint32_t> pixels(BackBufferWidth * BackBufferHeight);
  SDL_Texture* previous = SDL_GetRenderTarget(SdlRenderer);
  SDL_SetRenderTarget(SdlRenderer, BackBuffer);
  SDL_RenderReadPixels(SdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                       BackBufferWidth * 4);
  SDL_SetRenderTarget(SdlRenderer, previous);
  return pixels;
}

// Null when nothing was kept under this recipe.
std::shared_ptr<TBitmapPixels> TDGCarad::KeptPicture(const std::string& Recipe) const {
  const auto kept = KeptPictures.find(Recipe);
  return kept != KeptPictures.end() ? kept->second : nullptr;
}

// emplace keeps the first picture under a recipe and ignores later ones. An empty recipe, for
// pixels of no file, is never kept.
void TDGCarad::KeepPicture(const std::string& Recipe,
                           const std::shared_ptr<TBitmapPixels>& Picture) {
  if (KeepPictures && !Recipe.empty()) KeptPictures.emplace(Recipe, Picture);
}

// ---------------------------------------------------------------------------

TDGTexture::TDGTexture(TDGCarad& DGCarad)
    : DGCarad(DGCarad), Picture(std::make_shared<TBitmapPixels>()) {
  // Made again when next drawn.
  ResetHandlerId = DGCarad.AddResetHandler([this](bool) { Release(); });
}

// The handler goes first, so a later Reset cannot call into this destroyed object.
TDGTexture::~TDGTexture() {
  DGCarad.RemoveResetHandler(ResetHandlerId);
  Release();
}

// Safe to call twice; the handle is nulled so Handle knows to upload again.
void TDGTexture::Release() {
  if (SdlTexture != nullptr) SDL_DestroyTexture(SdlTexture);
  SdlTexture = nullptr;
}

// A fresh picture leaves any shared one untouched. The empty recipe keeps later keying out of the
// display's lookup. W * H is computed in size_t.
void TDGTexture::CreateEmpty(int W, int H) {
  Picture = std::make_shared<TBitmapPixels>(
      TBitmapPixels{W, H, std::vector<uint32_t>(static_cast<size_t>(W) * H, 0)});
  Recipe.clear();
  PixelsChanged();
}

namespace {

[[noreturn]] void BitmapFileError(const std::string& FileName, const std::string& Reason) {
  FatalError("cannot load bitmap " + FileName + ": " + Reason);
}

}  // namespace

void TDGTexture::CheckFile(const std::string& FileName) {
  if (std::string error; !RegularFileThere(FileName, error)) BitmapFileError(FileName, error);
}

// The file name is the recipe, so a kept picture is reused without reading the file. Any read or
// decode failure is fatal, and only a decoded picture is offered for keeping.
void TDGTexture::LoadFromFile(const std::string& FileName) {
  Recipe = FileName;
  Picture = DGCarad.KeptPicture(Recipe);
  if (!Picture) {
    std::vector<uint8_t> bytes;
    std::string error;
    Picture = std::make_shared<TBitmapPixels>();
    if (!ReadFileBytes(FileName, bytes, error) || !DecodeBmp(bytes, *Picture, error)) {
      BitmapFileError(FileName, error);
    }
    DGCarad.KeepPicture(Recipe, Picture);
  }
  PixelsChanged();
}

// Rect is clipped to the picture. With a recipe, the key's RGB and the clipped bounds extend it:
// "a.bmp" keyed with 0x000000FF over 0,0,32,32 becomes "a.bmp keyed 255 in 0,0,32,32".
void TDGTexture::SetColorKey(TRect Rect, uint32_t Key) {
  const int left = std::max(0, Rect.Left), top = std::max(0, Rect.Top);
  const int right = std::min(Width(), Rect.Right), bottom = std::min(Height(), Rect.Bottom);
  if (!Recipe.empty()) {
    Recipe += " keyed " + std::to_string(Key & 0x00FFFFFFu) + " in " + std::to_string(left) + "," +
              std::to_string(top) + "," + std::to_string(right) + "," + std::to_string(bottom);
    if (auto kept = DGCarad.KeptPicture(Recipe)) {
      Picture = std::move(kept);
      PixelsChanged();
      return;
    }
  }
  // Copy on write: a picture also held by the display's keep or another texture is copied before
  // it is changed.
  if (Picture.use_count() > 1) Picture = std::make_shared<TBitmapPixels>(*Picture);
  std::vector<uint32_t>& pixels = Picture->Pixels;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      uint32_t& p = pixels[y * Picture->Width + x];
      const bool keyed = (p & 0x00FFFFFFu) == (Key & 0x00FFFFFFu);
      // Keyed pixels keep their RGB with alpha 0, all others alpha 255; pixels outside the clipped
      // rectangle are left as they are.
      p = keyed ? (p & 0x00FFFFFFu) : (p | 0xFF000000u);
    }
  }
  // Kept under the extended recipe, so another texture keying the same file the same way finds it
  // in the lookup above.
  DGCarad.KeepPicture(Recipe, Picture);
  PixelsChanged();
}

// Drops everything derived from the old pixels; the renderer texture is uploaded again on the next
// Handle.
void TDGTexture::PixelsChanged() {
  Meshes.clear();
  Premultiplied.clear();
  Release();
}

// An empty picture gets no texture, and Handle then returns null. Nearest sampling is set here so
// that LinearNow matches it.
void TDGTexture::Upload() {
  if (Width() <= 0 || Height() <= 0) return;
  SdlTexture = SDL_CreateTexture(DGCarad.Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STATIC, Width(), Height());
  if (SdlTexture == nullptr) FatalSdlError("cannot create a texture");
  SDL_UpdateTexture(SdlTexture, nullptr, Pixels().data(), Width() * 4);
  SDL_SetTextureScaleMode(SdlTexture, SDL_ScaleModeNearest);
  LinearNow = false;
}

SDL_Texture* TDGTexture::Handle(bool Linear) {
  // Made when first drawn: a picture composited on the CPU never needs it.
  if (SdlTexture == nullptr) Upload();
  if (SdlTexture != nullptr && Linear != LinearNow) {
    // Draws already queued must keep the sampling they were queued with.
    SDL_RenderFlush(DGCarad.Renderer());
    SDL_SetTextureScaleMode(SdlTexture, Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    LinearNow = Linear;
  }
  return SdlTexture;
}

const std::vector<uint32_t>& TDGTexture::PremultipliedPixels() {
  const std::vector<uint32_t>& pixels = Pixels();
  // A cache whose size matches is valid because PixelsChanged empties it on every change. Rounds
  // to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
  if (Premultiplied.size() == pixels.size()) return Premultiplied;
  Premultiplied.resize(pixels.size());
  std::transform(pixels.begin(), pixels.end(), Premultiplied.begin(), [](uint32_t P) {
    const uint32_t a = P >> 24;
    const auto times = [a](uint32_t C) { return ((C & 0xFF) * a + 127) / 255; };
    return (a << 24) | (times(P >> 16) << 16) | (times(P >> 8) << 8) | times(P);
  });
  return Premultiplied;
}

// The key holds the cell, visibility and tile size. Map entries stay where they are until
// PixelsChanged clears them, so the returned reference lasts until then.
const TCellMesh& TDGTexture::CellMesh(TRect Cell, TCellVisibility Visibility, int32_t FinestTile) {
  const auto key =
      std::make_tuple(Cell.Left, Cell.Top, Cell.Right, Cell.Bottom, Visibility, FinestTile);
  const auto found = Meshes.find(key);
  if (found != Meshes.end()) return found->second;
  // An empty cell or one reaching past the texture gets a single patch covering the whole w x h.
  const int32_t w = Cell.Right - Cell.Left, h = Cell.Bottom - Cell.Top;
  const bool inside = Cell.Left >= 0 && Cell.Top >= 0 && Cell.Right <= Width() &&
                      Cell.Bottom <= Height() && w > 0 && h > 0;
  // A cell reaching past the texture is drawn whole, as the renderer samples it.
  TCellMesh mesh = inside ? BuildCellMesh(Pixels().data(), Width(), Cell.Left, Cell.Top, w, h,
                                          Visibility, FinestTile)
                          : TCellMesh{w, h, {{0, 0, w, h}}};
  return Meshes.emplace(key, std::move(mesh)).first->second;
}

}  // namespace platform
