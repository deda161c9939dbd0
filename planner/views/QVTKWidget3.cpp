#include "QVTKWidget3.h"

#include <QVTKRenderWindowAdapter.h>

#include <QEvent>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderWindowInteractor.h>

QVTKWidget3::QVTKWidget3(QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : QVTKCachedFrameWidget(parent, flags, format) {
  vtkNew<vtkGenericOpenGLRenderWindow> window;
  SetRenderWindow(window);
}

bool QVTKWidget3::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
      // The 3D view handles presses and the wheel itself; VTK never sees them.
      return QOpenGLWidget::event(e);
    case QEvent::Enter:
      setFocus(Qt::OtherFocusReason);
      update();
      break;
    case QEvent::Leave:
      update();
      setFocus(Qt::OtherFocusReason);
      break;
    default:
      break;
  }
  if (RenderWindowAdapter && RenderWindow && RenderWindow->GetInteractor()) RenderWindowAdapter->handleEvent(e);
  // Not QVTKOpenGLNativeWidget::event: it would hand the event to VTK a second time.
  return QOpenGLWidget::event(e);
}
