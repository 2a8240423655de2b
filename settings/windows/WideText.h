#pragma once

#include <string>
#include <string_view>

namespace settings {

// Windows draws and names in UTF-16; the dialog's texts are UTF-8.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace settings
