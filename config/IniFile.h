#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

// The settings file shared by the game and MIRSEL_Config: an INI-style text file read whole into
// memory, changed there, and written back in one go on request.
//
// Syntax: lines are trimmed of blanks and control characters; empty lines and lines starting
// with ';' are ignored; "[name]" starts a section; "key=value" inside a section is an entry;
// lines before the first section are ignored. Section names and keys ignore case, and the last
// of several equal sections or keys is the one that is read and written.
class TIniFile {
 public:
  // Reads the whole file into memory. An absent file gives an empty set of sections.
  // A file that exists but cannot be read leaves LoadError() non-empty (the reason, naming the
  // file): so does anything but a regular file (a pipe, a device) and a file over 1 MB.
  explicit TIniFile(std::filesystem::path path);

  // Settings parsed from `text` by the same rules, without reading `path`; UpdateFile writes
  // them there.
  static TIniFile FromText(std::filesystem::path path, std::string_view text);

  const std::filesystem::path& FileName() const { return path_; }
  const std::string& LoadError() const { return loadError_; }

  // Signed 32-bit decimal, or hexadecimal after "0x"/"0X" (with digits) or "$". Anything else,
  // including numbers that do not fit in 32 bits, gives `def`.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  // The value text of an entry, or `def` when the section or key is absent.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;

  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Writes all sections back (CR LF) to a temporary file in the file's folder, syncs it to
  // the disk, renames it over the file and syncs the folder, so neither an interrupted save
  // nor a power cut leaves a broken or empty file. A symbolic link is followed and the file it
  // leads to is replaced. Temporary files that earlier saves left behind more than a few
  // minutes ago are removed. Returns false and sets `error` (naming the file and the reason)
  // when it cannot write; the memory copy is kept. Never overwritten: a file that could not be
  // read (its other contents would be lost) and a read-only file.
  bool UpdateFile(std::string& error);

  // The text UpdateFile writes.
  std::string Text() const;

  // Parses a number the way ReadInteger does; empty when the text is no 32-bit number.
  static std::optional<int32_t> ParseInteger(std::string_view text);

 private:
  struct Line {
    std::string text;  // the trimmed line, for lines that are no entry
    std::string key;   // entries only
    std::string value;
    bool isEntry = false;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  struct FromTextTag {};
  TIniFile(std::filesystem::path path, std::string_view text, FromTextTag);

  void Parse(std::string_view text);
  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  static const Line* FindEntry(const Section& section, std::string_view key);
  static Line* FindEntry(Section& section, std::string_view key);

  std::filesystem::path path_;
  std::string loadError_;
  std::vector<Section> sections_;
};

}  // namespace config
