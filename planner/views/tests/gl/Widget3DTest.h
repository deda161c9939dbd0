#pragma once
// A test on a shown 3D view over a generated volume that the 3D engine serves, as the planner
// hands one over: OpenWidget makes it with the volume drawn as bright bone on black; the test's
// end tears the view down before the engine goes.

#include "../RenderWindowTestVolume.h"
#include "../TransferPointMaker.h"
#include "PlannerGlobals.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "x3DEngine.h"
#include "xvtkOutputWindow.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <functional>
#include <memory>

namespace vltest {

class Widget3DTest : public ::testing::Test {
 protected:
  ~Widget3DTest() override {
    widget.reset();
    x3DEngineGlobal = nullptr;
  }

  // A cube volume of `volumeSize` voxels a side with the values, and the view, `widgetSize`
  // pixels square, shown on it; only the bone is bright and the background is black.
  void OpenWidget(int volumeSize, const std::function<short(int, int, int)>& value, int widgetSize) {
    App();
    xvtkOutputWindow::Install();
    volume = std::make_unique<RenderWindowVolume>(volumeSize, value);
    engine = std::make_unique<x3DEngine>(volume->Get());
    x3DEngineGlobal = engine.get();
    widget = std::make_unique<TWidget3D>();
    widget->resize(widgetSize, widgetSize);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    presenter = widget->GetPresenter();
    presenter->InitVolume();
    presenter->SetTransferFunction(
        {Point(-1024, 0, 0), Point(300, 0, 0), Point(900, 1, 1), Point(3071, 1, 1)});
    presenter->SetBackgroundColors(0, 0, 0, 0, 0, 0);
  }

  // The camera looking down the z axis at the point (centre, centre, centre), `halfHeight`
  // model units shown above and below it; rendered at full quality.
  void LookDownZ(double centre, double halfHeight) {
    vtkCamera* camera = presenter->GetRenderer()->GetActiveCamera();
    camera->SetFocalPoint(centre, centre, centre);
    camera->SetPosition(centre, centre, 200);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(halfHeight);
    presenter->ResetCameraClippingRange();
    presenter->RenderHighQuality(true);
  }

  std::unique_ptr<RenderWindowVolume> volume;
  std::unique_ptr<x3DEngine> engine;
  std::unique_ptr<TWidget3D> widget;
  TPresenter3D* presenter = nullptr;
};

}  // namespace vltest
