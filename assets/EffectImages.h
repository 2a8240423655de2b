#pragma once

#include "assets/Bitmap.h"

namespace assets {

// The battle's light and fire, all drawn additively; the tinted ones are white.
Surface DrawRing0();      // 64 x 64: a thin shock ring
Surface DrawRing1();      // 64 x 64: a soft flash ring with a faint core
Surface DrawBall();       // 32 x 32: a soft round glow
Surface DrawBomb();       // 256 x 256: 16 frames of 64 x 64, flash to smoke
Surface DrawShotMark();   // 128 x 16: 4 frames of a hit spark spraying back from (24, 8)
Surface DrawShot();       // 24 x 3: a bolt flying toward +X
Surface DrawShotLight();  // 16 x 16: a muzzle flash from (2, 8) toward +X
Surface DrawBlaster();    // 256 x 64: the beam from (0, 32) toward +X

}  // namespace assets
