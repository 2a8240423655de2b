#pragma once

#include "assets/Bitmap.h"

namespace assets {

// The title screen's picture (640 x 380, opaque, designed on black): the logo art
// in (0,0)-(640,320), four menu labels on row 320, the copyright strip, the cursor
// and the "shot only" marker.
Surface DrawTitle();

// Four 16 x 16 stars of rising size and brightness, shared by the title and battle.
Surface DrawStars();

}  // namespace assets
