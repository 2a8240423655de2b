#pragma once

namespace platform {

// The game's first picture has been handed to the display. The browser's page waits for this
// to fetch what the title does not need, and its start is measured to here; elsewhere nothing
// listens.
void FirstPictureShown();

}  // namespace platform
