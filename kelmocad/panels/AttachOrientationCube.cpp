#include "AttachOrientationCube.h"

#include "TCubeIndicator.h"
#include "TPresenter3D.h"
#include "xFrameWidget.h"
#include "xViewOrientation.h"
#include "xViewWidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace {

// The cube's free area, kept on the cube itself.
constexpr char kArea[] = "cadFreeArea";

void Place(TCubeIndicator* cube) {
  const QWidget* view = cube->parentWidget();
  if (!view) return;
  QRect area = cube->property(kArea).toRect();
  // The area is in the coordinates of the widget the CAD frames lie on: the view's frame's
  // parent, or the frame itself when it stands alone.
  if (const QWidget* frame = view->parentWidget()) {
    const QWidget* host = frame->parentWidget() ? frame->parentWidget() : frame;
    area.translate(view->mapFrom(host, QPoint(0, 0)));
  }
  area &= view->rect();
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

// Turns the CAD view to the side of the head the user clicks on the cube.  The cube's own
// camera follows the CAD camera, so the cube takes no turns of its own: its left-button presses,
// drags and releases go no further.
class ClickTurner : public QObject {
 public:
  ClickTurner(TCubeIndicator* cube, xViewWidget* view) : QObject(cube), cube(cube), view(view) {
    cube->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != cube) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonDblClick)
      return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool left = mouse->button() == Qt::LeftButton || (mouse->buttons() & Qt::LeftButton);
    if (!left) return false;
    if (type == QEvent::MouseButtonPress) pressedAt = mouse->pos();
    // A release where the press was (within a few pixels) is a click.
    if (type == QEvent::MouseButtonRelease && (mouse->pos() - pressedAt).manhattanLength() <= 3 && view) {
      const int preset = OrientationCubePresetAt(cube, mouse->pos());
      if (preset >= 0) view->SetOrientationPreset(preset);
    }
    return true;
  }

 private:
  TCubeIndicator* cube;
  QPointer<xViewWidget> view;
  QPoint pressedAt;
};

}  // namespace

int OrientationCubePresetAt(TCubeIndicator* cube, const QPoint& at) {
  TPresenter3D* presenter = cube ? cube->GetPresenter() : nullptr;
  vtkRenderer* renderer = presenter ? presenter->GetRenderer() : nullptr;
  vtkRenderWindow* window = renderer ? renderer->GetRenderWindow() : nullptr;
  if (!window || !cube->GetHeadActor()) return -1;
  const double ratio = cube->devicePixelRatioF();
  const int* size = window->GetSize();
  vtkNew<vtkCellPicker> picker;
  picker->SetTolerance(0.0005);
  picker->PickFromListOn();
  picker->AddPickList(cube->GetHeadActor());
  if (!picker->Pick(at.x() * ratio, size[1] - 1 - at.y() * ratio, 0, renderer)) return -1;
  double normal[3], dop[3];
  picker->GetPickNormal(normal);
  renderer->GetActiveCamera()->GetDirectionOfProjection(dop);
  // The side seen faces the viewer, whichever way the model's triangles run.
  if (vtkMath::Dot(normal, dop) > 0)
    for (double& c : normal) c = -c;
  int best = -1;
  double nearest = -2;
  for (int preset = kViewOrientationPlusY; preset <= kViewOrientationPlusZ; ++preset) {
    double up[3], direction[3];
    GetOrientationPresetVectors(preset, up, direction);
    const double along = -vtkMath::Dot(direction, normal);
    if (along > nearest) {
      nearest = along;
      best = preset;
    }
  }
  return best;
}

TCubeIndicator* AttachOrientationCube(xFrameWidget* frame) {
  xViewWidget* view = frame ? frame->GetView() : nullptr;
  if (!view) return nullptr;
  auto* cube = new TCubeIndicator(view);
  cube->setObjectName(QStringLiteral("cubeIndicator"));
  new CornerKeeper(cube, view);
  new ClickTurner(cube, view);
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
