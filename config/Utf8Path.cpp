/*
 * Converts between UTF-8 text and paths by treating the same bytes as char8_t, so the library does
 * the conversion to the native encoding.
 */
#include "config/Utf8Path.h"

namespace config {

std::filesystem::path PathFromUtf8(std::string_view Utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(Utf8.data()), Utf8.size()));
}

std::string Utf8Of(const std::filesystem::path& Path) {
  const std::u8string text = Path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace config
