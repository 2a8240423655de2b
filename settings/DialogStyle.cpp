/*
 * Changes three metrics only, a 13 by 13 radio indicator and a 4-pixel label gap; every other
 * metric comes from QProxyStyle.
 */
#include "settings/DialogStyle.h"

namespace settings {

int TDialogStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return 13;
    case PM_RadioButtonLabelSpacing:
      return 4;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

}  // namespace settings
