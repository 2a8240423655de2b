#include <cstdlib>

#include "platform/system/Environment.h"

namespace platform {

// _putenv_s changes the process's environment block as well, where SDL looks.
void SetEnvironment(const char* Name, const char* Value) {
  _putenv_s(Name, Value);
}

// An empty value removes the variable.
void ClearEnvironment(const char* Name) {
  _putenv_s(Name, "");
}

}  // namespace platform
