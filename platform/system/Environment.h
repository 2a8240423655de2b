#pragma once

namespace platform {

// The program's environment, as SDL reads it for its drivers and hints. On Windows the C
// library keeps a copy of its own; these change both.
void SetEnvironment(const char* Name, const char* Value);
void ClearEnvironment(const char* Name);

}  // namespace platform
