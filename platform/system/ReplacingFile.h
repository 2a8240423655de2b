#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

// A file written beside Target that takes Target's place only once it is
// ready (Commit), so that a run or a picture that fails before then leaves
// whatever Target held. Where the file system allows it the file has no name
// at all until then, and vanishes with the process however that ends;
// elsewhere it has a hidden name beside Target, removed when this object
// goes. After Commit, writes go on into Target itself.
class TReplacingFile {
 public:
  // A Target that is a symbolic link stays one: the file it leads to is replaced.
  explicit TReplacingFile(const std::filesystem::path& ATarget);
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  // Why the file cannot be written; empty while all is well. The first error
  // stays, and every write after it is refused.
  const std::string& Error() const { return Error_; }
  bool Committed() const { return Committed_; }

  // Appends Bytes whole. A write that fails part way is cut off again, so the
  // file always ends with the last whole write.
  bool Write(std::span<const uint8_t> Bytes);
  // Puts the file in Target's place (replacing what was there).
  bool Commit();

 private:
  void Open();
  void Fail(const std::string& What, int Errno);
  // A hidden name beside Target, most likely unused (creating it checks), and
  // no longer than the folder allows: a long name is shortened in it.
  std::filesystem::path HiddenName() const;
  // The longest file name the folder of File takes, as the system counts it.
  static size_t NameMax(const std::filesystem::path& File);
  static size_t NameLength(const std::filesystem::path& Name);

  std::filesystem::path Target;
  std::filesystem::path Named;  // the hidden name while the file has one
  size_t MaxName = 0;           // the longest name Target's folder takes
  int Fd = -1;
  uint64_t Size = 0;
  bool Committed_ = false;
  std::string Error_;
};

}  // namespace platform
