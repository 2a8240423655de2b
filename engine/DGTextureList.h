#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/DGCarad.h"

namespace engine {

// A texture shared by everyone who loaded the same file.
class TDGTextureEx : public platform::TDGTexture {
 public:
  using platform::TDGTexture::TDGTexture;
  std::string FileName;
  std::string ArchiveName;
  int32_t RefCount = 0;
};

// The texture cache: every bitmap file is loaded once and handed out by
// reference count; the last release frees it.
class TDGTextureList {
 public:
  explicit TDGTextureList(platform::TDGCarad& DGCarad);
  ~TDGTextureList();
  TDGTextureList(const TDGTextureList&) = delete;
  TDGTextureList& operator=(const TDGTextureList&) = delete;

  // The shared texture of FileName (names compared exactly). ArchiveName must
  // be empty: the game keeps its bitmaps as plain files.
  TDGTextureEx* LoadTexture(const std::string& FileName, const std::string& ArchiveName);
  // Ends the game, naming the file as LoadTexture would, when FileName is not
  // there as a regular file; only looks at it, so that everything the game
  // will load can be checked before its first picture.
  static void CheckFile(const std::string& FileName);
  // Gives back one hold; the last one frees the texture. Any texture this
  // cache did not hand out, or none, is ignored.
  void ReleaseTexture(platform::TDGTexture* Texture);

  size_t Count() const { return Entries.size(); }

 private:
  platform::TDGCarad& DGCarad;
  std::vector<std::unique_ptr<TDGTextureEx>> Entries;
};

}  // namespace engine
