#pragma once

#include <string>

namespace platform {

// Makes the mixer's and the synthesizer's libraries ready for use. Where the
// system supplies them as shared libraries they are loaded on this first call
// rather than when the program starts: they and what they pull in cost the
// start-up about as much as the window does, and nothing is heard before the
// first picture anyway. Returns false, with the reason in Error, if they
// cannot be loaded; the game then plays without sound. Any thread may call.
bool LoadSoundLibraries(std::string& Error);

}  // namespace platform
