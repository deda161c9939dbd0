// The cut by spline on libcgal-demo's bunny00.off, judged by vtkFeatureEdges: a curve around the
// body (the mesh's crossing with a plane, thinned to 16 control points) gives the kept part a new
// boundary loop along the curve, and no edge is left non-manifold.  The closed surface path the
// cut follows (SplineGeodesicPath) is judged by vtkDijkstraGraphGeodesicPath: it lies on the
// surface, near the shortest edge paths between its vertices, and is no longer than they are.
#include "../../../../geometry/tests/peer/xArchivedMeshes.h"
#include "../../../core/tests/CADRuntimeFixture.h"

#include "MessageSink.h"
#include "TestSupport.h"
#include "xCurveWidget.h"
#include "xMeshCutBySplineWidget.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xSplineTracing.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <vtkCellLocator.h>
#include <vtkCutter.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkGenericCell.h>
#include <vtkFeatureEdges.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkStripper.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The flag picks one kind of edge: boundary edges, used by a single polygon, or non-manifold ones,
// used by more than two. The other kinds are switched off, since an edge of theirs in the output
// would spoil the counts made from it.
vtkSmartPointer<vtkPolyData> Edges(vtkPolyData* mesh, bool boundary) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->SetBoundaryEdges(boundary);
  edges->SetNonManifoldEdges(!boundary);
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput();
}

// Boundary edges joined through shared points form one region, so the number of regions is the
// number of loops. Two rims touching at a vertex count as one.
int LoopCount(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataConnectivityFilter> loops;
  loops->SetInputData(Edges(mesh, true));
  loops->SetExtractionModeToAllRegions();
  loops->Update();
  return loops->GetNumberOfExtractedRegions();
}

double OpenOrClosedLength(vtkPoints* points, bool closed) {
  double length = 0;
  const vtkIdType n = points->GetNumberOfPoints();
  // With 4 points an open line has 3 segments, i = 0 to 2; a closed one also takes i = 3, whose
  // partner (3 + 1) % 4 is point 0. No points give length 0.
  for (vtkIdType i = 0; i + (closed ? 0 : 1) < n; ++i) {
    double a[3], b[3];
    points->GetPoint(i, a);
    points->GetPoint((i + 1) % n, b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  return length;
}

}  // namespace

TEST(MeshCutBySplinePeer, TheSurfacePathFollowsTheDijkstraPathsOnTheBunny) {
  QTemporaryDir dir;
  auto bunny = vltest::ReadArchivedOff<vtkPolyData>(dir, "bunny00.off");
  ASSERT_TRUE(bunny) << "libcgal-demo's data archive is needed";
  double b[6];
  bunny->GetBounds(b);
  // The bounding box diagonal is the unit for the step and the tolerances below, so the test does
  // not depend on the scale of the mesh.
  const double size = std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                                (b[5] - b[4]) * (b[5] - b[4]));
  // Eight vertices around the body, closed by the first again.
  std::vector<vtkIdType> ids;
  const double centre[3] = {0.5 * (b[0] + b[1]), 0.5 * (b[2] + b[3]), 0.5 * (b[4] + b[5])};
  vtkNew<vtkCellLocator> surface;
  surface->SetDataSet(bunny);
  surface->BuildLocator();
  for (int i = 0; i < 8; ++i) {
    const double t = 2 * M_PI * i / 8;
    // A full diagonal from the centre lies outside the bounding box, so the nearest vertex is
    // sought from outside the body. For i = 2 the angle is 90 degrees and the offset is purely
    // along z.
    double far[3] = {centre[0] + size * std::cos(t), centre[1], centre[2] + size * std::sin(t)};
    ids.push_back(bunny->FindPoint(far));
  }
  // Nine ids make eight sections, the last one leading back to the start.
  ids.push_back(ids.front());
  vtkNew<vtkDijkstraGraphGeodesicPath> dijkstra;
  dijkstra->SetInputData(bunny);
  vtkNew<vtkPoints> graphPoints;
  double graphLength = 0;
  for (size_t i = 0; i + 1 < ids.size(); ++i) {
    dijkstra->SetStartVertex(ids[i]);
    dijkstra->SetEndVertex(ids[i + 1]);
    dijkstra->Update();
    vtkPoints* section = dijkstra->GetOutput()->GetPoints();
    // Two equal neighbouring ids or an unreachable vertex would leave no usable section, and the
    // length compared below would be too short.
    ASSERT_TRUE(section && section->GetNumberOfPoints() > 1) << "section " << i;
    graphLength += OpenOrClosedLength(section, false);
    // Vertices where sections meet are stored twice, which does not matter because this set is
    // only searched for the nearest point.
    for (vtkIdType k = 0; k < section->GetNumberOfPoints(); ++k) graphPoints->InsertNextPoint(section->GetPoint(k));
  }
  vtkNew<vtkPoints> path;
  const double step = 0.01 * size;
  SplineGeodesicPath(bunny, ids, path, 2, step);
  // At least half the points that the step would give along the edge paths are required: a graph
  // length of 2.5 diagonals asks for more than 0.5 * 2.5 / 0.01 = 125.
  ASSERT_GT(path->GetNumberOfPoints(), vtkIdType(0.5 * graphLength / step));
  const double pathLength = OpenOrClosedLength(path, true);
  // Edge paths zigzag along the triangles' sides while a surface path may cross them, so it should
  // be shorter. The lower bound of 0.9 catches a path that leaves out part of the round.
  EXPECT_LE(pathLength, graphLength) << "smoother than the edge paths";
  EXPECT_GE(pathLength, 0.9 * graphLength);
  vtkNew<vtkGenericCell> cell;
  double worstOff = 0, worstAway = 0;
  for (vtkIdType i = 0; i < path->GetNumberOfPoints(); ++i) {
    double p[3], closest[3], d2 = 0;
    path->GetPoint(i, p);
    vtkIdType cellId = -1;
    int sub = 0;
    surface->FindClosestPoint(p, closest, cell, cellId, sub, d2);
    worstOff = std::max(worstOff, std::sqrt(d2));
    double best = 1e300;
    // The distance is taken to the graph's vertices, not to its edges, so the tolerance for it
    // must also cover the spacing between vertices and is far wider than the one for lying on the
    // surface.
    for (vtkIdType k = 0; k < graphPoints->GetNumberOfPoints(); ++k)
      best = std::min(best, vtkMath::Distance2BetweenPoints(p, graphPoints->GetPoint(k)));
    worstAway = std::max(worstAway, std::sqrt(best));
  }
  EXPECT_LT(worstOff, 1e-4 * size) << "on the surface";
  EXPECT_LT(worstAway, 0.05 * size) << "near the shortest paths";
}

TEST(MeshCutBySplinePeer, TheBunnyGetsABoundaryLoopAlongTheCurveAndStaysManifold) {
  QTemporaryDir dir;
  auto bunny = vltest::ReadArchivedOff<vtkPolyData>(dir, "bunny00.off");
  ASSERT_TRUE(bunny) << "libcgal-demo's data archive is needed";
  vltest::App();  // the progress dialogs need the application
  CADRuntimeFixture runtime;
  // The sink answers each message with 0, so none waits for a user; the previous one is kept for
  // the last line to restore.
  auto previous = vl::SetMessageSink([](const vl::MessageRequest&) { return 0; });
  auto label = std::make_shared<xMeshLabel>("bunny", 0, runtime.document->NextObjectId(), bunny, false);
  runtime.document->AddObject(label, false);
  // Counted before the cut, because the tool changes the label's mesh and the loops it had at
  // first could not be told afterwards.
  const int loopsBefore = LoopCount(label->GetMesh());

  // The crossing with a horizontal plane through the body, as one polyline.
  double b[6];
  bunny->GetBounds(b);
  vtkNew<vtkPlane> plane;
  // Only y matters for a plane with this normal; a body from y = 0 to 10 would be cut at y = 3.
  plane->SetOrigin(0, b[2] + 0.3 * (b[3] - b[2]), 0);
  plane->SetNormal(0, 1, 0);
  vtkNew<vtkCutter> cutter;
  cutter->SetInputData(bunny);
  cutter->SetCutFunction(plane);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  // The cutter yields separate short segments. They are joined into polylines first, so that the
  // cell read below is a long run around the body and not a single segment.
  stripper->JoinContiguousSegmentsOn();
  vtkNew<vtkPolyDataConnectivityFilter> largest;
  largest->SetInputConnection(stripper->GetOutputPort());
  largest->SetExtractionModeToLargestRegion();
  largest->Update();
  vtkPolyData* crossing = largest->GetOutput();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  crossing->GetLines()->InitTraversal();
  ASSERT_TRUE(crossing->GetLines()->GetNextCell(count, ids));
  // More than 32 points keep the 16 samples at least two indices apart, so no point is picked
  // twice in a row.
  ASSERT_GT(count, 32);
  vtkNew<vtkPoints> controls;
  // The last index is never reached, since on a closed polyline it repeats the first point. With
  // count = 161 the samples are 0, 10, up to 150, and index 160 is left out.
  for (int i = 0; i < 16; ++i) controls->InsertNextPoint(crossing->GetPoint(ids[i * (count - 1) / 16]));

  xObject options;
  options.SetProperty("MeshLabel", vl::cad::AddressParam(label.get()));
  {
    // The tool gets the label by raw pointer, so the label must outlive it. The block destroys the
    // tool before the result is examined.
    xMeshCutBySplineWidget tool(&options, false);
    tool.SetFinished([] {});
    tool.GetCurve()->SetControlPoints(controls);
    tool.Apply();
  }
  // The undo entry shows that the cut was carried out; without it the loop limits below could also
  // hold for an uncut mesh.
  ASSERT_EQ(runtime.undo->GetUndoText(), "Cut Model");
  EXPECT_EQ(Edges(label->GetMesh(), false)->GetNumberOfLines(), 0) << "no non-manifold edge";
  EXPECT_GE(LoopCount(label->GetMesh()), 1);
  // Loops can also disappear with the part that is cut away, so the count is bounded on both sides
  // instead of being compared with an exact number.
  EXPECT_LE(LoopCount(label->GetMesh()), loopsBefore + 1) << "one new loop at most";
  // The new rim runs along the curve: every control point lies near the boundary.
  vtkSmartPointer<vtkPolyData> rim = Edges(label->GetMesh(), true);
  const double tolerance = 0.05 * (b[1] - b[0]);
  for (vtkIdType i = 0; i < controls->GetNumberOfPoints(); ++i) {
    // With an empty rim the starting value stays, and its root far exceeds the tolerance, so a
    // missing boundary fails here too.
    double best = 1e30, p[3], q[3];
    controls->GetPoint(i, p);
    for (vtkIdType j = 0; j < rim->GetNumberOfPoints(); ++j) {
      rim->GetPoint(j, q);
      best = std::min(best, vtkMath::Distance2BetweenPoints(p, q));
    }
    EXPECT_LT(std::sqrt(best), tolerance) << "control point " << i;
  }
  vl::SetMessageSink(previous);
}
