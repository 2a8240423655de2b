#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The largest picture or sound file the game reads: many times its largest
// (the title picture, under 1 MiB), and small enough that a file linked to a
// device or a huge one by mistake is refused at once instead of filling memory.
inline constexpr uintmax_t DataFileMaxBytes = 16 << 20;

// Reads a whole file into Bytes. Returns false, with the reason in Error,
// when it cannot be read: only a regular file of at most MaxBytes is read (a
// pipe would wait for a writer for ever, a device may never end).
bool ReadFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                   std::string& Error, uintmax_t MaxBytes = DataFileMaxBytes);

// Whether File is there as a regular file, by one look at it (nothing is read: cheap enough
// for every data file before the first picture). When not, false with the reason in Error,
// worded as ReadFileBytes words it.
bool RegularFileThere(const std::filesystem::path& File, std::string& Error);

// Reads a regular file whole, also one that still grows while it is read (a run being
// recorded). Anything else is refused at once: a pipe without a writer would be waited for,
// a device may never end. Error is "cannot open: <why>" or "cannot read: <why>".
bool ReadRegularFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                          std::string& Error);

}  // namespace platform
