// Picking the shell surface under the pointer through the main 3D view: the ray from the display
// point along the camera's view direction marches through the shell's voxels to the first
// crossing of the outer offset.  The shell is a distance field about a sphere (its iso-surface at
// the outer offset a sphere of that radius), placed away from the world origin.

#include "TImplantVTK.h"
#include "QVTKWidget3.h"
#include "TRenderWindow.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kN = 24;  // voxels per axis, one model unit each (voxel i centred at i + 0.5)
constexpr double kRadius = 6;
constexpr double kObjectCentre[3] = {12.5, 12.5, 12.5};  // a voxel centre
constexpr double kShellPosition[3] = {5, 0, 0};  // the shell object's placement in the world
constexpr int kWindowPixels = 256;

class FakeServices : public TViewServices {
 public:
  TRenderWindow* window = nullptr;
  TRenderWindow* GetRenderWindow() override { return window; }
};

class ShellSurfacePickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    widget = std::make_unique<QVTKWidget3>();
    widget->resize(kWindowPixels, kWindowPixels);
    view = std::make_unique<TRenderWindow>();
    view->SetVTKRenderWindow(widget->GetRenderWindow());
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    vltest::Settle();
    services.window = view.get();
    SetViewServices(&services);

    auto volume = vtkSmartPointer<vtkImageData>::New();
    volume->SetDimensions(kN, kN, kN);
    const double spacing = static_cast<double>(kN) / (kN - 1);  // cell size extent / dimension = 1
    volume->SetSpacing(spacing, spacing, spacing);
    volume->AllocateScalars(VTK_DOUBLE, 1);
    auto* values = static_cast<double*>(volume->GetScalarPointer());
    for (int k = 0; k < kN; ++k)
      for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) {
          const double c[3] = {i + 0.5, j + 0.5, k + 0.5};
          values[i + kN * (j + kN * k)] =
              std::sqrt(vtkMath::Distance2BetweenPoints(c, kObjectCentre)) - kRadius + 4;
        }
    shell->innerOffset = 1;
    shell->outerOffset = 4;
    shell->capDistance = 8;
    shell->SetShellVolume(volume);
    shell->SetPosition(kShellPosition);

    // A parallel camera looking along +z at the sphere's centre, a 32 x 32 unit view.
    vtkCamera* camera = view->GetRenderer()->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetFocalPoint(WorldCentre(0), WorldCentre(1), WorldCentre(2));
    camera->SetPosition(WorldCentre(0), WorldCentre(1), WorldCentre(2) - 100);
    camera->SetViewUp(0, 1, 0);
    camera->SetParallelScale(16);
    camera->SetClippingRange(50, 200);
  }
  void TearDown() override {
    SetViewServices(nullptr);
    view.reset();
    widget.reset();
  }

  static double WorldCentre(int a) { return kObjectCentre[a] + kShellPosition[a]; }
  void PixelOf(double x, double y, int out[2]) const {
    const double world[3] = {x, y, WorldCentre(2)};
    double display[3];
    view->WorldPointToDisplay(world, display);
    out[0] = static_cast<int>(std::lround(display[0]));
    out[1] = static_cast<int>(std::lround(display[1]));
  }

  FakeServices services;
  std::unique_ptr<TPolyObjectVTK> shell = std::make_unique<TImplantVTK>(nullptr);
  // The widget goes last: its window is also held by the view.
  std::unique_ptr<QVTKWidget3> widget;
  std::unique_ptr<TRenderWindow> view;
};

TEST_F(ShellSurfacePickTest, RayHitsTheFirstCrossingInFrontOfItsStart) {
  struct Case {
    const char* what;
    double offset[2];  // of the pixel from the sphere's centre, world units (on voxel centres)
    double nearPlane;  // distance of the camera's near plane: where the ray starts
    bool front;        // the front (true) or back face of the sphere
  };
  const Case cases[] = {
      {"centre, from outside the volume", {0, 0}, 50, true},
      {"off centre", {3, -2}, 50, true},
      {"start inside the volume", {2, 1}, 90, true},
      {"start inside the sphere", {0, 0}, 97, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->GetRenderer()->GetActiveCamera()->SetClippingRange(c.nearPlane, 200);
    int pixel[2];
    PixelOf(WorldCentre(0) + c.offset[0], WorldCentre(1) + c.offset[1], pixel);
    double hit[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    ASSERT_EQ(shell->PickShellSurface(pixel[0], pixel[1], hit, nullptr, normal), 1);
    const double radial[3] = {hit[0] - WorldCentre(0), hit[1] - WorldCentre(1), hit[2] - WorldCentre(2)};
    EXPECT_NEAR(vtkMath::Norm(radial), kRadius, 0.3);
    EXPECT_NEAR(radial[0], c.offset[0], 1e-9);
    EXPECT_NEAR(radial[1], c.offset[1], 1e-9);
    EXPECT_EQ(radial[2] < 0, c.front);
    // The normal, a unit vector against the values' growth: into the sphere here.
    EXPECT_NEAR(vtkMath::Norm(normal), 1.0, 1e-9);
    EXPECT_LT(vtkMath::Dot(normal, radial) / vtkMath::Norm(radial), -0.9);
  }
}

TEST_F(ShellSurfacePickTest, RaysThatCrossNoSurfaceReturnZero) {
  // Through the volume beside the sphere, and beside the volume.
  const double offsets[][2] = {{10.5, 10.5}, {0, 14}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(testing::Message() << o[0] << ", " << o[1]);
    int pixel[2];
    PixelOf(WorldCentre(0) + o[0], WorldCentre(1) + o[1], pixel);
    double hit[3] = {-7, -7, -7};
    EXPECT_EQ(shell->PickShellSurface(pixel[0], pixel[1], hit, nullptr), 0);
  }
  // The working copy is marched, not the live values: a surface only in the copy is found.
  std::vector<double> copy(shell->GetWorkingDistances());
  auto* live = static_cast<double*>(shell->GetShellVolume()->GetScalarPointer());
  for (int i = 0; i < kN * kN * kN; ++i) live[i] = 8;
  int pixel[2];
  PixelOf(WorldCentre(0), WorldCentre(1), pixel);
  double hit[3];
  EXPECT_EQ(shell->PickShellSurface(pixel[0], pixel[1], hit, nullptr), 0);
  EXPECT_EQ(shell->PickShellSurface(pixel[0], pixel[1], hit, copy.data()), 1);

  // Without a render window nothing is picked.
  services.window = nullptr;
  EXPECT_EQ(shell->PickShellSurface(pixel[0], pixel[1], hit, copy.data()), 0);
}

}  // namespace
