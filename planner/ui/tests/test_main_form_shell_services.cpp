// The main window's shell services on a real planner window: placed-mesh objects made from a
// mesh, found and deleted by name, the guarded undercut item and shell volume object, and the
// colour option that rebuilds the undercut surface.

#include "PlannerHost.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <memory>

namespace {

// Checks the window's shell services against a live planner window that SetUp creates through the
// host and TearDown deletes, so no state passes from one test to the next. The tests reach the
// window through the global frmmainform and borrow its item collection to see what a service call
// really changed. Two objects are handed to the window by pointer, the undercut mesh and the shell
// volume object, and the tests check that the window's getter turns null once such an object is
// gone.
class MainFormShellServices : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_NE(frmmainform, nullptr);
    items = frmmainform->GetItem3DCollection();
    ASSERT_NE(items, nullptr);
  }
  // Googletest runs this even after a failed assertion in SetUp; deleting a null pointer does
  // nothing.
  void TearDown() override { delete frmmainform; }

  // The deep copy gives the mesh its own points, independent of the source that is destroyed on
  // return.
  static vtkSmartPointer<vtkPolyData> Sphere(double radius) {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(radius);
    sphere->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(sphere->GetOutput());
    return mesh;
  }

  // As a member it outlives the window, which TearDown deletes before the fixture's members are
  // destroyed.
  vltest::PlannerHost host = vltest::RampPlannerHost();
  TItem3DCollection* items = nullptr;
};

TEST_F(MainFormShellServices, PlacedMeshRoundTrip) {
  const int before = items->GetCount();
  auto mesh = Sphere(4);
  vtkNew<vtkActor> placement;
  // Three different offsets and three different angles, so a swapped axis or a wrong rotation
  // order shows in the matrix comparison below.
  placement->SetPosition(3, 4, 5);
  placement->SetOrientation(10, 20, 30);

  TPolyObjectVTK* added =
      frmmainform->AddPolyDataObject(mesh, "Undercut", QColor(255, 192, 1), placement, QString(), true);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(items->GetCount(), before + 1);
  EXPECT_EQ(added->GetPolyData()->GetNumberOfPoints(), mesh->GetNumberOfPoints());
  EXPECT_NE(added->GetPolyData(), mesh.Get());  // a copy
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(added->GetActor()->GetMatrix()->GetElement(r, c),
                  placement->GetMatrix()->GetElement(r, c), 1e-9);
  auto* item = dynamic_cast<TImplant*>(items->FindItemByName("Undercut"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetSubType(), 33);
  EXPECT_EQ(item->GetColor(), QColor(255, 192, 1));
  EXPECT_TRUE(added->IsVisible());

  EXPECT_EQ(frmmainform->FindObjectMesh("Undercut"), added);
  EXPECT_EQ(frmmainform->FindObjectMesh("border"), nullptr);

  frmmainform->SetUndercutItem(added);
  EXPECT_EQ(frmmainform->GetUndercutItemMesh(), added);

  // A hidden one under another name; a deletion of another kind leaves both.
  ASSERT_NE(frmmainform->AddPolyDataObject(mesh, "border", Qt::white, nullptr, QString(), false), nullptr);
  EXPECT_FALSE(frmmainform->FindObjectMesh("border")->IsVisible());
  // The name matches but the kind does not: the item's subtype is 33, so nothing is deleted.
  EXPECT_EQ(frmmainform->DeleteObjectsByName("Undercut", 7), 0);
  // After this call the pointer added may only be compared, no longer dereferenced.
  EXPECT_EQ(frmmainform->DeleteObjectsByName("Undercut", 33), 1);
  EXPECT_EQ(frmmainform->FindObjectMesh("Undercut"), nullptr);
  EXPECT_EQ(items->FindItemByName("Undercut"), nullptr);  // forced: gone, not kept for undo
  EXPECT_EQ(frmmainform->GetUndercutItemMesh(), nullptr);  // the guard saw it go
  EXPECT_EQ(frmmainform->DeleteObjectsByName("border", -1), 1);
  // Items marked as deleted can stay in a collection, so the old count also shows that neither
  // object was merely marked.
  EXPECT_EQ(items->GetCount(), before);
}

TEST_F(MainFormShellServices, StandInsAndConversions) {
  double d[3];
  // The insertion direction is the undercut display's arrow: missing without one.
  EXPECT_FALSE(frmmainform->GetInsertionDirection(d));
  ASSERT_TRUE(frmmainform->GetUndercutOrientation(d));
  EXPECT_EQ(d[2], 1.0);
  // Length 5, so the direction read back is the unit vector (0, 0.6, 0.8).
  const double tilted[3] = {0, 3, 4};
  frmmainform->SetUndercutOrientationStandIn(tilted);
  ASSERT_TRUE(frmmainform->GetUndercutOrientation(d));
  EXPECT_DOUBLE_EQ(d[1], 0.6);
  EXPECT_DOUBLE_EQ(d[2], 0.8);
  // A zero vector has no direction to normalise, so the getter must report failure.
  const double zero[3] = {0, 0, 0};
  frmmainform->SetUndercutOrientationStandIn(zero);
  EXPECT_FALSE(frmmainform->GetUndercutOrientation(d));

  EXPECT_DOUBLE_EQ(frmmainform->MmToModel(1.0), 2.0);  // 0.5 mm voxels

  EXPECT_FALSE(frmmainform->IsGuideLocked());
  frmmainform->SetGuideLock(true);
  EXPECT_TRUE(frmmainform->IsGuideLocked());

  auto shell = std::make_unique<TImplantVTK>(nullptr);
  frmmainform->SetShellVolumeObject(shell.get());
  EXPECT_EQ(frmmainform->GetShellVolumeObject(), shell.get());
  // The window is not told of the destruction; its getter must notice by itself instead of
  // returning a dangling pointer.
  shell.reset();
  EXPECT_EQ(frmmainform->GetShellVolumeObject(), nullptr);
}

// The colour option rebuilds the undercut item's surface from the shell volume, coloured.
TEST_F(MainFormShellServices, ColourOptionRecoloursTheUndercutSurface) {
  ASSERT_TRUE(vltest::ShowPlanner(800, 600));
  vltest::SetShownLayoutType(27);
  vtkNew<vtkImageData> volume;
  volume->SetDimensions(21, 21, 21);
  volume->SetOrigin(-10, -10, -10);
  volume->AllocateScalars(VTK_DOUBLE, 1);
  auto* v = static_cast<double*>(volume->GetScalarPointer());
  // VTK stores x fastest, so i is the innermost loop. Each voxel holds its distance from the
  // centre voxel (10, 10, 10), which the origin of -10 puts at 0: voxel (16, 10, 10) holds 6.
  for (int k = 0; k < 21; ++k)
    for (int j = 0; j < 21; ++j)
      for (int i = 0; i < 21; ++i)
        *v++ = std::sqrt(double((i - 10) * (i - 10) + (j - 10) * (j - 10) + (k - 10) * (k - 10)));
  auto shell = std::make_unique<TImplantVTK>(nullptr);
  shell->SetShellVolume(volume);
  // Level 6 of this distance field is a closed sphere, since the nearest volume face is 10 away
  // from the centre.
  shell->innerOffset = shell->outerOffset = 6;
  frmmainform->SetShellVolumeObject(shell.get());

  shell->UpdateShellDisplay(nullptr);  // the surface item "Undercut"
  // The test never calls SetUndercutItem here: the display update itself must have made the
  // surface known to the window.
  TPolyObjectVTK* surface = frmmainform->GetUndercutItemMesh();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(frmmainform->FindObjectMesh("Undercut"), surface);
  EXPECT_EQ(surface->GetOffsetValues(), nullptr);

  frmmainform->ShowColorDifference(true);
  EXPECT_TRUE(frmmainform->IsUndercutColoringOn());
  // Read through the pointer fetched before the switch, so the rebuild has to keep the same
  // surface object.
  ASSERT_NE(surface->GetOffsetValues(), nullptr);
  // One offset value for each point of the mesh.
  EXPECT_EQ(surface->GetOffsetValues()->GetNumberOfTuples(), surface->GetPolyData()->GetNumberOfPoints());
  frmmainform->ShowColorDifference(false);
  EXPECT_FALSE(frmmainform->IsUndercutColoringOn());
  // The shell is destroyed at the end of this body, before TearDown deletes the window, so it is
  // unregistered first.
  frmmainform->SetShellVolumeObject(nullptr);
}

}  // namespace
