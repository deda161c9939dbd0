#include <gtest/gtest.h>

#include "xMeshLabel.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double radius, const double centre[3], int resolution = 40) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(centre[0], centre[1], centre[2]);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->Update();
  return sphere->GetOutput();
}

vtkUnsignedCharArray* UndercutArray(xMeshLabel& label) {
  return vtkUnsignedCharArray::SafeDownCast(label.GetMesh()->GetPointData()->GetArray("Undercut"));
}

// The value at the voxel nearest to the world point (the label's transform maps the grid).
double VoxelAt(xVolumeLabel& label, const double world[3]) {
  double local[3];
  label.GetTransformInv()->TransformPoint(world, local);
  vtkImageData* image = label.GetVolume();
  int ijk[3];
  double pcoords[3];
  if (!image->ComputeStructuredCoordinates(local, ijk, pcoords)) return -1e9;
  for (int a = 0; a < 3; ++a) ijk[a] += pcoords[a] > 0.5 ? 1 : 0;
  return image->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0);
}

}  // namespace

TEST(UndercutPreview, ASphereSeenAlongItsAxisHidesExactlyItsLowerVerticesAndTheOverlayIsUndone) {
  const double centre[3] = {0, 0, 0};
  // The preview's vertical is the label's local z: placed turned by 90 degrees about x, the
  // world direction that reaches local +z is world -y.
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned);
    xMeshLabel label(QStringLiteral("model"), 1, 1, Sphere(5.0, centre), false);
    vtkNew<vtkTransform> frame;
    if (turned) frame->RotateX(90.0);
    label.SetTransform(frame->GetMatrix());
    vtkPolyData* mesh = label.GetMesh();
    vtkNew<vtkFloatArray> before;
    before->SetName("Before");
    before->SetNumberOfTuples(mesh->GetNumberOfPoints());
    before->Fill(1.0f);
    mesh->GetPointData()->AddArray(before);
    mesh->GetPointData()->SetActiveScalars("Before");
    ASSERT_NE(mesh->GetPointData()->GetNormals(), nullptr);

    const double up[3] = {0.0, turned ? -1.0 : 0.0, turned ? 0.0 : 1.0};
    {
      xUndercutPreview preview(&label, up, true, false);
      ASSERT_NE(preview.GetOverlayActor(), nullptr);
      EXPECT_FALSE(label.GetActor()->GetVisibility());
      preview.Refresh(false);
      vtkUnsignedCharArray* values = UndercutArray(label);
      ASSERT_NE(values, nullptr);
      EXPECT_EQ(mesh->GetPointData()->GetScalars(), values);
      vtkDataArray* normals = mesh->GetPointData()->GetNormals();
      int hidden = 0;
      for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        const bool below = normals->GetComponent(i, 2) < 0.0;
        hidden += below;
        EXPECT_EQ(values->GetValue(i), below ? 0 : 255) << i << " n.z " << normals->GetComponent(i, 2);
      }
      EXPECT_GT(hidden, 100);
      // Turned the other way, the upper half is the hidden one; the array is reused.
      const double down[3] = {-up[0], -up[1], -up[2]};
      preview.SetDirection(down, false);
      EXPECT_EQ(UndercutArray(label), values);
      for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        if (std::fabs(normals->GetComponent(i, 2)) > 1e-3) {
          EXPECT_EQ(values->GetValue(i), normals->GetComponent(i, 2) > 0.0 ? 0 : 255) << i;
        }
      }
    }
    EXPECT_EQ(UndercutArray(label), nullptr);
    ASSERT_NE(mesh->GetPointData()->GetScalars(), nullptr);
    EXPECT_STREQ(mesh->GetPointData()->GetScalars()->GetName(), "Before");
    EXPECT_TRUE(label.GetActor()->GetVisibility());
  }
}

// While a preview draws the model, every update of the model's actor (each view update runs one,
// and so does a tick in the object tree) keeps the own actor hidden; the visible flag stays what
// the user sets.  Previews nest; once the last has gone the actor follows the flag again.
TEST(UndercutPreview, WhileAPreviewDrawsTheModelItsOwnActorStaysHiddenAndTheFlagIsLeftAlone) {
  const double centre[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  for (const bool shownAtTheEnd : {true, false}) {
    SCOPED_TRACE(shownAtTheEnd);
    xMeshLabel label(QStringLiteral("model"), 1, 1, Sphere(5.0, centre, 12), false);
    {
      xUndercutPreview preview(&label, up, true, false);
      EXPECT_TRUE(label.IsVisible());
      label.UpdateActor();
      EXPECT_EQ(label.GetActor()->GetVisibility(), 0) << "a view update";
      label.SetVisible(false);
      label.SetVisible(true);
      EXPECT_TRUE(label.IsVisible());
      EXPECT_EQ(label.GetActor()->GetVisibility(), 0) << "ticked again";
      { xUndercutPreview inner(&label, up, true, false); }
      label.UpdateActor();
      EXPECT_EQ(label.GetActor()->GetVisibility(), 0) << "the outer preview still draws the model";
      label.SetVisible(shownAtTheEnd);
    }
    EXPECT_EQ(label.IsVisible(), shownAtTheEnd);
    EXPECT_EQ(label.GetActor()->GetVisibility(), shownAtTheEnd ? 1 : 0);
    label.UpdateActor();
    EXPECT_EQ(label.GetActor()->GetVisibility(), shownAtTheEnd ? 1 : 0);
  }
}

TEST(UndercutPreview, AVertexFacingTheDirectionIsHiddenUnderAnOverhang) {
  // A small ball under a large one: the small ball's top faces up but lies in the shadow.
  const double high[3] = {0, 0, 10}, low[3] = {0, 0, 0};
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(Sphere(5.0, high));
  both->AddInputData(Sphere(2.0, low));
  both->Update();
  xMeshLabel label(QStringLiteral("model"), 1, 1, both->GetOutput(), false);
  const double up[3] = {0, 0, 1};
  xUndercutPreview preview(&label, up, true, true);
  preview.Refresh(false);
  vtkUnsignedCharArray* values = UndercutArray(label);
  ASSERT_NE(values, nullptr);
  vtkPolyData* mesh = label.GetMesh();
  int shadowedTops = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (p[2] < 1.0 || p[2] > 2.5) continue;  // the top of the small ball
    ++shadowedTops;
    EXPECT_EQ(values->GetValue(i), 0) << i;
  }
  EXPECT_GT(shadowedTops, 20);
  // The large ball's top is seen.
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    if (p[2] > 12.0) {
      EXPECT_EQ(values->GetValue(i), 255) << i;
    }
  }
}

TEST(UndercutPreview, TheUndercutVolumeOfASphereIsTheSphereWithItsShadowToTheGridsFarSide) {
  const double centre[3] = {1, 2, 3};
  auto sphere = Sphere(5.0, centre, 60);
  xMeshLabel label(QStringLiteral("model"), 1, 1, sphere, false);
  const double up[3] = {0, 0, 1};
  xUndercutPreview preview(&label, up, false, false);
  preview.SetSampleCount(90);
  xVolumeLabel target(QStringLiteral("undercut"), 25, 2);
  const float bounds[6] = {1, 1, 1, 1, 1, 1};
  ASSERT_TRUE(preview.ComputeUndercutVolume(&label, &target, 0.0f, 0.0f, 0.0f, 0, bounds, false));
  EXPECT_GT(target.GetCapValue(), 0.0);

  // Inside: positive.  Voxels inside times the voxel volume against the closed form: the upper
  // half ball, and the cylinder under the equator down to the grid's lower end along z.
  vtkImageData* image = target.GetVolume();
  double spacing[3];
  image->GetSpacing(spacing);
  const double* values = static_cast<const double*>(image->GetScalarPointer());
  vtkIdType inside = 0;
  double lowest = 1e9;
  const vtkIdType count = image->GetNumberOfPoints();
  for (vtkIdType i = 0; i < count; ++i) {
    double local[3], world[3];
    image->GetPoint(i, local);
    target.GetTransform()->TransformPoint(local, world);
    lowest = std::min(lowest, world[2]);
    inside += values[i] > 0.0;
  }
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(sphere);
  mass->Update();
  const double depth = centre[2] - (lowest - 0.5 * spacing[0]);
  const double expected = 0.5 * mass->GetVolume() + vtkMath::Pi() * 25.0 * depth;
  EXPECT_NEAR(inside * spacing[0] * spacing[1] * spacing[2], expected, 0.03 * expected);

  const double top[3] = {1, 2, 7.5}, underneath[3] = {1, 2, centre[2] - 6.0}, beside[3] = {7.5, 2, 3};
  EXPECT_GT(VoxelAt(target, top), 0.0);  // within the ball
  EXPECT_GT(VoxelAt(target, underneath), 0.0);  // in its shadow
  EXPECT_LT(VoxelAt(target, beside), 0.0);

  // An empty model: false, the target as it was.
  xMeshLabel empty(QStringLiteral("empty"), 1, 3, nullptr, false);
  xVolumeLabel untouched(QStringLiteral("undercut"), 25, 4);
  EXPECT_FALSE(preview.ComputeUndercutVolume(&empty, &untouched, 0.2f, 0.0f, 0.0f, 0, bounds, false));
  EXPECT_EQ(untouched.GetVoxelCount(), 0);
}

TEST(UndercutPreview, OffsetRetentionAndSmoothingShapeTheVolume) {
  const double centre[3] = {0, 0, 0};
  auto sphere = Sphere(4.0, centre, 40);
  xMeshLabel label(QStringLiteral("model"), 1, 1, sphere, false);
  const double up[3] = {0, 0, 1};
  const float bounds[6] = {1, 1, 1, 1, 1, 1};
  struct Case {
    float offset, retention, smooth;
    int repair;
  };
  // Plain, grown by 0.5, a retention of 0.6 mm, smoothed by 1.5 mm, repaired.
  const Case cases[] = {{0.0f, 0.0f, 0.0f, 0}, {0.5f, 0.0f, 0.0f, 0}, {0.0f, 0.6f, 0.0f, 0},
                        {0.3f, 0.0f, 1.5f, 0}, {0.0f, 0.0f, 0.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.retention << " " << c.smooth << " " << c.repair);
    xUndercutPreview preview(&label, up, false, false);
    preview.SetSampleCount(70);
    xVolumeLabel target(QStringLiteral("undercut"), 25, 2);
    ASSERT_TRUE(preview.ComputeUndercutVolume(&label, &target, c.offset, c.retention, c.smooth, c.repair, bounds,
                                              false));
    // The model lies inside, grown by the offset.
    const double top[3] = {0, 0, 3.7 + 0.5 * c.offset}, side[3] = {3.7 + 0.5 * c.offset, 0, 0};
    EXPECT_GT(VoxelAt(target, top), 0.0);
    EXPECT_GT(VoxelAt(target, side), 0.0);
    const double outside[3] = {0, 0, 4.0 + c.offset + c.smooth + 0.6};
    EXPECT_LT(VoxelAt(target, outside), 0.0);
    // Under the ball near its rim the shadow is filled, unless a retention leaves a groove: the
    // rows that pass 0.3 mm inside the rim rise to 0.3 mm outside behind it.
    if (c.offset == 0.0f && c.smooth == 0.0f) {
      const double underRim[3] = {3.7, 0, -3.0};
      if (c.retention > 0.0f) {
        EXPECT_LT(VoxelAt(target, underRim), 0.0);
      } else {
        EXPECT_GT(VoxelAt(target, underRim), 0.0);
      }
    }
    const double underCentre[3] = {0, 0, -4.8};
    EXPECT_GT(VoxelAt(target, underCentre), 0.0);
  }
}
