// The impression tools (33 cylinder, 34 slot) in a CAD 3D view looking down on a voxel block
// (|x|, |y| <= 4.5, -3 <= z <= 2, spacing 0.2): hovering presses a live preview that leaving the
// tool takes back voxel for voxel; a click commits "Use Extrusion Tool", whose removed volume
// (vtkMassProperties of the surface) is pi r'^2 h' / 2 for a cylinder centred on the top face; undo
// and redo keep the tool's backup in step; the axis follows the view or the surface normal, a pin
// in front of the block takes over, and a Shift wheel step re-presses a larger shape at once.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CADViewHost.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xPinLabel.h"
#include "xPropertyTable.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xVLVolumeImpressionWidget.h"
#include "xVisualLabel.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <vtkCylinderSource.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kSpacing = 0.2;

std::shared_ptr<xVolumeLabel> BlockLabel() {
  auto label = std::make_shared<xVolumeLabel>("block", 25, 1);
  const int dims[3] = {61, 61, 41};
  const double spacing[3] = {kSpacing, kSpacing, kSpacing};
  const double origin[3] = {-6, -6, -4};
  label->SetGrid(dims, spacing, origin);
  double* values = label->GetVolumeValues();
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = origin[0] + i * kSpacing, y = origin[1] + j * kSpacing, z = origin[2] + k * kSpacing;
        values[i + dims[0] * (j + dims[1] * k)] =
            std::min({4.5 - std::abs(x), 4.5 - std::abs(y), 2.0 - z, z + 3.0});
      }
  label->UpdatePipeline();
  return label;
}

std::vector<double> Voxels(const xVolumeLabel& label) {
  return {label.GetVolumeValues(), label.GetVolumeValues() + label.GetVoxelCount()};
}

double SurfaceVolume(xVolumeLabel& label) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(label.GetMesh());
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  return mass->GetVolume();
}

struct ImpressionView : ::testing::Test {
  ImpressionView() {
    xPropertyTable::Build();
    InstallToolFactory(runtime.mode.get());
    host.LookDown();
    block = BlockLabel();
    runtime.document->AddObject(block, false);
    runtime.document->GetSelection() = {block.get()};
    host.layout->UpdateViews(true, nullptr);
    host.Render();
    original = Voxels(*block);
    originalVolume = SurfaceVolume(*block);
  }
  ~ImpressionView() override {
    runtime.mode->SetTool(0);
    runtime.undo->Clear();
    block->LeaveViews();
    xPropertyTable::Release();
  }
  xVLVolumeImpressionWidget* Open(int id) {
    runtime.mode->SetTool(id);
    tool = dynamic_cast<xVLVolumeImpressionWidget*>(runtime.mode->GetActiveWidget());
    return tool;
  }
  bool Hover(double x, double y) {
    const auto p = host.Pixel(x, y, 2.0);
    return tool->OnMouseMove(p[0], p[1], p[0], p[1], 0, host.view, nullptr);
  }
  void Click(double x, double y) {
    const auto p = host.Pixel(x, y, 2.0);
    tool->OnLeftButtonDown(p[0], p[1], 0, host.view);
    tool->OnLeftButtonUp(p[0], p[1], 0, host.view);
  }
  std::array<double, 3> Axis() const {
    std::array<double, 3> z{{0, 0, 1}};
    tool->GetToolTransform()->TransformVector(z.data(), z.data());
    return z;
  }

  struct AppFirst {
    AppFirst() { vltest::App(); }
  } app;
  CADRuntimeFixture runtime;
  CADViewHost host;
  std::shared_ptr<xVolumeLabel> block;
  std::vector<double> original;
  double originalVolume = 0;
  xVLVolumeImpressionWidget* tool = nullptr;
};

}  // namespace

TEST_F(ImpressionView, HoverPreviewsAndLeavingRestoresEveryVoxel) {
  ASSERT_TRUE(Open(33));
  EXPECT_EQ(tool->GetTitle(), "Cylinder Extrusion");
  EXPECT_FALSE(Hover(5.5, 5.5));  // beside the block
  EXPECT_EQ(Voxels(*block), original);
  EXPECT_TRUE(Hover(0.3, -0.4));
  EXPECT_LT(SurfaceVolume(*block), originalVolume - 1.0);
  EXPECT_TRUE(Hover(-3.0, 3.0));  // the previous preview is gone before the next is pressed
  const double p[3] = {0.3, -0.4, 1.5};
  double value = 0;
  ASSERT_TRUE(block->SampleAt(p, value));
  EXPECT_GT(value, 0);
  runtime.mode->SetTool(0);
  EXPECT_EQ(Voxels(*block), original);
  EXPECT_TRUE(block->ImpressionShapes().empty());
  EXPECT_FALSE(runtime.undo->CanUndo());
}

TEST_F(ImpressionView, ClickRemovesTheCylinderAndUndoRestoresBothVolumes) {
  ASSERT_TRUE(Open(33));
  xVolumeImpressionParams& p = tool->GetParams();
  p.ImpressionSize.Set(3.0f);
  p.ImpressionHeight.Set(4.0f);
  Click(0, 0);
  ASSERT_TRUE(runtime.undo->CanUndo());
  EXPECT_EQ(runtime.undo->GetUndoText(), "Use Extrusion Tool");
  const double r = 1.5 - 2 * kSpacing, h = 4.0 - 4 * kSpacing;  // centred on the top face: half inside
  const double expected = vtkMath::Pi() * r * r * h / 2;
  EXPECT_NEAR(originalVolume - SurfaceVolume(*block), expected, 0.06 * expected);
  const std::vector<double> committed = Voxels(*block);
  EXPECT_EQ(Voxels(*tool->GetBackup()), committed);
  ASSERT_EQ(block->ImpressionShapes().size(), 1u);

  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(Voxels(*block), original);
  EXPECT_EQ(Voxels(*tool->GetBackup()), original);
  EXPECT_TRUE(block->ImpressionShapes().empty());
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_EQ(Voxels(*block), committed);
  EXPECT_EQ(Voxels(*tool->GetBackup()), committed);

  // Leaving keeps the commit; the block's own record still undoes it.
  runtime.mode->SetTool(0);
  EXPECT_EQ(Voxels(*block), committed);
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(Voxels(*block), original);
}

TEST_F(ImpressionView, AxisFollowsViewOrNormalAndTheWheelPressesAtOnce) {
  ASSERT_TRUE(Open(34));
  EXPECT_EQ(tool->GetTitle(), "Slot Extrusion");
  ASSERT_TRUE(Hover(1.0, 1.0));
  EXPECT_NEAR(Axis()[2], -1.0, 1e-6);  // the view looks down
  tool->GetParams().NormalToSurface.Set(true);
  ASSERT_TRUE(Hover(1.0, 1.0));
  EXPECT_NEAR(Axis()[2], 1.0, 1e-3);  // the top face's normal
  const std::vector<double> before = Voxels(*block);
  const float size = tool->GetParams().ImpressionSize.GetValue();
  EXPECT_TRUE(tool->OnMouseWheel(1.0, 1, host.view));
  EXPECT_FLOAT_EQ(tool->GetParams().ImpressionSize.GetValue(), size + 0.5f);
  EXPECT_NE(Voxels(*block), before);
  EXPECT_FALSE(tool->OnMouseWheel(1.0, 0, host.view));
}

TEST_F(ImpressionView, APinInFrontOfTheBlockPlacesTheShapeAlongItsAxis) {
  // A standing pin part (radius 0.8, z from 2.5 to 5.5) over the block at x = 2.
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(0.8);
  cylinder->SetHeight(3.0);
  cylinder->SetResolution(24);
  vtkNew<vtkTransform> standUp;
  standUp->PostMultiply();
  standUp->RotateX(90);
  standUp->Translate(2.0, 0.0, 4.0);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputConnection(cylinder->GetOutputPort());
  placed->SetTransform(standUp);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(placed->GetOutputPort());
  triangles->Update();
  auto pin = std::make_shared<xPinLabel>("pin", 1, 2, triangles->GetOutput());
  pin->SetPosition({{2.0, 0.0, 3.0}});
  pin->SetAxis({{1.0, 0.0, 1.0}});
  ASSERT_NE(pin->GetOrCreateSubLabel(43, triangles->GetOutput()), nullptr);
  runtime.document->AddObject(pin, false);
  host.layout->UpdateViews(true, nullptr);
  host.Render();
  ASSERT_TRUE(Open(33));
  ASSERT_TRUE(Hover(2.0, 0.0));
  double p[3] = {0, 0, 0};
  tool->GetToolTransform()->GetPosition(p);
  EXPECT_NEAR(p[0], 2.0, 1e-6);
  EXPECT_NEAR(p[2], 3.0, 1e-6);
  const auto a = Axis();
  EXPECT_NEAR(a[0], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(a[2], std::sqrt(0.5), 1e-6);
  // Beside the pin the block's own point and the view direction hold again.
  ASSERT_TRUE(Hover(-2.0, 0.0));
  tool->GetToolTransform()->GetPosition(p);
  EXPECT_NEAR(p[0], -2.0, 0.05);
  EXPECT_NEAR(p[2], 2.0, 0.05);
  pin->LeaveViews();
}
