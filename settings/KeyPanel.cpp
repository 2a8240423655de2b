#include "settings/KeyPanel.h"

#include <QMouseEvent>

namespace settings {

TKeyPanel::TKeyPanel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setAlignment(Qt::AlignCenter);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setFocusPolicy(Qt::NoFocus);
}

void TKeyPanel::mousePressEvent(QMouseEvent* event) {
  // Taken, so that the release comes back here rather than to the group box.
  event->setAccepted(event->button() == Qt::LeftButton);
}

void TKeyPanel::mouseReleaseEvent(QMouseEvent* event) {
  const bool over = rect().contains(event->position().toPoint());
  event->setAccepted(event->button() == Qt::LeftButton);
  if (event->button() == Qt::LeftButton && over) emit clicked();
}

}  // namespace settings
