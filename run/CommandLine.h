#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "run/RunOptions.h"

namespace run {

// Exit statuses of the game program besides 0.
inline constexpr int kExitUsage = 2;  // a bad command line

// What the command line asked for. No option at all means ordinary play.
// A new option is a field here and one entry in the option table of CommandLine.cpp,
// which gives its name, its value's name, its help line and how it is stored.
struct TCommandLine {
  bool Help = false;
  bool Version = false;
  TRunOptions Run;  // recording, replaying, headless runs
};

struct TCommandLineError {
  std::string Message;  // one line, without the program's name
};

using TCommandLineResult = std::variant<TCommandLine, TCommandLineError>;

// Reads the arguments after the program's name. Every option is "--name", or "--name VALUE"
// / "--name=VALUE" for those that take a value; anything else is an error.
TCommandLineResult ParseCommandLine(const std::vector<std::string_view>& Arguments);

// The text --help prints: usage and every option the parser knows, one per line.
std::string CommandLineHelp();

// The text --version prints, e.g. "MIRSEL 0.42".
std::string VersionText();

}  // namespace run
