// RunCarveBoolean's differences judged by CGAL's own corefinement called directly on the same
// meshes (the volumes must agree), and the intersection curves by CGAL's surface intersection.

#include "BooleanResult.h"
#include "RunCarveBoolean.h"
#include "xArchivedMeshes.h"
#include "xCgalDistances.h"
#include "xCgalJudges.h"
#include "xMeshSections.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using vltest::CgalKernel;
using vltest::CgalMesh;

// Cleaning comes first because VTK's cube gives each face its own four corners: the 24 points
// merge to 8, which makes neighbouring faces share edges and closes the surface. The triangle
// filter then splits the 6 quads into 12 triangles. The deep copy lets the mesh outlive both
// filters.
vtkSmartPointer<vtkPolyData> Triangulated(vtkAlgorithm* source) {
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(clean->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// The edge is the full length, centred on the x axis: PeerCube(1, 1) spans 0.5 to 1.5 in x and so
// straddles the face at x = 1 of PeerCube(2, 0).
vtkSmartPointer<vtkPolyData> PeerCube(double edge, double x) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(edge);
  cube->SetYLength(edge);
  cube->SetZLength(edge);
  cube->SetCenter(x, 0, 0);
  return Triangulated(cube);
}

// The centre lies slightly off the x axis in y and z, so a sphere does not sit symmetrically in a
// cube centred on that axis.
vtkSmartPointer<vtkPolyData> PeerSphere(double radius, double x, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(x, 0.1, 0.05);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  return Triangulated(sphere);
}

// Measures with VTK rather than CGAL, so our result is not measured by the library that judges it.
// vtkMassProperties works on triangles and needs a closed surface for a meaningful volume.
double VtkVolumeOf(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

TEST(RunCarveBooleanPeer, DifferencesHaveTheVolumeOfCgalsOwnCorefinement) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> a, b;
  };
  // Every pair overlaps only partly. In the first, the small cube has half its length inside the
  // large one, so the difference holds 8 - 0.5 = 7.5.
  const std::vector<Case> cases = {
      {"cube minus cube", PeerCube(2, 0), PeerCube(1, 1)},
      {"cube minus sphere", PeerCube(2, 0), PeerSphere(0.8, 0.9, 40)},
      {"sphere minus cube", PeerSphere(1, 0, 48), PeerCube(1, 0.7)},
      {"sphere minus sphere", PeerSphere(1, 0, 48), PeerSphere(0.7, 0.8, 36)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = vtkSmartPointer<vtkPolyData>::New();
    const BooleanResult ours =
        RunCarveBoolean(c.a, c.b, result, nullptr, 2, false, "", false, false, nullptr, true);
    ASSERT_TRUE(ours.ok) << ours.message;

    CgalMesh a = cgaljudge::ToVolume(c.a), b = cgaljudge::ToVolume(c.b), difference;
    ASSERT_TRUE(cgaljudge::Difference(a, b, difference));
    const double peer = cgaljudge::Volume(difference);
    // The tolerance below is relative to this volume, so an empty or nearly empty peer result must
    // fail here first.
    EXPECT_GT(peer, 0.1);
    EXPECT_NEAR(VtkVolumeOf(result), peer, 1e-9 * peer);
  }
}

// libcgal-demo's refined elephant, scaled to millimetres (about 70 x 100 x 60), minus a ball
// at one foot: only the foot's region is corefined and the rest appended, which must give what
// CGAL's difference of the whole meshes gives.  An open operand (libcgal-demo's open cube)
// leaves a copy of A and says which operand is open.
TEST(RunCarveBooleanPeer, ElephantMinusABallAtOneFootEqualsTheWholeMeshDifference) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> a = vltest::ReadArchivedOffScaled(dir, "refined_elephant.off", 100);
  vtkSmartPointer<vtkPolyData> openCube = vltest::ReadArchivedOff(dir, "cube-ouvert.off");
  ASSERT_TRUE(a && openCube);
  // The lowest point of the mesh is the sole of a foot.
  double foot[3];
  vltest::LowestPoint(a, 1, foot);
  vtkNew<vtkSphereSource> ballSource;
  ballSource->SetRadius(6);
  // The centre is about 1.16 from the lowest point, well within the radius of 6, so the sole lies
  // inside the ball and is cut away.
  ballSource->SetCenter(foot[0] + 0.3, foot[1] + 1.1, foot[2] - 0.2);
  ballSource->SetThetaResolution(48);
  ballSource->SetPhiResolution(48);
  vtkSmartPointer<vtkPolyData> ball = Triangulated(ballSource);

  auto result = vtkSmartPointer<vtkPolyData>::New();
  const BooleanResult ours = RunCarveBoolean(a, ball, result, nullptr, 2, false, "", false, false, nullptr, true);
  ASSERT_TRUE(ours.ok) << ours.message;
  CgalMesh whole = cgaljudge::ToVolume(a), cgalBall = cgaljudge::ToVolume(ball), difference;
  ASSERT_TRUE(cgaljudge::Difference(whole, cgalBall, difference));
  const double peer = cgaljudge::Volume(difference);
  const double before = VtkVolumeOf(a);
  EXPECT_GT(before - peer, 1.0);  // the ball took a piece of the foot
  // Even the mesh's bounding box, about 420,000 in volume, would allow an error of only 0.42. The
  // ball removes more than 1, so an uncut copy of the elephant cannot pass.
  EXPECT_NEAR(VtkVolumeOf(result), peer, 1e-6 * peer);
  // Volume alone would not notice a surface that was needlessly split or thinned out; the face
  // count may differ by one in a thousand, for example 10 in 10,000.
  EXPECT_NEAR(static_cast<double>(result->GetNumberOfPolys()), static_cast<double>(difference.number_of_faces()),
              0.001 * static_cast<double>(difference.number_of_faces()));

  for (const bool openFirst : {false, true}) {
    SCOPED_TRACE(openFirst);
    // The open cube takes each position in turn, since the message has to name the operand that is
    // open.
    vtkSmartPointer<vtkPolyData> first = openFirst ? openCube : ball, second = openFirst ? ball : openCube;
    const BooleanResult refused = RunCarveBoolean(first, second, result, nullptr, 2, false, "", false, false, nullptr, true);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, openFirst ? "xCarveProgress::The first mesh is not closed."
                                         : "xCarveProgress::The second mesh is not closed.");
    // result still holds the output of the previous call, so a matching count shows that it was
    // refilled from the first operand, even when that operand is the open one.
    EXPECT_EQ(result->GetNumberOfPolys(), first->GetNumberOfPolys());
  }
}

// The intersection curve of two meshes judged by CGAL's surface intersection on the same
// meshes: the same total length, and every point of ours on CGAL's polylines.
TEST(ComputeIntersectionCurvePeer, CurvesFollowCgalsSurfaceIntersection) {
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> a, b;
  };
  const std::vector<Case> cases = {
      {"sphere and sphere", PeerSphere(1, 0, 40), PeerSphere(0.8, 0.9, 32)},
      {"cube and sphere", PeerCube(2, 0), PeerSphere(0.8, 0.9, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkPolyData> ours;
    ComputeIntersectionCurve(c.a, c.b, ours);
    // Without this, a result with no points would pass the distance loop at the end without
    // checking anything.
    ASSERT_GT(ours->GetNumberOfLines(), 0);
    double oursLength = 0;
    vtkNew<vtkIdList> ids;
    // A line cell may hold more than two points; the inner loop adds one segment per neighbouring
    // pair, so a cell of 5 points adds 4 lengths.
    for (ours->GetLines()->InitTraversal(); ours->GetLines()->GetNextCell(ids);) {
      for (vtkIdType k = 1; k < ids->GetNumberOfIds(); ++k) {
        double p[3], q[3];
        ours->GetPoint(ids->GetId(k - 1), p);
        ours->GetPoint(ids->GetId(k), q);
        oursLength += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
      }
    }

    const CgalMesh a = cgaljudge::ToVolume(c.a), b = cgaljudge::ToVolume(c.b);
    const std::vector<cgaljudge::Polyline> curves = cgaljudge::SurfaceIntersection(a, b);
    ASSERT_FALSE(curves.empty());
    double peerLength = 0;
    // All curves go into one flat list, because a point of ours may lie on any of them and the
    // order of the curves is not compared.
    std::vector<CgalKernel::Segment_3> segments;
    for (const auto& curve : curves)
      for (std::size_t k = 1; k < curve.size(); ++k) {
        segments.emplace_back(curve[k - 1], curve[k]);
        peerLength += std::sqrt(CGAL::to_double(segments.back().squared_length()));
      }
    // The distance check below runs only from our points to CGAL's curves and would miss an absent
    // piece; the equal length covers that, and also a piece that is present twice.
    EXPECT_NEAR(oursLength, peerLength, 1e-6 * peerLength);
    for (vtkIdType i = 0; i < ours->GetNumberOfPoints(); ++i) {
      double p[3];
      ours->GetPoint(i, p);
      const CgalKernel::Point_3 point(p[0], p[1], p[2]);
      // Holds the smallest squared distance over all segments, starting above any real value; the
      // root is taken once, after the search.
      double best = 1e300;
      for (const auto& segment : segments)
        best = std::min(best, CGAL::to_double(CGAL::squared_distance(point, segment)));
      EXPECT_LT(std::sqrt(best), 1e-6);
    }
  }
}
