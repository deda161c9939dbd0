#include "xDrawSurgicalGuideWidget.h"

bool xDrawSurgicalGuideWidget::GenerateGuide(bool tray) {
  (void)tray;
  return false;
}
