#pragma once
// x3DViewWidget: the CAD 3D view (kinds 0 and 6, and the previews embedded in panels).  The main
// 3D view (kind 0) also shows the CT volume display: the volume prop of the MPR state
// (GetVolumePropSlot) goes into its main renderer when the view is made and leaves it again when
// the view goes.

#include "xViewWidget.h"

class x3DViewWidget : public xViewWidget {
  Q_OBJECT

 public:
  explicit x3DViewWidget(int kind, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                         const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~x3DViewWidget() override;
  void FitCamera() override {}
};
