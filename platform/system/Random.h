#pragma once

#include <cstdint>

namespace platform {

// The state every run starts from, so the first draws (the title's first star
// pattern) are the same at every start until the game calls Randomize.
inline constexpr uint64_t InitialRandSeed = 0x4D495253454C2021ULL;

// A small permuted congruential generator (PCG32, XSH RR output): 64 bits of
// state, every value a valid state, 32 random bits per step.
class TRandomGenerator {
 public:
  constexpr explicit TRandomGenerator(uint64_t State = InitialRandSeed) : State_(State) {}

  // The next 32 random bits.
  uint32_t Next();

  // A uniform integer in 0..N-1 without modulo bias; 0, drawing nothing, for N <= 0.
  int32_t Below(int32_t N);

  uint64_t State() const { return State_; }
  void SetState(uint64_t State) { State_ = State; }

 private:
  uint64_t State_;
};

// The game's one generator, reached through these functions.

// A uniform integer in 0..N-1; 0 for N <= 0 (and the generator does not move).
int32_t Random(int32_t N);

// Seeds the generator from the clock.
void Randomize();

// The full state, for replays and tests: setting a state read earlier repeats
// every draw made after it was read.
uint64_t RandSeed();
void SetRandSeed(uint64_t State);

}  // namespace platform
