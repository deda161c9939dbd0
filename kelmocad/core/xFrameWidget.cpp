/*
 * Creates the view that belongs to an id, owns it, and turns modifications of its camera into a Qt
 * signal through a VTK observer. The frame may have no view, so the forwarding methods check for
 * one first. Teardown runs against construction: observer first, then view.
 */
#include "xFrameWidget.h"

#include "x3DViewWidget.h"
#include "xCallbackCommand.h"
#include "xDentalCurveViewWidget.h"
#include "xMPRViewWidget.h"

#include <QResizeEvent>

#include <vtkCamera.h>

xFrameWidget::xFrameWidget(int id, QWidget* parent, Qt::WindowFlags flags) : QOpenGLWidget(parent, flags), viewId(id) {
  if (id == 0 || id == 6) {
    view = new x3DViewWidget(id, this);
  } else if (id >= 1 && id <= 3) {
    view = new xMPRViewWidget(id, this);
  } else if (id == 4 || id == 5) {
    view = new xDentalCurveViewWidget(id, this);
  }
  // An id such as 7 or -1 ends here with both pointers null, a state the destructor also accepts.
  if (!view) return;
  cameraCommand = xCallbackCommand::New();
  cameraCommand->SetCallback(xCallbackCommand::SimpleCallback([this] { emit NotifyCameraChange(view->GetCamera()); }));
  view->GetCamera()->AddObserver(vtkCommand::ModifiedEvent, cameraCommand);
}

xFrameWidget::~xFrameWidget() {
  // A command exists only together with a view. The observer must go while the camera is
  // reachable, because its callback uses this frame.
  if (cameraCommand) {
    view->GetCamera()->RemoveObserver(cameraCommand);
    cameraCommand->Delete();
  }
  delete view;
}

vtkRenderer* xFrameWidget::FindRendererOfProp(vtkProp* prop) const { return view ? view->FindRendererOfProp(prop) : nullptr; }

bool xFrameWidget::RemovePropOfView(vtkProp* prop) { return view && view->RemoveProp(prop); }

void xFrameWidget::SetViewUpdatesEnabled(bool on) {
  if (view) view->setUpdatesEnabled(on);
}

void xFrameWidget::OnViewOrientation(TViewOrientation viewOrientation) {
  if (view) view->SetOrientationPreset(int(viewOrientation));
}

void xFrameWidget::enterEvent(QEvent* e) {
  QOpenGLWidget::enterEvent(e);
  if (!isVisible()) return;
  emit NotifyEnterEvent();
  update();
}

void xFrameWidget::leaveEvent(QEvent* e) {
  QOpenGLWidget::leaveEvent(e);
  if (!isVisible()) return;
  emit NotifyLeaveEvent();
  update();
}

void xFrameWidget::resizeEvent(QResizeEvent* e) {
  QOpenGLWidget::resizeEvent(e);
  if (view) view->setGeometry(0, 0, width(), height());
}
