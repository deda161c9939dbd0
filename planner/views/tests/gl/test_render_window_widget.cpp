// The render window inside the 3D view's widget under a real X server: the GPU-rendered volume on
// screen, fly mode switching the widget's interactor style, and a view that outlives its widget.

#include "../RenderWindowTestVolume.h"
#include "PlannerGlobals.h"
#include "QVTKWidget3.h"
#include "TRenderWindow.h"
#include "TViewServices.h"
#include "TestSupport.h"
#include "x3DEngine.h"
#include "xvtkOutputWindow.h"
#include "../TransferPointMaker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleFlight.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <functional>
#include <memory>

namespace {

using vltest::Point;

using vltest::ProcessUntil;

// Counts render starts. The tests wait for the count to leave zero because a widget can be visible
// before its first frame has begun.
class StartCounter : public TViewServices {
 public:
  void OnRenderStart(TRenderWindow*) override { ++starts; }
  int starts = 0;
};

class RenderWindowWidgetTest : public ::testing::Test {
 protected:
  // The application object must exist before the widget, and the services and the global engine
  // are set before the view is created, so the view finds both in place from its first call.
  RenderWindowWidgetTest() {
    vltest::App();
    xvtkOutputWindow::Install();
    SetViewServices(&services);
    volume = vltest::RenderWindowVolume::Ball(32, 8);
    engine = std::make_unique<x3DEngine>(volume->Get());
    x3DEngineGlobal = engine.get();
    widget = std::make_unique<QVTKWidget3>();
    widget->resize(200, 200);
    view = std::make_unique<TRenderWindow>();
    view->SetVTKRenderWindow(widget->GetRenderWindow());
  }
  // The widget goes before the view, the same order the first test checks. That test has already
  // reset both, and resetting an empty unique_ptr does nothing. The globals are cleared here
  // because the engine and the services die only after this body, as members.
  ~RenderWindowWidgetTest() override {
    widget.reset();
    view.reset();
    x3DEngineGlobal = nullptr;
    SetViewServices(nullptr);
  }

  // Members are destroyed in reverse order, so the engine goes before the volume it was built on,
  // and the services go last.
  StartCounter services;
  std::unique_ptr<vltest::RenderWindowVolume> volume;
  std::unique_ptr<x3DEngine> engine;
  std::unique_ptr<TRenderWindow> view;
  std::unique_ptr<QVTKWidget3> widget;
};

}  // namespace

TEST_F(RenderWindowWidgetTest, GpuVolumeReachesTheScreenAndTheViewOutlivesTheWidget) {
  widget->show();
  ASSERT_TRUE(ProcessUntil([this] { return widget->isVisible() && services.starts > 0; }));
  view->InitVolume();
  view->SetTransferFunction({Point(-1024, 0, 0), Point(300, 0, 0), Point(900, 1, 1), Point(3071, 1, 1)});
  vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
  camera->SetFocalPoint(15.5, 15.5, 15.5);
  camera->SetPosition(15.5, 15.5, 200);
  camera->SetViewUp(0, 1, 0);
  // In parallel projection a scale of 20 shows 40 units from top to bottom, or 0.2 units per pixel
  // in a 200-pixel image. Pixel (3, 3) then lies about 19.4 units from the centre on both axes,
  // outside a volume that reaches 15.5 units from its middle.
  camera->SetParallelScale(20);
  // The camera was moved by hand, so the near and far planes must be fitted again or they could
  // cut the volume away.
  view->ResetCameraClippingRange();
  view->RenderHighQuality(true);
  EXPECT_TRUE(view->IsGpuMapper());
  const QImage image = widget->grabFramebuffer();
  ASSERT_FALSE(image.isNull());
  const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  const QColor corner = image.pixelColor(3, 3);
  EXPECT_GT(centre.green(), 180) << qPrintable(centre.name());
  EXPECT_LT(corner.green(), 40) << qPrintable(corner.name());

  // The widget goes first (as when the layout is rebuilt): the view still renders and goes
  // quietly, its GPU caster included.
  widget.reset();
  view->Render();
  view->RequestRender();
  // The condition reads the view, so the events are processed before the view is reset.
  ProcessUntil([this] { return !view->IsRenderPending(); });
  view.reset();
  SUCCEED();
}

TEST_F(RenderWindowWidgetTest, FlyModeSwitchesTheInteractorStyle) {
  widget->show();
  ASSERT_TRUE(ProcessUntil([this] { return widget->isVisible() && services.starts > 0; }));
  view->InitVolume();
  vtkRenderWindowInteractor* interactor = widget->GetRenderWindow()->GetInteractor();
  ASSERT_NE(interactor, nullptr);
  view->SetFlyMode(true);
  // Compares pointers: the interactor must hold the view's own style object, not just one of the
  // same class.
  EXPECT_EQ(interactor->GetInteractorStyle(), view->GetFlightStyle());
  EXPECT_TRUE(view->IsReticleVisible());
  EXPECT_FALSE(view->IsParallelProjection());
  // Leaving fly mode must undo all three effects: style, reticle and perspective.
  view->SetFlyMode(false);
  EXPECT_EQ(interactor->GetInteractorStyle(), view->GetTrackballStyle());
  EXPECT_FALSE(view->IsReticleVisible());
  EXPECT_TRUE(view->IsParallelProjection());
}
