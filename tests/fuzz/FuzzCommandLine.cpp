// The game's command line: any arguments give the options or a one-line
// error, never a crash; options it accepts go together, and said again in
// their plainest form they read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "run/CommandLine.h"

namespace {

// The arguments that ask for exactly Options.
std::vector<std::string> Arguments(const run::TCommandLine& Options) {
  std::vector<std::string> arguments;
  if (Options.Help) arguments.emplace_back("--help");
  if (Options.Version) arguments.emplace_back("--version");
  const run::TRunOptions& run = Options.Run;
  if (run.Headless) arguments.emplace_back("--headless");
  if (run.Frames) arguments.push_back("--frames=" + std::to_string(*run.Frames));
  for (const run::TScreenshotRequest& shot : run.Screenshots)
    arguments.push_back("--screenshot=" + std::to_string(shot.Frame) + ":" + shot.File);
  if (run.Stats) arguments.emplace_back("--stats");
  if (!run.Record.empty()) arguments.push_back("--record=" + run.Record);
  if (!run.Replay.empty()) arguments.push_back("--replay=" + run.Replay);
  return arguments;
}

run::TCommandLineResult Parse(const std::vector<std::string>& Arguments) {
  return run::ParseCommandLine(std::vector<std::string_view>(Arguments.begin(), Arguments.end()));
}

}  // namespace

// The input is the arguments, each ended by a zero byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::vector<std::string> arguments(1);
  for (size_t i = 0; i < Size; ++i) {
    if (Data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(Data[i]));
    }
  }
  const auto parsed = Parse(arguments);
  if (const auto* error = std::get_if<run::TCommandLineError>(&parsed)) {
    // Printed after "mirsel: " on a line of its own.
    if (error->Message.empty()) std::abort();
    return 0;
  }
  const auto& options = std::get<run::TCommandLine>(parsed);
  if (!options.Help && !options.Version && !run::CheckRunOptions(options.Run).empty()) std::abort();
  const auto again = Parse(Arguments(options));
  const auto* same = std::get_if<run::TCommandLine>(&again);
  if (same == nullptr || same->Help != options.Help || same->Version != options.Version ||
      same->Run != options.Run) {
    std::abort();
  }
  return 0;
}
