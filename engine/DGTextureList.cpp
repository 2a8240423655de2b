/*
 * Caches bitmaps by file and archive name. LoadTexture loads a file once and counts each further
 * request, and ReleaseTexture counts down. At zero it erases the entry, whose unique_ptr destroys
 * the texture; entries still held go with the list.
 */
#include "engine/DGTextureList.h"

#include <algorithm>

#include "platform/system/Fatal.h"

namespace engine {

TDGTextureList::TDGTextureList(platform::TDGCarad& DGCarad) : DGCarad(DGCarad) {}

// Entries still held at the end are freed with the cache rather than leaked.
TDGTextureList::~TDGTextureList() = default;

TDGTextureEx* TDGTextureList::LoadTexture(const std::string& FileName,
                                          const std::string& ArchiveName) {
  // Linear search; both names are compared byte for byte, case included.
  for (auto& entry : Entries) {
    if (entry->FileName == FileName && entry->ArchiveName == ArchiveName) {
      ++entry->RefCount;
      return entry.get();
    }
  }
  if (!ArchiveName.empty()) {
    platform::FatalError("cannot load bitmap " + FileName + " from archive " + ArchiveName +
                         ": archives are not supported");
  }
  auto texture = std::make_unique<TDGTextureEx>(DGCarad);
  texture->LoadFromFile(FileName);
  texture->FileName = FileName;
  texture->ArchiveName = ArchiveName;
  texture->RefCount = 1;
  Entries.push_back(std::move(texture));
  return Entries.back().get();
}

void TDGTextureList::CheckFile(const std::string& FileName) {
  platform::TDGTexture::CheckFile(FileName);
}

void TDGTextureList::ReleaseTexture(platform::TDGTexture* Texture) {
  const auto it = std::find_if(Entries.begin(), Entries.end(),
                               [Texture](const auto& entry) { return entry.get() == Texture; });
  if (it == Entries.end()) return;
  // Erasing destroys the texture, so no pointer handed out for it may be used after its last
  // release.
  if (--(*it)->RefCount <= 0) Entries.erase(it);
}

}  // namespace engine
