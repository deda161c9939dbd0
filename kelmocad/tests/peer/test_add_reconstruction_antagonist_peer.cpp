// The Add New Reconstruction dialog's merged antagonist, judged by VTK: three antagonist scans,
// placed by their own transforms (one turned), two of them on the same spot and the third
// touching them, become one object whose mesh, taken to the world by the object's transform,
// is what vtkAppendPolyData and vtkCleanPolyData (tolerance 1e-6 of the diagonal) make of the
// three scans in world coordinates.

#include "../../wizards/tests/AddReconstructionFixture.h"
#include "TAddNewReconstructionWidget.h"
#include "TSelectTeethWidget.h"
#include "xDocument.h"
#include "xReconstruction.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> InWorld(const xVisualObject& object) {
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(object.GetMesh());
  move->SetTransform(object.GetTransform());
  move->Update();
  return move->GetOutput();
}

// The largest distance from a point of `a` to the nearest point of `b`.
double Farthest(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(b);
  locator->BuildLocator();
  double worst = 0;
  for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    a->GetPoint(i, p);
    b->GetPoint(locator->FindClosestPoint(p), q);
    worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
  }
  return worst;
}

}  // namespace

TEST(AddNewReconstructionPeer, AMergedAntagonistIsAppendAndCleanInWorldCoordinates) {
  AddReconstructionFixture f;
  ASSERT_TRUE(f.library.made);
  xMeshLabel* first = f.Add(1, "lower left", 0);
  xMeshLabel* second = f.Add(1, "lower left again", 0);
  xMeshLabel* third = f.Add(48, "lower right", 4);
  f.Add(0, "upper scan", 50);
  // The first (whose frame the merged object takes) turned by 30 degrees about z, the second with
  // it, so that the two still coincide in the world.
  for (xMeshLabel* label : {first, second}) {
    vtkNew<vtkTransform> turn;
    turn->RotateZ(30);
    label->SetTransform(turn->GetMatrix());
  }

  vtkNew<vtkAppendPolyData> append;
  for (xMeshLabel* label : {first, second, third}) append->AddInputData(InWorld(*label));
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->SetTolerance(1e-6);
  clean->Update();
  vtkPolyData* reference = clean->GetOutput();

  TAddNewReconstructionWidget dialog(&f.window);
  QListWidget* antagonists = dialog.GetAntagonistList();
  antagonists->clearSelection();
  for (int row = 0; row < 3; ++row) antagonists->item(row)->setSelected(true);
  dialog.GetTeethWidget()->GetToothBox(36)->setChecked(true);
  xReconstruction* made = dialog.Create();
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->GetObjectIds().size(), 2u) << "the model's clone and the merged antagonist";
  const xVisualObject* merged = f.runtime.document->FindObject(made->GetObjectIds()[1]);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetKind(), 1);
  EXPECT_EQ(merged->GetName(), "lower left") << "named like the first source";
  for (xMeshLabel* label : {first, second, third}) EXPECT_TRUE(label->IsVisible()) << "sources stay shown";

  vtkSmartPointer<vtkPolyData> ours = InWorld(*merged);
  EXPECT_EQ(ours->GetNumberOfPoints(), reference->GetNumberOfPoints());
  EXPECT_EQ(ours->GetNumberOfPolys(), reference->GetNumberOfPolys());
  EXPECT_LT(reference->GetNumberOfPoints(), append->GetOutput()->GetNumberOfPoints()) << "points did merge";
  EXPECT_LT(Farthest(ours, reference), 1e-4);
  EXPECT_LT(Farthest(reference, ours), 1e-4);
  // The sources' meshes went back to their own frames.
  EXPECT_LT(Farthest(first->GetMesh(), BoxMesh(4, 3, 2)), 1e-6);
}
