/*
 * Checks platform::CheckMidiFile against files on disk. Each kept fuzz regression input must be
 * refused with an error containing its listed reason, and each file in that folder must have a row
 * in the table. Every seed in the corpus folder must pass, and a file one byte over
 * MidiMaxFileBytes is refused with a size error. Both folders sit under the source tree named by
 * MIRSEL_SOURCE_DIR.
 */
#include "platform/audio/MidiCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/audio/AudioFixture.h"

namespace {

namespace fs = std::filesystem;

// MIRSEL_SOURCE_DIR is a string literal macro, and adjacent literals join into one path.
const fs::path Regressions = MIRSEL_SOURCE_DIR "/tests/fuzz/regressions/midi_check";
const fs::path Corpus = MIRSEL_SOURCE_DIR "/tests/fuzz/corpus/midi_check";

// Reason is matched as a substring of the error with find, so only the distinctive part of each
// message is listed.
struct TBrokenTune {
  const char* File;
  const char* Reason;  // part of the error
};

// Each kept input of the tune check's fuzz target, with why it is refused.
const TBrokenTune BrokenTunes[] = {
    {"random_5000_bytes.mid", "not a Standard MIDI File"},
    {"random_after_mthd.mid", "header length"},
    {"cut_after_14_bytes.mid", "the file ends before track 1 of 1"},
    {"header_length_0.mid", "a header length of 0, not 6"},
    {"header_length_past_file.mid", "a header length of 2147483647"},
    {"track_length_0.mid", "track 1: no end of track"},
    {"track_length_past_file.mid", "track 1 runs past the end of the file"},
    {"tracks_0.mid", "0 tracks"},
    {"tracks_65535.mid", "65535 tracks"},
    {"second_track_missing.mid", "the file ends before track 2 of 2"},
    {"chunk_among_tracks.mid", "track 2 is not a track chunk"},
    {"format_7.mid", "format 7"},
    {"smpte_timing.mid", "SMPTE timing"},
    {"division_0.mid", "a division of 0"},
    {"delta_0x0fffffff.mid", "one pass lasts 2.8e+05 s"},
    {"no_time_at_all.mid", "one pass lasts 0 s"},
    {"tempo_0.mid", "a tempo of 0 microseconds"},
    {"tempo_length_2.mid", "meta event 0x51 has length 2, not 3"},
    {"meta_length_past_file.mid", "meta event 0x03 runs past the end of the track"},
    {"sysex_length_past_file.mid", "a SysEx message runs past the end of the track"},
    {"escape_sysex_f7.mid", "a system message 0xF7"},
    {"data_without_running_status.mid", "a data byte with no running status"},
    {"data_after_meta.mid", "a data byte with no running status"},
    {"data_byte_top_bit.mid", "has its top bit set"},
    {"no_end_of_track.mid", "track 1: no end of track"},
    {"riff_wrapped.mid", "not a Standard MIDI File"},
};

// Runs each row of BrokenTunes as its own test case.
class BrokenTuneTest : public testing::TestWithParam<TBrokenTune> {};

TEST_P(BrokenTuneTest, IsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(platform::CheckMidiFile(Regressions / GetParam().File, error));
  EXPECT_NE(error.find(GetParam().Reason), std::string::npos) << error;
}

// GoogleTest test names may hold only letters, digits and underscores. The stem drops ".mid", so
// "format_7.mid" becomes "format_7", and any other character becomes '_'.
INSTANTIATE_TEST_SUITE_P(Regressions, BrokenTuneTest, testing::ValuesIn(BrokenTunes),
                         [](const auto& Info) {
                           std::string name = fs::path(Info.param.File).stem().string();
                           for (char& c : name) c = std::isalnum(c) ? c : '_';
                           return name;
                         });

// Adding an input to the regressions folder without a row here fails this test, so no kept input
// goes unchecked.
TEST(MidiCheckTest, EveryKeptBrokenTuneIsInTheTable) {
  for (const auto& entry : fs::directory_iterator(Regressions)) {
    const std::string name = entry.path().filename().string();
    bool listed = false;
    for (const TBrokenTune& tune : BrokenTunes) listed = listed || name == tune.File;
    EXPECT_TRUE(listed) << name;
  }
}

TEST(MidiCheckTest, TheSeedTunesPass) {
  // Among them the game's two tunes as the data generator writes them.
  int count = 0;
  for (const auto& entry : fs::directory_iterator(Corpus)) {
    std::string error;
    EXPECT_TRUE(platform::CheckMidiFile(entry.path(), error)) << entry.path() << ": " << error;
    ++count;
  }
  // Requiring at least four files makes an emptied corpus folder fail instead of passing with
  // nothing checked.
  EXPECT_GE(count, 4);
}

TEST(MidiCheckTest, AFileTooLargeIsRefusedUnread) {
  audio_fixture::TTempDir dir("midicheck");
  const std::string file = dir.File("huge.mid");
  {
    std::ofstream out(file, std::ios::binary);
    out << "MThd";
  }
  // The file holds "MThd" followed by zeros from resize_file, one byte past MidiMaxFileBytes. The
  // exact error shows it is refused for its size alone.
  fs::resize_file(file, platform::MidiMaxFileBytes + 1);
  std::string error;
  EXPECT_FALSE(platform::CheckMidiFile(file, error));
  EXPECT_EQ(error, "larger than 4 MiB");
  EXPECT_FALSE(platform::CheckMidiFile(dir.File("absent.mid"), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
