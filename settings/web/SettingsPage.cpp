// The page's face of the settings dialog: the model, and the game's other settings, offered to
// the page's script. Everything the page draws comes from here as JSON; every choice goes back
// into the model, and every file is read and written by the settings file's own code, in this
// module's memory file system at /mirsel.ini (the page moves it from and to the browser's
// storage).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/GameSettings.h"
#include "config/IniFile.h"
#include "settings/model/SettingsModel.h"

namespace {

using settings::TControlKind;

constexpr const char* kIniPath = "/mirsel.ini";

// The texts handed to the page live here until the next call.
std::string answer;

const char* Answer(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

class TJson {
 public:
  TJson& Text(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        default:
          out_ += c;
      }
    }
    out_ += '"';
    return *this;
  }
  TJson& Raw(std::string_view text) {
    out_ += text;
    return *this;
  }
  TJson& Number(int32_t value) { return Raw(std::to_string(value)); }
  TJson& Key(std::string_view key) { return Text(key).Raw(":"); }
  template <typename Range, typename Each>
  TJson& Array(const Range& items, Each each) {
    Raw("[");
    bool first = true;
    for (const auto& item : items) {
      if (!first) Raw(",");
      first = false;
      each(*this, item);
    }
    return Raw("]");
  }
  TJson& Rect(const settings::TRect& rect) {
    return Raw("[")
        .Number(rect.left)
        .Raw(",")
        .Number(rect.top)
        .Raw(",")
        .Number(rect.width)
        .Raw(",")
        .Number(rect.height)
        .Raw("]");
  }
  std::string Done() { return std::move(out_); }

 private:
  std::string out_;
};

std::string_view KindName(TControlKind kind) {
  switch (kind) {
    case TControlKind::Group:
      return "group";
    case TControlKind::Radio:
      return "radio";
    case TControlKind::Panel:
      return "panel";
    case TControlKind::Button:
      return "button";
    case TControlKind::Memo:
      return "memo";
  }
  return "";
}

void Control(TJson& json, const settings::TControlDef& control) {
  json.Raw("{").Key("kind").Text(KindName(control.kind));
  json.Raw(",").Key("name").Text(control.name).Raw(",").Key("parent").Text(control.parent);
  json.Raw(",").Key("place").Rect({control.left, control.top, control.width, control.height});
  json.Raw(",").Key("formPlace").Rect(settings::FormRect(control));
  json.Raw(",").Key("caption").Text(control.caption);
  // The memo's first text and every explanation, its lines apart by '\n'.
  json.Raw(",").Key("hover").Text(settings::HoverText(control.name, "\n")).Raw("}");
}

std::unique_ptr<settings::TSettingsModel> model;

}  // namespace

extern "C" {

// The dialog: its title, size, font, controls, tab order, explanations and choice groups.
EMSCRIPTEN_KEEPALIVE const char* mirsel_settings_dialog() {
  TJson json;
  json.Raw("{").Key("title").Text(settings::kTitle);
  json.Raw(",").Key("width").Number(settings::kClientWidth);
  json.Raw(",").Key("height").Number(settings::kClientHeight);
  json.Raw(",").Key("fontPixelHeight").Number(settings::kFontPixelHeight);
  json.Raw(",").Key("infoLines").Number(settings::kInfoLines);
  json.Raw(",").Key("fonts").Array(settings::FontFamilies(),
                                   [](TJson& j, std::string_view f) { j.Text(f); });
  json.Raw(",").Key("freeAreaHover").Text(settings::HoverText("MainForm", "\n"));
  json.Raw(",").Key("controls").Array(settings::Controls(), Control);
  json.Raw(",").Key("tabOrder").Array(settings::TabOrder(), [](TJson& j, std::string_view n) {
    j.Text(n);
  });
  json.Raw(",")
      .Key("choiceGroups")
      .Array(settings::ChoiceGroups(), [](TJson& j, const settings::TChoiceGroup& g) {
        j.Raw("{").Key("group").Text(g.group);
        j.Raw(",").Key("buttonStem").Text(g.buttonStem);
        j.Raw(",").Key("count").Number(g.count).Raw("}");
      });
  return Answer(json.Raw("}").Done());
}

// Whose explanation a point of the form (client pixels) shows, when it lies on no radio button
// or key panel.
EMSCRIPTEN_KEEPALIVE const char* mirsel_settings_hover_target(int x, int y) {
  return Answer(std::string(settings::HoverTargetAt(x, y)));
}

// Reads /mirsel.ini into the dialog's choices (opening the dialog, 直前の設定): why it could not
// be read, or an empty text.
EMSCRIPTEN_KEEPALIVE const char* mirsel_settings_load() {
  if (!model) model = std::make_unique<settings::TSettingsModel>(kIniPath);
  return Answer(model->LoadSettings());
}

EMSCRIPTEN_KEEPALIVE void mirsel_settings_defaults() {
  if (model) model->SetDefaults();
}

// A radio button's name; a key panel's name selects its set. 0 when neither.
EMSCRIPTEN_KEEPALIVE int mirsel_settings_click(const char* name) {
  if (!model) return 0;
  return model->Check(name) || model->MoveKeyClick(name) ? 1 : 0;
}

// The checked radio button of every group, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* mirsel_settings_checked() {
  TJson json;
  json.Raw("[");
  for (size_t group = 0; model && group < settings::kChoiceGroups; ++group) {
    if (group > 0) json.Raw(",");
    json.Text(model->CheckedButton(group));
  }
  return Answer(json.Raw("]").Done());
}

// Writes the choices to /mirsel.ini as the desktop does: why not, or an empty text.
EMSCRIPTEN_KEEPALIVE const char* mirsel_settings_save() {
  std::string error = "no settings loaded";
  if (model && model->SaveSettings(error)) error.clear();
  return Answer(error);
}

// The game's settings outside the dialog, as /mirsel.ini holds them: each with its section,
// key, range, default and value, and why the file could not be read.
EMSCRIPTEN_KEEPALIVE const char* mirsel_game_settings() {
  const config::TIniFile ini(kIniPath);
  TJson json;
  json.Raw("{").Key("error").Text(ini.LoadError()).Raw(",").Key("settings");
  json.Array(config::RangedSettings(), [&ini](TJson& j, const config::TRangedSetting& s) {
    j.Raw("{").Key("section").Text(s.section).Raw(",").Key("key").Text(s.key);
    j.Raw(",").Key("min").Number(s.min).Raw(",").Key("max").Number(s.max);
    j.Raw(",").Key("def").Number(s.def);
    j.Raw(",").Key("value").Number(config::ReadRanged(ini, s)).Raw("}");
  });
  return Answer(json.Raw("}").Done());
}

// Writes one of them to /mirsel.ini, keeping every other line; a value out of its range is
// its default, as the game would read it. Why not, or an empty text.
EMSCRIPTEN_KEEPALIVE const char* mirsel_game_setting_write(const char* key, int value) {
  for (const config::TRangedSetting& setting : config::RangedSettings()) {
    if (setting.key != key) continue;
    config::TIniFile ini(kIniPath);
    ini.WriteInteger(setting.section, setting.key,
                     value < setting.min || value > setting.max ? setting.def : value);
    std::string error;
    return Answer(ini.UpdateFile(error) ? "" : error);
  }
  return Answer("no setting " + std::string(key));
}

}  // extern "C"
