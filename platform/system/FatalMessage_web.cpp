#include "platform/system/FatalMessage.h"

namespace platform {

// No signal stops a page: the browser closes it, and the game with it.
void EndAtOnceOnStop() {}

// The page is the message box: it shows what the game said on its standard error once the
// game has ended (web/page.js), rather than a dialog that would hold the whole page.
void ShowFatalMessage(const std::string&) {}

}  // namespace platform
