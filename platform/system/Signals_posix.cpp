#include "platform/system/Signals.h"

#include <cerrno>
#include <csignal>

namespace platform {

namespace {

// Only async-signal-safe calls here: raise() hands the signal on to whatever
// handles SIGTERM at the time (SDL's, once it has started; before that, and
// after it has stopped, the default ends the program as SIGTERM would).
void EndAsTerminated(int) {
  const int saved = errno;
  std::raise(SIGTERM);
  errno = saved;
}

void SetUnlessChosen(int Signal, void (*Handler)(int)) {
  struct sigaction current {};
  if (sigaction(Signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = Handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(Signal, &action, nullptr);
}

}  // namespace

void EndRunsOnSignals() {
  SetUnlessChosen(SIGHUP, EndAsTerminated);
  SetUnlessChosen(SIGQUIT, EndAsTerminated);
  SetUnlessChosen(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
