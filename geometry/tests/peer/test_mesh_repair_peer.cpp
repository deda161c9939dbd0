// Repair of real damaged meshes of libcgal-demo and of the raw bone surface of a generated series
// judged by admesh and CGAL (closed, one part, no self-intersection), remeshing of a real mesh judged by CGAL's Hausdorff distance, and the
// smoothing pass judged by OpenMesh's own Jacobi Laplace smoother.

#include "AdmeshReport.h"
#include "GeneratedBoneSurface.h"
#include "TMeshBoolean.h"
#include "xGeometryLog.h"
#include "xArchivedMeshes.h"
#include "xCgalDistances.h"
#include "xCgalJudges.h"
#include "xIsotropicRemeshing.h"
#include "xMeshRepair.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Smoother/JacobiLaplaceSmootherT.hh>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

int Regions(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataConnectivityFilter> regions;
  regions->SetInputData(mesh);
  regions->SetExtractionModeToAllRegions();
  regions->Update();
  return regions->GetNumberOfExtractedRegions();
}

using vltest::CgalMesh;

double MeanEdgeLength(vtkPolyData* mesh) {
  double sum = 0;
  long count = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    for (int k = 0; k < 3; ++k) {
      double a[3], b[3];
      mesh->GetPoint(ids->GetId(k), a);
      mesh->GetPoint(ids->GetId((k + 1) % 3), b);
      sum += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
      ++count;
    }
  }
  return count ? sum / static_cast<double>(count) : 0;
}

}  // namespace

TEST(RepairMeshPeer, DamagedRealMeshesComeOutClosedInOnePartAndAdmeshFindsNothingToMend) {
  QTemporaryDir dir;
  for (const char* name : {"mech-holes-shark.off", "blobby_3cc.off", "mannequin-devil.off"}) {
    SCOPED_TRACE(name);
    vtkSmartPointer<vtkPolyData> mesh = vltest::ReadArchivedOff(dir, name);
    ASSERT_TRUE(mesh);
    vtkNew<vtkPolyData> repaired;
    std::vector<std::string> log;
    EXPECT_TRUE(RepairMeshB(mesh, repaired, true, true, [&log](const std::string& line) { log.push_back(line); }));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Could not fix everything."), 0);
    const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(repaired);
    EXPECT_TRUE(info.closed);
    EXPECT_FALSE(info.selfIntersecting);
    EXPECT_GT(info.volume, 0);
    EXPECT_EQ(Regions(repaired), 1);
    const vltest::AdmeshReport admesh = vltest::RunAdmesh(repaired);
    ASSERT_TRUE(admesh.ran) << admesh.text;
    EXPECT_EQ(admesh.parts, 1) << admesh.text;
    EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
  }
}

// The bone surface the program wrote before it closed its surfaces, of a series whose field of
// view cuts through the jaws: open at the border, with repeated, collapsed and non-manifold
// corners.  Repaired with every hole filled, all its shells (or only the largest) must come out
// closed and free of self-intersections.
TEST(RepairMeshPeer, TheRawBoneSurfaceOfAGeneratedSeriesComesOutClosedAndClean) {
  const auto volume = vltest::GeneratedVolume(vltest::JawCutSeries(72, 44, 0.6));
  const vtkSmartPointer<vtkPolyData> bone = vltest::RawBoneSurface(volume);
  ASSERT_GT(bone->GetNumberOfPolys(), 10000);
  // The input has the faults: merged by position it is no closed surface.
  const vltest::AdmeshReport before = vltest::RunAdmesh(bone);
  ASSERT_TRUE(before.ran) << before.text;
  ASSERT_GT(before.disconnectedFacets + before.degenerate, 0) << before.text;
  for (const bool largestOnly : {false, true}) {
    SCOPED_TRACE(largestOnly);
    vtkNew<vtkPolyData> repaired;
    std::vector<std::string> log;
    EXPECT_TRUE(RepairMeshB(bone, repaired, largestOnly, true, [&log](const std::string& line) { log.push_back(line); }));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Could not fix everything."), 0);
    CgalMesh mesh = cgaljudge::ToMesh(repaired);
    ASSERT_GT(mesh.number_of_faces(), 1000u);
    EXPECT_TRUE(cgaljudge::IsClosed(mesh));
    EXPECT_FALSE(cgaljudge::DoesSelfIntersect(mesh));
    const vltest::AdmeshReport admesh = vltest::RunAdmesh(repaired);
    EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
    if (largestOnly) {
      EXPECT_EQ(admesh.parts, 1) << admesh.text;
    }
  }
}

TEST(RemeshWithOpenMeshPeer, ARealMeshGetsTheTargetEdgeLengthAndStaysOnItsSurface) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> elephant = vltest::ReadArchivedOff(dir, "elephant.off");
  ASSERT_TRUE(elephant);
  const double target = 0.5 * MeanEdgeLength(elephant);
  vtkNew<vtkPolyData> remeshed;
  RemeshWithOpenMesh(elephant, target, remeshed);
  const double mean = MeanEdgeLength(remeshed);
  EXPECT_GT(mean, 0.8 * target);
  EXPECT_LT(mean, 4.0 / 3.0 * target);
  CgalMesh before = cgaljudge::ToMesh(elephant), after = cgaljudge::ToMesh(remeshed);
  const double hausdorff = cgaljudge::SymmetricHausdorff(before, after, 4000);
  EXPECT_LT(hausdorff, target);
}

// The raw bone surface (folds, collapsed and non-manifold triangles) is repaired before it is
// remeshed: the remeshing ends, and its result is a closed surface of the target edge length.
TEST(RemeshWithOpenMeshPeer, TheRawBoneSurfaceIsRepairedFirstAndRemeshedIntoAClosedSurface) {
  const auto volume = vltest::GeneratedVolume(vltest::JawCutSeries(72, 44, 0.6));
  const vtkSmartPointer<vtkPolyData> bone = vltest::RawBoneSurface(volume);
  std::vector<std::string> log;
  SetGeometryLogger([&log](const std::string& line) { log.push_back(line); });
  vtkNew<vtkPolyData> remeshed;
  RemeshWithOpenMesh(bone, 0.5, remeshed);
  SetGeometryLogger({});
  ASSERT_EQ(log, std::vector<std::string>{"Remesh: the mesh was not a clean surface; it was repaired before remeshing."});
  ASSERT_GT(remeshed->GetNumberOfPolys(), 1000);
  CgalMesh mesh = cgaljudge::ToMesh(remeshed);
  EXPECT_TRUE(cgaljudge::IsClosed(mesh));
  const double mean = MeanEdgeLength(remeshed);
  EXPECT_GT(mean, 0.8 * 0.5);
  EXPECT_LT(mean, 4.0 / 3.0 * 0.5);
}

TEST(LaplaceSmoothOpenMeshPeer, OnePassMovesEachPointTwiceAsFarAsOpenMeshsDampedJacobiPass) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> mesh = vltest::ReadArchivedOff(dir, "elephant-with-holes.off");
  ASSERT_TRUE(mesh);
  vtkNew<vtkPolyData> ours;
  LaplaceSmoothOpenMesh(mesh, 1, ours);
  ASSERT_EQ(ours->GetNumberOfPoints(), mesh->GetNumberOfPoints());

  // OpenMesh's smoother (uniform weights, tangential and normal, C0) moves each interior point
  // half way to its neighbours' mean and keeps the border.
  using PeerMesh = OpenMesh::TriMesh_ArrayKernelT<>;
  PeerMesh peer;
  std::vector<PeerMesh::VertexHandle> handles;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    handles.push_back(peer.add_vertex(PeerMesh::Point(static_cast<float>(p[0]), static_cast<float>(p[1]),
                                                      static_cast<float>(p[2]))));
  }
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    peer.add_face(handles[static_cast<size_t>(ids->GetId(0))], handles[static_cast<size_t>(ids->GetId(1))],
                  handles[static_cast<size_t>(ids->GetId(2))]);
  }
  peer.request_vertex_status();
  peer.request_edge_status();
  peer.request_face_status();
  peer.request_face_normals();
  peer.request_vertex_normals();
  peer.update_normals();
  OpenMesh::Smoother::JacobiLaplaceSmootherT<PeerMesh> smoother(peer);
  smoother.initialize(OpenMesh::Smoother::SmootherT<PeerMesh>::Tangential_and_Normal,
                      OpenMesh::Smoother::SmootherT<PeerMesh>::C0);
  smoother.smooth(1);

  double largest = 0;
  int borderPoints = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double before[3], after[3];
    mesh->GetPoint(i, before);
    ours->GetPoint(i, after);
    const PeerMesh::Point& q = peer.point(handles[static_cast<size_t>(i)]);
    if (peer.is_boundary(handles[static_cast<size_t>(i)])) ++borderPoints;
    for (int k = 0; k < 3; ++k) {
      const double expected = before[k] + 2.0 * (q[k] - before[k]);
      largest = std::max(largest, std::fabs(after[k] - expected));
    }
  }
  EXPECT_GT(borderPoints, 0);
  EXPECT_LT(largest, 1e-5);
}
