#pragma once

namespace platform {

// ALSA prints its own diagnostics to stderr while SDL looks for a sound
// device: without a sound card, a screen of "cannot find card" lines before
// the game's one-line notice. This sends them nowhere; what the game needs to
// say comes back through SDL's error text.
// Windows has no ALSA, and nothing of the kind to quiet: there it does nothing.
void QuietAlsaErrors();

}  // namespace platform
