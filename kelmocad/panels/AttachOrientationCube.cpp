#include "AttachOrientationCube.h"

#include "TCubeIndicator.h"
#include "xFrameWidget.h"
#include "xViewWidget.h"

#include <QEvent>
#include <QWidget>

namespace {

// Keeps the cube in the bottom-left corner of the widget it watches.
class CornerKeeper : public QObject {
 public:
  CornerKeeper(TCubeIndicator* cube, QWidget* view) : QObject(cube), cube(cube), view(view) {
    view->installEventFilter(this);
    Place();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) Place();
    return false;
  }

 private:
  void Place() { cube->move(0, view->height() - TCubeIndicator::kSize); }

  TCubeIndicator* cube;
  QWidget* view;
};

}  // namespace

TCubeIndicator* AttachOrientationCube(xFrameWidget* frame) {
  xViewWidget* view = frame ? frame->GetView() : nullptr;
  if (!view) return nullptr;
  auto* cube = new TCubeIndicator(view);
  cube->setObjectName(QStringLiteral("cubeIndicator"));
  new CornerKeeper(cube, view);
  QObject::connect(frame, &xFrameWidget::NotifyCameraChange, cube, &TCubeIndicator::OnCameraChange);
  cube->OnCameraChange(view->GetCamera());
  cube->show();
  return cube;
}
