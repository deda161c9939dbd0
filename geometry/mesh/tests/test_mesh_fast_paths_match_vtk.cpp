// The triangle fast paths of the region extraction and the orientation pass against the VTK
// filters they stand in for: ExtractLabelledCells against an exact vtkMergePoints merge (the
// same points, ids and triangles, with duplicate and signed-zero points), and
// MakeOrientationConsistent against vtkPolyDataNormals' consistency pass (the same triangles
// reversed, also across a non-manifold edge and over several regions).

#include <gtest/gtest.h>
#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <string>
#include <vector>

#include "xMeshCleaning.h"
#include "xMeshRegions.h"

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double x, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  sphere->SetCenter(x, 0, 0);
  sphere->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(sphere->GetOutput());
  return mesh;
}

vtkSmartPointer<vtkPolyData> Joined(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(a);
  append->AddInputData(b);
  append->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(append->GetOutput());
  return mesh;
}

// Every n-th triangle reversed.
void FlipEvery(vtkPolyData* mesh, int n) {
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); c += n) mesh->ReverseCell(c);
}

// Each triangle with its own three points: every shared point comes several times.
vtkSmartPointer<vtkPolyData> Soup(vtkPolyData* mesh) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetCellPoints(c, ids);
    vtkIdType own[3];
    for (int k = 0; k < 3; ++k) own[k] = points->InsertNextPoint(mesh->GetPoint(ids->GetId(k)));
    polys->InsertNextCell(3, own);
  }
  auto soup = vtkSmartPointer<vtkPolyData>::New();
  soup->SetPoints(points);
  soup->SetPolys(polys);
  return soup;
}

// The points and triangles, written out for comparison.
std::vector<double> Points(vtkPolyData* mesh) {
  std::vector<double> out;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    out.insert(out.end(), p, p + 3);
  }
  return out;
}

std::vector<vtkIdType> Triangles(vtkPolyData* mesh) {
  std::vector<vtkIdType> out;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) out.push_back(ids->GetId(k));
  }
  return out;
}

void ExpectSameMesh(vtkPolyData* ours, vtkPolyData* reference) {
  ASSERT_EQ(ours->GetNumberOfPoints(), reference->GetNumberOfPoints());
  const std::vector<double> p = Points(ours), q = Points(reference);
  EXPECT_EQ(p, q);
  EXPECT_EQ(Triangles(ours), Triangles(reference));
}

// The labelled triangles merged through VTK's exact point merge, numbered in order of first use.
vtkSmartPointer<vtkPolyData> MergedByVtk(vtkPolyData* mesh, const std::vector<std::int64_t>& labels, int label) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkMergePoints> merge;
  merge->SetTolerance(0);
  double bounds[6];
  mesh->GetBounds(bounds);
  merge->InitPointInsertion(points, bounds, mesh->GetNumberOfPoints());
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    if (labels[size_t(c)] != label) continue;
    mesh->GetCellPoints(c, ids);
    vtkIdType merged[3];
    for (int k = 0; k < 3; ++k) merge->InsertUniquePoint(mesh->GetPoint(ids->GetId(k)), merged[k]);
    if (merged[0] != merged[1] && merged[1] != merged[2] && merged[0] != merged[2]) polys->InsertNextCell(3, merged);
  }
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->SetPoints(points);
  out->SetPolys(polys);
  return out;
}

vtkSmartPointer<vtkPolyData> OrientedByVtk(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputData(mesh);
  normals->SplittingOff();
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOff();
  normals->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  CopyMesh(normals->GetOutput(), out, false, false);
  return out;
}

// Three triangles on the edge (0, 1), the last two running it the same way as the first.
vtkSmartPointer<vtkPolyData> Fin() {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const double xyz[6][3] = {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {0.5, 0, 1}, {1.5, 1, 0}};
  for (const auto& p : xyz) points->InsertNextPoint(p);
  vtkNew<vtkCellArray> polys;
  const vtkIdType cells[5][3] = {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}, {0, 4, 3}, {1, 5, 2}};
  for (const auto& c : cells) polys->InsertNextCell(3, c);
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(polys);
  return mesh;
}

}  // namespace

TEST(MeshFastPaths, TheExtractedRegionHasThePointsAndIdsOfAnExactVtkMerge) {
  struct Case {
    std::string name;
    vtkSmartPointer<vtkPolyData> mesh;
  };
  vtkSmartPointer<vtkPolyData> signedZero = Soup(Sphere(0, 10));
  {
    // Points on the plane x = 0 (the poles) come both as +0 and as -0.
    auto* xyz = vtkFloatArray::SafeDownCast(signedZero->GetPoints()->GetData());
    int flipped = 0;
    for (vtkIdType i = 0; i < xyz->GetNumberOfTuples(); i += 2)
      if (xyz->GetComponent(i, 0) == 0.0) {
        xyz->SetComponent(i, 0, -0.0);
        ++flipped;
      }
    ASSERT_GT(flipped, 0);
  }
  const Case cases[] = {{"two spheres", Joined(Sphere(0, 16), Sphere(5, 9))},
                        {"soup", Soup(Joined(Sphere(0, 12), Sphere(0.5, 8)))},
                        {"signed zero", signedZero}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vtkIdType n = c.mesh->GetNumberOfPolys();
    for (int label = 0; label < 2; ++label) {
      // A label per triangle: alternating runs, so that both parts use shared and own points.
      std::vector<std::int64_t> labels(static_cast<size_t>(n));
      for (vtkIdType t = 0; t < n; ++t) labels[size_t(t)] = (t / 7) % 2;
      vtkNew<vtkPolyData> ours;
      ExtractLabelledCells(c.mesh, labels, label, ours);
      ExpectSameMesh(ours, MergedByVtk(c.mesh, labels, label));
    }
  }
}

TEST(MeshFastPaths, TheOrientationPassReversesTheTrianglesVtkReverses) {
  struct Case {
    std::string name;
    vtkSmartPointer<vtkPolyData> mesh;
  };
  vtkSmartPointer<vtkPolyData> flipped = Sphere(0, 24), regions = Joined(Sphere(0, 12), Sphere(4, 10)),
                               fin = Fin();
  FlipEvery(flipped, 3);
  FlipEvery(regions, 5);
  const Case cases[] = {{"every third reversed", flipped}, {"two regions", regions}, {"non-manifold fin", fin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkSmartPointer<vtkPolyData> reference = OrientedByVtk(c.mesh);
    vtkNew<vtkPolyData> ours;
    MakeOrientationConsistent(c.mesh, ours, false);
    ExpectSameMesh(ours, reference);
    // In place too, as the callers use it.
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(c.mesh);
    MakeOrientationConsistent(copy, copy, false);
    ExpectSameMesh(copy, reference);
  }
}
