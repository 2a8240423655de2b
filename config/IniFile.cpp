#include "config/IniFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "config/FileAccess.h"
#include "config/Utf8Path.h"

namespace config {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::chrono::minutes kStaleTemporaryAge{10};

// Blanks and every control character are trimmed, as the game's settings have always been.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

void TrimRange(const char*& begin, const char*& end) {
  while (begin != end && IsBlank(*begin)) ++begin;
  while (end != begin && IsBlank(end[-1])) --end;
}

std::string_view Trim(std::string_view s) {
  const char* begin = s.data();
  const char* end = begin + s.size();
  TrimRange(begin, end);
  return {begin, static_cast<size_t>(end - begin)};
}

// Letters to lower case by table, which costs no branch per character.
constexpr std::array<char, 256> kLower = [] {
  std::array<char, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    const auto c = static_cast<char>(i);
    table[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return table;
}();

// Every character is compared, without stopping at the first difference: names are short, and
// a loop without a branch per character is the quicker one.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned>(kLower[static_cast<unsigned char>(a[i])] ^
                                        kLower[static_cast<unsigned char>(b[i])]);
  }
  return difference == 0;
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

// Reads the whole file; returns false with the reason, naming the file, when it exists but
// cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  std::string reason;
  if (ReadSettingsFile(path, text, reason)) return true;
  error = "cannot read " + Utf8Of(path) + ": " + reason;
  return false;
}

// The file a save replaces: a symbolic link is followed to its end, so that links made by
// players or by a launcher keep pointing at the settings.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path, std::string& error) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  error = std::generic_category().message(ELOOP);
  return std::nullopt;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Temporary files are named "<file>.tmp.<8 hex digits>".
constexpr std::string_view kTemporaryTag = ".tmp.";
constexpr size_t kTemporaryDigits = 8;

// A name beside the file that no other save is using at the same moment.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
  std::random_device device;
  const unsigned tag = device();
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", tag);
  std::filesystem::path tmp = path;
  tmp += kTemporaryTag;
  tmp += suffix;
  return tmp;
}

bool IsTemporaryOf(const std::string& name, const std::string& file) {
  if (name.size() != file.size() + kTemporaryTag.size() + kTemporaryDigits) return false;
  if (name.compare(0, file.size(), file) != 0) return false;
  if (name.compare(file.size(), kTemporaryTag.size(), kTemporaryTag) != 0) return false;
  for (size_t i = file.size() + kTemporaryTag.size(); i < name.size(); ++i) {
    if (HexDigit(name[i]) < 0) return false;
  }
  return true;
}

// Removes the temporary files that saves killed half-way left beside the file. A save takes
// milliseconds, so one untouched for minutes is abandoned; a younger one may belong to a save
// running right now in another program and is left alone.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string file = Utf8Of(path.filename());
  const auto cutoff = std::filesystem::file_time_type::clock::now() - kStaleTemporaryAge;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), ec)) {
    std::error_code ignored;
    if (!IsTemporaryOf(Utf8Of(entry.path().filename()), file)) continue;
    if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
    const auto written = entry.last_write_time(ignored);
    if (!ignored && written < cutoff) std::filesystem::remove(entry.path(), ignored);
  }
}

}  // namespace

TIniFile::TIniFile(std::filesystem::path path) : path_(std::move(path)) {
  if (ReadWholeFile(path_, text_, loadError_)) {
    Parse();
  } else {
    text_.clear();
  }
}

TIniFile::TIniFile(std::filesystem::path path, std::string_view text, FromTextTag)
    : path_(std::move(path)), text_(text) {
  Parse();
}

TIniFile TIniFile::FromText(std::filesystem::path path, std::string_view text) {
  return TIniFile(std::move(path), text, FromTextTag{});
}

void TIniFile::Parse() {
  const char* const text = text_.data();
  const size_t size = text_.size();
  const auto spanOf = [text](const char* begin, const char* end) {
    return Span{static_cast<size_t>(begin - text), static_cast<size_t>(end - begin)};
  };
  // Where the next `c` at or after `from` is, or `size`.
  const auto next = [text, size](char c, size_t from) {
    const void* found = std::memchr(text + from, c, size - from);
    return found ? static_cast<size_t>(static_cast<const char*>(found) - text) : size;
  };
  // Room for all sections and lines at once (for files of LF or CR LF lines), counted from
  // the brackets and line feeds.
  const auto count = [&](char c) {
    size_t n = 0;
    for (size_t at = next(c, 0); at < size; at = next(c, at + 1)) ++n;
    return n;
  };
  sections_.reserve(count('['));
  lines_.reserve(count('\n') + 1);
  // The next CR and LF are each looked for again only once passed, so that a line costs a
  // search or two, not a look at every character.
  size_t cr = next('\r', 0);
  size_t lf = next('\n', 0);
  for (size_t at = 0; at < size;) {
    if (cr < at) cr = next('\r', at);
    if (lf < at) lf = next('\n', at);
    const size_t stop = std::min(cr, lf);
    const char* begin = text + at;
    const char* end = text + stop;
    // CR LF ends one line, not two.
    at = lf == cr + 1 ? lf + 1 : stop + 1;
    TrimRange(begin, end);
    if (begin == end || *begin == ';') continue;
    if (*begin == '[' && end[-1] == ']' && end - begin >= 2) {
      const char* nameBegin = begin + 1;
      const char* nameEnd = end - 1;
      TrimRange(nameBegin, nameEnd);
      sections_.push_back({spanOf(nameBegin, nameEnd), lines_.size(), lines_.size()});
      continue;
    }
    if (sections_.empty()) continue;
    const auto* eq = static_cast<const char*>(std::memchr(begin, '=', end - begin));
    if (eq == nullptr) {
      lines_.push_back({spanOf(begin, end), {}, false});
    } else {
      // The line is trimmed already: only the blanks around the '=' are left to trim.
      const char* keyEnd = eq;
      while (keyEnd != begin && IsBlank(keyEnd[-1])) --keyEnd;
      const char* valueBegin = eq + 1;
      while (valueBegin != end && IsBlank(*valueBegin)) ++valueBegin;
      lines_.push_back({spanOf(begin, keyEnd), spanOf(valueBegin, end), true,
                        keyEnd == eq && valueBegin == eq + 1});
    }
    ++sections_.back().end;
  }
}

TIniFile::Span TIniFile::Append(std::string_view s) {
  const Span span{text_.size(), s.size()};
  text_.append(s);
  return span;
}

// Spans never overlap, so a shorter text can take the old one's place.
void TIniFile::Replace(Span& span, std::string_view s) {
  if (s.size() <= span.size) {
    std::copy(s.begin(), s.end(), text_.begin() + static_cast<std::ptrdiff_t>(span.offset));
    span.size = s.size();
  } else {
    span = Append(s);
  }
}

// Lookups compare the lengths first, which tells most names apart at once.
const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
    if (it->name.size == name.size() && SameName(View(it->name), name)) return &*it;
  }
  return nullptr;
}

const TIniFile::Line* TIniFile::FindEntry(const Section& section, std::string_view key) const {
  for (size_t i = section.end; i > section.begin; --i) {
    const Line& line = lines_[i - 1];
    if (line.key.size == key.size() && line.isEntry && SameName(View(line.key), key)) {
      return &line;
    }
  }
  return nullptr;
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
  return std::string(entry ? View(entry->value) : def);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  const Section* s = FindSection(section);
  const Line* entry = s ? FindEntry(*s, key) : nullptr;
  if (entry == nullptr) return def;
  return ParseInteger(View(entry->value)).value_or(def);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const Section* found = FindSection(section);
  if (found == nullptr) {
    sections_.push_back({Append(Trim(section)), lines_.size(), lines_.size()});
    found = &sections_.back();
  }
  const auto s = static_cast<size_t>(found - sections_.data());
  if (const Line* entry = FindEntry(sections_[s], key)) {
    Line& line = lines_[static_cast<size_t>(entry - lines_.data())];
    Replace(line.key, Trim(key));
    Replace(line.value, Trim(value));
    line.joined = line.joined && line.key.offset + line.key.size + 1 == line.value.offset;
    return;
  }
  const Span keySpan = Append(Trim(key));
  Append("=");
  const Line line{keySpan, Append(Trim(value)), true, true};
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(sections_[s].end), line);
  ++sections_[s].end;
  for (size_t i = s + 1; i < sections_.size(); ++i) {
    ++sections_[i].begin;
    ++sections_[i].end;
  }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

std::string TIniFile::Text() const {
  // Made in one allocation: every key, value, comment and name is a part of text_, none
  // shared, so text_ with the brackets, '=' and line ends added is room enough.
  std::string out(text_.size() + sections_.size() * (2 + 2 * kLineEnd.size()) +
                      lines_.size() * (1 + kLineEnd.size()),
                  '\0');
  char* at = out.data();
  const auto put = [&](Span s) {
    std::memcpy(at, text_.data() + s.offset, s.size);
    at += s.size;
  };
  const auto endLine = [&at] {
    *at++ = kLineEnd[0];
    *at++ = kLineEnd[1];
  };
  for (const Section& s : sections_) {
    *at++ = '[';
    put(s.name);
    *at++ = ']';
    endLine();
    for (size_t i = s.begin; i < s.end; ++i) {
      const Line& line = lines_[i];
      if (!line.isEntry) {
        put(line.key);
      } else if (line.joined) {
        put({line.key.offset, line.key.size + 1 + line.value.size});
      } else {
        put(line.key);
        *at++ = '=';
        put(line.value);
      }
      endLine();
    }
    endLine();
  }
  out.resize(static_cast<size_t>(at - out.data()));
  return out;
}

bool TIniFile::UpdateFile(std::string& error) {
  if (!loadError_.empty()) {
    error = "not saved, " + loadError_;
    return false;
  }
  std::string reason;
  const auto fail = [&] {
    error = "cannot write " + Utf8Of(path_) + ": " + reason;
    return false;
  };
  const std::optional<std::filesystem::path> target = FollowLinks(path_, reason);
  if (!target) return fail();
  const TFileFacts old = FactsOf(*target);
  if (old.Regular && old.ReadOnly) {
    error = Utf8Of(path_) + " is read-only";
    return false;
  }
  RemoveStaleTemporaries(*target);
  const std::filesystem::path tmp = TemporaryName(*target);
  std::error_code ec;
  if (!WriteDurably(tmp, Text(), old.Mode, reason) || !PutInPlace(tmp, *target, reason)) {
    std::filesystem::remove(tmp, ec);
    return fail();
  }
  return true;
}

}  // namespace config
