/*
 * Routes the widget's Qt events to VTK's interactor and sets up the attached render window. Mouse
 * presses, releases, double clicks and moves pass through event() to Qt, which calls the handlers
 * here; these emit the signal first and then forward. Other events are forwarded straight from
 * event().
 */
#include "QVTKWidgetCAD.h"

#include <QVTKRenderWindowAdapter.h>

#include <QMouseEvent>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

QVTKWidgetCAD::QVTKWidgetCAD(QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : QVTKCachedFrameWidget(parent, flags, format) {}

// Detaches here because virtual calls made from the base destructor would no longer reach this
// class's overrides.
QVTKWidgetCAD::~QVTKWidgetCAD() { SetRenderWindow(nullptr); }

void QVTKWidgetCAD::WindowAttached(vtkGenericOpenGLRenderWindow* window) {
  window->SetSize(width(), height());
  if (vtkRenderWindowInteractor* interactor = window->GetInteractor()) interactor->SetSize(width(), height());
}

// ---- events --------------------------------------------------------------------------------------

void QVTKWidgetCAD::ToInteractor(QEvent* e) {
  // With no adapter, window or interactor only VTK misses the event; the caller carries on.
  if (RenderWindowAdapter && RenderWindow && RenderWindow->GetInteractor()) RenderWindowAdapter->handleEvent(e);
}

bool QVTKWidgetCAD::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // The mouse handlers announce these and hand them on.
      break;
    default:
      ToInteractor(e);
      break;
  }
  // Not VTK's widget's event: it would hand the event to VTK a second time.
  return QOpenGLWidget::event(e);
}

void QVTKWidgetCAD::AnnounceMouse(QMouseEvent* e) {
  // The event lives only for this call, so listeners need a direct connection; a queued one would
  // receive a dangling pointer.
  emit mouseEvent(e);
  ToInteractor(e);
}

void QVTKWidgetCAD::mousePressEvent(QMouseEvent* e) { AnnounceMouse(e); }
void QVTKWidgetCAD::mouseReleaseEvent(QMouseEvent* e) { AnnounceMouse(e); }
void QVTKWidgetCAD::mouseDoubleClickEvent(QMouseEvent* e) { AnnounceMouse(e); }
void QVTKWidgetCAD::mouseMoveEvent(QMouseEvent* e) { AnnounceMouse(e); }

// ---- OpenGL --------------------------------------------------------------------------------------

void QVTKWidgetCAD::initializeGL() {
  if (RenderWindow) {
    const int samples = format().samples();
    // A format with no sample count requested reports -1, which becomes 0 here.
    RenderWindow->SetMultiSamples(samples > 0 ? samples : 0);
  }
  QVTKCachedFrameWidget::initializeGL();
}
