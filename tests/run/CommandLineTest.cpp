/*
 * Tests ParseCommandLine, which returns either the parsed options or a one-line error. It runs a
 * table of flag cases, the lone-recording shortcut, and the run options with their values and
 * checks. It also checks the help and version texts. The help test parses each listed flag as
 * well, so the text and the parser must agree.
 */
#include "run/CommandLine.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/system/SystemHelp.h"

namespace {

using run::ParseCommandLine;
using run::TCommandLine;
using run::TCommandLineError;

// One table row: the arguments, and the Help and Version flags expected when Error is empty.
struct ParseCase {
  std::vector<std::string_view> Arguments;
  bool Help = false;
  bool Version = false;
  std::string Error;  // empty: the line must parse; otherwise a part of the message
};

ParseCase Parses(std::vector<std::string_view> arguments, bool help, bool version) {
  return {std::move(arguments), help, version, ""};
}
ParseCase Fails(std::vector<std::string_view> arguments, std::string message) {
  return {std::move(arguments), false, false, std::move(message)};
}

class CommandLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, GivesTheOptionsOrAnError) {
  const ParseCase& c = GetParam();
  // The result is a variant holding either TCommandLine or TCommandLineError.
  const auto result = ParseCommandLine(c.Arguments);
  if (c.Error.empty()) {
    const auto* options = std::get_if<TCommandLine>(&result);
    // On failure the streamed message shows the parser's own error.
    ASSERT_NE(options, nullptr) << std::get<TCommandLineError>(result).Message;
    EXPECT_EQ(options->Help, c.Help);
    EXPECT_EQ(options->Version, c.Version);
  } else {
    const auto* error = std::get_if<TCommandLineError>(&result);
    ASSERT_NE(error, nullptr);
    // The expected text only has to occur somewhere in the message, which may carry more context.
    EXPECT_NE(error->Message.find(c.Error), std::string::npos) << error->Message;
    EXPECT_EQ(error->Message.find('\n'), std::string::npos) << "one line";
  }
}

// Repeating --help is accepted. An unknown option with a value is reported by its name alone. A
// lone dash and an empty argument count as unexpected arguments, not as options.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    testing::Values(
        Parses({}, false, false),  // ordinary play
        Parses({"--help"}, true, false), Parses({"-h"}, true, false),
        Parses({"--version"}, false, true), Parses({"--version", "--help"}, true, true),
        Parses({"--help", "--help"}, true, false), Fails({"--bogus"}, "unknown option '--bogus'"),
        Fails({"--help", "--bogus"}, "unknown option '--bogus'"),
        Fails({"--bogus=3"}, "unknown option '--bogus'"), Fails({"-x"}, "unknown option '-x'"),
        Fails({"--HELP"}, "unknown option"), Fails({"--"}, "unknown option '--'"),
        Fails({"--version=2"}, "'--version' takes no value"),
        Fails({"play"}, "unexpected argument 'play'"), Fails({"-"}, "unexpected argument '-'"),
        Fails({""}, "unexpected argument ''")));

// A recording opened with the game from the desktop comes as its one argument.
TEST(CommandLineRun, ARecordingAloneIsReplayed) {
  // The extension matches in any letter case, and the path may hold non-ASCII text and spaces.
  for (std::string_view file : {"run.mrp", "C:\\Users\\ユーザー\\RUN.MRP", "/home/p/a b.Mrp"}) {
    const auto result = ParseCommandLine({file});
    const auto* options = std::get_if<TCommandLine>(&result);
    ASSERT_NE(options, nullptr) << file;
    // Every field other than Replay must keep its default.
    run::TRunOptions expected;
    expected.Replay = file;
    EXPECT_EQ(options->Run, expected) << file;
  }
  // Not a recording's name, or not alone: as unexpected as any other argument.
  for (const std::vector<std::string_view>& arguments : {std::vector<std::string_view>{".mrp"},
                                                         {"run.mrp.txt"},
                                                         {"run.mrp", "other.mrp"},
                                                         {"--headless", "run.mrp"},
                                                         {"run.mrp", "--stats"}}) {
    // A bare ".mrp", another extension, a second recording or any flag beside the file all fail.
    const auto result = ParseCommandLine(arguments);
    const auto* error = std::get_if<TCommandLineError>(&result);
    ASSERT_NE(error, nullptr) << arguments.front() << " " << arguments.size();
    EXPECT_NE(error->Message.find("unexpected argument"), std::string::npos) << error->Message;
  }
}

TEST(CommandLineRun, TheRunOptionsAreStoredAndChecked) {
  // Values come both as the next argument and after '=', and the screenshots must keep the order
  // given.
  const auto result =
      ParseCommandLine({"--headless", "--replay", "run.mrp", "--frames=600", "--screenshot",
                        "60:a.png", "--screenshot=600:b.png", "--stats", "--record", "again.mrp"});
  const auto* options = std::get_if<TCommandLine>(&result);
  ASSERT_NE(options, nullptr) << std::get<TCommandLineError>(result).Message;
  run::TRunOptions expected;
  expected.Headless = true;
  expected.Replay = "run.mrp";
  expected.Record = "again.mrp";
  expected.Frames = 600;
  expected.Screenshots = {{60, "a.png"}, {600, "b.png"}};
  expected.Stats = true;
  EXPECT_EQ(options->Run, expected);

  struct TBad {
    std::vector<std::string_view> Arguments;
    const char* Message;
  };
  for (const TBad& bad : {
           // Each row must fail with its text. The cases cover a zero frame count and a missing
           // value, a malformed or empty value, and a value on a flag. The rest are headless with
           // nothing to end the run, and a screenshot after the last frame.
           TBad{{"--frames", "0"}, "'--frames': '0' is not a number of frames"},
           TBad{{"--frames"}, "'--frames' needs a value (N)"},
           TBad{{"--screenshot", "a.png"}, "'--screenshot': expected FRAME:FILE.png"},
           TBad{{"--record="}, "'--record': the file name is empty"},
           TBad{{"--headless"}, "--headless needs --frames N or --replay FILE"},
           TBad{{"--frames", "5", "--screenshot", "6:x.png"}, "after the last frame"},
           TBad{{"--stats=yes"}, "'--stats' takes no value"},
       }) {
    const auto parsed = ParseCommandLine(bad.Arguments);
    const auto* error = std::get_if<TCommandLineError>(&parsed);
    ASSERT_NE(error, nullptr) << bad.Message;
    EXPECT_NE(error->Message.find(bad.Message), std::string::npos) << error->Message;
  }
  // Only printing: the run's options need not fit together then.
  EXPECT_TRUE(std::holds_alternative<TCommandLine>(ParseCommandLine({"--headless", "--help"})));
}

// The help text is made from the option table: every option the parser accepts is in it.
TEST(CommandLineHelp, ListsEveryOptionItAccepts) {
  const std::string help = run::CommandLineHelp();
  // rfind from position 0 can only match at the start, so this checks that the help begins with
  // the usage line.
  EXPECT_EQ(help.rfind("Usage: " + std::string(platform::ProgramCommand()) + " [OPTION]", 0), 0u);
  // Options that take a value are listed with their placeholder.
  for (std::string_view option : {"--record FILE", "--replay FILE", "--headless", "--frames N",
                                  "--screenshot FRAME:FILE.png"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  for (std::string_view option : {"--help", "-h", "--version", "--stats"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
    // Each listed flag must also parse on its own.
    EXPECT_TRUE(std::holds_alternative<TCommandLine>(ParseCommandLine({option}))) << option;
  }
}

// Read in an 80-column terminal or Command Prompt: no line is broken by the window.
TEST(CommandLineHelp, FitsEightyColumns) {
  const std::string help = run::CommandLineHelp();
  size_t start = 0;
  while (start < help.size()) {
    // Every line, the last included, must end in a newline.
    const size_t end = help.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "the help ends its last line";
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    // For an empty line after the first, end − 1 falls before start, so the check reads the
    // newline itself rather than the previous line's last character.
    EXPECT_NE(help[end - 1 < start ? start : end - 1], ' ') << help.substr(start, end - start);
    start = end + 1;
  }
  // Each option's explanation is continued under itself.
  EXPECT_NE(help.find("\n                                 "), std::string::npos) << help;
}

TEST(CommandLineVersion, NamesTheGameAndTheProjectVersion) {
  // The text must be the game's name, a space, and a version of at least two dot-separated
  // numbers.
  EXPECT_TRUE(
      std::regex_match(run::VersionText(), std::regex(R"(MIRSEL [0-9]+\.[0-9]+(\.[0-9]+)*)")))
      << run::VersionText();
}

}  // namespace
