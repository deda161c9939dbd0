// The bottom-margin tool: the three parameter objects form the support-bottom record, selecting
// loads a bottom's stored values without reshaping it, each changed value reshapes the selected
// bottom once, and applying to the teeth reshapes each bottom once in list order.
#include "AbutmentToolFixtures.h"

#include "TestSupport.h"
#include "x3DMeshRepresentation.h"
#include "xScanAbutmentBottomMarginLinesWidget.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vtkPolyData.h>
#include <vtkTextActor.h>

#include <cmath>

namespace {

// These tests drive the tool with a fixture reconstruction in which teeth 14 and 16 have a support
// bottom and 15 has none. The fixture's property bag gives the tool its reconstruction.
// SelectTooth copies a bottom's values into the parameter objects, and their setters write back to
// the selected bottom. ApplyToTeeth pushes the same values to a list of teeth without a selection.
// Each reshape adds the tooth number to f.regenerated, so the tests check both how many reshapes
// ran and their order.
xSupportBottomParameters Stored() {
  xSupportBottomParameters p;
  p.EnableSupportBorder = false;
  p.HorizontalOffset = 0.2f;
  p.Angle = 45.f;
  p.AngledLength = 0.8f;
  p.VerticalOffset = 0.4f;
  p.MinimalThickness = 0.5f;
  return p;
}

TEST(ScanAbutmentBottomMargins, ThreeObjectsAndTwoDisplaysPerBottom) {
  vltest::App();
  ScanAbutmentFixture f;
  auto bag = f.Bag();
  xScanAbutmentBottomMarginLinesWidget tool(bag.get());
  const auto list = tool.GetParameterObjects();
  // Stops the test here when the count differs, because the lines below index up to list[2].
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].first, "Support");
  EXPECT_EQ(list[1].first, "Border");
  EXPECT_EQ(list[2].first, "Minimal Thickness");
  EXPECT_STREQ(list[0].second->metaObject()->className(), "xScanAbutmentBottomMarginLinesParams");
  EXPECT_STREQ(list[1].second->metaObject()->className(), "xCrownBridgeCrownBottomsBorderParams");
  EXPECT_STREQ(list[2].second->metaObject()->className(), "xCrownBridgeCrownBottomMinimalThicknessParams");
  EXPECT_EQ(tool.GetTitle(), "Margin Setup");
  // Two displays for each of the two bottoms, 14 and 16, make four.
  EXPECT_EQ(tool.GetRepresentations().size(), 4u);
  EXPECT_FALSE(tool.GetThicknessParams()->GetCreateCrownBottomsVisible());
  EXPECT_FALSE(tool.GetLabel().IsVisible());
  EXPECT_FALSE(tool.OnLeftButtonDown(1, 1, 0, nullptr)) << "no pointer input is consumed";
  EXPECT_TRUE(f.regenerated.empty());
}

TEST(ScanAbutmentBottomMargins, SelectingLoadsWithoutReshapingAndEditsReshapeOnce) {
  vltest::App();
  ScanAbutmentFixture f;
  // The qualified name picks xSupportBottom's own Apply. It has to leave f.regenerated empty,
  // since the list is not cleared before the check after SelectTooth.
  f.r.GetSupportBottom(f.Tooth(16))->xSupportBottom::Apply(Stored());
  auto bag = f.Bag();
  xScanAbutmentBottomMarginLinesWidget tool(bag.get());
  // Attached before the selection, so the one signal counted below comes from loading the stored
  // 45 degrees.
  QSignalSpy angle(tool.GetBorderParams(), &xCrownBridgeCrownBottomsBorderParams::NotifyAngleChanged);

  tool.SelectTooth(f.Tooth(16));
  EXPECT_TRUE(f.regenerated.empty()) << "the bottom already has the shape of its stored values";
  EXPECT_EQ(tool.GetSelectedSupport(), f.r.GetSupportBottom(f.Tooth(16)));
  EXPECT_FALSE(tool.GetSupportParams()->GetSupportBorderValue());
  EXPECT_FLOAT_EQ(tool.GetBorderParams()->GetHorizontalValue(), 0.2f);
  EXPECT_FLOAT_EQ(tool.GetBorderParams()->GetAngleValue(), 45.f);
  EXPECT_FLOAT_EQ(tool.GetBorderParams()->GetAngledValue(), 0.8f);
  EXPECT_FLOAT_EQ(tool.GetBorderParams()->GetVerticalValue(), 0.4f);
  EXPECT_FLOAT_EQ(tool.GetThicknessParams()->GetMinimalThicknessValue(), 0.5f);
  EXPECT_EQ(angle.count(), 1) << "the panel's slider follows";
  EXPECT_TRUE(tool.GetLabel().IsVisible());
  EXPECT_STREQ(tool.GetLabel().GetActor()->GetInput(), "16");

  // Two edits: two reshapes of the selected bottom, the last with both values.
  tool.GetBorderParams()->SetVertical(0.6f);
  tool.GetSupportParams()->SetSupportBorder(true);
  // One entry per setter call: 16 for the vertical offset, 16 again for the border switch. Edits
  // are not gathered into a single reshape.
  EXPECT_EQ(f.regenerated, (std::vector<int>{16, 16}));
  const xSupportBottom* bottom = f.r.GetSupportBottom(f.Tooth(16));
  EXPECT_FLOAT_EQ(bottom->GetParameters().VerticalOffset, 0.6f);
  EXPECT_TRUE(bottom->GetParameters().EnableSupportBorder);
  // Not edited, so it keeps its stored 0.8: an edit must not reset the other values of the record.
  EXPECT_FLOAT_EQ(bottom->GetParameters().AngledLength, 0.8f);
  EXPECT_GT(bottom->GetBorderMesh()->GetNumberOfPolys(), 0) << "the border is back";

  // Selecting the other bottom loads its (default) values without reshaping either.
  f.regenerated.clear();
  tool.SelectTooth(f.Tooth(14));
  EXPECT_TRUE(f.regenerated.empty());
  // Tooth 16 was just edited to 0.6, so reading 0.1 shows that the panel values come from 14 and
  // are not carried over.
  EXPECT_FLOAT_EQ(tool.GetBorderParams()->GetVerticalValue(), 0.1f);
}

TEST(ScanAbutmentBottomMargins, ApplyToTeethReshapesEachBottomOnceInOrder) {
  vltest::App();
  ScanAbutmentFixture f;
  auto bag = f.Bag();
  xScanAbutmentBottomMarginLinesWidget tool(bag.get());
  // Without a selection the value stays in the parameter object alone, and ApplyToTeeth picks it
  // up from there.
  tool.GetBorderParams()->SetHorizontal(0.3f);
  EXPECT_TRUE(f.regenerated.empty()) << "nothing selected";
  std::vector<xToothInfo*> teeth;
  // Borrowed pointers: the reconstruction in the fixture keeps ownership of the teeth.
  for (const auto& tooth : f.r.GetTeeth()) teeth.push_back(tooth.get());
  tool.ApplyToTeeth(teeth);
  EXPECT_EQ(f.regenerated, (std::vector<int>{14, 16})) << "the pontic has no support bottom";
  for (const xSupportBottom* bottom : f.r.GetSupportBottoms())
    EXPECT_FLOAT_EQ(bottom->GetParameters().HorizontalOffset, 0.3f);
  // The band starts on the rim (8 points of radius 2) and its first ring lies the horizontal
  // offset outside it, in the rim's plane (an offset of the octagon: between its inner and outer
  // radius plus 0.3).
  const xSupportBottom* fourteen = f.r.GetSupportBottom(f.Tooth(14));
  vtkPolyData* band = fourteen->GetBorderMesh();
  // Points 0 to 7 are the rim and 8 to 15 the first ring, so at least 16 must exist before the
  // loop reads them.
  ASSERT_GE(band->GetNumberOfPoints(), 16);
  double p[3];
  band->GetPoint(0, p);
  EXPECT_NEAR(p[0], 2.0, 1e-6);
  EXPECT_NEAR(p[2], 0.0, 1e-6);
  // Ratio of an octagon's inner to outer radius, cos(22.5 degrees), about 0.924.
  const double inner = std::cos(3.141592653589793 / 8);
  for (vtkIdType i = 8; i < 16; ++i) {
    band->GetPoint(i, p);
    EXPECT_NEAR(p[2], 0.0, 1e-5);
    // The middle of an edge lies at 2.0 * 0.924 = 1.848 from the centre, so 0.3 further out gives
    // about 2.148 as the lower bound.
    EXPECT_GT(std::hypot(p[0], p[1]), 2.0 * inner + 0.3 - 1e-3);
    // A mitred corner moves out by 0.3 / 0.924 = 0.325, which gives about 2.325 as the upper
    // bound. The 1e-3 absorbs rounding.
    EXPECT_LT(std::hypot(p[0], p[1]), 2.0 + 0.3 / inner + 1e-3);
  }
}

TEST(ScanAbutmentBottomMargins, ATeethWithoutBottomLeavesNothingCurrent) {
  vltest::App();
  const struct {
    bool withReconstruction;
    // The first case moves from 14, which has a bottom, to 15, which has none, so the earlier
    // selection must be dropped. The second gives the tool an empty bag, so even 14 finds no
    // bottom.
    int tooth;
  } cases[] = {{true, 15}, {false, 14}};
  for (const auto& c : cases) {
    ScanAbutmentFixture f;
    auto bag = f.Bag();
    // Declared before the tool, so it is destroyed after it.
    xObject empty;
    xScanAbutmentBottomMarginLinesWidget tool(c.withReconstruction ? bag.get() : &empty);
    tool.SelectTooth(f.Tooth(14));
    tool.SelectTooth(c.withReconstruction ? f.Tooth(c.tooth) : f.Tooth(14));
    EXPECT_EQ(tool.GetSelectedSupport(), nullptr) << c.tooth;
    EXPECT_FALSE(tool.GetLabel().IsVisible());
    f.regenerated.clear();
    tool.GetBorderParams()->SetAngle(30.f);
    tool.GetSupportParams()->SetSupportBorder(false);
    EXPECT_TRUE(f.regenerated.empty()) << "edits change nothing";
  }
}

}  // namespace
