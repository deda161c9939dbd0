// The abutments a new egg shell of either kind places on its support bottoms, judged by their
// peers once the screw channels are cut: each body, joined to its support bottom along the rim and
// united with its minimal thickness when it was made, less the pillar's channel, is one closed part
// that admesh finds nothing to mend in, closed, outward and free of self-intersections for CGAL,
// and of the volume CGAL's corefine_and_compute_difference leaves of the same body less the same
// channel.
#include "../../../../geometry/tests/peer/AdmeshReport.h"
#include "../../../../geometry/tests/peer/xCgalJudges.h"
#include "../../crownbridge/tests/ShellFixture.h"
#include "../SupportSiteArch.h"
#include "MeshChecks.h"
#include "xAbutmentParametric.h"
#include "xBottomSurface.h"
#include "xMeshCleaning.h"
#include "xPillar.h"

#include <gtest/gtest.h>

#include <vtkCellLocator.h>

#include <algorithm>
#include <cmath>

#include <map>

TEST(SupportAbutmentPeer, AnAbutmentOnASupportBottomIsClosedOntoItAndCutAsCgalCutsIt) {
  for (const supportsites::Way& way : supportsites::kWays) {
    SCOPED_TRACE(way.Name());
    supportsites::Arch arch(way.waxup);
    xEggShellReconstruction& egg = arch.egg;
    ASSERT_TRUE(arch.WalkToInsertDirection(way.branch)) << egg.GetWizardStep() << ": " << arch.lastMessage.toStdString();
    ASSERT_TRUE(arch.Next(8));
    ASSERT_TRUE(arch.Next(way.branch == 0 ? 9 : 10));
    if (way.branch == 0) {
      ASSERT_TRUE(arch.Next(10));
    }
    ASSERT_EQ(egg.Abutments.size(), 2u);

    // The peer's operands, taken as "Abutment Freeform" is left: the body, which was joined to
    // its bottom and united with the bottom's minimal-thickness layer when it was made, and the
    // pillar's channel.
    std::map<int, double> expected;
    for (const auto& entry : egg.Abutments) {
      vtkNew<vtkPolyData> joined, channel;
      entry.second->GetAbutmentMesh()->GetWorldMesh(joined);
      ASSERT_FALSE(HasBoundaryEdges(joined)) << "closed onto its bottom, with its minimal thickness";
      xPillar* pillar = egg.Pillars.at(entry.first).get();
      pillar->ApplyOffset(0.f);
      pillar->GetMesh(channel);
      vltest::CgalMesh a = cgaljudge::ToMesh(joined), b = cgaljudge::ToMesh(channel), difference;
      ASSERT_TRUE(cgaljudge::IsClosed(a)) << "joined along the whole rim";
      cgaljudge::OrientToBoundAVolume(a);
      cgaljudge::OrientToBoundAVolume(b);
      ASSERT_TRUE(cgaljudge::Difference(a, b, difference));
      expected[entry.first] = cgaljudge::Volume(difference);
    }
    ASSERT_TRUE(arch.Next(11)) << arch.lastMessage.toStdString();

    for (const auto& entry : egg.Abutments) {
      SCOPED_TRACE(entry.first);
      vtkNew<vtkPolyData> ours;
      entry.second->GetAbutmentMesh()->GetWorldMesh(ours);
      const vltest::AdmeshReport report = vltest::RunAdmesh(ours);
      ASSERT_TRUE(report.ran) << report.text;
      EXPECT_EQ(report.parts, 1);
      EXPECT_TRUE(report.NothingToMend()) << report.text;
      const vltest::CgalMesh cgal = cgaljudge::ToMesh(ours);
      EXPECT_TRUE(cgaljudge::IsClosed(cgal));
      EXPECT_TRUE(cgaljudge::IsOutwardOriented(cgal));
      EXPECT_FALSE(cgaljudge::DoesSelfIntersect(cgal));
      EXPECT_NEAR(report.volume, expected.at(entry.first), 1e-3 * expected.at(entry.first));

      // The merged top ends on the support bottom's surface: its open rim lies on it.
      vtkNew<vtkPolyData> bottom;
      ASSERT_TRUE(BuildBottomSurface(*entry.second->GetBottom(), bottom));
      vtkSmartPointer<vtkCellLocator> onBottom = shellfixture::Locator(bottom);
      vtkSmartPointer<vtkPolyData> rim = vltest::BoundaryEdges(entry.second->GetMergedTopMesh());
      ASSERT_GT(rim->GetNumberOfPoints(), 10);
      double farthest = 0;
      for (vtkIdType i = 0; i < rim->GetNumberOfPoints(); ++i)
        farthest = std::max(farthest, shellfixture::Distance(onBottom, rim->GetPoint(i)));
      EXPECT_LT(farthest, 1e-4);
    }
  }
}
