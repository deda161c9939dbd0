// A new renderer's width-to-height ratio before its camera is framed: VTK keeps the square default
// when its record of the last computation happens to match the window (as it does when a new
// renderer takes the memory of an earlier one of the same size); RefreshViewportShape gives the
// window's own shape, so the framing distance is that of a renderer that computed it afresh.

#include <gtest/gtest.h>

#include "ViewportShape.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace {

struct Scene {
  Scene(int width, int height, const double viewport[4]) {
    window->SetOffScreenRendering(1);
    window->SetSize(width, height);
    window->AddRenderer(renderer);
    renderer->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    mapper->SetInputConnection(cube->GetOutputPort());
    actor->SetMapper(mapper);
    renderer->AddActor(actor);
  }
  double FramedDistance() {
    renderer->ResetCamera();
    return renderer->GetActiveCamera()->GetDistance();
  }
  vtkNew<vtkRenderWindow> window;
  vtkNew<vtkRenderer> renderer;
  vtkNew<vtkCubeSource> cube;
  vtkNew<vtkPolyDataMapper> mapper;
  vtkNew<vtkActor> actor;
};

TEST(ViewportShape, AStaleRecordNoLongerLeavesTheSquareShape) {
  struct Case {
    int width, height;
    double viewport[4];
    double ratio;
  } const cases[] = {
      {250, 400, {0, 0, 1, 1}, 0.625},
      {400, 250, {0, 0, 1, 1}, 1.6},
      {400, 400, {0, 0, 0.5, 1}, 0.5},
      {300, 300, {0, 0, 1, 1}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " viewport width " << c.viewport[2]);
    Scene fresh(c.width, c.height, c.viewport);
    const double wanted = fresh.FramedDistance();

    Scene stale(c.width, c.height, c.viewport);
    stale.renderer->ComputeAspect();
    const double square[2] = {1, 1};
    stale.renderer->SetAspect(square);
    // The record matches, so VTK keeps what it finds: the fault this guards against.
    stale.renderer->ComputeAspect();
    EXPECT_DOUBLE_EQ(stale.renderer->GetAspect()[0], 1.0);

    RefreshViewportShape(stale.renderer);
    EXPECT_NEAR(stale.renderer->GetAspect()[0], c.ratio, 1e-12);
    EXPECT_NEAR(stale.FramedDistance(), wanted, 1e-9);
  }
}

TEST(ViewportShape, WithoutAWindowNothingChanges) {
  vtkNew<vtkRenderer> renderer;
  RefreshViewportShape(renderer);
  RefreshViewportShape(nullptr);
  EXPECT_DOUBLE_EQ(renderer->GetAspect()[0], 1.0);
}

}  // namespace
