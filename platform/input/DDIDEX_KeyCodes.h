#pragma once

#include <cstdint>

namespace platform {

// The keyboard as the settings name it: DirectInput key codes (the PC
// keyboard's set-1 scan codes; the extended keys are 0x80 + code, so cursor
// up is 200), and SDL's scancodes.

// The SDL scancode of a key code, 0 when the code names no key of a 105-key
// keyboard or the Japanese keys.
int ScancodeOfDIKeyCode(int32_t KeyCode);
// The key code of an SDL scancode, 0 for a key the settings cannot name.
int32_t DIKeyCodeOfScancode(int Scancode);

}  // namespace platform
