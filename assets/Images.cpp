/*
 * Draws each catalog bitmap in catalog order, flattens it with its key style, and writes it below
 * runDir.
 */
#include "assets/Images.h"

#include "assets/ImageCatalog.h"

namespace assets {

void WriteImages(const std::filesystem::path& runDir) {
  for (const ImageEntry& entry : ImageCatalog()) {
    const Surface surface = entry.Draw();
    WriteBitmap(ToRgb(surface.get(), entry.Style), runDir / entry.File);
  }
}

}  // namespace assets
