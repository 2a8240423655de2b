#pragma once

#include <cstddef>

namespace game {

class TGameBattle;
struct THitGrids;

// A block of shots against one kind of ship with fewer pairs than this goes
// through every pair: sorting the ships into cells would cost more.
constexpr std::size_t BroadPhaseMinPairs = 4096;

// The collision pass going through every pair of a shot and a ship.
void HitTestAllPairs(TGameBattle& Battle);
// The same pass meeting each shot only with the ships near it: the same
// calls with the same arguments in the same order. Blocks with fewer than
// MinPairs pairs, and shots that find ships added during the pass, go
// through every pair.
void HitTestBroadPhase(TGameBattle& Battle, THitGrids& Grids,
                       std::size_t MinPairs = BroadPhaseMinPairs);

}  // namespace game
