// MIRSEL: the game program.
#include <memory>

#include "config/ProgramFolder.h"
#include "game/Main.h"
#include "platform/Application.h"
#include "platform/Clock.h"

int main() {
  config::EnterProgramFolder(platform::TApplication::ProgramFolder());
  platform::TSystemClock clock;
  platform::TApplication application;
  application.Title = "MIRSEL";
  auto form = std::make_unique<game::TMainForm>(application, clock);
  application.Run(clock);
  form.reset();
  return 0;
}
