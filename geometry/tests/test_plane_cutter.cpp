// vl::vtkPlaneCutter: per-thread pieces of a mesh cut, the same segments with and without the
// sphere tree (also for a plane with a transform), the cached trees and their freezing, normals,
// images and the refused data set kinds.

#include "CutSegments.h"
#include "VtkMessageCatcher.h"
#include "vlPlaneCutter.h"

#include <gtest/gtest.h>

#include <vtkAppendFilter.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkExecutive.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkMultiPieceDataSet.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>
#include <vtkUnstructuredGrid.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The returned smart pointer takes its own reference to the source's output, so the mesh outlives
// the local source. Points are single precision, the source's default, and the output carries a
// point array named "Normals".
vtkSmartPointer<vtkPolyData> SphereMesh(double radius = 1.0) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(radius);
  source->SetThetaResolution(128);
  source->SetPhiResolution(128);
  source->Update();
  return source->GetOutput();
}

// Gives null when the output is not a multiblock or the block is not a multipiece, so a caller can
// assert on it. The pointer is borrowed from the cutter's output; fetch it again after an update.
vtkMultiPieceDataSet* Pieces(vl::vtkPlaneCutter* cutter, unsigned int block = 0) {
  auto* blocks = vtkMultiBlockDataSet::SafeDownCast(cutter->GetOutputDataObject(0));
  return blocks ? vtkMultiPieceDataSet::SafeDownCast(blocks->GetBlock(block)) : nullptr;
}

double Length(const std::vector<vltest::CutSegment>& segments) {
  double length = 0;
  for (const auto& s : segments) {
    length += std::sqrt(vtkMath::Distance2BetweenPoints(&s[0], &s[3]));
  }
  return length;
}

// Each cut line as it runs: its start and end point, then the interpolated normals there.
std::vector<std::array<double, 12>> OrientedLines(vtkDataObject* output) {
  std::vector<std::array<double, 12>> lines;
  auto* blocks = vtkMultiBlockDataSet::SafeDownCast(output);
  auto* pieces = blocks ? vtkMultiPieceDataSet::SafeDownCast(blocks->GetBlock(0)) : nullptr;
  if (!pieces) return lines;
  for (unsigned i = 0; i < pieces->GetNumberOfPieces(); ++i) {
    auto* piece = vtkPolyData::SafeDownCast(pieces->GetPiece(i));
    if (!piece || !piece->GetLines()) continue;
    vtkDataArray* normals = piece->GetPointData()->GetArray("Normals");
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    for (piece->GetLines()->InitTraversal(); piece->GetLines()->GetNextCell(n, ids);) {
      // Slots 0-2 and 3-5 hold the two ends, 6-8 and 9-11 their normals. Zero filling keeps lines
      // comparable when a piece has no normals.
      std::array<double, 12> line{};
      for (int e = 0; e < 2; ++e) {
        piece->GetPoint(ids[e], &line[3 * e]);
        if (normals) normals->GetTuple(ids[e], &line[6 + 3 * e]);
      }
      lines.push_back(line);
    }
  }
  // Segments are spread over the pieces by thread, so their sequence is not fixed; sorting removes
  // that while each line keeps the direction in which it was cut.
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

TEST(PlaneCutterThreads, MeshCutsComeInThreadPiecesWithOrWithoutTheTree) {
  auto sphere = SphereMesh();
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0, 0, 0.4);
  plane->SetNormal(0.2, 0.1, 1);
  vtkNew<vl::vtkPlaneCutter> cutter;
  cutter->SetInputData(sphere);
  cutter->SetPlane(plane);
  // The executive's Update returns a status, which the algorithm's own Update does not, so it is
  // used where success or failure is itself under test.
  ASSERT_TRUE(cutter->GetExecutive()->Update());
  vtkMultiPieceDataSet* pieces = Pieces(cutter);
  ASSERT_TRUE(pieces);
  EXPECT_EQ(pieces->GetNumberOfPieces(),
            static_cast<unsigned>(vtkSMPTools::GetEstimatedNumberOfThreads()));
  const auto withTree = vltest::CutSegments(cutter->GetOutputDataObject(0));
  // The section is a circle around the plane's foot: its perimeter is 2 pi sqrt(R^2 - d^2).
  const double d = 0.4 / std::sqrt(0.05 + 1);
  // The normal's squared length is 0.04 + 0.01 + 1 = 1.05, so d is about 0.390, the radius about
  // 0.921 and the perimeter about 5.785. The tolerance absorbs the facets, which run slightly
  // inside the true sphere.
  EXPECT_NEAR(Length(withTree), 2 * vtkMath::Pi() * std::sqrt(1 - d * d), 2e-3);
  cutter->UseSphereTreeOff();
  cutter->Update();
  vltest::ExpectSameSegments(vltest::CutSegments(cutter->GetOutputDataObject(0)), withTree);
  cutter->InterpolateAttributesOff();
  cutter->Update();
  vltest::ExpectSameSegments(vltest::CutSegments(cutter->GetOutputDataObject(0)), withTree);
}

TEST(PlaneCutter, FloatTrianglesCutAsTheGenericCellContourDoes) {
  // Float triangles are contoured straight from the arrays; the same mesh with double points
  // goes through the cells' own contouring.  Lines, their direction, their points and the
  // interpolated normals must agree exactly, also where mesh points lie on the plane (the
  // equator of the sphere for the plane z = 0).
  auto floats = SphereMesh();
  vtkNew<vtkPolyData> doubles;
  doubles->DeepCopy(floats);
  vtkNew<vtkPoints> points;
  // The type is set before copying so that the values are converted; float to double is exact, so
  // both meshes have identical coordinates. Had the copy gone back to float, both runs would take
  // the same road and prove nothing, hence the assertion.
  points->SetDataTypeToDouble();
  points->DeepCopy(floats->GetPoints());
  doubles->SetPoints(points);
  ASSERT_EQ(doubles->GetPoints()->GetDataType(), VTK_DOUBLE);
  struct Case {
    double origin[3], normal[3];
  };
  // The first plane passes through the centre; the second is tilted and 0.26 / sqrt(1.2), about
  // 0.237, away from it.
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 1}}, Case{{0, 0.1, 0.3}, {0.2, -0.4, 1}}}) {
    for (const bool tree : {true, false}) {
      SCOPED_TRACE(tree ? "with the tree" : "without the tree");
      std::vector<std::array<double, 12>> lines[2];
      for (int road = 0; road < 2; ++road) {
        // A new cutter for each run keeps a tree built for one mesh from serving the other.
        vtkNew<vl::vtkPlaneCutter> cutter;
        cutter->SetInputData(road == 0 ? floats.Get() : doubles.Get());
        cutter->GetPlane()->SetOrigin(c.origin[0], c.origin[1], c.origin[2]);
        cutter->GetPlane()->SetNormal(c.normal[0], c.normal[1], c.normal[2]);
        cutter->SetUseSphereTree(tree);
        cutter->Update();
        lines[road] = OrientedLines(cutter->GetOutputDataObject(0));
      }
      // Two empty results would compare equal, so a minimum count comes first. The comparison
      // after it has no tolerance.
      ASSERT_GT(lines[0].size(), 100u);
      EXPECT_EQ(lines[0], lines[1]);
    }
  }
}

TEST(PlaneCutter, ATransformedPlaneIsMovedOnceAndUsedEverywhere) {
  auto sphere = SphereMesh();
  vtkNew<vtkTransform> move;
  // VTK transforms premultiply by default, so a point is rotated first and then lifted: the origin
  // goes to (0, 0, 0.5) and the normal (0, 0, 1) to about (0, -0.5, 0.866).
  move->Translate(0, 0, 0.5);
  move->RotateX(30);
  vtkNew<vtkPlane> plane;
  plane->SetNormal(0, 0, 1);
  plane->SetTransform(move);
  double origin[3], normal[3] = {0, 0, 1};
  // The plane's getters return the untransformed values, so the expected position is worked out
  // separately here. A cutter that ignored the transform, or applied it twice, would miss this
  // plane.
  move->TransformPoint(plane->GetOrigin(), origin);
  move->TransformNormalAtPoint(plane->GetOrigin(), plane->GetNormal(), normal);
  vtkNew<vl::vtkPlaneCutter> cutter;
  cutter->SetInputData(sphere);
  cutter->SetPlane(plane);
  std::vector<vltest::CutSegment> cuts[2];
  for (const bool tree : {true, false}) {
    cutter->SetUseSphereTree(tree);
    cutter->Update();
    // The bool is the index: cuts[1] is with the tree, cuts[0] without.
    cuts[tree] = vltest::CutSegments(cutter->GetOutputDataObject(0));
    ASSERT_GT(cuts[tree].size(), 50u);
    for (const auto& s : cuts[tree]) {
      for (int e = 0; e < 2; ++e) {
        double x[3] = {s[3 * e], s[3 * e + 1], s[3 * e + 2]};
        // The transformed normal has unit length, so Evaluate gives a signed distance; the
        // tolerance leaves room for single precision points.
        EXPECT_NEAR(vtkPlane::Evaluate(normal, origin, x), 0.0, 1e-5) << tree;
      }
    }
  }
  vltest::ExpectSameSegments(cuts[1], cuts[0]);
  double centre[3] = {0, 0, 0};
  // d is about -0.433 (0.5 times cos 30 degrees); its sign drops out in the square, leaving a
  // radius of sqrt(0.8125), about 0.901.
  const double d = vtkPlane::Evaluate(normal, origin, centre);
  EXPECT_NEAR(Length(cuts[1]), 2 * vtkMath::Pi() * std::sqrt(1 - d * d), 5e-3);
}

TEST(PlaneCutter, EmptyAndMissedMeshesGiveEmptyPiecesAndSuccess) {
  vtkNew<vtkPolyData> empty;
  auto sphere = SphereMesh();
  vtkNew<vtkPlane> far;
  // The default normal is +z, so the plane z = 3 misses the unit sphere entirely.
  far->SetOrigin(0, 0, 3);
  for (vtkPolyData* mesh : {empty.Get(), sphere.Get()}) {
    vtkNew<vl::vtkPlaneCutter> cutter;
    cutter->SetInputData(mesh);
    cutter->SetPlane(far);
    ASSERT_TRUE(cutter->GetExecutive()->Update());
    vtkMultiPieceDataSet* pieces = Pieces(cutter);
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->GetNumberOfPieces(),
              static_cast<unsigned>(vtkSMPTools::GetEstimatedNumberOfThreads()));
    for (unsigned i = 0; i < pieces->GetNumberOfPieces(); ++i) {
      auto* piece = vtkPolyData::SafeDownCast(pieces->GetPiece(i));
      // A piece with nothing to hold must still be a polydata, not a null entry.
      ASSERT_TRUE(piece);
      EXPECT_EQ(piece->GetNumberOfCells(), 0);
    }
  }
}

TEST(PlaneCutter, RefusesUnstructuredGridsAndSuspendedRuns) {
  vtkNew<vtkAppendFilter> grid;
  grid->SetInputData(SphereMesh());
  grid->Update();
  vtkNew<vl::vtkPlaneCutter> cutter;
  vltest::VtkMessageCatcher messages(cutter);
  vltest::VtkMessageCatcher pipeline(cutter->GetExecutive());  // reports the failed request
  cutter->SetInputData(grid->GetOutput());
  EXPECT_FALSE(cutter->GetExecutive()->Update());
  EXPECT_TRUE(messages.HasError("Unsupported Dataset type"));

  // The same cutter must recover from the refusal. No plane has been set, so its own default one
  // cuts through the centre.
  cutter->SetInputData(SphereMesh());
  ASSERT_TRUE(cutter->GetExecutive()->Update());
  const auto equator = vltest::CutSegments(cutter->GetOutputDataObject(0));
  ASSERT_GT(equator.size(), 50u);
  // Suspended, the output keeps the last cut however often the moved plane asks again.
  cutter->SetSuspendExecution(true);
  cutter->GetPlane()->SetOrigin(0, 0, 0.5);
  // Asked twice because a refused request must not count as executed: a second call returning true
  // would mean the stale output passed for current.
  EXPECT_FALSE(cutter->GetExecutive()->Update());
  EXPECT_FALSE(cutter->GetExecutive()->Update());
  EXPECT_EQ(vltest::CutSegments(cutter->GetOutputDataObject(0)), equator);
  EXPECT_EQ(cutter->GetNumberOfSphereTrees(), 1u);
  // Resumed, the moved plane is cut: a circle of radius sqrt(1 - 0.25).
  cutter->SetSuspendExecution(false);
  // Nothing else changes after resuming; the plane move made while suspended must still be
  // pending.
  EXPECT_TRUE(cutter->GetExecutive()->Update());
  const auto lifted = vltest::CutSegments(cutter->GetOutputDataObject(0));
  EXPECT_GT(lifted.size(), 50u);
  EXPECT_NE(lifted, equator);
  EXPECT_NEAR(Length(lifted), 2 * vtkMath::Pi() * std::sqrt(0.75), 2e-2);
}

TEST(PlaneCutter, TreesAreCachedPerLeafAndFrozenDuringEdits) {
  auto makeComposite = [](int leaves) {
    auto blocks = vtkSmartPointer<vtkMultiBlockDataSet>::New();
    // Radii 1.0, 1.1 and 1.2 give each block its own perimeter, so a cut delivered in the wrong
    // block shows up in the lengths.
    for (int i = 0; i < leaves; ++i) blocks->SetBlock(i, SphereMesh(1.0 + 0.1 * i));
    return blocks;
  };
  vtkNew<vl::vtkPlaneCutter> cutter;
  cutter->SetInputData(makeComposite(3));
  ASSERT_TRUE(cutter->GetExecutive()->Update());
  EXPECT_EQ(cutter->GetNumberOfSphereTrees(), 3u);
  for (unsigned b = 0; b < 3; ++b) {
    ASSERT_TRUE(Pieces(cutter, b)) << b;
    EXPECT_NEAR(Length(vltest::CutSegments(Pieces(cutter, b))), 2 * vtkMath::Pi() * (1 + 0.1 * b),
                1e-2);
  }
  vl::vtkSphereTree* first = cutter->GetSphereTree(0);
  // New meshes in fewer leaves: slot 0 keeps the same tree object, and the third slot stays though
  // no leaf uses it now.
  cutter->SetInputData(makeComposite(2));
  cutter->Update();
  EXPECT_EQ(cutter->GetNumberOfSphereTrees(), 3u);
  EXPECT_EQ(cutter->GetSphereTree(0), first);

  // Frozen before the first run: built anyway; frozen after a move: the old tree stays.
  auto mesh = SphereMesh();
  vtkNew<vl::vtkPlaneCutter> frozen;
  frozen->SetFreezeSphereTrees(true);
  frozen->SetInputData(mesh);
  frozen->Update();
  EXPECT_GT(vltest::CutSegments(frozen->GetOutputDataObject(0)).size(), 50u);
  const vtkMTimeType built = frozen->GetSphereTree(0)->GetBuildTime();
  // Setting a point does not change a modification time, so the mesh is marked by hand. Marking
  // the cutter as well forces a run; an unchanged build time then shows that freezing held, not
  // that nothing ran.
  mesh->GetPoints()->SetPoint(0, 0, 0, 1.01);
  mesh->Modified();
  frozen->Modified();
  frozen->Update();
  EXPECT_EQ(frozen->GetSphereTree(0)->GetBuildTime(), built);
  frozen->SetFreezeSphereTrees(false);
  frozen->Update();
  EXPECT_GT(frozen->GetSphereTree(0)->GetBuildTime(), built);
  frozen->ClearSphereTrees();
  EXPECT_EQ(frozen->GetNumberOfSphereTrees(), 0u);
}

TEST(PlaneCutter, NormalsAndImages) {
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0, 0, 4.5);
  plane->SetNormal(0, 0, 2);
  vtkNew<vl::vtkPlaneCutter> cutter;
  cutter->SetPlane(plane);
  cutter->ComputeNormalsOn();
  cutter->SetInputData(SphereMesh(6.0));
  cutter->Update();
  vtkMultiPieceDataSet* pieces = Pieces(cutter);
  vtkIdType points = 0;
  for (unsigned i = 0; i < pieces->GetNumberOfPieces(); ++i) {
    auto* piece = vtkPolyData::SafeDownCast(pieces->GetPiece(i));
    vtkDataArray* normals = piece->GetPointData()->GetArray("Normals");
    ASSERT_TRUE(normals || piece->GetNumberOfPoints() == 0);
    for (vtkIdType p = 0; p < piece->GetNumberOfPoints(); ++p, ++points) {
      // The mesh has its own "Normals"; interpolated, their z here would be about 4.5 / 6 = 0.75.
      // Exactly 1.0 shows that the plane's normal took their place and that its length of 2 was
      // normalised.
      EXPECT_EQ(normals->GetComponent(p, 2), 1.0);
    }
  }
  EXPECT_GT(points, 0);

  vtkNew<vtkImageData> image;  // no point scalars: cut with temporary elevation scalars
  image->SetDimensions(10, 10, 10);
  cutter->ComputeNormalsOff();
  cutter->SetInputData(image);
  ASSERT_TRUE(cutter->GetExecutive()->Update());
  pieces = Pieces(cutter);
  // An image comes back as one piece whatever the thread count.
  ASSERT_EQ(pieces->GetNumberOfPieces(), 1u);
  auto* section = vtkPolyData::SafeDownCast(pieces->GetPiece(0));
  EXPECT_EQ(section->GetPointData()->GetArray("Elevation"), nullptr);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(section);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  // Ten points at unit spacing span 9 units, and z = 4.5 lies halfway between two layers: the
  // section is 9 x 9 = 81.
  EXPECT_NEAR(mass->GetSurfaceArea(), 81.0, 1e-6);
}
