#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A rectangle of texels inside a cell, relative to the cell's top-left
// corner; Right and Bottom are exclusive.
struct TCellPatch {
  int32_t Left, Top, Right, Bottom;
};

// Which texels change the picture: under additive blending a black texel adds
// nothing, under alpha blending (and cut-out) a transparent one leaves the
// picture as it was.
enum class TCellVisibility { Additive, Alpha };

// The texels a scene blend leaves alone: additive (1) skips black ones, alpha
// (2) and cut-out (5) transparent ones; every other blend draws the whole cell.
inline std::optional<TCellVisibility> CellVisibilityOf(int32_t Blend) {
  if (Blend == 1) return TCellVisibility::Additive;
  if (Blend == 2 || Blend == 5) return TCellVisibility::Alpha;
  return std::nullopt;
}

// The parts of a cell worth drawing: rectangles that together hold every
// texel that changes the picture, with a margin of one texel so that bilinear
// sampling at their edges reads only texels that change nothing. A ring gives
// a band of patches round its empty middle; a cell with nothing to leave out
// gives one patch, the whole cell. Whether drawing the parts pays is for the
// renderer to judge: it depends on how large the cell is drawn.
struct TCellMesh {
  int32_t Width = 0, Height = 0;
  std::vector<TCellPatch> Patches;

  // The share of the cell's texels the patches cover.
  double Coverage() const;

  bool WholeCell() const {
    return Patches.size() == 1 && Patches[0].Left == 0 && Patches[0].Top == 0 &&
           Patches[0].Right == Width && Patches[0].Bottom == Height;
  }
};

// Pixels are ARGB, Stride pixels a row; the cell is W x H texels from (X, Y).
// The grid's tiles are FinestTile texels or, for large cells, larger: a GL
// renderer pays a setup for each, the CPU compositor hardly anything.
TCellMesh BuildCellMesh(const uint32_t* Pixels, int32_t Stride, int32_t X, int32_t Y, int32_t W,
                        int32_t H, TCellVisibility Visibility, int32_t FinestTile = 8);

}  // namespace platform
