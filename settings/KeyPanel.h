#pragma once

#include <QLabel>

class QMouseEvent;

namespace settings {

// One key of the small keyboard pictures: a raised panel with a letter that reports a click
// (a left press and release over it), so that the picture selects its movement-key set.
class TKeyPanel : public QLabel {
  Q_OBJECT

 public:
  TKeyPanel(const QString& caption, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace settings
