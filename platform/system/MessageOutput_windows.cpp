#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/system/MessageOutput.h"

namespace platform {

namespace {

bool Usable(DWORD Which) {
  const HANDLE handle = GetStdHandle(Which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Leads a C stream, and the C++ stream on it, to Handle, which it then owns. A program started
// without a handle for the stream has no descriptor behind it either, which freopen will not
// take in every runtime (Wine's): the descriptor is set in by hand.
bool LeadStream(std::FILE* Stream, int Descriptor, HANDLE Handle) {
  if (Handle == INVALID_HANDLE_VALUE) return false;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(Handle), _O_WRONLY | _O_TEXT);
  if (fd < 0) {
    CloseHandle(Handle);
    return false;
  }
  const bool led = _dup2(fd, Descriptor) == 0;
  _close(fd);
  if (!led) return false;
#ifdef _UCRT
  std::freopen("NUL", "w", Stream);
  _dup2(Descriptor, _fileno(Stream));
#else
  Stream->_file = Descriptor;
#endif
  std::clearerr(Stream);
  std::setvbuf(Stream, nullptr, _IONBF, 0);
  return true;
}

HANDLE ConsoleOutput() {
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// The streams without a handle of their own led into a pipe whose far end copies what comes
// into the log file, made only when the first bytes arrive. At the end of the program what is
// still in the pipe is written.
class TLogCopier {
 public:
  ~TLogCopier() {
    if (Thread == nullptr) return;
    // Once the last writing end is closed the copier reads to the end of the pipe and stops.
    for (const auto& [stream, descriptor] : Led) {
      if (stream == nullptr) continue;
      std::fflush(stream);
      _close(descriptor);
    }
    WaitForSingleObject(Thread, 2000);
    CloseHandle(Thread);
  }

  void Start(std::filesystem::path AFile, bool Output, bool Error) {
    File = std::move(AFile);
    HANDLE write = nullptr;
    if (!CreatePipe(&Read, &write, nullptr, 0)) return;
    const auto lead = [&](std::FILE* Stream, int Descriptor) {
      HANDLE copy = INVALID_HANDLE_VALUE;
      DuplicateHandle(GetCurrentProcess(), write, GetCurrentProcess(), &copy, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
      if (LeadStream(Stream, Descriptor, copy)) Led[Descriptor - 1] = {Stream, Descriptor};
    };
    if (Output) lead(stdout, 1);
    if (Error) lead(stderr, 2);
    CloseHandle(write);
    Thread = CreateThread(nullptr, 0, &TLogCopier::Copy, this, 0, nullptr);
  }

 private:
  static DWORD WINAPI Copy(void* Self) {
    static_cast<TLogCopier*>(Self)->CopyAll();
    return 0;
  }

  void CopyAll() {
    HANDLE log = INVALID_HANDLE_VALUE;
    bool opened = false;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(Read, buffer, sizeof buffer, &n, nullptr) && n > 0) {
      if (!opened) {
        opened = true;
        log = OpenLog();
      }
      DWORD written = 0;
      if (log != INVALID_HANDLE_VALUE) WriteFile(log, buffer, n, &written, nullptr);
    }
    if (log != INVALID_HANDLE_VALUE) CloseHandle(log);
    CloseHandle(Read);
  }

  // A new log for each run that has something to say, starting with when it ran; an earlier
  // run's log is replaced. A folder the player cannot write to gets none.
  HANDLE OpenLog() const {
    const HANDLE log = CreateFileW(File.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return log;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[64];
    const int size =
        std::snprintf(stamp, sizeof stamp, "mirsel.exe, %04u-%02u-%02u %02u:%02u:%02u\r\n",
                      now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    DWORD written = 0;
    WriteFile(log, stamp, static_cast<DWORD>(size), &written, nullptr);
    return log;
  }

  struct TLed {
    std::FILE* Stream = nullptr;
    int Descriptor = 0;
  };

  std::filesystem::path File;
  HANDLE Read = nullptr;
  HANDLE Thread = nullptr;
  TLed Led[2];
};

bool Reached = true;

}  // namespace

void OpenMessageOutput(const std::filesystem::path& ProgramFolder) {
  const bool output = Usable(STD_OUTPUT_HANDLE);
  const bool error = Usable(STD_ERROR_HANDLE);
  if (output && error) return;
  // Started from Command Prompt: written there, as a console program's would be.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!output) LeadStream(stdout, 1, ConsoleOutput());
    if (!error) LeadStream(stderr, 2, ConsoleOutput());
    return;
  }
  // Started from Explorer: what a console would have shown goes to the log.
  Reached = error;
  static TLogCopier copier;
  copier.Start(ProgramFolder / "mirsel.log", !output, !error);
}

bool MessagesReachCaller() {
  return Reached;
}

}  // namespace platform
