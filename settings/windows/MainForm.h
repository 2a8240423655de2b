#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "settings/model/SettingsModel.h"

namespace settings {

// MIRSEL_Config's only window on Windows, a face of TSettingsModel in plain Windows controls:
// the five settings of mirsel.ini as radio buttons, an explanation of whatever the mouse is
// over, and the four buttons that reset, reload, save or discard. The choices are written on
// 設定完了 only.
class TMainForm {
 public:
  // `iniPath` is the settings file; the program passes "mirsel.ini" in its working folder.
  TMainForm(std::filesystem::path iniPath, HINSTANCE instance);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND Handle() const { return hwnd_; }
  void Show(int showCommand);

  void FormCreate();
  void MoveKeyClick(std::string_view panelName);

  void FormMouseMove();
  void D3DFormatGroupMouseMove();
  void MoveKeyGroupMouseMove();
  void FilterGroupMouseMove();
  void ScreenGroupMouseMove();
  void SizeGroupMouseMove();
  void DefaultButtonMouseMove();
  void ResetButtonMouseMove();
  void OKButtonMouseMove();
  void CancelButtonMouseMove();

  void DefaultButtonClick();
  void ResetButtonClick();
  void OKButtonClick();
  void CancelButtonClick();

 private:
  using Handler = void (TMainForm::*)();
  struct FontDeleter {
    void operator()(HFONT font) const { ::DeleteObject(font); }
  };
  using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void BuildControls();
  HWND CreateControl(const TControlDef& control);
  HFONT FontFor(const TControlDef& control);
  HFONT MemoFont(int height);
  void OnCommand(int id, int code);
  void OnMouseOver(HWND over);
  void OnPaint();
  void DrawKeyPanel(const DRAWITEMSTRUCT& item);
  HBRUSH ButtonFace(HDC dc) const;

  void LoadSettings();
  bool SaveSettings();
  void SetDefaults();

  // Checks the radio buttons the model has chosen.
  void ShowChoices();
  void ShowInfo(std::string_view name);
  void ShowError(const std::string& text);
  HWND Control(std::string_view name) const;
  std::string_view NameOf(HWND control) const;

  TSettingsModel model_;
  HINSTANCE instance_;
  Font font_;
  std::vector<Font> fittedFonts_;  // captions and memo lines fitted to their room
  HWND hwnd_ = nullptr;
  std::vector<HWND> controls_;  // by their place in Controls()
  std::string shownInfo_;
  std::string pendingError_;
};

}  // namespace settings
