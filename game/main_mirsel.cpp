// MIRSEL: the game program.
#include <iostream>
#include <string_view>
#include <variant>
#include <vector>

#include "game/CommandLine.h"
#include "game/Session.h"

int main(int argc, char** argv) {
  // The command line is read before anything opens a window or a sound device.
  const auto parsed = game::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<game::TCommandLineError>(&parsed)) {
    std::cerr << "mirsel: " << error->Message << "\nTry 'mirsel --help' for more information.\n";
    return game::kExitUsage;
  }
  const auto& options = std::get<game::TCommandLine>(parsed);
  if (options.Help) {
    std::cout << game::CommandLineHelp();
    return 0;
  }
  if (options.Version) {
    std::cout << game::VersionText() << '\n';
    return 0;
  }
  return game::RunGame(options.Run);
}
