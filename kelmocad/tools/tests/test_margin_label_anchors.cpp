// Where the margin tools put the tooth-number labels: the plane across the arch, the lift off the
// margin, pontics through the library arch between their neighbours or beside the nearest drawn
// tooth, and the guards that keep a label hidden rather than placing it at NaN.
#include "xMarginLabelAnchors.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// Teeth of one lower quadrant with a drawn line 0 around `centre` (direction +Z) unless pontic.
struct Arch {
  std::vector<std::unique_ptr<xToothInfo>> owned;
  std::map<const xToothInfo*, Eigen::Vector3d> library;

  xToothInfo* Add(int quadrant, int number, bool pontic, const Eigen::Vector3d& centre, bool drawn = true) {
    owned.push_back(std::make_unique<xToothInfo>(quadrant, number, QString("lib"), pontic ? 1 : 0));
    xToothInfo* tooth = owned.back().get();
    if (!pontic && drawn) {
      xMarginLine* line = tooth->GetMarginLine(0);
      for (double a : {0.0, 2.0, 4.0})
        line->AddLinePoint({float(centre.x() + std::cos(a)), float(centre.y() + std::sin(a)), float(centre.z())});
    }
    return tooth;
  }
  std::vector<xToothInfo*> Teeth() const {
    std::vector<xToothInfo*> teeth;
    for (const auto& t : owned) teeth.push_back(t.get());
    return teeth;
  }
  xLibraryCentre Lookup() const {
    return [this](const xToothInfo& tooth, double out[3]) {
      const auto it = library.find(&tooth);
      if (it == library.end()) return false;
      for (int k = 0; k < 3; ++k) out[k] = it->second(k);
      return true;
    };
  }
};

Eigen::Vector3d Centre(const xToothInfo& tooth) {
  const Vec3f c = tooth.GetCenter();
  return {c[0], c[1], c[2]};
}

Eigen::Vector3d At(const xLabelAnchor& anchor) { return {(*anchor)[0], (*anchor)[1], (*anchor)[2]}; }

// The label point: projected onto the plane (o, n), lifted by 1.5 n for a lower tooth with a line.
Eigen::Vector3d Expected(const Eigen::Vector3d& p, const Eigen::Vector3d& o, const Eigen::Vector3d& n, double lift) {
  return p - (p - o).dot(n) * n + lift * n;
}

}  // namespace

TEST(MarginLabelAnchors, NoDrawnToothLeavesEveryLabelHidden) {
  Arch arch;
  arch.Add(4, 4, false, {0, 0, 0}, false);
  xToothInfo* pontic = arch.Add(4, 5, true, Eigen::Vector3d::Zero());
  arch.Add(4, 6, false, {10, 0, 0}, false);
  arch.library[pontic] = {5, 0, 0};
  for (const xLabelAnchor& anchor : ComputeMarginLabelAnchors(arch.Teeth(), arch.Lookup())) EXPECT_FALSE(anchor);
}

TEST(MarginLabelAnchors, CrownsSitOnTheArchPlaneLiftedAlongTheMeanDirection) {
  Arch arch;
  xToothInfo* only = arch.Add(4, 6, false, {3, 4, 2});
  // Its loop turned into the y-z plane: the axis is x.
  std::vector<Vec3f> turned;
  for (double a : {0.0, 2.0, 4.0}) turned.push_back({3.f, float(4 + std::cos(a)), float(2 + std::sin(a))});
  only->GetMarginLine(0)->SetLinePoints(turned);
  const auto single = ComputeMarginLabelAnchors(arch.Teeth(), arch.Lookup());
  ASSERT_TRUE(single[0]);
  // A single tooth: n = (its direction + (0, 0, 1)) normalised; the plane passes through its centre.
  const Eigen::Vector3d n = Eigen::Vector3d(1, 0, 1).normalized();
  EXPECT_TRUE(At(single[0]).isApprox(Centre(*only) + 1.5 * n, 1e-5)) << At(single[0]).transpose();

  // An upper tooth is lowered instead; a crown without a line stays hidden.
  Arch upper;
  xToothInfo* a = upper.Add(1, 4, false, {0, 0, 0});
  upper.Add(1, 5, false, {8, 0, 0}, false);
  xToothInfo* c = upper.Add(1, 6, false, {16, 0, 3});
  const auto anchors = ComputeMarginLabelAnchors(upper.Teeth(), upper.Lookup());
  const Eigen::Vector3d mean = Eigen::Vector3d(0, 0, -1);  // (0,0,1) + 2 x (0,0,-1), normalised
  EXPECT_TRUE(At(anchors[0]).isApprox(Expected(Centre(*a), Centre(*c), mean, -1.5), 1e-5)) << At(anchors[0]).transpose();
  EXPECT_FALSE(anchors[1]);
  EXPECT_TRUE(At(anchors[2]).isApprox(Expected(Centre(*c), Centre(*c), mean, -1.5), 1e-5));
}

TEST(MarginLabelAnchors, PonticRunFollowsTheLibraryArchAgainstEigen) {
  Arch arch;
  xToothInfo* left = arch.Add(4, 3, false, {0, 0, 0});
  xToothInfo* p1 = arch.Add(4, 4, true, Eigen::Vector3d::Zero());
  xToothInfo* p2 = arch.Add(4, 5, true, Eigen::Vector3d::Zero());
  xToothInfo* right = arch.Add(4, 6, false, {12, 6, 0});
  arch.library[left] = {1, 1, 0};
  arch.library[p1] = {2, 3, 1};
  arch.library[p2] = {3, 5, -1};
  arch.library[right] = {5, 7, 0};
  const auto anchors = ComputeMarginLabelAnchors(arch.Teeth(), arch.Lookup());

  const Eigen::Vector3d cL = Centre(*left), cR = Centre(*right);
  const Eigen::Vector3d lL = arch.library[left], lR = arch.library[right];
  const Eigen::Vector3d d = cR - cL, e = lR - lL;
  const Eigen::Quaterniond q = Eigen::Quaterniond::FromTwoVectors(e, d);
  const double s = d.norm() / e.norm();
  const Eigen::Vector3d n(0, 0, 1);
  for (const auto& [tooth, index] : {std::pair{p1, 1}, std::pair{p2, 2}}) {
    ASSERT_TRUE(anchors[size_t(index)]) << index;
    const Eigen::Vector3d mapped = cL + s * (q * (arch.library[tooth] - lL));
    // Pontics have no line: projected, not lifted.
    EXPECT_TRUE(At(anchors[size_t(index)]).isApprox(Expected(mapped, cR, n, 0.0), 1e-4))
        << index << ": " << At(anchors[size_t(index)]).transpose() << " vs " << mapped.transpose();
  }
  EXPECT_TRUE(At(anchors[3]).isApprox(Expected(cR, cR, n, 1.5), 1e-5)) << "the crown after the run as usual";

  vtkNew<vtkTransform> t;
  ASSERT_TRUE(PonticLabelTransform(cL.data(), cR.data(), lL.data(), lR.data(), t));
  Eigen::Matrix3d expected = s * q.toRotationMatrix();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(t->GetMatrix()->GetElement(r, c), expected(r, c), 1e-4);
}

TEST(MarginLabelAnchors, PonticsWithoutTwoNeighboursUseTheNearestDrawnTooth) {
  // 43 44 45p 46 47p: 47 has no right neighbour; 46 (distance 1) is nearest.
  Arch arch;
  arch.Add(4, 3, false, {0, 0, 0});
  xToothInfo* t44 = arch.Add(4, 4, false, {7, 0, 0});
  xToothInfo* p45 = arch.Add(4, 5, true, Eigen::Vector3d::Zero());
  xToothInfo* t46 = arch.Add(4, 6, false, {14, 0, 0}, false);
  xToothInfo* p47 = arch.Add(4, 7, true, Eigen::Vector3d::Zero());
  arch.library = {{t44, {6, 0, 0}}, {p45, {9, 1, 0}}, {t46, {12, 0, 0}}, {p47, {15, 2, 0}}};
  auto anchors = ComputeMarginLabelAnchors(arch.Teeth(), arch.Lookup());
  // 45 sits between 44 and 46, but 46 is not drawn: placed beside 44 (the nearest drawn one).
  ASSERT_TRUE(anchors[2]);
  EXPECT_TRUE(At(anchors[2]).isApprox(Expected(Centre(*t44) + Eigen::Vector3d(3, 1, 0), Centre(*t44), {0, 0, 1}, 0), 1e-5));
  // 47: the drawn teeth are 43 (distance 4) and 44 (distance 3).
  ASSERT_TRUE(anchors[4]);
  EXPECT_TRUE(At(anchors[4]).isApprox(Expected(Centre(*t44) + Eigen::Vector3d(9, 2, 0), Centre(*t44), {0, 0, 1}, 0), 1e-5));

  // Equal distance, lower index: 42 43 44p 45 46 with only 42 and 46 drawn.  44's neighbours 43
  // and 45 do not count, and 42 and 46 are both two away.
  Arch tie;
  xToothInfo* a = tie.Add(4, 2, false, {0, 0, 0});
  tie.Add(4, 3, false, {6, 0, 0}, false);
  xToothInfo* p = tie.Add(4, 4, true, Eigen::Vector3d::Zero());
  tie.Add(4, 5, false, {20, 0, 0}, false);
  xToothInfo* d = tie.Add(4, 6, false, {26, 0, 0});
  tie.library = {{a, {0, 0, 0}}, {p, {13, 0, 0}}, {d, {26, 0, 0}}};
  anchors = ComputeMarginLabelAnchors(tie.Teeth(), tie.Lookup());
  ASSERT_TRUE(anchors[2]);
  EXPECT_NEAR((*anchors[2])[0], Centre(*a).x() + 13, 1e-5) << "42 and 46 are both two away: 42 wins";
}

TEST(MarginLabelAnchors, MissingOrCoincidentLibraryTeethLeaveThePonticHidden) {
  Arch arch;
  xToothInfo* left = arch.Add(4, 4, false, {0, 0, 0});
  xToothInfo* pontic = arch.Add(4, 5, true, Eigen::Vector3d::Zero());
  xToothInfo* right = arch.Add(4, 6, false, {10, 0, 0});
  arch.library = {{left, {5, 5, 5}}, {pontic, {6, 5, 5}}, {right, {5, 5, 5}}};
  auto anchors = ComputeMarginLabelAnchors(arch.Teeth(), arch.Lookup());
  EXPECT_FALSE(anchors[1]) << "|e| = 0 has no scale";
  EXPECT_TRUE(anchors[0]);
  EXPECT_TRUE(anchors[2]);

  vtkNew<vtkTransform> t;
  const double c0[3] = {0, 0, 0}, c1[3] = {10, 0, 0}, l[3] = {5, 5, 5}, nan[3] = {NAN, 0, 0};
  EXPECT_FALSE(PonticLabelTransform(c0, c1, l, l, t));
  EXPECT_FALSE(PonticLabelTransform(c0, c0, c0, c1, t)) << "coincident patient teeth";
  EXPECT_FALSE(PonticLabelTransform(c0, c1, nan, l, t));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t->GetMatrix()->GetElement(r, c), r == c ? 1.0 : 0.0) << "untouched";

  arch.library.erase(pontic);
  anchors = ComputeMarginLabelAnchors(arch.Teeth(), arch.Lookup());
  EXPECT_FALSE(anchors[1]) << "no library tooth for the pontic";
  anchors = ComputeMarginLabelAnchors(arch.Teeth(), nullptr);
  EXPECT_FALSE(anchors[1]) << "no library at all";
  EXPECT_TRUE(anchors[0]);
}
