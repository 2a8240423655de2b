#include "platform/video/FirstPicture.h"

#include <emscripten.h>

namespace platform {

namespace {

// clang-format off
EM_JS(void, TellPage, (), {
  if (Module.mirselFirstPicture) Module.mirselFirstPicture();
});
// clang-format on

}  // namespace

void FirstPictureShown() {
  TellPage();
}

}  // namespace platform
