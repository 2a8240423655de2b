#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Opens a file for reading bytes, by its wide name on Windows (a folder under a Japanese user
// name must open too); null with errno set when it cannot be opened.
std::FILE* OpenBinaryFile(const std::filesystem::path& File);

// Reads a whole file into Bytes. Returns false, with the reason in Error,
// when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                   std::string& Error);

// Reads a regular file whole, also one that still grows while it is read (a run being
// recorded). Anything else is refused at once: a pipe without a writer would be waited for,
// a device may never end. Error is "cannot open: <why>" or "cannot read: <why>".
bool ReadRegularFileBytes(const std::filesystem::path& File, std::vector<uint8_t>& Bytes,
                          std::string& Error);

}  // namespace platform
