/*
 * Checks the replay file format through its public functions. SerializeReplay and ParseReplay turn
 * a TReplay into bytes and back, TReplayWriter writes the same bytes to a file one record at a
 * time, and LoadReplay reads a file back. The bytes are a 34-byte header followed by records:
 * 18-byte frame records, 17-byte checksum records and an end record. The tests cut, flip or forge
 * those bytes at known offsets. A parse yields either a TReplay, which may be CutShort or not
 * Ended, or a TReplayError, whose Message the tests match by substring.
 */
#include "run/ReplayFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <variant>

#include "support/PosixFiles.h"

namespace {

using run::TFrameInput;
using run::TReplay;
using run::TReplayError;

// Builds 130 frames that between them set each of pad 0's six buttons, directions of -1, 0 and 1,
// mouse X from -70000 up to 59000 (beyond 16 bits both ways), function keys up to 4095, and
// Inactive on frame 17 only.
TReplay Sample() {
  TReplay replay;
  replay.Seed = 0x0123456789ABCDEFULL;
  replay.GameVersion = "MIRSEL 0.42";
  for (int i = 0; i < 130; ++i) {
    TFrameInput in;
    in.Pads[0].Buttons[i % 6] = true;
    in.Pads[0].X = i % 3 - 1;
    in.Pads[1].Y = (i / 3) % 3 - 1;
    in.Pads[1].Buttons[5] = i % 2 == 0;
    in.MouseLeft = i % 5 == 0;
    in.MouseRight = i % 7 == 0;
    in.MouseX = i * 1000 - 70000;
    in.MouseY = -i;
    in.FunctionKeys = static_cast<uint16_t>(i % 4096);
    in.Inactive = i == 17;
    replay.Frames.push_back(in);
  }
  // The checksum at frame 130 is the one the writer test passes to WriteEnd, so an Ended replay
  // carries one more checksum than its checksum records.
  replay.Checksums = {{60, 0x1111}, {120, 0x2222}, {130, 0x3333}};
  replay.Ended = true;
  return replay;
}

// Returns an empty string when the bytes parse, so it serves both as a failure message and as the
// value that substring tests search.
std::string ErrorOf(const std::vector<uint8_t>& Bytes) {
  const auto parsed = run::ParseReplay(Bytes);
  const auto* error = std::get_if<TReplayError>(&parsed);
  return error ? error->Message : "";
}

// A random number is appended to the name, so each call gives a different path in the shared
// temporary folder.
std::filesystem::path TempFile(const char* Name) {
  return std::filesystem::temp_directory_path() /
         (std::string(Name) + std::to_string(std::random_device()()));
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
  const TReplay replay = Sample();
  const auto parsed = run::ParseReplay(run::SerializeReplay(replay));
  // On failure this prints the parse error of the same bytes, so a broken round trip names its
  // reason.
  ASSERT_TRUE(std::holds_alternative<TReplay>(parsed)) << ErrorOf(run::SerializeReplay(replay));
  const TReplay& back = std::get<TReplay>(parsed);
  EXPECT_EQ(back.Seed, replay.Seed);
  EXPECT_EQ(back.GameVersion, replay.GameVersion);
  EXPECT_EQ(back.Frames, replay.Frames);
  EXPECT_EQ(back.Checksums, replay.Checksums);
  EXPECT_TRUE(back.Ended);
}

TEST(ReplayFileTest, TheWriterWritesWhatSerializeDescribes) {
  TReplay replay = Sample();
  const auto file = TempFile("mirsel_replay_");
  {
    run::TReplayWriter writer(file);
    ASSERT_EQ(writer.Error(), "");
    writer.WriteHeader(replay.Seed, replay.GameVersion);
    for (size_t i = 0; i < replay.Frames.size(); ++i) {
      writer.WriteFrame(replay.Frames[i]);
      // Puts checksum records after frames 60 and 120, where i is 59 and 119, so i / 60 picks
      // entries 0 and 1; entry 2 goes into the end record.
      if (i + 1 == 60 || i + 1 == 120) writer.WriteChecksum(replay.Checksums[i / 60]);
    }
    // Flushed record by record: the file is complete before it is closed.
    const auto early = run::LoadReplay(file);
    ASSERT_TRUE(std::holds_alternative<TReplay>(early));
    EXPECT_EQ(std::get<TReplay>(early).Frames.size(), replay.Frames.size());
    EXPECT_FALSE(std::get<TReplay>(early).Ended);
    writer.WriteEnd(replay.Checksums[2]);
  }
  const auto loaded = run::LoadReplay(file);
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(file);
  // The writer's output must equal SerializeReplay's output, so either one can be checked against
  // the parser.
  EXPECT_EQ(written, run::SerializeReplay(replay)) << "byte for byte";
  ASSERT_TRUE(std::holds_alternative<TReplay>(loaded));
  EXPECT_EQ(std::get<TReplay>(loaded).Frames, replay.Frames);
  EXPECT_EQ(std::get<TReplay>(loaded).Checksums, replay.Checksums);
  EXPECT_TRUE(std::get<TReplay>(loaded).Ended);
}

TEST(ReplayFileTest, ARecordingCutShortAtARecordIsStillAReplay) {
  TReplay replay = Sample();
  replay.Ended = false;
  replay.Checksums.pop_back();
  const auto parsed = run::ParseReplay(run::SerializeReplay(replay));
  ASSERT_TRUE(std::holds_alternative<TReplay>(parsed));
  EXPECT_FALSE(std::get<TReplay>(parsed).Ended);
  EXPECT_EQ(std::get<TReplay>(parsed).Frames.size(), 130u);
}

TEST(ReplayFileTest, ARecordCutOffPartWayLeavesTheRecordsBeforeIt) {
  const std::vector<uint8_t> good = run::SerializeReplay(Sample());
  // 8 + 2 + 8 + 1 + 11 + 4 adds up to 34, the header size the writer test expects; the 11 matches
  // the length of Sample's version string.
  const size_t header = 8 + 2 + 8 + 1 + 11 + 4;
  const size_t record = 1 + 13 + 4;
  const size_t checksum = 1 + 12 + 4;
  struct TCase {
    size_t Size;
    size_t Frames;
  };
  // Cases: one byte into the first record keeps 0 frames; 5 bytes into the third record keeps 2;
  // the first checksum record short by one byte keeps the 60 frames before it; the end record
  // short by one byte keeps all 130.
  for (const TCase& c :
       {TCase{header + 1, 0}, TCase{header + 2 * record + 5, 2},
        TCase{header + 60 * record + checksum - 1, 60}, TCase{good.size() - 1, 130}}) {
    // The span ends part-way through a record, so every case is CutShort and not Ended, and only
    // the frames of whole records are kept.
    const auto parsed = run::ParseReplay(std::span<const uint8_t>(good).first(c.Size));
    ASSERT_TRUE(std::holds_alternative<TReplay>(parsed)) << c.Size << ": " << ErrorOf(good);
    const TReplay& replay = std::get<TReplay>(parsed);
    EXPECT_EQ(replay.Frames.size(), c.Frames) << c.Size;
    EXPECT_TRUE(replay.CutShort) << c.Size;
    EXPECT_FALSE(replay.Ended) << c.Size;
  }
}

TEST(ReplayFileTest, TheWriterLeavesAnOlderFileAsItWasUntilTheRunStarts) {
  const auto file = TempFile("mirsel_replay_");
  const std::vector<uint8_t> old = run::SerializeReplay(Sample());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
  {
    // Opening a writer on an existing file must not truncate it; the old replay stays whole until
    // WriteHeader is called.
    run::TReplayWriter abandoned(file);
    ASSERT_EQ(abandoned.Error(), "");
    EXPECT_EQ(std::filesystem::file_size(file), old.size());
  }
  EXPECT_EQ(std::filesystem::file_size(file), old.size());
  {
    run::TReplayWriter writer(file);
    writer.WriteHeader(1, "MIRSEL 0.42");
    // After WriteHeader the old content is gone and the file holds the 34-byte header alone.
    EXPECT_EQ(std::filesystem::file_size(file), 34u);
  }
  // Nothing else is left beside it.
  size_t files = 0;
  // Counts entries whose names contain this file's name, so any leftover sibling file built from
  // that name would raise the count above one.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    files += entry.path().filename().string().find(file.filename().string()) != std::string::npos;
  }
  EXPECT_EQ(files, 1u);
  std::filesystem::remove(file);
}

TEST(ReplayFileTest, OnlyRegularFilesAreReplays) {
  MIRSEL_SKIP_WITHOUT_POSIX_FILES("named pipes in the file system, nor /dev/zero");
  const auto folder = TempFile("mirsel_replay_folder_");
  std::filesystem::create_directory(folder);
  const auto pipe = folder / "pipe";
  ASSERT_TRUE(testing_support::MakeFifo(pipe));
  struct TCase {
    std::filesystem::path File;
    const char* Reason;
  };
  // The folder, the FIFO and /dev/zero must each be refused both by LoadReplay, with the reason
  // given, and by TReplayWriter.
  for (const TCase& c : {TCase{folder, "it is a directory"}, TCase{pipe, "not a regular file"},
                         TCase{"/dev/zero", "not a regular file"}}) {
    const auto loaded = run::LoadReplay(c.File);
    ASSERT_TRUE(std::holds_alternative<TReplayError>(loaded)) << c.File;
    EXPECT_NE(std::get<TReplayError>(loaded).Message.find(c.Reason), std::string::npos)
        << c.File << ": " << std::get<TReplayError>(loaded).Message;
    EXPECT_NE(run::TReplayWriter(c.File).Error(), "") << c.File;
  }
  std::filesystem::remove_all(folder);
}

TEST(ReplayFileTest, BrokenFilesAreRejectedWithTheReason) {
  const std::vector<uint8_t> good = run::SerializeReplay(Sample());
  const size_t header = 8 + 2 + 8 + 1 + 11 + 4;
  const size_t record = 1 + 13 + 4;
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Reason;
  };
  std::vector<TCase> cases;
  cases.push_back({"empty", {}, "not a MIRSEL replay file"});
  cases.push_back({"other file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A'}, "not a MIRSEL"});
  // 8 bytes: the magic that begins the header, and nothing after it.
  cases.push_back({"magic only", {good.begin(), good.begin() + 8}, "truncated in the header"});
  cases.push_back(
      {"cut in the version string", {good.begin(), good.begin() + 22}, "truncated in the header"});
  auto newer = good;
  // Byte 8 holds the format number; the message must name the format found.
  newer[8] = 2;
  cases.push_back({"newer version", newer, "newer MIRSEL (replay format 2"});
  auto version0 = good;
  version0[8] = 0;
  // Format 0 is reported as a corrupted header, not as a newer program.
  cases.push_back({"version 0", version0, "corrupted header"});
  auto seed = good;
  // Byte 12 lies inside the seed, so the header's stored checksum no longer matches.
  seed[12] ^= 1;
  cases.push_back({"seed bit flipped", seed, "corrupted header (checksum mismatch)"});
  auto mouse = good;
  // Offset 34 + 18 + 9 is inside the second frame record, which starts at byte 52, the offset the
  // message must name.
  mouse[header + record + 9] ^= 0x40;
  cases.push_back({"input bit flipped", mouse, "corrupted record (checksum mismatch) at byte 52"});
  auto kind = good;
  // Offset 34 is the kind byte of the first record.
  kind[header] = 'X';
  cases.push_back({"unknown kind", kind, "unknown kind"});
  auto trailing = good;
  // A byte after the end record is an error, not another record.
  trailing.push_back('I');
  cases.push_back({"data after the end", trailing, "data after the end record"});

  for (const TCase& c : cases) {
    EXPECT_NE(ErrorOf(c.Bytes).find(c.Reason), std::string::npos)
        << c.Name << ": " << ErrorOf(c.Bytes);
  }
}

TEST(ReplayFileTest, ValuesOutOfRangeAreRejectedEvenWithAGoodChecksum) {
  TReplay replay;
  replay.Frames.resize(1);
  // A direction of +2 cannot be written through the format; forge one.
  std::vector<uint8_t> bytes = run::SerializeReplay(replay);
  // The replay has one frame and no checksums, and it is not Ended, so the last 18 bytes are that
  // frame's record: 14 bytes of kind and payload, then the 4-byte CRC.
  const size_t at = bytes.size() - 18;
  bytes[at + 3] = 0x03;  // pad 1 X field = 3
  // The CRC is recomputed over the 14 bytes and stored least significant byte first, so only the
  // range check can reject the record.
  const uint32_t crc = run::Crc32(std::span<const uint8_t>(bytes).subspan(at, 14));
  for (int i = 0; i < 4; ++i) bytes[at + 14 + i] = static_cast<uint8_t>(crc >> (8 * i));
  EXPECT_NE(ErrorOf(bytes).find("values out of range"), std::string::npos) << ErrorOf(bytes);
}

TEST(ReplayFileTest, ChecksumsMustFollowTheFramesTheyFollow) {
  TReplay replay = Sample();
  // Two checksums for the same frame 60 are refused, so frame numbers in checksum records must
  // rise.
  replay.Checksums = {{60, 1}, {60, 2}};
  replay.Ended = false;
  EXPECT_NE(ErrorOf(run::SerializeReplay(replay)).find("frame number out of order"),
            std::string::npos);
}

TEST(ReplayFileTest, AMissingFileNamesTheReason) {
  const auto loaded = run::LoadReplay("/nonexistent/folder/run.mrp");
  ASSERT_TRUE(std::holds_alternative<TReplayError>(loaded));
  EXPECT_NE(std::get<TReplayError>(loaded).Message.find("cannot open"), std::string::npos);
}

// 0xCBF43926 is the standard check value of CRC-32 over the text "123456789".
TEST(ReplayFileTest, Crc32IsTheCommonOne) {
  const std::string text = "123456789";
  EXPECT_EQ(run::Crc32({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
}

}  // namespace
