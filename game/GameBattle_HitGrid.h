#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/Extended.h"
#include "platform/system/MathPack.h"

namespace game {

using platform::TVector2;

// The ships of one list sorted into square cells, so that a shot meets only
// the ships near it. Within a cell the ships keep their list order, and a
// shot's candidates come back in list order, so the collision pass strikes
// them in exactly the order it would going through the whole list.
//
// The cells cover the field around the fighter; a ship beyond it (however
// far, even at an infinite or undefined position) is kept in the nearest
// edge cell, so nothing is ever lost, it is only met more often.
class THitGrid {
 public:
  // Sorts the first Count of Spots (ship positions in list order) into cells.
  void Build(const std::vector<TVector2>& Spots, std::size_t Count);
  // Drops the ships: the next use builds afresh.
  void Clear();
  // Whether the grid holds exactly the first Count ships of a list.
  bool Holds(std::size_t Count) const { return Built && Held == Count; }

  // Into Found, in ascending order: every ship from First on that stands
  // within Reach of At on both axes and whose float squared distance from At
  // is below Bound (the pass's quick test). Any ship the pass's exact test
  // would accept is among them.
  void Gather(TVector2 At, platform::Extended Reach, float Bound, std::size_t First,
              std::vector<uint32_t>& Found) const;

 private:
  // The column or row of a coordinate, clamped to the grid.
  int32_t Column(double X) const;
  int32_t Row(double Y) const;
  void Place(const std::vector<TVector2>& Spots, std::size_t Count);

  bool Built = false;
  std::size_t Held = 0;
  double Left = 0;  // world coordinate of the first column's left edge
  double Top = 0;   // and of the first row's top edge
  int32_t Columns = 1;
  int32_t Rows = 1;
  std::vector<uint32_t> CellOf;     // by ship
  std::vector<uint32_t> CellStart;  // by cell, one more at the end
  std::vector<float> X;             // by place in the cells
  std::vector<float> Y;
  std::vector<uint32_t> Index;
};

// What the collision pass keeps between its blocks: one grid for each kind
// of ship and the ships' positions in list order.
struct THitGrids {
  THitGrid Ships[3];
  std::vector<TVector2> Spots[3];
  std::vector<uint32_t> Found;

  // Forgets the ships: they have moved since the last pass.
  void Clear();
};

}  // namespace game
