#pragma once

#include <QProxyStyle>

namespace settings {

// The dialog was laid out for the Windows radio button: a 13-pixel circle and a 4-pixel gap
// before the caption. Qt's own styles take more, which would cut the captions off.
class TDialogStyle : public QProxyStyle {
 public:
  TDialogStyle() = default;

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace settings
