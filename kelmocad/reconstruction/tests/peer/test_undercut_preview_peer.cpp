// The undercut preview and volume of a real mesh with an overhang (libcgal-demo's mushroom,
// 10 mm across, its cap overhanging the stem) judged by VTK: each vertex's visibility against
// rays cast by vtkOBBTree, and the model inside the blocked-out solid by vtkSelectEnclosedPoints.

#include "../../../../geometry/tests/peer/xArchivedMeshes.h"

#include "xMeshLabel.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"

#include <vtkDataArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

TEST(UndercutPreviewPeer, MushroomVisibilityMatchesObbTreeAndTheModelLiesInsideItsUndercutVolume) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> mushroom = vltest::ReadArchivedOffScaled(dir, "mushroom.off", 10.0);
  if (!mushroom) GTEST_SKIP() << "libcgal-demo's data archive is not installed";
  xMeshLabel label(QStringLiteral("model"), 1, 1, mushroom, false);
  vtkPolyData* mesh = label.GetMesh();
  vtkDataArray* normals = mesh->GetPointData()->GetNormals();
  ASSERT_NE(normals, nullptr);

  const double up[3] = {0.0, 0.0, 1.0};
  {
    xUndercutPreview preview(&label, up, true, false);
    preview.Refresh(false);
    auto* values = vtkUnsignedCharArray::SafeDownCast(mesh->GetPointData()->GetArray("Undercut"));
    ASSERT_NE(values, nullptr);

    vtkNew<vtkOBBTree> tree;
    tree->SetDataSet(mesh);
    tree->SetTolerance(0.0);
    tree->BuildLocator();
    const double reach = 2.0 * mesh->GetLength();
    int hidden = 0, disagreements = 0, facing = 0;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double n[3];
      normals->GetTuple(i, n);
      if (vtkMath::Dot(n, up) < 0.0) {
        EXPECT_EQ(values->GetValue(i), 0) << i;
        ++hidden;
        continue;
      }
      ++facing;
      // The segment upwards, started a hair off the vertex's own triangles.
      double p[3];
      mesh->GetPoint(i, p);
      const double a[3] = {p[0], p[1], p[2] + 1e-4}, b[3] = {p[0], p[1], p[2] + reach};
      vtkNew<vtkPoints> crossings;
      tree->IntersectWithLine(a, b, crossings, nullptr);
      const bool blocked = crossings->GetNumberOfPoints() > 0;
      hidden += blocked;
      disagreements += (values->GetValue(i) == 0) != blocked;
    }
    EXPECT_GT(hidden, 0);
    // Rays along the rim of the cap graze it: the two may decide those few differently.
    EXPECT_LE(disagreements, facing / 200) << disagreements << " of " << facing;
  }

  xUndercutPreview computing(&label, up, false, false);
  computing.SetSampleCount(100);
  xVolumeLabel target(QStringLiteral("undercut"), 25, 2);
  const float bounds[6] = {1, 1, 1, 1, 1, 1};
  ASSERT_TRUE(computing.ComputeUndercutVolume(&label, &target, 0.2f, 0.0f, 0.0f, 0, bounds, false));
  // The solid's surface, closed by padding the grid with outside values, placed in the world.
  vtkNew<vtkImageConstantPad> pad;
  pad->SetInputData(target.GetVolume());
  int extent[6];
  target.GetVolume()->GetExtent(extent);
  pad->SetOutputWholeExtent(extent[0] - 1, extent[1] + 1, extent[2] - 1, extent[3] + 1, extent[4] - 1, extent[5] + 1);
  pad->SetConstant(-1.0);
  vtkNew<vtkFlyingEdges3D> contour;
  contour->SetInputConnection(pad->GetOutputPort());
  contour->SetValue(0, 0.0);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputConnection(contour->GetOutputPort());
  placed->SetTransform(target.GetTransform());
  placed->Update();
  ASSERT_GT(placed->GetOutput()->GetNumberOfPolys(), 0);
  vtkNew<vtkSelectEnclosedPoints> enclosed;
  enclosed->SetInputData(mushroom);
  enclosed->SetSurfaceData(placed->GetOutput());
  enclosed->Update();
  int outside = 0;
  for (vtkIdType i = 0; i < mushroom->GetNumberOfPoints(); ++i) outside += enclosed->IsInside(i) == 0;
  EXPECT_EQ(outside, 0);
}
