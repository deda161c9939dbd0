// The surface threshold preview in the planner window's 3D view under a real X server: the
// threshold shows the iso-surface VTK's own marching cubes finds in the volume, it follows the
// value, a value above every voxel shows nothing, the preview is drawn where the bone block lies,
// and clearing the threshold tint removes it.
#include "../../../tests/gl/Planner3DViewTest.h"

#include "TRawData.h"
#include "TRenderWindow.h"
#include "TVLSettingsSlider.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkMarchingCubes.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <vector>

namespace {

double Area(vtkPolyData* mesh) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  return mass->GetSurfaceArea();
}

class SurfaceThresholdPreview : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1000, 900);
    if (HasFatalFailure()) return;
    window = frmmainform->GetRenderWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  // The surface step's threshold row moved to the value (the row is made with the wizard's pages).
  void MoveThreshold(int value) {
    if (TVLSettingsSlider* row = frmmainform->surfaceThresholdSlider_) {
      row->setValueSilently(value);
      ASSERT_EQ(int(row->value()), value);
    }
    frmmainform->SurfaceThresholdChange(value);
  }
  bool Shown() const {
    vtkActor* actor = window->GetSurfacePreviewActor();
    return actor && window->GetRenderer()->GetActors()->IsItemPresent(actor);
  }

  vltest::PlannerHost host = vltest::BoneBlockHost();
  TRenderWindow* window = nullptr;
};

TEST_F(SurfaceThresholdPreview, ShowsTheIsoSurfaceOfTheThresholdUntilTheTintIsCleared) {
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(Shown());
  vtkImageData* image = frmmainform->RawData()->GetImageData();
  ASSERT_NE(image, nullptr);
  // The 40-voxel volume needs no reduction: the preview is the full iso-surface.
  for (int threshold : {400, 1100}) {
    SCOPED_TRACE(threshold);
    MoveThreshold(threshold);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(window->GetSurfacePreviewValue(), threshold);
    vtkNew<vtkMarchingCubes> peer;
    peer->SetInputData(image);
    peer->SetValue(0, threshold);
    peer->Update();
    vtkPolyData* preview = window->GetSurfacePreviewMesh();
    ASSERT_GT(preview->GetNumberOfPoints(), 0);
    double got[6], want[6];
    preview->GetBounds(got);
    peer->GetOutput()->GetBounds(want);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
    EXPECT_NEAR(Area(preview), Area(peer->GetOutput()), 0.01 * Area(peer->GetOutput()));
  }
  // The block's face at 1100 lies three quarters of the way from the air voxel to the bone.
  double bounds[6];
  window->GetSurfacePreviewMesh()->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], 3.75, 1e-6);
  EXPECT_NEAR(bounds[1], 15.25, 1e-6);

  // Drawn where the block is, in the preview's colour, with the volume out of the way.
  presenter->SetVolumeVisible(0);
  LookDownZ(20, 20, 20, 25);
  window->RenderHighQuality(true);
  int pixels[2];
  window->GetWindowSize(pixels);
  std::vector<unsigned char> rgb(static_cast<size_t>(pixels[0]) * static_cast<size_t>(pixels[1]) * 3);
  TRenderWindow::ReadPixels(window->GetVTKRenderWindow(), rgb.data());
  const auto colourAt = [&](double x, double y) {
    const double world[3] = {x, y, 30};
    double display[3];
    window->WorldPointToDisplay(world, display);
    const size_t at = (size_t(std::lround(display[1])) * size_t(pixels[0]) + size_t(std::lround(display[0]))) * 3;
    return QColor(rgb[at], rgb[at + 1], rgb[at + 2]);
  };
  const QColor block = colourAt(10, 20), air = colourAt(30, 20);
  EXPECT_GT(block.red(), air.red() + 60) << "the block's top face is lit";
  EXPECT_GE(block.red(), block.blue()) << "a warm bone colour";

  // Above every voxel: nothing to show, but the preview stays on for the next value.
  window->SetSurfacePreview(TRenderWindow::kSurfacePreviewIso, 2000);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(window->GetSurfacePreviewMesh()->GetNumberOfPoints(), 0);

  frmmainform->ClearThresholdOverlay();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(window->GetSurfacePreviewValue(), -1);
  EXPECT_EQ(window->GetSurfacePreviewMesh(), nullptr);
}

}  // namespace
