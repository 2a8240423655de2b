/*
 * Checks option values from the command line and stores them in TRunOptions. Each Parse function
 * returns an error message, or stores the value and returns an empty string. CheckRunOptions then
 * checks how the options go together once all have been read.
 */
#include "run/RunOptions.h"

#include <charconv>
#include <limits>

namespace run {

namespace {

// A whole number from 1 up, in decimal digits only.
std::optional<uint32_t> PositiveNumber(std::string_view Text) {
  uint32_t value = 0;
  const char* end = Text.data() + Text.size();
  // The first character must be a digit, so a sign, a space or empty text is refused before
  // from_chars runs.
  if (Text.empty() || Text.front() < '0' || Text.front() > '9') return std::nullopt;
  const auto [ptr, error] = std::from_chars(Text.data(), end, value);
  // Trailing text ("12x"), values above 4294967295 and zero ("0", "000") all give no value.
  if (error != std::errc() || ptr != end || value == 0) return std::nullopt;
  return value;
}

}  // namespace

std::string ParseFramesOption(std::string_view Value, TRunOptions& Options) {
  const auto frames = PositiveNumber(Value);
  if (!frames) {
    return "'" + std::string(Value) + "' is not a number of frames from 1 to " +
           std::to_string(std::numeric_limits<uint32_t>::max());
  }
  Options.Frames = *frames;
  return {};
}

std::string ParseScreenshotOption(std::string_view Value, TRunOptions& Options) {
  // Splits at the first colon, so the file name may itself hold colons: "10:C:/a.png" gives frame
  // 10 and file "C:/a.png".
  const size_t colon = Value.find(':');
  if (colon == std::string_view::npos)
    return "expected FRAME:FILE.png, got '" + std::string(Value) + "'";
  const auto frame = PositiveNumber(Value.substr(0, colon));
  if (!frame)
    return "'" + std::string(Value.substr(0, colon)) + "' is not a frame number from 1 up";
  const std::string_view file = Value.substr(colon + 1);
  if (file.empty()) return "the picture's file name is missing";
  // Only these two spellings pass, so ".Png" is refused.
  if (!file.ends_with(".png") && !file.ends_with(".PNG"))
    return "'" + std::string(file) + "' does not end in .png";
  // Requests are kept in order, and the same frame may appear more than once.
  Options.Screenshots.push_back({*frame, std::string(file)});
  return {};
}

std::string ParseFileOption(std::string_view Value, std::string& File) {
  if (Value.empty()) return "the file name is empty";
  File = Value;
  return {};
}

std::string CheckRunOptions(const TRunOptions& Options) {
  if (!Options.Record.empty() && Options.Record == Options.Replay)
    return "--record and --replay name the same file";
  if (Options.Headless && !Options.Frames && Options.Replay.empty())
    return "--headless needs --frames N or --replay FILE to know when to stop";
  if (Options.Frames) {
    for (const TScreenshotRequest& shot : Options.Screenshots) {
      // A screenshot at exactly the last frame is allowed: with --frames 100, frame 100 passes and
      // 101 fails.
      if (shot.Frame > *Options.Frames) {
        return "--screenshot " + std::to_string(shot.Frame) + ":" + shot.File +
               " is after the last frame (--frames " + std::to_string(*Options.Frames) + ")";
      }
    }
  }
  return {};
}

}  // namespace run
