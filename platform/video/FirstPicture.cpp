/*
 * An empty notification, so Present's call costs nothing here.
 */
#include "platform/video/FirstPicture.h"

namespace platform {

void FirstPictureShown() {}

}  // namespace platform
