#pragma once

#include "assets/Synth.h"

// The blasts of the battle, from a small enemy's pop to the fighter's end.
namespace assets {

Signal MakeEnemyBomb0();    // "ebomb0": the fast fighter bursts
Signal MakeEnemyBomb1();    // "ebomb1": the gunship breaks apart
Signal MakeEnemyBomb2();    // "ebomb2": the cruiser goes up in stages
Signal MakeFighterBomb0();  // "fbomb0": the spare armour is blown off
Signal MakeFighterBomb1();  // "fbomb1": the fighter is destroyed
Signal MakePowerBlast();    // "hit1": an enemy power shot bursts

}  // namespace assets
