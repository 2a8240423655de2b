#pragma once

#include "assets/Bitmap.h"

namespace assets {

// The ships, nose toward +X, lit from above so that they read the same at any turn.
// Each is symmetric about a horizontal axis through its pivot.
inline constexpr int kFighterWidth = 36, kFighterHeight = 38;  // pivot (10, 19)
inline constexpr int kEnemy0Width = 32, kEnemy0Height = 35;    // pivot (11, 17.5)
inline constexpr int kEnemy1Width = 36, kEnemy1Height = 41;    // pivot (10, 20.5), gun at x 24
inline constexpr int kEnemy2Width = 64, kEnemy2Height = 45;    // pivot (26, 22.5)
inline constexpr int kEnemy3Width = 28, kEnemy3Height = 28;    // pivot (14, 14)

Surface DrawFighter();  // the player's interceptor: steel and blue, twin engines
Surface DrawEnemy0();   // fast fighter: a crimson dart with forward prongs
Surface DrawEnemy1();   // gunship: armoured hull around a heavy cannon
Surface DrawEnemy2();   // cruiser: long hull, twin turrets, big engines
Surface DrawEnemy3();   // drone: a round core with four fins and one eye

// The fighter as paths in its own kFighterWidth x kFighterHeight units, so that it can be
// drawn at any scale (the desktop icons) as sharply as in the game.
void PaintFighter(cairo_t* cr);

}  // namespace assets
