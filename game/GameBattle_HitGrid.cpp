#include "game/GameBattle_HitGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/system/Extended.h"

namespace game {

namespace {

// A bolt reaches 25 pixels, a power shot 70: a shot mostly looks into one to
// four cells.
constexpr double CellSize = 64.0;
// The cells cover this far round the fighter; ships and shots live within
// 1000 pixels of it, the rest is kept at the edge.
constexpr double FieldEdge = 4096.0;
// Added to a shot's reach when choosing cells, for the rounding of the
// exact test and of the cell arithmetic alike.
constexpr double ReachMargin = 1.0;

double ClampToField(double V) {
  return std::min(std::max(V, -FieldEdge), FieldEdge);
}

// A cell number from a coordinate's offset; undefined offsets go to the first.
int32_t CellNumber(double Offset, int32_t Count) {
  const double n = std::floor(Offset / CellSize);
  if (!(n >= 0.0)) return 0;
  if (n >= Count - 1) return Count - 1;
  return static_cast<int32_t>(n);
}

}  // namespace

void THitGrid::Clear() {
  Built = false;
  Held = 0;
}

int32_t THitGrid::Column(double X) const {
  return CellNumber(X - Left, Columns);
}

int32_t THitGrid::Row(double Y) const {
  return CellNumber(Y - Top, Rows);
}

void THitGrid::Build(const std::vector<TVector2>& Spots, std::size_t Count) {
  double minX = FieldEdge, maxX = -FieldEdge, minY = FieldEdge, maxY = -FieldEdge;
  for (std::size_t j = 0; j < Count; ++j) {
    const TVector2 p = Spots[j];
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
    minX = std::min(minX, ClampToField(p.X));
    maxX = std::max(maxX, ClampToField(p.X));
    minY = std::min(minY, ClampToField(p.Y));
    maxY = std::max(maxY, ClampToField(p.Y));
  }
  if (minX > maxX) minX = maxX = minY = maxY = 0.0;  // nobody at a finite place
  Left = std::floor(minX / CellSize) * CellSize;
  Top = std::floor(minY / CellSize) * CellSize;
  Columns = static_cast<int32_t>(std::floor((maxX - Left) / CellSize)) + 1;
  Rows = static_cast<int32_t>(std::floor((maxY - Top) / CellSize)) + 1;
  Place(Spots, Count);
  Built = true;
  Held = Count;
}

// A counting sort by cell, stable, so each cell lists its ships in list order.
void THitGrid::Place(const std::vector<TVector2>& Spots, std::size_t Count) {
  const std::size_t cells = static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows);
  CellStart.assign(cells + 1, 0);
  CellOf.resize(Count);
  for (std::size_t j = 0; j < Count; ++j) {
    const uint32_t cell = static_cast<uint32_t>(Row(Spots[j].Y) * Columns + Column(Spots[j].X));
    CellOf[j] = cell;
    ++CellStart[cell + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) CellStart[c + 1] += CellStart[c];
  X.resize(Count);
  Y.resize(Count);
  Index.resize(Count);
  // CellStart[c] serves as the fill point of cell c and ends as its end,
  // which is the start of c + 1; shifting it back restores the starts.
  for (std::size_t j = 0; j < Count; ++j) {
    const uint32_t k = CellStart[CellOf[j]]++;
    X[k] = Spots[j].X;
    Y[k] = Spots[j].Y;
    Index[k] = static_cast<uint32_t>(j);
  }
  for (std::size_t c = cells; c > 0; --c) CellStart[c] = CellStart[c - 1];
  CellStart[0] = 0;
}

void THitGrid::Gather(TVector2 At, platform::Extended Reach, float Bound, std::size_t First,
                      std::vector<uint32_t>& Found) const {
  Found.clear();
  const double reach = static_cast<double>(Reach) + ReachMargin;
  const int32_t c0 = Column(At.X - reach);
  const int32_t c1 = Column(At.X + reach);
  const int32_t r0 = Row(At.Y - reach);
  const int32_t r1 = Row(At.Y + reach);
  for (int32_t r = r0; r <= r1; ++r) {
    const uint32_t end = CellStart[r * Columns + c1 + 1];
    for (uint32_t k = CellStart[r * Columns + c0]; k < end; ++k) {
      const float dx = At.X - X[k];
      const float dy = At.Y - Y[k];
      if (dx * dx + dy * dy >= Bound || Index[k] < First) continue;
      Found.push_back(Index[k]);
    }
  }
  if (Found.size() > 1) std::sort(Found.begin(), Found.end());
}

void THitGrids::Clear() {
  for (THitGrid& grid : Ships) grid.Clear();
  for (std::vector<TVector2>& spots : Spots) spots.clear();
}

}  // namespace game
