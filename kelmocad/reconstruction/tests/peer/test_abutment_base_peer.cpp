// The abutment base judged by its peers: a dome abutment closed onto a dome bottom is one closed,
// consistently oriented part for admesh, holding the volume between the domes; the screw channel
// cut out of libcgal-demo's elephant leaves what CGAL's own corefine_and_compute_difference
// leaves.
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xArchivedMeshes.h"
#include "../../../../geometry/tests/peer/xCgalJudges.h"
#include "../AbutmentBaseFixture.h"
#include "xMeshCleaning.h"
#include "xPillar.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkMath.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

using namespace abutmentbase;

TEST(AbutmentBasePeer, ADomeClosedOntoADomeBottomIsOneClosedPart) {
  Fixture f;
  f.SetBottomSurface(vltest::DomeMesh(48, 24, 3.0));
  PlainAbutment abutment(&f.bottom, -1);
  const double up[3] = {0, 0, 1};
  abutment.SetFrame(up);
  vtkSmartPointer<vtkPolyData> top = vltest::DomeMesh(60, 30, 4.0);
  abutment.GetShrinkedMesh()->DeepCopy(top);
  const int id = f.AddLabel(vtkSmartPointer<vtkPolyData>::New());
  abutment.SetShrinkedId(id);

  abutment.UpdateFromShrinked();
  xMeshLabel* label = f.Label(id);
  vtkNew<vtkPolyData> merged;
  label->GetWorldMesh(merged);
  const vltest::AdmeshReport report = vltest::RunAdmesh(merged);
  ASSERT_TRUE(report.ran) << report.text;
  EXPECT_EQ(report.parts, 1);
  EXPECT_EQ(report.disconnectedFacets, 0) << "closed";
  EXPECT_EQ(report.backwardsEdges, 0) << "one orientation";
  // The shell between the domes; one ring of the top's triangles was trimmed off.
  const double shell = 2.0 / 3.0 * M_PI * (64.0 - 27.0);
  EXPECT_NEAR(std::abs(report.volume), shell, 0.05 * shell);
  // The merged top keeps one rim open: the bottom's side.
  vtkNew<vtkPolyData> rims;
  ExtractBoundaryLoops(abutment.GetMergedTopMesh(), rims);
  EXPECT_EQ(rims->GetNumberOfLines(), 1);
  // Only the bottom's points are held.
  int held = 0;
  for (vtkIdType i = 0; i < merged->GetNumberOfPoints(); ++i) {
    const double r = vtkMath::Norm(merged->GetPoint(i));
    const bool onBottom = std::abs(r - 3.0) < 1e-3 && merged->GetPoint(i)[2] > -1e-9;
    if (label->GetProtectionMask()[size_t(i)]) ++held;
    if (r > 3.5) { EXPECT_FALSE(label->GetProtectionMask()[size_t(i)]) << i; }
    if (onBottom && merged->GetPoint(i)[2] > 0.1) { EXPECT_TRUE(label->GetProtectionMask()[size_t(i)]) << i; }
  }
  EXPECT_GT(held, 48 * 20);
}

TEST(AbutmentBasePeer, TheElephantLessItsChannelEqualsCgalsDifference) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> raw = vltest::ReadArchivedOffScaled(dir, "elephant.off", 20.0);
  ASSERT_TRUE(raw) << "libcgal-demo's elephant.off";
  // Centred on the pillar's axis, its body crossed from below to above.
  double bounds[6];
  raw->GetBounds(bounds);
  vtkNew<vtkTransform> centre;
  centre->Translate(-0.5 * (bounds[0] + bounds[1]), -0.5 * (bounds[2] + bounds[3]), 2.0 - bounds[4]);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputData(raw);
  moved->SetTransform(centre);
  moved->Update();
  vtkPolyData* elephant = moved->GetOutput();

  Fixture f;
  PlainAbutment abutment(&f.bottom, -1);
  const int id = f.AddLabel(elephant);
  abutment.SetShrinkedId(id);
  xPillar pillar(nullptr, true);
  vtkNew<vtkPolyData> channel;
  pillar.GetMesh(channel);

  vltest::CgalMesh a = cgaljudge::ToMesh(elephant), b = cgaljudge::ToMesh(channel), difference;
  cgaljudge::OrientToBoundAVolume(a);
  cgaljudge::OrientToBoundAVolume(b);
  ASSERT_TRUE(cgaljudge::Difference(a, b, difference));
  const double before = cgaljudge::Volume(a);
  const double peer = cgaljudge::Volume(difference);
  ASSERT_LT(peer, before - 1.0) << "the channel crosses the elephant";

  ASSERT_TRUE(abutment.CutScrewAccess(&pillar, false));
  EXPECT_TRUE(f.Messages().empty());
  vtkNew<vtkPolyData> ours;
  f.Label(id)->GetWorldMesh(ours);
  EXPECT_NEAR(Volume(ours), peer, 1e-4 * peer);
  vltest::CgalMesh result = cgaljudge::ToMesh(ours);
  EXPECT_TRUE(cgaljudge::IsClosed(result));
}
