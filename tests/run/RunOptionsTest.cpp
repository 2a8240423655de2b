/*
 * Checks the command-line option parsers and the check that TRunOptions go together. Each function
 * returns an empty string when the input is accepted and a message otherwise, and the parsers
 * change the options only on success.
 */
#include "run/RunOptions.h"

#include <gtest/gtest.h>

namespace {

using run::TRunOptions;

TEST(RunOptionsTest, FramesTakeAWholeNumberFromOne) {
  struct TCase {
    const char* Value;
    bool Good;
  };
  // The accepted range is 1 to 4294967295, the full unsigned 32-bit range except 0. Signs,
  // trailing characters, an empty string and a leading space are all refused.
  for (const TCase& c : {TCase{"1", true}, TCase{"4294967295", true}, TCase{"0", false},
                         TCase{"4294967296", false}, TCase{"-5", false}, TCase{"+5", false},
                         TCase{"12x", false}, TCase{"", false}, TCase{" 3", false}}) {
    TRunOptions options;
    const std::string error = run::ParseFramesOption(c.Value, options);
    EXPECT_EQ(error.empty(), c.Good) << c.Value << ": " << error;
    EXPECT_EQ(options.Frames.has_value(), c.Good) << c.Value;
  }
}

TEST(RunOptionsTest, ScreenshotsTakeAFrameAndAPngFile) {
  TRunOptions options;
  EXPECT_EQ(run::ParseScreenshotOption("60:a.png", options), "");
  // The frame number ends at the first colon, so later colons stay in the path, as in
  // "dir/with:colon.png".
  EXPECT_EQ(run::ParseScreenshotOption("7:dir/with:colon.png", options), "");
  ASSERT_EQ(options.Screenshots.size(), 2u);
  EXPECT_EQ(options.Screenshots[0], (run::TScreenshotRequest{60, "a.png"}));
  EXPECT_EQ(options.Screenshots[1], (run::TScreenshotRequest{7, "dir/with:colon.png"}));
  // Refused: a missing frame, frame 0, a frame that is not a number, an empty path, a non-PNG name
  // and an empty frame.
  for (const char* bad : {"a.png", "0:a.png", "x:a.png", "5:", "5:a.bmp", ":a.png"}) {
    EXPECT_NE(run::ParseScreenshotOption(bad, options), "") << bad;
  }
  EXPECT_EQ(options.Screenshots.size(), 2u);
}

TEST(RunOptionsTest, OptionsThatDoNotGoTogetherAreRefused) {
  TRunOptions plain;
  EXPECT_EQ(run::CheckRunOptions(plain), "");

  // A replay can be recorded again, but not over itself.
  TRunOptions both;
  both.Record = "a";
  both.Replay = "b";
  EXPECT_EQ(run::CheckRunOptions(both), "");
  both.Record = "b";
  // Recording to the same path as the replay being played is refused.
  EXPECT_NE(run::CheckRunOptions(both), "");

  TRunOptions endless;
  endless.Headless = true;
  // Headless with neither a replay nor a frame count is refused; adding a replay makes it
  // acceptable.
  EXPECT_NE(run::CheckRunOptions(endless), "");
  endless.Replay = "run.mrp";
  EXPECT_EQ(run::CheckRunOptions(endless), "");

  TRunOptions late;
  late.Frames = 10;
  late.Screenshots = {{10, "ok.png"}};
  EXPECT_EQ(run::CheckRunOptions(late), "");
  // A screenshot at frame 11 of a 10-frame run is refused, and the message names its file; frame
  // 10 itself is allowed.
  late.Screenshots.push_back({11, "late.png"});
  EXPECT_NE(run::CheckRunOptions(late).find("late.png"), std::string::npos);
}

}  // namespace
