#include "run/CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "platform/system/SystemHelp.h"

#ifndef MIRSEL_VERSION
#error "MIRSEL_VERSION must be defined by the build"
#endif

namespace run {

namespace {

// One option of the table below. Apply stores the option into the parsed command line
// and returns an error message for a bad value, or an empty string.
struct TOption {
  std::string_view Name;       // "--name"
  std::string_view ShortName;  // "-x", or empty
  std::string_view ValueName;  // shown in the help; empty for an option without a value
  std::string_view Help;
  std::string (*Apply)(TCommandLine& Options, std::string_view Value);
};

// Every option of the game; the parser and the help text both come from here.
constexpr std::array kOptions = {
    TOption{"--help", "-h", "", "show this help and exit",
            [](TCommandLine& options, std::string_view) {
              options.Help = true;
              return std::string();
            }},
    TOption{"--version", "", "", "show the version and exit",
            [](TCommandLine& options, std::string_view) {
              options.Version = true;
              return std::string();
            }},
    TOption{"--record", "", "FILE",
            "record the run into FILE, to play it again with --replay (with --replay: record "
            "the replayed run, with its checksums)",
            [](TCommandLine& options, std::string_view value) {
              return ParseFileOption(value, options.Run.Record);
            }},
    TOption{"--replay", "", "FILE",
            "play the run recorded in FILE instead of reading the devices; stop at the first "
            "frame that differs",
            [](TCommandLine& options, std::string_view value) {
              return ParseFileOption(value, options.Run.Replay);
            }},
    TOption{"--headless", "", "",
            "run without a window or sound, frames as fast as possible (needs --frames or "
            "--replay)",
            [](TCommandLine& options, std::string_view) {
              options.Run.Headless = true;
              return std::string();
            }},
    TOption{"--frames", "", "N", "stop after N frames",
            [](TCommandLine& options, std::string_view value) {
              return ParseFramesOption(value, options.Run);
            }},
    TOption{"--screenshot", "", "FRAME:FILE.png",
            "save the picture of frame FRAME (the first is 1) as a PNG file; repeatable",
            [](TCommandLine& options, std::string_view value) {
              return ParseScreenshotOption(value, options.Run);
            }},
    TOption{"--stats", "", "",
            "print at the end: frames run, frame times (median, p99, max), frame intervals "
            "(median, p99), peak enemies, shots and effects, peak memory",
            [](TCommandLine& options, std::string_view) {
              options.Run.Stats = true;
              return std::string();
            }},
};

const TOption* FindOption(std::string_view name) {
  const auto found = std::find_if(kOptions.begin(), kOptions.end(), [&](const TOption& o) {
    return o.Name == name || (!o.ShortName.empty() && o.ShortName == name);
  });
  return found == kOptions.end() ? nullptr : &*found;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Text broken at spaces into lines of at most HelpWidth columns. The first line starts with
// Lead; the lines after it are indented by Indent.
constexpr size_t HelpWidth = 80;
std::string Wrapped(std::string_view Lead, std::string_view Text, size_t Indent) {
  std::string lines(Lead);
  size_t column = Lead.size();
  bool lineEmpty = true;
  while (!Text.empty()) {
    const size_t space = Text.find(' ');
    const std::string_view word = Text.substr(0, space);
    Text = space == std::string_view::npos ? std::string_view() : Text.substr(space + 1);
    if (word.empty()) continue;
    if (!lineEmpty && column + 1 + word.size() > HelpWidth) {
      lines += "\n" + std::string(Indent, ' ');
      column = Indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      lines += ' ';
      ++column;
    }
    lines += word;
    column += word.size();
    lineEmpty = false;
  }
  return lines + "\n";
}

// The option's value, from "--name=VALUE" or from the next argument; advances index past
// what it used. Returns nothing when the value is missing.
std::optional<std::string_view> TakeValue(const std::vector<std::string_view>& arguments,
                                          size_t& index, std::optional<std::string_view> inlined) {
  if (inlined) return inlined;
  if (index + 1 >= arguments.size()) return std::nullopt;
  return arguments[++index];
}

// A recording's name, as Explorer and file managers pass it when one is opened with the game.
bool NamesRecording(std::string_view Argument) {
  constexpr std::string_view extension = ".mrp";
  if (Argument.size() <= extension.size() || Argument.starts_with("-")) return false;
  return std::equal(
      extension.begin(), extension.end(), Argument.end() - extension.size(),
      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

TCommandLineResult ParseCommandLine(const std::vector<std::string_view>& Arguments) {
  TCommandLine options;
  // A recording opened with the game (dropped on it, or double-clicked) plays as --replay.
  if (Arguments.size() == 1 && NamesRecording(Arguments.front())) {
    options.Run.Replay = Arguments.front();
    return options;
  }
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string_view argument = Arguments[i];
    std::string_view name = argument;
    std::optional<std::string_view> inlined;
    // "--name=VALUE" carries its value with it.
    if (const size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inlined = argument.substr(equals + 1);
    }
    const TOption* option = FindOption(name);
    if (option == nullptr) {
      if (!argument.starts_with("-") || argument == "-")
        return TCommandLineError{"unexpected argument " + Quoted(argument)};
      return TCommandLineError{"unknown option " + Quoted(name)};
    }
    std::string_view value;
    if (option->ValueName.empty()) {
      if (inlined) return TCommandLineError{"option " + Quoted(name) + " takes no value"};
    } else {
      const auto taken = TakeValue(Arguments, i, inlined);
      if (!taken) {
        return TCommandLineError{"option " + Quoted(name) + " needs a value (" +
                                 std::string(option->ValueName) + ")"};
      }
      value = *taken;
    }
    if (std::string error = option->Apply(options, value); !error.empty())
      return TCommandLineError{"option " + Quoted(name) + ": " + error};
  }
  // --help and --version only print: the run's options are not checked then.
  if (std::string error = CheckRunOptions(options.Run);
      !error.empty() && !options.Help && !options.Version)
    return TCommandLineError{error};
  return options;
}

std::string CommandLineHelp() {
  const std::string command(platform::ProgramCommand());
  std::string text = Wrapped("", "Usage: " + command + " [OPTION]... [FILE.mrp]", 0);
  text += Wrapped("",
                  "MIRSEL, a space shoot-'em-up. Without options the game opens its window and "
                  "plays. It reads mirsel.ini and its image/, sound/ and music/ folders from the "
                  "current folder, or from its own folder when they are not there. Given only "
                  "a recording, FILE.mrp, it plays that as --replay FILE.mrp does.",
                  0);
  text += "\nOptions:\n";
  std::vector<std::string> columns;
  size_t width = 0;
  for (const TOption& option : kOptions) {
    std::string column = option.ShortName.empty() ? "    " : std::string(option.ShortName) + ", ";
    column += option.Name;
    if (!option.ValueName.empty()) column += " " + std::string(option.ValueName);
    width = std::max(width, column.size());
    columns.push_back(std::move(column));
  }
  // Each option's explanation in a column of its own, continued under itself.
  const size_t indent = 2 + width + 2;
  for (size_t i = 0; i < kOptions.size(); ++i) {
    const std::string lead = "  " + columns[i] + std::string(width - columns[i].size() + 2, ' ');
    text += Wrapped(lead, kOptions[i].Help, indent);
  }
  if (!platform::DisplayNeeds().empty()) text += "\n" + Wrapped("", platform::DisplayNeeds(), 0);
  const std::string noDisplay = platform::DisplayNeeds().empty() ? "" : " or there is no display";
  text += "\n" + Wrapped("",
                         "Exit status: 0 when the game ends normally; 1 when a replay diverged, "
                         "was cut short (it has no end record) or its game ended before its last "
                         "frame, when a file could not be written (the recording, a screenshot, "
                         "or the figures, the help or the version on standard output)" +
                             noDisplay +
                             "; 2 for a bad command line or a replay file that cannot be read.",
                         0);
  return text;
}

std::string VersionText() {
  return std::string("MIRSEL ") + MIRSEL_VERSION;
}

}  // namespace run
