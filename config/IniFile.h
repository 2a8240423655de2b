#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

// The largest settings file the game and MIRSEL_Config read, and so the largest either writes.
// Settings are a few hundred bytes; anything much larger is no settings file.
inline constexpr uintmax_t kMaxSettingsFileSize = 1024 * 1024;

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
  // file): so does anything but a regular file (a pipe, a device) and a file over
  // kMaxSettingsFileSize.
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
  // read (its other contents would be lost) and a read-only file. Nor is a file written that
  // would be larger than kMaxSettingsFileSize, which neither program would read back.
  bool UpdateFile(std::string& error);

  // The text UpdateFile writes.
  std::string Text() const;

  // Parses a number the way ReadInteger does; empty when the text is no 32-bit number.
  static std::optional<int32_t> ParseInteger(std::string_view text);

 private:
  // The file's text is kept whole in text_, and sections and lines are spans of it, so that
  // reading a file makes a handful of allocations however many lines it has. Offsets rather
  // than pointers keep copies and moves of a TIniFile valid. A written key or value takes the
  // old one's place when it fits, else it is appended to text_, as are new entries.
  struct Span {
    size_t offset = 0;
    size_t size = 0;
  };
  struct Line {
    Span key;  // entries; for other lines, the whole trimmed line
    Span value;
    bool isEntry = false;
    bool joined = false;  // key, '=' and value follow one another in text_
  };
  // Its lines are lines_[begin, end); the sections' lines follow one another in lines_.
  struct Section {
    Span name;
    size_t begin = 0;
    size_t end = 0;
  };

  struct FromTextTag {};
  TIniFile(std::filesystem::path path, std::string_view text, FromTextTag);

  void Parse();
  std::string_view View(Span span) const {
    return std::string_view(text_.data() + span.offset, span.size);
  }
  Span Append(std::string_view s);
  void Replace(Span& span, std::string_view s);
  const Section* FindSection(std::string_view name) const;
  const Line* FindEntry(const Section& section, std::string_view key) const;

  std::filesystem::path path_;
  std::string loadError_;
  std::string text_;
  std::vector<Section> sections_;
  std::vector<Line> lines_;
};

}  // namespace config
