// Parameters bound to the tool property table: labels, ranges and steps read from the entry at
// each call, values written through so the next object bound to the entry starts from the value
// last set, while a live object keeps its own copy.
#include "xBoneSegmentationParams.h"
#include "xDrawSurgicalGuideParams.h"
#include "xILProvisionalBlockoutParams.h"
#include "xMeshGlobalReshapeParams.h"
#include "xMeshLocalReshapeParams.h"
#include "xPropertyTable.h"
#include "xTeethChainParams.h"
#include "xVolumeBrushParams.h"
#include "xVolumeImpressionParams.h"
#include "xVolumeUndercutParams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class BoundParams : public ::testing::Test {
 protected:
  void SetUp() override { xPropertyTable::Build(); }
  void TearDown() override { xPropertyTable::Release(); }
  static xRangeProperty<float>* Entry(int id) { return GetPropertyTable()->FindRange(id); }
};

TEST_F(BoundParams, LabelsAndRangesAreThoseOfTheEntries) {
  xVolumeUndercutParams undercut;
  xILProvisionalBlockoutParams blockout;
  xBoneSegmentationParams bone;
  xMeshLocalReshapeParams local;
  xMeshGlobalReshapeParams global;
  xVolumeImpressionParams impression;
  xTeethChainParams chain;
  xDrawSurgicalGuideParams guide;
  const struct {
    QString label, expected;
  } labels[] = {
      {undercut.GetRetentionLabel(), "Undercuts up to"},
      {blockout.GetRetentionLabel(), "Undercuts up to"},
      {blockout.GetBlockoutAngleLabel(), "Blockout angle"},
      {bone.GetBackgroundThresholdLabel(), "Background"},
      {bone.GetBoneThresholdLabel(), "Bone Threshold"},
      {local.GetToolSizeLabel(), "Tool size"},
      {global.GetToolSizeLabel(), "Tool size"},
      {impression.GetImpressionSizeLabel(), "Size"},
      {impression.GetImpressionAngleLabel(), "Angle"},
      {chain.GetKeepOcclusionLabel(), "Keep opposing arch in occlusion"},
      {chain.GetMoveOpposingToothLabel(), "Move opposing tooth"},
      // The second parameter is bound to entry 22, the third to entry 21.
      {guide.GetOcclusionThicknessLabel(), "Occlusion thickness"},
      {guide.GetPerimeterThicknessLabel(), "Perimeter thickness"},
      {guide.GetSleeveOffsetLabel(), "Sleeve offset"},
  };
  for (const auto& l : labels) EXPECT_EQ(l.label, l.expected);
  EXPECT_FLOAT_EQ(undercut.GetRetentionMax(), 3.0f);
  EXPECT_FLOAT_EQ(bone.GetBoneThresholdValue(), 400.0f);
  EXPECT_FLOAT_EQ(bone.GetBoneThresholdMin(), 100.0f);
  EXPECT_FLOAT_EQ(local.GetToolStrengthStep(), 1.0f);
  // Read at the time of the call: a later change of the entry shows at once.
  Entry(17)->SetMax(2.5f);
  Entry(17)->SetStep(0.05f);
  EXPECT_FLOAT_EQ(undercut.GetRetentionMax(), 2.5f);
  EXPECT_FLOAT_EQ(blockout.GetRetentionStep(), 0.05f);
}

TEST_F(BoundParams, AValueSetIsTheNextObjectsStartValue) {
  {
    xVolumeUndercutParams undercut;
    undercut.SetBlockoutOffset(0.5f);
  }
  EXPECT_FLOAT_EQ(Entry(15)->GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(xILProvisionalBlockoutParams().GetBlockoutOffsetValue(), 0.5f);
  EXPECT_FLOAT_EQ(xVolumeUndercutParams().GetBlockoutOffsetValue(), 0.5f);
  {
    xILProvisionalBlockoutParams blockout;
    blockout.SetBlockoutAngle(12.0f);
  }
  EXPECT_FLOAT_EQ(xVolumeUndercutParams().GetBlockoutAngleValue(), 12.0f);
  {
    xMeshLocalReshapeParams local;
    local.SetToolSize(7.0f);
  }
  EXPECT_FLOAT_EQ(xMeshGlobalReshapeParams().GetToolSizeValue(), 7.0f);
  {
    xBoneSegmentationParams bone;
    bone.SetBoneThreshold(350.0f);
  }
  EXPECT_FLOAT_EQ(xBoneSegmentationParams().GetBoneThresholdValue(), 350.0f);
  {
    xTeethChainParams chain;
    chain.SetMoveOpposingTooth(true);
  }
  EXPECT_TRUE(xTeethChainParams().GetMoveOpposingToothValue());
  // Out of the entry's range: stored in the object and in the entry unchanged.
  xVolumeUndercutParams undercut;
  undercut.SetRetention(9.0f);
  EXPECT_FLOAT_EQ(undercut.GetRetentionValue(), 9.0f);
  EXPECT_FLOAT_EQ(Entry(17)->GetValue(), 9.0f);
}

TEST_F(BoundParams, LiveObjectsKeepTheirOwnCopy) {
  xMeshLocalReshapeParams first;
  xMeshGlobalReshapeParams second;
  first.SetToolSize(7.0f);
  EXPECT_FLOAT_EQ(second.GetToolSizeValue(), 5.0f) << "the copy taken at construction";
  second.SetToolSize(9.0f);
  EXPECT_FLOAT_EQ(first.GetToolSizeValue(), 7.0f);
  EXPECT_FLOAT_EQ(Entry(4)->GetValue(), 9.0f) << "the last value set";
}

TEST_F(BoundParams, EqualValuesRunNoHookAndLeaveTheEntry) {
  xBoneSegmentationParams bone;
  int hooks = 0;
  bone.BoneThreshold.OnChanged = [&hooks](float, float) { ++hooks; };
  Entry(24)->SetValue(420.0f);  // the entry moves on, the object's copy stays at 400
  bone.SetBoneThreshold(400.0f);
  EXPECT_EQ(hooks, 0);
  EXPECT_FLOAT_EQ(Entry(24)->GetValue(), 420.0f);

  xTeethChainParams chain;
  int switchHooks = 0;
  chain.KeepOcclusion.OnChanged = [&switchHooks](bool, bool) { ++switchHooks; };
  chain.KeepOcclusion.OnReleased = [&switchHooks] { ++switchHooks; };
  GetPropertyTable()->FindBool(7)->SetValue(true);
  chain.SetKeepOcclusion(false);  // equal to the copy
  EXPECT_EQ(switchHooks, 0);
  EXPECT_TRUE(GetPropertyTable()->FindBool(7)->GetValue()) << "entry 7 not written";
}

// The volume brush has entries of its own: the mesh reshaping size (4) and the regions offset
// (23) stay as they are.
TEST_F(BoundParams, VolumeBrushUsesItsOwnEntries) {
  xVolumeBrushParams brush;
  EXPECT_FLOAT_EQ(brush.GetToolSizeValue(), 2.0f);
  brush.SetToolSize(11.0f);
  brush.SetToolStrength(70.0f);
  EXPECT_FLOAT_EQ(Entry(9)->GetValue(), 11.0f);
  EXPECT_FLOAT_EQ(Entry(10)->GetValue(), 70.0f);
  EXPECT_FLOAT_EQ(Entry(4)->GetValue(), 5.0f);
  EXPECT_FLOAT_EQ(Entry(5)->GetValue(), 60.0f);
  EXPECT_FLOAT_EQ(Entry(23)->GetValue(), 2.0f);
}

// Without a property table (no CAD runtime) a bound parameter still stores its own value and
// answers an empty label and range instead of reaching for a missing entry.
TEST(BoundParamsWithoutTable, KeepTheirOwnValue) {
  ASSERT_EQ(GetPropertyTable(), nullptr);
  xVolumeUndercutParams undercut;
  xTeethChainParams chain;
  EXPECT_TRUE(undercut.GetRetentionLabel().isEmpty());
  EXPECT_FLOAT_EQ(undercut.GetRetentionMax(), 0.0f);
  undercut.SetRetention(0.3f);
  EXPECT_FLOAT_EQ(undercut.GetRetentionValue(), 0.3f);
  chain.SetKeepOcclusion(true);
  EXPECT_TRUE(chain.GetKeepOcclusionValue());
}

}  // namespace
