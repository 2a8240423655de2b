#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The synthesizer's MIDI player has no way back from a tune it cannot read:
// it tries to load it again and again on the audio thread, which freezes the
// game and floods stderr. Every tune is checked here before it is handed over.

// Tunes larger than this are refused unread; the game's own are a few kB.
inline constexpr uintmax_t MidiMaxFileBytes = 4 << 20;
// More tracks than the player can hold make it fail the whole file.
inline constexpr int MidiMaxTracks = 128;
// Tempo in microseconds per quarter note: 0 would stop the player's clock.
inline constexpr uint32_t MidiMinTempo = 60'000;
// One pass of a looping tune: short ones make the player reload the file
// hundreds of times a second, long ones are damaged delta times.
inline constexpr double MidiMinSeconds = 0.1;
inline constexpr double MidiMaxSeconds = 3600;

// Whether Bytes are a Standard MIDI File that plays safely: a header of
// length 6, format 0 or 1, 1 to MidiMaxTracks tracks, metrical division;
// that many track chunks straight after it, each inside the file, its events inside the track
// (delta times of at most four bytes, data bytes below 0x80, running status only after a channel
// message, no system messages besides SysEx and meta events, the fixed lengths of the meta events
// the player reads) and closed by an end of track; tempos of at least MidiMinTempo and a length
// between MidiMinSeconds and MidiMaxSeconds. Returns false with the reason in Error.
bool CheckMidi(std::span<const uint8_t> Bytes, std::string& Error);

// Reads File (up to MidiMaxFileBytes) into Bytes and checks it, so that the
// tune is read once and the bytes checked are the bytes played.
bool ReadMidiFile(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                  std::string& Error);
// The same, for a verdict only.
bool CheckMidiFile(const std::filesystem::path& File, std::string& Error);

}  // namespace platform
