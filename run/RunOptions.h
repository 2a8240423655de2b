#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace run {

// A picture to save once a given frame has been drawn.
struct TScreenshotRequest {
  uint32_t Frame = 0;  // 1 is the first frame
  std::string File;

  bool operator==(const TScreenshotRequest&) const = default;
};

// How the game is to run besides ordinary play: recorded, replayed, headless,
// for a number of frames, with screenshots and figures. The defaults are
// ordinary play, which writes nothing.
struct TRunOptions {
  bool Headless = false;
  std::optional<uint32_t> Frames;
  std::vector<TScreenshotRequest> Screenshots;
  bool Stats = false;
  std::string Record;
  std::string Replay;

  bool operator==(const TRunOptions&) const = default;
};

// The value rules of the options, for the command line's table. Each returns
// an error message for a bad value, or an empty string.
std::string ParseFramesOption(std::string_view Value, TRunOptions& Options);
std::string ParseScreenshotOption(std::string_view Value, TRunOptions& Options);
std::string ParseFileOption(std::string_view Value, std::string& File);

// The rules between options, checked once all are read: an empty string
// when they go together.
std::string CheckRunOptions(const TRunOptions& Options);

}  // namespace run
