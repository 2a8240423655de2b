#pragma once

#include "assets/Synth.h"

// The fighter's own sounds: its guns, beam, barrier, shield and energy banks.
namespace assets {

Signal MakeNormalShot();     // "fnshot": each volley; restarts every few frames
Signal MakeBlasterCharge();  // "Blaster0": the beam charges (about 0.4 s, cut when it fires)
Signal MakeBlasterFire();    // "Blaster1": the beam fires
Signal MakeBlasterHold();    // "Blaster2": restarted every 6 frames while the beam holds
Signal MakeBarrierRaise();   // "barrier0": the barrier goes up
Signal MakeBarrierHold();    // "barrier1": restarted every 16 frames while it holds
Signal MakeShieldHit();      // "shield": a hit absorbed by the shield
Signal MakeShieldRecover();  // "recover0": the shield starts recharging
Signal MakeBankFull();       // "recover1": an energy bank is full
Signal MakeBankChange();     // "change": the energy banks are swapped

}  // namespace assets
