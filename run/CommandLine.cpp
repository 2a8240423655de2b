#include "run/CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>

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

// The option's value, from "--name=VALUE" or from the next argument; advances index past
// what it used. Returns nothing when the value is missing.
std::optional<std::string_view> TakeValue(const std::vector<std::string_view>& arguments,
                                          size_t& index, std::optional<std::string_view> inlined) {
  if (inlined) return inlined;
  if (index + 1 >= arguments.size()) return std::nullopt;
  return arguments[++index];
}

}  // namespace

TCommandLineResult ParseCommandLine(const std::vector<std::string_view>& Arguments) {
  TCommandLine options;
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
  std::string text =
      "Usage: mirsel [OPTION]...\n"
      "MIRSEL, a space shoot-'em-up. Without options the game opens its window and plays.\n"
      "It reads mirsel.ini and its image/, sound/ and music/ folders from the current\n"
      "folder, or from its own folder when they are not there.\n"
      "\n"
      "Options:\n";
  std::vector<std::string> columns;
  size_t width = 0;
  for (const TOption& option : kOptions) {
    std::string column = option.ShortName.empty() ? "    " : std::string(option.ShortName) + ", ";
    column += option.Name;
    if (!option.ValueName.empty()) column += " " + std::string(option.ValueName);
    width = std::max(width, column.size());
    columns.push_back(std::move(column));
  }
  for (size_t i = 0; i < kOptions.size(); ++i) {
    text += "  " + columns[i] + std::string(width - columns[i].size() + 2, ' ') +
            std::string(kOptions[i].Help) + "\n";
  }
  text +=
      "\n"
      "Without --headless the game needs a display (DISPLAY or WAYLAND_DISPLAY).\n"
      "\n"
      "Exit status: 0 when the game ends normally; 1 when a replay diverged, was cut\n"
      "short (it has no end record) or its game ended before its last frame, when a file\n"
      "could not be written (the recording, a screenshot, or the figures, the help or the\n"
      "version on standard output) or there is no display; 2 for a bad command line or a\n"
      "replay file that cannot be read.\n";
  return text;
}

std::string VersionText() {
  return std::string("MIRSEL ") + MIRSEL_VERSION;
}

}  // namespace run
