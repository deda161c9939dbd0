// Box clipping and rim picking on real scanned meshes from Debian's libcgal-demo data, judged by
// VTK's vtkMassProperties (areas) and vtkFeatureEdges with vtkPolyDataConnectivityFilter (rims).

#include "MeshChecks.h"
#include "xArchivedMeshes.h"
#include "xMeshClipping.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSmartPointer.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

using vltest::ReadArchivedOff;

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

}  // namespace

TEST(RealMeshCutsPeer, BoxClipOfAScanSplitsItsArea) {
  QTemporaryDir dir;
  auto elephant = ReadArchivedOff<xPolyData>(dir, "elephant.off");
  ASSERT_TRUE(elephant) << "libcgal-demo's data archive is needed";
  double b[6];
  elephant->GetBounds(b);
  // The lower half in z and the middle third in x: the cut crosses legs, trunk and body.
  const double box[6] = {b[0] + (b[1] - b[0]) / 3, b[1] - (b[1] - b[0]) / 3, b[2] - 1, b[3] + 1,
                         b[4] - 1, (b[4] + b[5]) / 2};
  vtkNew<xPolyData> inside;
  vtkNew<xPolyData> outside;
  ClipMeshWithBox(elephant, inside, box, true);
  ClipMeshWithBox(elephant, outside, box, false);
  ASSERT_GT(inside->GetNumberOfPolys(), 0);
  ASSERT_GT(outside->GetNumberOfPolys(), 0);
  const double whole = Area(elephant);
  EXPECT_NEAR(Area(inside) + Area(outside), whole, 1e-4 * whole);
  double ib[6];
  inside->GetBounds(ib);
  EXPECT_GE(ib[0], box[0] - 1e-6);
  EXPECT_LE(ib[1], box[1] + 1e-6);
  EXPECT_LE(ib[5], box[5] + 1e-6);
}

// Every hole of the scan: the rim picked at one of its points is that rim, point for point.
TEST(RealMeshCutsPeer, NearestRimOfEachHole) {
  QTemporaryDir dir;
  auto mesh = ReadArchivedOff<xPolyData>(dir, "elephant-with-holes.off");
  ASSERT_TRUE(mesh) << "libcgal-demo's data archive is needed";
  vtkNew<vtkPolyDataConnectivityFilter> rims;
  rims->SetInputData(vltest::BoundaryEdges(mesh));
  rims->SetExtractionModeToAllRegions();
  rims->ColorRegionsOn();
  rims->Update();
  vtkPolyData* labelled = rims->GetOutput();
  vtkDataArray* region = labelled->GetPointData()->GetArray("RegionId");
  ASSERT_NE(region, nullptr);
  ASSERT_GE(rims->GetNumberOfExtractedRegions(), 2);

  std::map<int, vtkIdType> sizes;
  std::map<int, vtkIdType> firstPoint;
  for (vtkIdType i = 0; i < labelled->GetNumberOfPoints(); ++i) {
    const int r = static_cast<int>(region->GetTuple1(i));
    if (sizes[r]++ == 0) firstPoint[r] = i;
  }
  for (const auto& [r, count] : sizes) {
    SCOPED_TRACE(r);
    double p[3];
    labelled->GetPoint(firstPoint[r], p);
    const float at[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]),
                         static_cast<float>(p[2])};
    vtkNew<vtkPoints> loop;
    loop->SetDataTypeToFloat();
    BoundaryLoopNearestPoint(mesh, loop, at);
    // The rim's points by position: a closed loop repeats its first point, and the scan holds
    // vertices at equal positions, which vtkFeatureEdges merges into one.
    std::set<std::array<double, 3>> distinct;
    for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
      const double* q = loop->GetPoint(i);
      distinct.insert({q[0], q[1], q[2]});
    }
    EXPECT_EQ(static_cast<vtkIdType>(distinct.size()), count);
    EXPECT_EQ(distinct.count({at[0], at[1], at[2]}), 1u);
  }
}
