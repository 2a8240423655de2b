#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct TResult {
  int Status = -1;
  std::string Output;  // stdout and stderr together
};

// Runs a shell command line; its status and everything it printed.
inline TResult Shell(const std::string& Command) {
  TResult result;
  FILE* pipe = popen((Command + " 2>&1").c_str(), "r");
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, n);
  const int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testing_support
