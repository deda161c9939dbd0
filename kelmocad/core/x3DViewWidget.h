#pragma once
// x3DViewWidget: the CAD 3D view (kinds 0 and 6, and the previews embedded in panels).

#include "xViewWidget.h"

class x3DViewWidget : public xViewWidget {
  Q_OBJECT

 public:
  using xViewWidget::xViewWidget;
  void FitCamera() override {}
};
