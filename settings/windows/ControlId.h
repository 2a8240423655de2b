#pragma once

#include <string_view>

#include "settings/model/SettingsModel.h"

namespace settings {

// A control's child-window identifier: its place in Controls(), after the identifiers Windows
// gives meanings of its own (IDOK, IDCANCEL, ...), so that Enter and Escape click nothing.
// Test drivers find the controls of the running dialog by these.
inline constexpr int kFirstControlId = 100;

inline int ControlId(std::string_view name) {
  const TControlDef* control = FindControl(name);
  return control ? kFirstControlId + static_cast<int>(control - Controls().data()) : 0;
}

}  // namespace settings
