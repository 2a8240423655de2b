// MIRSEL: the game program.
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/StandardOutput.h"
#include "platform/system/Application.h"
#include "platform/system/Fatal.h"
#include "platform/system/MessageOutput.h"
#include "platform/system/ProgramArguments.h"
#include "platform/system/SystemHelp.h"
#include "run/CommandLine.h"
#include "run/Session.h"

// Reads the options, answers help and version itself, and passes everything else to RunGame, whose
// status becomes the program's.
int main(int argc, char** argv) {
  platform::OpenMessageOutput(platform::TApplication::ProgramFolder());
  // The command line is read before anything opens a window or a sound device.
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  const auto parsed =
      run::ParseCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
  // A bad command line prints its message and a pointer to --help on standard error, also goes to
  // ShowErrorIfUnheard, and ends with kExitUsage.
  if (const auto* error = std::get_if<run::TCommandLineError>(&parsed)) {
    std::cerr << "mirsel: " << error->Message << "\nTry '" << platform::ProgramCommand()
              << " --help' for more information.\n";
    platform::ShowErrorIfUnheard(error->Message);
    return run::kExitUsage;
  }
  const auto& options = std::get<run::TCommandLine>(parsed);
  if (options.Help || options.Version) {
    std::cout << (options.Help ? run::CommandLineHelp() : run::VersionText() + "\n");
    // Help and version succeed only if standard output really took the text; otherwise the status
    // is kExitRunFailed, which is 1.
    return config::StandardOutputWritten("mirsel") ? 0 : run::kExitRunFailed;
  }
  return run::RunGame(options.Run);
}
