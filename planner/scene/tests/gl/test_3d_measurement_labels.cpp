// The 3D measurement's labels on a real (off-screen) VTK window: placed at the projection of the
// distance's midpoint (18 pixels to the left) and of the angle's vertex, and following the camera
// when the owner asks.

#include "../FakePlannerServices.h"
#include "PlannerGlobals.h"
#include "T3DMeasurementActors.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTextActor.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

class MeasurementLabelTest : public ::testing::Test {
 protected:
  MeasurementLabelTest() {
    vltest::App();
    window->SetOffScreenRendering(1);
    window->SetSize(kWidth, kHeight);
    renderWindow.SetVTKRenderWindow(window);
    services.renderWindow = &renderWindow;
    // Parallel projection looking down -z at the origin, 50 units from the centre to the top
    // edge: 2 pixels per unit, the origin at pixel (150, 100).
    vtkCamera* camera = renderWindow.GetRenderer()->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 100);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(50);
    renderWindow.GetRenderer()->ResetCameraClippingRange(-100, 100, -100, 100, -100, 100);
    // A volume of 0.5 mm voxels for the millimetre texts.
    const int dims[3] = {4, 4, 4};
    const double spacing[3] = {0.5, 0.5, 0.5};
    std::vector<double> positions(12, 0.0);
    for (int k = 0; k < 4; ++k) positions[8 + k] = k * 0.5;
    volume = std::make_unique<TRawData>(voxels.data(), dims, spacing, nullptr, positions.data(),
                                        0, 100);
    xRawDataGlobal = volume.get();
  }
  ~MeasurementLabelTest() override {
    xRawDataGlobal = nullptr;
    renderWindow.SetVTKRenderWindow(nullptr);
  }

  static std::vector<int> Position(vtkTextActor* label) {
    const double* d = label->GetPosition();
    return {static_cast<int>(d[0]), static_cast<int>(d[1])};
  }

  scenetest::FakePlannerServices services;
  vtkNew<vtkRenderWindow> window;
  TRenderWindow renderWindow;
  std::vector<short> voxels = std::vector<short>(64, 0);
  std::unique_ptr<TRawData> volume;
};

TEST_F(MeasurementLabelTest, LabelsSitAtTheProjectedMidpointAndVertex) {
  T3DMeasurementActors actors(renderWindow.GetRenderer());
  actors.SetMode(T3DMeasurementActors::kAngleMode);
  // An eighth of a unit off the grid: the projections fall between whole pixels, so their
  // truncation is what shows.
  const double a[3] = {10.125, 20.125, 0};
  const double b[3] = {30.125, 20.125, 0};
  const double vertex[3] = {20.125, -9.875, 0};
  actors.SetPoint(a, 0);
  actors.SetPoint(b, 1);
  actors.SetPoint(vertex, 2);
  window->Render();
  // Midpoint: pixel (190.25, 140.25), 18 to the left; vertex: pixel (190.25, 80.25).
  EXPECT_EQ(Position(actors.GetLengthLabel()), (std::vector<int>{172, 140}));
  EXPECT_EQ(Position(actors.GetAngleLabel()), (std::vector<int>{190, 80}));
  EXPECT_EQ(actors.GetLengthText(), "10.0mm");

  // Zoomed in twice: the labels follow once the owner asks.
  renderWindow.GetRenderer()->GetActiveCamera()->SetParallelScale(25);
  actors.UpdateView();
  EXPECT_EQ(Position(actors.GetLengthLabel()), (std::vector<int>{212, 180}));
  EXPECT_EQ(Position(actors.GetAngleLabel()), (std::vector<int>{230, 60}));
  EXPECT_NEAR(actors.GetSphereSource(0)->GetRadius(), renderWindow.DisplayToWorldLength(4), 1e-12);
}

}  // namespace
