#pragma once

#include "assets/Synth.h"

// The enemies' guns and the hits of every shot.
namespace assets {

Signal MakeEnemyShot0();   // "eshot0": the fast fighter's yellow bolts
Signal MakeEnemyCharge();  // "charge": the gunship charges, every 20 frames
Signal MakeEnemyShot1();   // "eshot1": the gunship's power shot
Signal MakeEnemyShot2();   // "eshot2": the cruiser's twin bolts
Signal MakeBoltHit();      // "hit0": a bolt strikes, or is turned away
Signal MakeBeamHit();      // "hit2": the beam burns a ship, at most every 7 frames

}  // namespace assets
