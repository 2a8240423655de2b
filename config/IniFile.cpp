#include "config/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

namespace config {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Blanks and every control character are trimmed, as the game's settings have always been.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hexadecimal values are 32-bit patterns: "$FFFFFFFF" is -1, as colours are usually written.
std::optional<int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

std::string ErrnoText(int err) {
  return std::generic_category().message(err);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads the whole file; returns false with the reason when it exists but cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  if (ec) {
    error = "cannot read " + path.string() + ": " + ec.message();
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    error = "cannot read " + path.string() + ": " + ErrnoText(EISDIR);
    return false;
  }
  errno = 0;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot read " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  if (std::ferror(file.get())) {
    error = "cannot read " + path.string() + ": " + ErrnoText(errno ? errno : EIO);
    return false;
  }
  return true;
}

// A name beside the file that no other save is using at the same moment.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
  std::random_device device;
  const unsigned tag = device();
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", tag);
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  tmp += suffix;
  return tmp;
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view text, std::string& error) {
  errno = 0;
  FilePtr file(std::fopen(path.c_str(), "wbx"));
  if (!file) {
    error = ErrnoText(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                       std::fflush(file.get()) == 0;
  const int err = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    error = ErrnoText(err ? err : (errno ? errno : EIO));
    return false;
  }
  return true;
}

}  // namespace

TIniFile::TIniFile(std::filesystem::path path) : path_(std::move(path)) {
  std::string text;
  if (ReadWholeFile(path_, text, loadError_)) Parse(text);
}

void TIniFile::Parse(std::string_view text) {
  Section* current = nullptr;
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections_.push_back({std::string(Trim(line.substr(1, line.size() - 2))), {}});
      current = &sections_.back();
      continue;
    }
    if (current == nullptr) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      current->lines.push_back({std::string(line), {}, {}, false});
    } else {
      current->lines.push_back({{},
                                std::string(Trim(line.substr(0, eq))),
                                std::string(Trim(line.substr(eq + 1))),
                                true});
    }
  }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
    if (SameName(it->name, name)) return &*it;
  }
  return nullptr;
}

TIniFile::Section* TIniFile::FindSection(std::string_view name) {
  return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const TIniFile::Line* TIniFile::FindEntry(const Section& section, std::string_view key) {
  for (auto it = section.lines.rbegin(); it != section.lines.rend(); ++it) {
    if (it->isEntry && SameName(it->key, key)) return &*it;
  }
  return nullptr;
}

TIniFile::Line* TIniFile::FindEntry(Section& section, std::string_view key) {
  return const_cast<Line*>(FindEntry(std::as_const(section), key));
}

std::optional<int32_t> TIniFile::ParseInteger(std::string_view text) {
  text = Trim(text);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHex(text.substr(2));
  }
  if (!text.empty() && text[0] == '$') return ParseHex(text.substr(1));
  return ParseDecimal(text);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
  const Section* s = FindSection(section);
  const Line* entry = s ? FindEntry(*s, key) : nullptr;
  return entry ? entry->value : std::string(def);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  const Section* s = FindSection(section);
  const Line* entry = s ? FindEntry(*s, key) : nullptr;
  if (entry == nullptr) return def;
  return ParseInteger(entry->value).value_or(def);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = FindSection(section);
  if (s == nullptr) {
    sections_.push_back({std::string(Trim(section)), {}});
    s = &sections_.back();
  }
  Line* entry = FindEntry(*s, key);
  if (entry == nullptr) {
    s->lines.push_back({{}, std::string(Trim(key)), std::string(Trim(value)), true});
  } else {
    entry->key = Trim(key);
    entry->value = Trim(value);
  }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

std::string TIniFile::Text() const {
  std::string out;
  for (const Section& s : sections_) {
    out.append("[").append(s.name).append("]").append(kLineEnd);
    for (const Line& line : s.lines) {
      if (line.isEntry) {
        out.append(line.key).append("=").append(line.value);
      } else {
        out.append(line.text);
      }
      out.append(kLineEnd);
    }
    out.append(kLineEnd);
  }
  return out;
}

bool TIniFile::UpdateFile(std::string& error) {
  if (!loadError_.empty()) {
    error = "not saved, " + loadError_;
    return false;
  }
  const std::filesystem::path tmp = TemporaryName(path_);
  std::string reason;
  if (!WriteWholeFile(tmp, Text(), reason)) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    error = "cannot write " + path_.string() + ": " + reason;
    return false;
  }
  // Keep the permissions a player gave the file; a new file gets the usual ones.
  std::error_code ec;
  const auto old = std::filesystem::status(path_, ec);
  if (!ec && std::filesystem::is_regular_file(old)) {
    std::filesystem::permissions(tmp, old.permissions(), ec);
  }
  std::filesystem::rename(tmp, path_, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    error = "cannot write " + path_.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace config
