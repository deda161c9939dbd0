#include "AttachOrientationCube.h"

#include "TCubeIndicator.h"
#include "xFrameWidget.h"
#include "xViewWidget.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

// The cube's free area, kept on the cube itself.
constexpr char kArea[] = "cadFreeArea";

void Place(TCubeIndicator* cube) {
  const QWidget* view = cube->parentWidget();
  if (!view) return;
  QRect area = cube->property(kArea).toRect() & view->rect();
  if (area.isEmpty()) area = view->rect();
  cube->move(area.left(), area.bottom() + 1 - TCubeIndicator::kSize);
}

// Places the cube again whenever the view it lies on changes size or shows.
class CornerKeeper : public QObject {
 public:
  CornerKeeper(TCubeIndicator* cube, QWidget* view) : QObject(cube), cube(cube), view(view) {
    view->installEventFilter(this);
    Place(cube);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) Place(cube);
    return false;
  }

 private:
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

void SetOrientationCubeArea(TCubeIndicator* cube, const QRect& area) {
  if (!cube) return;
  cube->setProperty(kArea, area);
  Place(cube);
}
