#pragma once
// One CAD 3D view (500 x 400) in a shown window, its view layout in the process-wide slot for the
// life of the object, for the tests that drive a tool in that view.  Needs the application and the
// CAD runtime of the test first.

#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

struct CADViewHost {
  CADViewHost() {
    xViewWidget::SetDefaultDepthPeeling(false);
    host.resize(500, 400);
    layout = std::make_unique<xViewLayout>(0, &host);
    *GetViewLayoutSlot() = layout.get();
    layout->SetLayoutType(0, false, nullptr);
    layout->SetViewport(0, 0, 500, 400);
    host.show();
    vltest::Settle();
    view = layout->GetView(0);
  }
  ~CADViewHost() {
    *GetViewLayoutSlot() = nullptr;
    layout.reset();
  }
  CADViewHost(const CADViewHost&) = delete;
  CADViewHost& operator=(const CADViewHost&) = delete;

  // Looking down -z at the origin, 12 units to half the view's height.
  void LookDown() const {
    view->SetOrientationPreset(4);
    vtkCamera* camera = view->GetCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 50);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(12);
  }
  // Renders with the clipping range around the 40-unit box about the origin.
  void Render() const {
    view->GetRenderer()->ResetCameraClippingRange(-20, 20, -20, 20, -20, 20);
    view->GetRenderWindow()->Render();
  }
  // The display pixel (VTK's, origin bottom left) of a world point.
  std::array<int, 2> Pixel(double x, double y, double z) const {
    const double world[3] = {x, y, z};
    double display[3];
    view->WorldToDisplay(world, display);
    return {int(std::lround(display[0])), int(std::lround(display[1]))};
  }

  // A mouse event of the window system on the view at a VTK display pixel: it reaches the active
  // tool through the view's interactor style and the input mode, as a user's would.
  void Send(QEvent::Type type, const std::array<int, 2>& at, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    const QPoint p(at[0], view->height() - 1 - at[1]);
    QMouseEvent event(type, QPointF(p), view->mapToGlobal(p), button, held, modifiers);
    QApplication::sendEvent(view, &event);
  }
  // Hover, press, move through `path`, release, as mouse events on the view, then a render.
  void DragPixels(const std::array<int, 2>& from, const std::vector<std::array<int, 2>>& path,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, modifiers);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    for (const auto& at : path) Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, modifiers);
    Send(QEvent::MouseButtonRelease, path.empty() ? from : path.back(), Qt::LeftButton, Qt::NoButton, modifiers);
    Render();
  }
  // A click (hover, press, release) at a pixel.
  void Click(const std::array<int, 2>& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
    DragPixels(at, {}, modifiers);
  }

  QWidget host;
  std::unique_ptr<xViewLayout> layout;
  xViewWidget* view = nullptr;
};
