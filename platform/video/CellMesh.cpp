#include "platform/video/CellMesh.h"

#include <algorithm>

namespace platform {

namespace {

// Below this size on both sides a cell is drawn whole: the few texels saved
// cost more in corners than they save in fill.
constexpr int32_t SmallestSplitCell = 24;

bool Visible(uint32_t Pixel, TCellVisibility Visibility) {
  if ((Pixel >> 24) == 0) return false;
  return Visibility == TCellVisibility::Alpha || (Pixel & 0x00FFFFFFu) != 0;
}

// A visible texel in the area grown by one texel on every side (diagonals
// too), within the cell: bilinear sampling anywhere in the area then reads
// something that changes the picture. Stops at the first one, so an opaque
// picture costs a texel a tile.
bool AnyVisibleNear(const uint32_t* Pixels, int32_t Stride, int32_t X, int32_t Y, int32_t W,
                    int32_t H, TCellVisibility Visibility, const TCellPatch& Area) {
  const int32_t left = std::max(0, Area.Left - 1), right = std::min(W, Area.Right + 1);
  const int32_t top = std::max(0, Area.Top - 1), bottom = std::min(H, Area.Bottom + 1);
  for (int32_t y = top; y < bottom; ++y) {
    const uint32_t* row = Pixels + static_cast<size_t>(Y + y) * Stride + X;
    for (int32_t x = left; x < right; ++x) {
      if (Visible(row[x], Visibility)) return true;
    }
  }
  return false;
}

// The tiles of a grid that hold texels within one texel of a visible one.
// Neighbouring tiles share whole edges with the very same corners, so the
// renderer covers every pixel along them exactly once; patches merged into
// larger, uneven shapes would meet corner to edge, where rounding can leave a
// seam of pixels drawn twice or not at all.
std::vector<TCellPatch> NeededTiles(const uint32_t* Pixels, int32_t Stride, int32_t X, int32_t Y,
                                    int32_t W, int32_t H, TCellVisibility Visibility,
                                    int32_t Tile) {
  std::vector<TCellPatch> patches;
  for (int32_t top = 0; top < H; top += Tile) {
    for (int32_t left = 0; left < W; left += Tile) {
      const TCellPatch tile{left, top, std::min(W, left + Tile), std::min(H, top + Tile)};
      if (AnyVisibleNear(Pixels, Stride, X, Y, W, H, Visibility, tile)) patches.push_back(tile);
    }
  }
  return patches;
}

}  // namespace

TCellMesh BuildCellMesh(const uint32_t* Pixels, int32_t Stride, int32_t X, int32_t Y, int32_t W,
                        int32_t H, TCellVisibility Visibility, int32_t FinestTile) {
  TCellMesh mesh{W, H, {{0, 0, W, H}}};
  if (W <= 0 || H <= 0) {
    mesh.Patches.clear();
    return mesh;
  }
  if (W < SmallestSplitCell && H < SmallestSplitCell) return mesh;
  const int32_t tile = std::max(FinestTile, std::min(W, H) * FinestTile / 64);
  std::vector<TCellPatch> patches = NeededTiles(Pixels, Stride, X, Y, W, H, Visibility, tile);
  const int32_t across = (W + tile - 1) / tile, down = (H + tile - 1) / tile;
  // Nothing to leave out: one patch says so.
  if (patches.size() < static_cast<size_t>(across) * down) mesh.Patches = std::move(patches);
  return mesh;
}

double TCellMesh::Coverage() const {
  if (Width <= 0 || Height <= 0) return 0;
  double area = 0;
  for (const TCellPatch& patch : Patches) {
    area += static_cast<double>(patch.Right - patch.Left) * (patch.Bottom - patch.Top);
  }
  return area / (static_cast<double>(Width) * Height);
}

}  // namespace platform
