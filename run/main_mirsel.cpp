// MIRSEL: the game program.
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/system/Application.h"
#include "platform/system/Fatal.h"
#include "platform/system/MessageOutput.h"
#include "platform/system/ProgramArguments.h"
#include "platform/system/SystemHelp.h"
#include "run/CommandLine.h"
#include "run/Session.h"

int main(int argc, char** argv) {
  platform::OpenMessageOutput(platform::TApplication::ProgramFolder());
  // The command line is read before anything opens a window or a sound device.
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  const auto parsed =
      run::ParseCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
  if (const auto* error = std::get_if<run::TCommandLineError>(&parsed)) {
    std::cerr << "mirsel: " << error->Message << "\nTry '" << platform::ProgramCommand()
              << " --help' for more information.\n";
    platform::ShowErrorIfUnheard(error->Message);
    return run::kExitUsage;
  }
  const auto& options = std::get<run::TCommandLine>(parsed);
  if (options.Help) {
    std::cout << run::CommandLineHelp();
    return 0;
  }
  if (options.Version) {
    std::cout << run::VersionText() << '\n';
    return 0;
  }
  return run::RunGame(options.Run);
}
