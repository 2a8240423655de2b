/*
 * Tests BuildCellMesh, which covers a rectangular cell of a texture with patches, against
 * synthetic bitmaps. Rings and diamonds must keep every visible texel and its neighbours while
 * leaving distant empty texels out. A cell inside a larger sheet must read only its own texels,
 * and uniform cells give one whole-cell patch or none. A tile-by-tile reference built from the
 * definition must match the patch list exactly. Visibility depends on the blend mode: alpha
 * blending shows any texel with nonzero alpha, additive blending also needs a nonzero colour.
 */
#include "platform/video/CellMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using platform::BuildCellMesh;
using platform::TCellMesh;
using platform::TCellVisibility;

namespace {

// A plain ARGB picture stored row by row, W texels per row.
struct TBitmap {
  int W, H;
  std::vector<uint32_t> Pixels;
};

// A ring of white on black, opaque everywhere (as an additive sprite is).
TBitmap Ring(int Size, double Inner, double Outer) {
  TBitmap b{Size, Size, std::vector<uint32_t>(static_cast<size_t>(Size) * Size)};
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      // Distance from the texel's centre to the picture's centre, so the ring is symmetric; for
      // Size 64 the corner texel (0,0) lies about 44.5 away.
      const double r = std::hypot(x + 0.5 - Size / 2.0, y + 0.5 - Size / 2.0);
      b.Pixels[y * Size + x] = r >= Inner && r <= Outer ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  return b;
}

// A diamond of colour on keyed-out (transparent) black.
TBitmap Diamond(int W, int H) {
  TBitmap b{W, H, std::vector<uint32_t>(static_cast<size_t>(W) * H, 0)};
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // Scaling each axis offset by the other side's length puts the edge at W/2 across and H/2
      // down; texels outside keep value 0, alpha zero.
      if (std::abs(x - W / 2) * H + std::abs(y - H / 2) * W < W * H / 2)
        b.Pixels[y * W + x] = 0xFF2080C0u;
    }
  }
  return b;
}

bool Covered(const TCellMesh& Mesh, int X, int Y) {
  for (const auto& p : Mesh.Patches) {
    // Patches are half-open: Right and Bottom are one past the last covered texel.
    if (X >= p.Left && X < p.Right && Y >= p.Top && Y < p.Bottom) return true;
  }
  return false;
}

bool Visible(uint32_t Pixel, TCellVisibility Visibility) {
  // Zero alpha hides a texel in either mode; under Additive, opaque black adds nothing, so it also
  // needs some colour.
  if ((Pixel >> 24) == 0) return false;
  return Visibility == TCellVisibility::Alpha || (Pixel & 0xFFFFFF) != 0;
}

// Every visible texel and its eight neighbours lie in the mesh; no covered
// texel lies further than Slack texels from a visible one.
void ExpectTight(const TBitmap& B, const TCellMesh& Mesh, TCellVisibility Visibility, int Slack) {
  for (int y = 0; y < B.H; ++y) {
    for (int x = 0; x < B.W; ++x) {
      // near records a visible texel within one step (the texel itself or its eight neighbours),
      // nearAtAll one within Slack steps in each direction.
      bool near = false, nearAtAll = false;
      for (int dy = -Slack; dy <= Slack; ++dy) {
        for (int dx = -Slack; dx <= Slack; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= B.W || ny >= B.H) continue;
          if (!Visible(B.Pixels[ny * B.W + nx], Visibility)) continue;
          nearAtAll = true;
          if (std::abs(dx) <= 1 && std::abs(dy) <= 1) near = true;
        }
      }
      if (near) {
        ASSERT_TRUE(Covered(Mesh, x, y)) << "texel " << x << "," << y << " left out";
      }
      if (Covered(Mesh, x, y)) {
        ASSERT_TRUE(nearAtAll) << "texel " << x << "," << y << " drawn";
      }
    }
  }
}

double Area(const TCellMesh& Mesh) {
  double area = 0;
  // Sums the patch sizes; for patches that do not overlap this is the number of covered texels.
  for (const auto& p : Mesh.Patches) area += (p.Right - p.Left) * (p.Bottom - p.Top);
  return area;
}

TEST(CellMeshTest, RingLeavesOutItsMiddleAndCorners) {
  // Radii 20 to 31 on a 64 square give a ring of about π(31² − 20²) ≈ 1762 of the 4096 texels.
  const TBitmap ring = Ring(64, 20, 31);
  const TCellMesh mesh =
      BuildCellMesh(ring.Pixels.data(), 64, 0, 0, 64, 64, TCellVisibility::Additive);
  ExpectTight(ring, mesh, TCellVisibility::Additive, 9);
  // The centre lies inside the inner radius and the corner beyond the outer one, so neither may be
  // covered.
  EXPECT_FALSE(Covered(mesh, 32, 32));
  EXPECT_FALSE(Covered(mesh, 0, 0));
  EXPECT_LT(Area(mesh), 0.8 * 64 * 64);
}

TEST(CellMeshTest, ShapeOnTransparentKeepsItsOutlineOnly) {
  const TBitmap diamond = Diamond(96, 48);
  const TCellMesh mesh =
      BuildCellMesh(diamond.Pixels.data(), 96, 0, 0, 96, 48, TCellVisibility::Alpha);
  // The wider slack suits the larger 96x48 cell, where everything inside the diamond counts as
  // visible under Alpha.
  ExpectTight(diamond, mesh, TCellVisibility::Alpha, 13);
  EXPECT_FALSE(Covered(mesh, 0, 0));
  EXPECT_TRUE(Covered(mesh, 48, 24));
}

TEST(CellMeshTest, CellInsideALargerTextureReadsOnlyItsOwnTexels) {
  // Two rings side by side; the second cell's mesh is laid out from its own corner.
  const TBitmap ring = Ring(64, 20, 31);
  // The left half of the sheet is opaque white, visible under Additive; had the mesh read left of
  // its cell, the ring's black corner texels in its first column would be covered and ExpectTight
  // would flag them.
  std::vector<uint32_t> sheet(128 * 64, 0xFFFFFFFFu);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) sheet[y * 128 + 64 + x] = ring.Pixels[y * 64 + x];
  const TCellMesh mesh = BuildCellMesh(sheet.data(), 128, 64, 0, 64, 64, TCellVisibility::Additive);
  // Patch coordinates are relative to the cell's corner, so they are checked against the 64x64
  // ring alone.
  ExpectTight(ring, mesh, TCellVisibility::Additive, 9);
}

TEST(CellMeshTest, OpaqueEmptyAndSmallCells) {
  struct TCase {
    const char* What;
    uint32_t Pixel;
    int Size;
    TCellVisibility Visibility;
    size_t Patches;  // 1 and the whole cell, or none
  };
  // Opaque black counts under Alpha but not under Additive, and a 16x16 cell is drawn whole even
  // though nothing in it shows.
  const TCase cases[] = {
      {"opaque black, alpha blended, is seen", 0xFF000000u, 64, TCellVisibility::Alpha, 1},
      {"opaque black, added, changes nothing", 0xFF000000u, 64, TCellVisibility::Additive, 0},
      {"transparent colour changes nothing", 0x00FF0000u, 64, TCellVisibility::Alpha, 0},
      {"a small cell is drawn whole", 0xFF000000u, 16, TCellVisibility::Additive, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<uint32_t> pixels(static_cast<size_t>(c.Size) * c.Size, c.Pixel);
    const TCellMesh mesh = BuildCellMesh(pixels.data(), c.Size, 0, 0, c.Size, c.Size, c.Visibility);
    ASSERT_EQ(mesh.Patches.size(), c.Patches);
    if (c.Patches == 1) {
      EXPECT_TRUE(mesh.WholeCell());
    }
  }
}

// The tiles a mesh must keep, by their definition: every texel within one
// texel of a visible one inside the cell is needed, and a tile with a needed
// texel is kept.
std::vector<bool> TilesByDefinition(const std::vector<uint32_t>& Sheet, int Stride, int X, int Y,
                                    int W, int H, TCellVisibility Visibility, int Tile) {
  // One flag per cell texel; each visible texel marks its 3x3 neighbourhood, clipped to the cell
  // so nothing outside it is marked.
  std::vector<bool> needed(static_cast<size_t>(W) * H, false);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      if (!Visible(Sheet[(Y + y) * Stride + X + x], Visibility)) continue;
      for (int ny = std::max(0, y - 1); ny <= std::min(H - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(W - 1, x + 1); ++nx)
          needed[ny * W + nx] = true;
    }
  }
  std::vector<bool> tiles;
  // Tiles run row by row from the cell's corner; the last column and row are cut short when W or H
  // is not a multiple of Tile.
  for (int top = 0; top < H; top += Tile) {
    for (int left = 0; left < W; left += Tile) {
      bool any = false;
      for (int y = top; y < std::min(H, top + Tile); ++y)
        for (int x = left; x < std::min(W, left + Tile); ++x) any = any || needed[y * W + x];
      tiles.push_back(any);
    }
  }
  return tiles;
}

TEST(CellMeshTest, KeepsExactlyTheTilesWithinOneTexelOfWhatShows) {
  // Sparse texels, some one texel past a tile's edge, on a sheet whose texels
  // outside the cell all show: they must not count.
  struct TCase {
    const char* What;
    int W, H, FinestTile;
    TCellVisibility Visibility;
    std::vector<std::pair<int, int>> Shown;  // in the cell
  };
  const TCase cases[] = {
      {"nothing shows", 64, 48, 8, TCellVisibility::Alpha, {}},
      {"one texel left of a tile edge", 64, 48, 8, TCellVisibility::Alpha, {{15, 20}}},
      {"one texel right of a tile edge", 64, 48, 8, TCellVisibility::Additive, {{16, 20}}},
      {"a corner touches four tiles", 64, 64, 8, TCellVisibility::Alpha, {{23, 31}}},
      {"the cell's own corners", 40, 30, 8, TCellVisibility::Additive, {{0, 0}, {39, 29}}},
      {"scattered in a large cell",
       300,
       200,
       8,
       TCellVisibility::Alpha,
       {{0, 199}, {150, 100}, {37, 64}, {299, 5}, {112, 111}, {200, 36}}},
      {"a coarse grid", 128, 96, 16, TCellVisibility::Additive, {{31, 47}, {32, 48}, {95, 95}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A two-texel border round the cell stays opaque white, visible in both modes, so any read
    // outside the cell would add tiles.
    const int stride = c.W + 4, x0 = 2, y0 = 2;
    // The cell is filled with a texel hidden in its mode: transparent white under Alpha, opaque
    // black under Additive.
    const uint32_t hidden = c.Visibility == TCellVisibility::Alpha ? 0x00FFFFFFu : 0xFF000000u;
    std::vector<uint32_t> sheet(static_cast<size_t>(stride) * (c.H + 4), 0xFFFFFFFFu);
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) sheet[(y0 + y) * stride + x0 + x] = hidden;
    for (const auto& [x, y] : c.Shown) sheet[(y0 + y) * stride + x0 + x] = 0xFF406080u;
    const TCellMesh mesh =
        BuildCellMesh(sheet.data(), stride, x0, y0, c.W, c.H, c.Visibility, c.FinestTile);
    // The tile grows with the smaller side: for 300x200 with finest 8, 200 × 8 / 64 = 25; for
    // 64x48 it is 6, raised to the finest 8.
    const int tile = std::max(c.FinestTile, std::min(c.W, c.H) * c.FinestTile / 64);
    const std::vector<bool> kept =
        TilesByDefinition(sheet, stride, x0, y0, c.W, c.H, c.Visibility, tile);
    std::vector<platform::TCellPatch> expected;
    // i walks the kept flags in the same row order, and each kept tile's rectangle is clipped to
    // the cell; e.g. texel (15, 20) with 8-texel tiles marks x 14 to 16, so the tiles starting at
    // x 8 and x 16 are both kept.
    for (int top = 0, i = 0; top < c.H; top += tile) {
      for (int left = 0; left < c.W; left += tile, ++i) {
        if (kept[i])
          expected.push_back({left, top, std::min(c.W, left + tile), std::min(c.H, top + tile)});
      }
    }
    // Guards the case itself: a mesh that kept every tile would make the comparison meaningless.
    ASSERT_LT(expected.size(), kept.size()) << "a case where the mesh leaves something out";
    ASSERT_EQ(mesh.Patches.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(mesh.Patches[i].Left, expected[i].Left);
      EXPECT_EQ(mesh.Patches[i].Top, expected[i].Top);
      EXPECT_EQ(mesh.Patches[i].Right, expected[i].Right);
      EXPECT_EQ(mesh.Patches[i].Bottom, expected[i].Bottom);
    }
  }
}

}  // namespace
