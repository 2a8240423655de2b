/*
 * Rebuilds the arguments as UTF-8 from the wide command line. Only when that command line cannot
 * be split does it fall back to argv as given.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "platform/system/ProgramArguments.h"

namespace platform {

namespace {

std::string Utf8(const wchar_t* Wide) {
  // Asks for the size only; with -1 that size includes the terminating null.
  const int size = WideCharToMultiByte(CP_UTF8, 0, Wide, -1, nullptr, 0, nullptr, nullptr);
  // A size of 1 is only the null and 0 is a failed conversion; both give an empty string.
  if (size <= 1) return {};
  std::string text(static_cast<size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  struct TFree {
    void operator()(LPWSTR* Arguments) const { LocalFree(Arguments); }
  };
  int count = 0;
  const std::unique_ptr<LPWSTR, TFree> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  // Index 0 is the program's name, which is skipped as in the POSIX build.
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide.get()[i]));
  return arguments;
}

}  // namespace platform
