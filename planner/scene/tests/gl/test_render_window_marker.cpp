// The 3D view's render window with a real (off-screen) VTK window: attaching and detaching, merged
// render requests, and the marker label placed on the projected marker centre.

#include "TRenderWindow.h"
#include "TestSupport.h"
#include "xMarker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRendererCollection.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

class RenderWindowTest : public ::testing::Test {
 protected:
  RenderWindowTest() {
    vltest::App();
    window->SetOffScreenRendering(1);
    window->SetSize(kWidth, kHeight);
  }

  // Parallel projection looking down -z at the origin, 50 units from the centre to the top edge:
  // 2 pixels per unit, the origin at pixel (150, 100).
  void LookDownZ() {
    vtkCamera* camera = renderWindow.GetRenderer()->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 100);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(50);
    renderWindow.GetRenderer()->ResetCameraClippingRange(-100, 100, -100, 100, -100, 100);
  }

  vtkNew<vtkRenderWindow> window;
  TRenderWindow renderWindow;
};

TEST_F(RenderWindowTest, AttachingMovesTheRendererAndSetsTheWindowUp) {
  EXPECT_TRUE(renderWindow.GetRenderer()->GetActiveCamera()->GetParallelProjection());
  renderWindow.SetVTKRenderWindow(window);
  renderWindow.SetVTKRenderWindow(window);  // twice changes nothing
  // The view's renderer and the layer that draws implants over the X-ray look.
  EXPECT_EQ(window->GetRenderers()->GetNumberOfItems(), 2);
  EXPECT_TRUE(window->HasRenderer(renderWindow.GetRenderer()));
  EXPECT_EQ(renderWindow.GetRenderer()->GetRenderWindow(), window.Get());
  EXPECT_EQ(window->GetSwapBuffers(), 1);  // VTK 9 presents a frame to Qt only on a swap
  EXPECT_EQ(window->GetMultiSamples(), 0);

  renderWindow.SetVTKRenderWindow(nullptr);
  EXPECT_EQ(window->GetRenderers()->GetNumberOfItems(), 0);
  EXPECT_EQ(renderWindow.GetVTKRenderWindow(), nullptr);
  // Without a window renders are counted but nothing is drawn.
  renderWindow.Render();
  renderWindow.RequestRender(1);
  EXPECT_FALSE(renderWindow.IsRenderPending());
  EXPECT_EQ(renderWindow.GetFrameCount(), 0);
  EXPECT_EQ(renderWindow.GetRenderCount(), 2);
}

TEST_F(RenderWindowTest, RequestsOfOneEventLoopTurnBecomeOneFrame) {
  renderWindow.SetVTKRenderWindow(window);
  EXPECT_FALSE(renderWindow.RequestRender(1));
  renderWindow.RequestRender(1);
  renderWindow.RequestRender(1);
  EXPECT_EQ(renderWindow.GetFrameCount(), 0);
  EXPECT_EQ(renderWindow.IsViewChanged(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(renderWindow.GetFrameCount(), 1);
  EXPECT_EQ(renderWindow.IsViewChanged(), 0);
  EXPECT_EQ(renderWindow.GetRenderCount(), 3);

  // A direct render answers a waiting request too.
  renderWindow.RequestRender(1);
  renderWindow.RenderProgressive();
  QCoreApplication::processEvents();
  EXPECT_EQ(renderWindow.GetFrameCount(), 2);
  // After every render the window keeps the still (high) quality as its desired rate.
  EXPECT_DOUBLE_EQ(window->GetDesiredUpdateRate(), renderWindow.GetHighRenderQuality());
  renderWindow.RenderInteractive();
  EXPECT_EQ(renderWindow.GetFrameCount(), 3);
  EXPECT_DOUBLE_EQ(window->GetDesiredUpdateRate(), renderWindow.GetHighRenderQuality());
}

TEST_F(RenderWindowTest, TheLabelSitsOnTheProjectedMarkerCentre) {
  renderWindow.SetVTKRenderWindow(window);
  LookDownZ();
  const double point[3] = {10.3, -5.6, 4};
  xMarker marker(&renderWindow, point, "36", Qt::yellow, 3.0);
  int expected[2] = {170, 88};  // (150 + 2 * 10.3, 100 - 2 * 5.6), truncated
  int* at = marker.GetLabel()->GetPositionCoordinate()->GetComputedDisplayValue(
      renderWindow.GetRenderer());
  EXPECT_EQ(at[0], expected[0]);
  EXPECT_EQ(at[1], expected[1]);

  // The label follows a move, and a camera change once the owner asks for it.
  const double moved[3] = {-20.2, 30.9, 0};
  marker.SetPosition(moved);
  at = marker.GetLabel()->GetPositionCoordinate()->GetComputedDisplayValue(
      renderWindow.GetRenderer());
  EXPECT_EQ(at[0], 109);  // 150 - 40.4 = 109.6
  EXPECT_EQ(at[1], 161);  // 100 + 61.8 = 161.8
  renderWindow.GetRenderer()->GetActiveCamera()->SetParallelScale(100);
  marker.UpdateLabelPosition();
  at = marker.GetLabel()->GetPositionCoordinate()->GetComputedDisplayValue(
      renderWindow.GetRenderer());
  EXPECT_EQ(at[0], 129);  // 150 - 20.2 = 129.8
  EXPECT_EQ(at[1], 130);  // 100 + 30.9 = 130.9

  // A marker without text keeps its label where it is.
  marker.SetText("");
  renderWindow.GetRenderer()->GetActiveCamera()->SetParallelScale(50);
  marker.UpdateLabelPosition();
  at = marker.GetLabel()->GetPositionCoordinate()->GetComputedDisplayValue(
      renderWindow.GetRenderer());
  EXPECT_EQ(at[0], 129);
  renderWindow.Render();
  EXPECT_EQ(renderWindow.GetFrameCount(), 1);
}

TEST_F(RenderWindowTest, RestoringAMarkerRendersItsWindow) {
  renderWindow.SetVTKRenderWindow(window);
  LookDownZ();
  const double point[3] = {0, 0, 0};
  xMarker marker(&renderWindow, point, "1", Qt::red, 3.0);
  const int slot = marker.SaveUndoState(0);
  EXPECT_EQ(marker.RestoreUndoState(slot), 1);
  EXPECT_EQ(renderWindow.GetFrameCount(), 1);
}

// Display-to-world conversion without a window (given size) agrees with the renderer's own
// conversion through an attached window, in parallel and perspective projection.
TEST_F(RenderWindowTest, DisplayToWorldMatchesTheRendererWithAndWithoutWindow) {
  for (bool parallel : {true, false}) {
    SCOPED_TRACE(parallel);
    LookDownZ();
    renderWindow.GetRenderer()->GetActiveCamera()->SetParallelProjection(parallel);
    renderWindow.SetWindowSize(kWidth, kHeight);
    const double display[][3] = {{0, 0, 0}, {150, 100, 0.5}, {299, 17, 0.25}, {3, 199, 0.9}};
    std::vector<std::array<double, 3>> alone;
    for (const auto& d : display) {
      std::array<double, 3> w{};
      renderWindow.DisplayToWorldPoint(d[0], d[1], d[2], w.data());
      alone.push_back(w);
    }
    renderWindow.SetVTKRenderWindow(window);
    vtkRenderer* renderer = renderWindow.GetRenderer();
    for (size_t i = 0; i < alone.size(); ++i) {
      renderer->SetDisplayPoint(display[i][0], display[i][1], display[i][2]);
      renderer->DisplayToWorld();
      double world[4];
      renderer->GetWorldPoint(world);
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(alone[i][size_t(axis)], world[axis] / world[3], 1e-6) << i << " " << axis;
    }
    if (parallel) {
      EXPECT_NEAR(renderWindow.DisplayToWorldLength(4), std::sqrt(8.0), 1e-9);
    }
    double direction[3];
    renderWindow.GetCameraDirection(direction);
    EXPECT_NEAR(direction[2], -1.0, 1e-12);
    int size[2];
    renderWindow.GetWindowSize(size);
    EXPECT_EQ(size[0], kWidth);
    EXPECT_EQ(size[1], kHeight);
    renderWindow.SetVTKRenderWindow(nullptr);
  }
}

}  // namespace
