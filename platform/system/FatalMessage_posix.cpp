#include <SDL.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/system/FatalMessage.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace platform {

namespace {

constexpr int StopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// The box is shown by a helper process in a process group of its own, so that everything it
// starts (SDL forks again to show the box, or runs a dialog program) ends with it; 0 before
// there is one.
volatile sig_atomic_t HelperGroup = 0;

// Only async-signal-safe calls here.
void EndAtOnce(int) {
  if (HelperGroup > 0) kill(-static_cast<pid_t>(HelperGroup), SIGKILL);
  _exit(1);
}

// Signals the parent chose to ignore, as nohup does, stay ignored.
bool Ignored(int Signal) {
  struct sigaction current {};
  return sigaction(Signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void Handle(int Signal, void (*Handler)(int)) {
  if (Ignored(Signal)) return;
  struct sigaction action {};
  action.sa_handler = Handler;
  sigemptyset(&action.sa_mask);
  sigaction(Signal, &action, nullptr);
}

void ShowBox(const std::string& Message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MIRSEL", Message.c_str(), nullptr);
}

[[noreturn]] void ShowInHelper(const std::string& Message, pid_t Game) {
  setpgid(0, 0);
#if defined(__linux__)
  // Killed the moment the game is gone, even before the game knows of this helper.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (getppid() != Game) _exit(1);
  for (const int signal : StopSignals) Handle(signal, SIG_DFL);
  ShowBox(Message);
  _exit(0);
}

}  // namespace

void EndAtOnceOnStop() {
  for (const int signal : StopSignals) Handle(signal, EndAtOnce);
}

void ShowFatalMessage(const std::string& Message) {
  // What SDL would do itself before a box, done here where the window lives: the pointer is
  // let go and shown, so the box can be clicked.
  SDL_SetRelativeMouseMode(SDL_FALSE);
  SDL_ShowCursor(SDL_ENABLE);
  const pid_t game = getpid();
  const pid_t helper = fork();
  if (helper == 0) ShowInHelper(Message, game);
  if (helper < 0) {
    ShowBox(Message);  // without a helper the box is the game's own, ended with it
    return;
  }
  // Set from both sides: whichever comes first, the group is there before it is killed.
  setpgid(helper, helper);
  HelperGroup = helper;
  while (waitpid(helper, nullptr, 0) < 0 && errno == EINTR) {
  }
  HelperGroup = 0;
}

}  // namespace platform
