// The tracer's path search judged by VTK's own Dijkstra path on a real mesh of CGAL's data set:
// over the tracer's crest weights (VTK's scalar weights divide an edge by the square of the
// weight of the point it enters, as the tracer's costs do) the vertex paths are VTK's.

#include "../../../../../geometry/tests/peer/xArchivedMeshes.h"
#include "../../../../core/tests/CADRuntimeFixture.h"
#include "xMarginPathTracer.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkDataArray.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

#include <utility>

TEST(MarginPathTracerPeer, SpherePathIsVtksDijkstraPath) {
  QTemporaryDir dir;
  auto sphere = vltest::ReadArchivedOff(dir, "sphere.off");
  if (!sphere) GTEST_SKIP() << "libcgal-demo's data archive is not installed";
  CADRuntimeFixture runtime;
  xMeshLabel model("sphere", 2, 1, sphere, false);
  xMarginPathTracer tracer(model);
  vtkPolyData* weighted = tracer.GetWeightedMesh();
  ASSERT_EQ(weighted->GetNumberOfPoints(), sphere->GetNumberOfPoints());

  for (const bool withWeights : {true, false}) {
    if (!withWeights) {
      // A model without crest lines: every weight 1, the plain shortest path.
      weighted->GetPointData()->GetScalars()->Fill(1.0);
      weighted->GetPointData()->GetScalars()->Modified();
    }
    const vtkIdType n = sphere->GetNumberOfPoints();
    for (const auto& pair : {std::pair<vtkIdType, vtkIdType>{0, n / 2}, {n / 7, n - 1}, {3, 2 * n / 3}}) {
      SCOPED_TRACE(::testing::Message() << pair.first << " to " << pair.second << (withWeights ? ", weighted" : ""));
      vtkNew<vtkPoints> line;
      tracer.TracePath({pair.first, pair.second}, line);

      vtkNew<vtkDijkstraGraphGeodesicPath> reference;
      reference->SetInputData(withWeights ? weighted : sphere.GetPointer());
      reference->SetUseScalarWeights(withWeights);
      reference->SetStartVertex(pair.second);
      reference->SetEndVertex(pair.first);
      reference->Update();
      vtkIdList* ids = reference->GetIdList();
      ASSERT_GT(ids->GetNumberOfIds(), 2);
      // VTK's list runs from the end vertex (the first click) to the start; the tracer leaves the
      // last click out.
      std::vector<vtkIdType> expected;
      for (vtkIdType k = 0; k + 1 < ids->GetNumberOfIds(); ++k) expected.push_back(ids->GetId(k));
      EXPECT_EQ(tracer.GetPath(), expected);
      ASSERT_EQ(line->GetNumberOfPoints(), static_cast<vtkIdType>(expected.size()));
      double p[3], q[3];
      line->GetPoint(1, p);
      sphere->GetPoint(expected[1], q);
      EXPECT_NEAR(p[0], q[0], 1e-6);
      EXPECT_NEAR(p[2], q[2], 1e-6);
    }
  }
}
