#pragma once

#include "assets/Bitmap.h"

namespace assets {

// Gauges and aiming aids. All but the status window itself are white or grey so
// that the game's colours show through.
Surface DrawRadar();     // 64 x 16: edge marker pointing toward +X about (32, 8)
Surface DrawStatus();    // 128 x 64: the status window and its bars, icon and error cell
Surface DrawAreaLine();  // 200 x 200: a thin circle of radius 100 about (100, 100)
Surface DrawSight();     // 63 x 63: the aiming sight about (31, 31)

}  // namespace assets
