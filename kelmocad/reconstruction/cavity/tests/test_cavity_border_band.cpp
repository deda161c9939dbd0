// The cavity bottom's border band on a lower and an upper tooth, on a cavity with steep walls and
// under a tilted insertion direction: the band takes the tooth's insertion direction, runs out
// from the margin over the tooth (never back in over the cavity, which a band following a steep
// wall out of the rim does), rises along the direction, stays out of the tooth and faces as the
// bottom does.  A tooth without an insertion direction takes the jaw's occlusal one.
#include "../../../core/tests/TestLog.h"
#include "CavityToothFixture.h"
#include "xCavityBottom.h"
#include "xMarginLineBorder.h"
#include "xMeshAppend.h"

#include <gtest/gtest.h>

#include <vtkIdList.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr float kAngle = 1.0471976f;  // 60 degrees
constexpr float kAngledLength = 0.3f;
constexpr float kVerticalOffset = 0.1f;

bool FinishBottom(xCavityBottom& bottom) {
  if (!bottom.PrepareUndercut()) return false;
  xCavityBottomParameters parameters;
  parameters.NoGapWidth = 0.3f;
  parameters.Gap = 0.06f;
  if (!bottom.FinalizeBottom(parameters)) return false;
  xCavityBorderParameters border;
  border.HorizontalOffset = 0.2f;
  border.Angle = kAngle;
  border.AngledLength = kAngledLength;
  border.VerticalOffset = kVerticalOffset;
  return bottom.BuildBorderBand(border);
}

// The border's stored direction in the world.
std::array<double, 3> WorldInsertDir(const xCavityBottom& bottom) {
  const float* local = bottom.GetMarginLineBorder()->GetInsertDir();
  double d[3] = {local[0], local[1], local[2]};
  bottom.GetUndercutTransform()->TransformVector(d, d);
  return {d[0], d[1], d[2]};
}

// Whether q lies inside the closed loop, both seen along the unit direction (even-odd rule in a
// plane normal to it).
bool InsideSeenAlong(vtkPoints* loop, const double q[3], const double dir[3]) {
  double u[3], v[3];
  vtkMath::Perpendiculars(dir, u, v, 0.0);
  const auto at = [&](const double p[3]) { return std::array<double, 2>{vtkMath::Dot(p, u), vtkMath::Dot(p, v)}; };
  const std::array<double, 2> x = at(q);
  bool inside = false;
  const vtkIdType m = loop->GetNumberOfPoints();
  for (vtkIdType i = 0, j = m - 1; i < m; j = i++) {
    double pi[3], pj[3];
    loop->GetPoint(i, pi);
    loop->GetPoint(j, pj);
    const std::array<double, 2> a = at(pi), b = at(pj);
    if ((a[1] > x[1]) != (b[1] > x[1]) && x[0] < (b[0] - a[0]) * (x[1] - a[1]) / (b[1] - a[1]) + a[0])
      inside = !inside;
  }
  return inside;
}

// Edges that two triangles of the mesh (points merged) run the same way: each one is a seam
// where the surface turns inside out.
int SameWayEdges(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkPolyData> both;
  std::vector<vtkPolyData*> parts{a, b};
  ::AppendMeshes(parts, both, false, false, false);
  std::map<std::pair<vtkIdType, vtkIdType>, std::vector<bool>> uses;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < both->GetNumberOfCells(); ++c) {
    both->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      const vtkIdType p = ids->GetId(k), q = ids->GetId((k + 1) % ids->GetNumberOfIds());
      uses[{std::min(p, q), std::max(p, q)}].push_back(p < q);
    }
  }
  int same = 0;
  for (const auto& use : uses)
    if (use.second.size() == 2 && use.second[0] == use.second[1]) ++same;
  return same;
}

}  // namespace

TEST(CavityBorderBand, RunsOutOverTheToothAlongItsInsertionDirection) {
  struct Case {
    const char* name;
    int quadrant;
    vtkSmartPointer<vtkPolyData> jaw, cavity;
    std::array<double, 3> insertDir;  // zero: the jaw's own
  };
  const Case cases[] = {
      {"lower bowl", 3, cavitytest::ToothModel(), cavitytest::CavitySurface(), {0, 0, 0}},
      {"upper bowl", 1, cavitytest::MirroredInZ(cavitytest::ToothModel()),
       cavitytest::MirroredInZ(cavitytest::CavitySurface()), {0, 0, 0}},
      {"walled cavity", 3, cavitytest::WalledCavity(false, false), cavitytest::WalledCavity(true, false), {0, 0, 0}},
      {"tilted direction", 3, cavitytest::ToothModel(), cavitytest::CavitySurface(), {0.15, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cavitytest::CavityToothFixture prepared(c.quadrant, c.jaw, c.cavity);
    xCavityBottom bottom(prepared.model->GetId(), &prepared.tooth);
    double dir[3];
    bottom.GetCavityLabel()->GetUndercutDir(dir);
    if (vtkMath::Norm(c.insertDir.data()) > 0) {
      std::copy(c.insertDir.begin(), c.insertDir.end(), dir);
      bottom.GetCavityLabel()->SetUndercutDir(dir);
    }
    vtkMath::Normalize(dir);
    ASSERT_TRUE(FinishBottom(bottom));

    // The band's direction is the tooth's, kept in the record.
    const std::array<double, 3> stored = WorldInsertDir(bottom);
    EXPECT_NEAR(vtkMath::Dot(stored.data(), dir), 1.0, 1e-4)
        << stored[0] << " " << stored[1] << " " << stored[2];

    // The record rebuilds the band (in the undercut frame): its outer edge lies outside the
    // margin seen along the direction, as high above it as the angled and vertical steps rise.
    xMarginLineBorder border(*bottom.GetMarginLineBorder());
    vtkNew<vtkPolyData> band;
    const int n = border.Build(band);
    ASSERT_GT(n, 10);
    vtkPoints* loop = border.GetBoundaryPoints();
    const vtkIdType m = loop->GetNumberOfPoints();
    ASSERT_EQ(band->GetNumberOfPoints(), m + 3 * n);
    const double local[3] = {border.GetInsertDir()[0], border.GetInsertDir()[1], border.GetInsertDir()[2]};
    double loopHeight = 0, outerHeight = 0;
    int inside = 0;
    for (vtkIdType i = 0; i < m; ++i) loopHeight += vtkMath::Dot(loop->GetPoint(i), local) / double(m);
    for (vtkIdType i = m + 2 * n; i < m + 3 * n; ++i) {
      double p[3];
      band->GetPoint(i, p);
      outerHeight += vtkMath::Dot(p, local) / double(n);
      inside += InsideSeenAlong(loop, p, local) ? 1 : 0;
    }
    EXPECT_EQ(inside, 0) << "outer edge points over the cavity, of " << n;
    EXPECT_NEAR(outerHeight - loopHeight, kAngledLength * std::sin(kAngle) + kVerticalOffset, 0.05);

    // The finished band (world) keeps out of the tooth and faces as the bottom's core does.  Its
    // first step runs at the height of the bottom's rim, which lies a few hundredths below the
    // tooth's surface where the cut left it: within half of the bottom's 0.08 mm voxels.
    vtkPolyData* finished = bottom.GetBorderBandMesh();
    ASSERT_GT(finished->GetNumberOfPolys(), 3 * n);
    vtkNew<vtkPolyDataNormals> outward;  // the distance's sign reads the model's normals
    outward->SetInputData(prepared.model->GetMesh());
    outward->Update();
    vtkNew<vtkImplicitPolyDataDistance> tooth;
    tooth->SetInput(outward->GetOutput());
    double deepest = 0;
    for (vtkIdType i = 0; i < finished->GetNumberOfPoints(); ++i)
      deepest = std::min(deepest, tooth->EvaluateFunction(finished->GetPoint(i)));
    EXPECT_GT(deepest, -0.05);
    EXPECT_EQ(SameWayEdges(bottom.GetBottomCoreMesh(), finished), 0);
  }
}

TEST(CavityBorderBand, AToothWithoutInsertionDirectionTakesTheJawsOcclusalOne) {
  TestLog log;
  cavitytest::CavityToothFixture prepared;
  xCavityBottom lost(prepared.model->GetId(), &prepared.tooth);
  const double zero[3] = {0, 0, 0};
  lost.GetCavityLabel()->SetUndercutDir(zero);
  ASSERT_TRUE(FinishBottom(lost));
  xCavityBottom kept(prepared.model->GetId(), &prepared.tooth);
  ASSERT_TRUE(FinishBottom(kept));

  double dir[3];
  lost.GetCavityLabel()->GetUndercutDir(dir);
  EXPECT_DOUBLE_EQ(dir[2], 1.0) << "the lower jaw's occlusal direction is stored into the label";
  const std::array<double, 3> stored = WorldInsertDir(lost);
  EXPECT_NEAR(stored[2], 1.0, 1e-6);
  // The same frame as the tooth whose direction is the jaw's: not the cavity's principal axes.
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(lost.GetUndercutTransform()->GetMatrix()->GetElement(r, k),
                  kept.GetUndercutTransform()->GetMatrix()->GetElement(r, k), 1e-9);
  EXPECT_EQ(lost.GetBorderBandMesh()->GetNumberOfPolys(), kept.GetBorderBandMesh()->GetNumberOfPolys());
  EXPECT_TRUE(log.Text().contains("has no insertion direction; the jaw's occlusal direction is used"));
}
