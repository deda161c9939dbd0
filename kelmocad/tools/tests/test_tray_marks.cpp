// The tray's painted marks against its outline, on a tray over a ball's cap: a stop mark stroked
// across the outline acts inside it only (one part, nothing pulled below the outline), and marks
// beyond the outline leave the tray as it is without them.  And the loose pieces a region pass
// may leave apart from the shell are taken out.
#include "../../core/tests/CADRuntimeFixture.h"

#include "GuideContourFixture.h"
#include "TestSupport.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xTrayLooseMaterial.h"
#include "xVolumeLabel.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

int Parts(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataConnectivityFilter> parts;
  parts->SetInputData(mesh);
  parts->SetExtractionModeToAllRegions();
  parts->Update();
  return parts->GetNumberOfExtractedRegions();
}

struct Mark {
  int code;  // 1 an offset mark, 2 a stop mark
  double polar, radius;  // where on the ball (degrees from its top) and how wide
};

// The tray panel's lengths (offset 2.5, thickness 3, individual offset 1) over the ball's cap
// within the ring at 35 degrees, after the marks were painted on the ball.
std::vector<double> Tray(const std::vector<Mark>& marks, int& parts, double& lowest) {
  CADRuntimeFixture runtime;
  auto target = guidetest::MakeBall(runtime.document->NextObjectId());
  runtime.document->GetObjects().push_back(target);
  xDrawSurgicalGuideParams params;
  params.MainOffset.Set(2.5f);
  params.OcclusionThickness.Set(1.0f);
  params.PerimeterThickness.Set(3.0f);
  target->ShowOffsetRegions();
  for (const Mark& m : marks) {
    const double a = m.polar * M_PI / 180;
    const double at[3] = {guidetest::kShift + 6 * std::sin(a), 0, 6 * std::cos(a)};
    target->PaintOffsetRegion(at, m.radius, m.code);
  }
  parts = -1;
  if (!xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), guidetest::Ring(8), &params, 28, true)) return {};
  auto* body = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
  if (!body) return {};
  parts = Parts(body->GetMesh());
  lowest = body->GetMesh()->GetBounds()[4];
  return std::vector<double>(body->GetVolumeValues(), body->GetVolumeValues() + body->GetVoxelCount());
}

TEST(TrayMarks, MarksActInsideTheOutlineOnly) {
  vltest::App();
  int parts = 0;
  double lowest = 0;
  const std::vector<double> plain = Tray({}, parts, lowest);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(parts, 1);

  // A stop stroked from inside the outline (the ring 35 degrees from the top) down past it.
  const double outline = 6 * std::cos(35.0 * M_PI / 180);
  const std::vector<double> across = Tray({{2, 35.0, 2.0}}, parts, lowest);
  ASSERT_FALSE(across.empty());
  EXPECT_EQ(parts, 1) << "no pad apart from the tray";
  EXPECT_GT(lowest, outline - 0.25) << "the stop pulled the tray down past the outline";
  ASSERT_EQ(across.size(), plain.size());
  EXPECT_NE(across, plain) << "inside the outline the stop fills the gap";

  // Down the flank below the outline, a stop and an offset mark.
  const std::vector<double> beyond = Tray({{2, 60.0, 1.5}, {1, 75.0, 2.0}}, parts, lowest);
  EXPECT_EQ(parts, 1);
  ASSERT_EQ(beyond.size(), plain.size());
  size_t changed = 0;
  for (size_t i = 0; i < plain.size(); ++i) changed += beyond[i] != plain[i];
  EXPECT_EQ(changed, 0u) << "marks beyond the outline leave the tray as it is";
}

// A shell slab across the grid (z = 2) as it was; after a pass a pad stands on it and another
// stands one voxel off it, joined only edge to edge: that one returns to its values before.
TEST(TrayMarks, MaterialApartFromTheShellReturnsToItsValuesBefore) {
  const int dims[3] = {8, 8, 8};
  const size_t count = 8 * 8 * 8;
  const auto at = [](int x, int y, int z) { return size_t((z * 8 + y) * 8 + x); };
  std::vector<double> valuesBefore(count, -1.0), maskBefore(count, 5.0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) valuesBefore[at(x, y, 2)] = 1.0;
  std::vector<double> values = valuesBefore, mask = maskBefore;
  for (int z = 3; z < 5; ++z) values[at(1, 1, z)] = mask[at(1, 1, z)] = 2.0;  // on the shell
  values[at(5, 5, 4)] = mask[at(5, 5, 4)] = 2.0;                             // loose
  values[at(6, 6, 5)] = mask[at(6, 6, 5)] = 2.0;                             // edge to edge with it
  EXPECT_EQ(traymaterial::DropLooseMaterial(dims, values.data(), mask.data(), valuesBefore, maskBefore), 2);
  EXPECT_EQ(values[at(1, 1, 4)], 2.0);
  EXPECT_EQ(mask[at(1, 1, 4)], 2.0);
  for (const size_t i : {at(5, 5, 4), at(6, 6, 5)}) {
    EXPECT_EQ(values[i], -1.0);
    EXPECT_EQ(mask[i], 5.0);
  }
  EXPECT_EQ(values[at(4, 4, 2)], 1.0) << "the shell stays";
}

}  // namespace
