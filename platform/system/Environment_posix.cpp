/*
 * Sets and removes environment variables with POSIX setenv and unsetenv; setting replaces any
 * existing value.
 */
#include <cstdlib>

#include "platform/system/Environment.h"

namespace platform {

void SetEnvironment(const char* Name, const char* Value) {
  setenv(Name, Value, 1);
}

void ClearEnvironment(const char* Name) {
  unsetenv(Name);
}

}  // namespace platform
