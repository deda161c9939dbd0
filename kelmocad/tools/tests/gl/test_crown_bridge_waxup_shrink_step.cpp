// The waxup's "Shrink" step hands its reconstruction to the shrinking tool (76) as its step panel
// does, with nothing but "Reconstruction" in the bag: on the step the tool works on the
// reconstruction's own waxup shrink (its actions enabled, "Shrink" builds the shrunk waxup), the
// step can then be left and its result is the shrunk waxup stitched onto the bottoms; before the
// shrink exists (at the modelation step) the tool offers nothing to run.
#include "../../../reconstruction/crownbridge/tests/WaxupFixture.h"
#include "MessageSink.h"
#include "xCrownBridgeWaxupShrinkingWidget.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xWaxupShrink.h"

#include <gtest/gtest.h>

#include <vtkPolyData.h>

#include <vector>

namespace {

struct ShrinkStep : waxupfixture::Fixture {
  std::vector<QString> messages;
  vl::MessageSink previous = vl::SetMessageSink([this](const vl::MessageRequest& r) {
    messages.push_back(r.text);
    return 0;
  });

  ShrinkStep() {
    InstallToolFactory(runtime.mode.get());
    record.SetWizardStep(3);
    record.MergeCrowns(0.8f);
  }
  ~ShrinkStep() {
    runtime.mode->ReleaseTools();
    vl::SetMessageSink(previous);
  }
  // The step panel's bag: the reconstruction alone.
  xCrownBridgeWaxupShrinkingWidget* Open() {
    runtime.mode->SetTool(0);
    xObject bag;
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<const void*>(static_cast<xReconstruction*>(&record))));
    runtime.mode->SetTool(76, nullptr, &bag);
    return dynamic_cast<xCrownBridgeWaxupShrinkingWidget*>(runtime.mode->GetActiveWidget());
  }
};

}  // namespace

TEST(CrownBridgeWaxupShrinkStep, TheStepsToolShrinksTheReconstructionsWaxup) {
  ShrinkStep s;
  ASSERT_NE(s.record.WaxupMergedId, -1);
  // At the modelation step there is no shrink yet: nothing to run.
  xCrownBridgeWaxupShrinkingWidget* early = s.Open();
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->GetWaxupShrink(), nullptr);
  EXPECT_FALSE(early->GetParams()->GetShrinkEnable());

  s.record.NextStep(1);
  ASSERT_EQ(s.record.GetWizardStep(), 5);
  xCrownBridgeWaxupShrinkingWidget* tool = s.Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetWaxupShrink(), s.record.GetWaxupShrink()) << "the reconstruction's own shrink";
  xCrownBridgeWaxupShrinkingParams* p = tool->GetParams();
  EXPECT_TRUE(p->GetShrinkEnable());
  EXPECT_TRUE(p->GetDefineNoShrinkAreaEnable());
  EXPECT_TRUE(p->GetDefineCustomShrinkAreaEnable());
  QString message;
  EXPECT_FALSE(s.record.CanGoNext(message, 0));
  EXPECT_EQ(message, "Shrunk waxup has to be defined first.");

  p->SetShrinkValue(0.5f);
  p->InvokeShrink();
  EXPECT_TRUE(s.messages.empty()) << s.messages.front().toStdString();
  xWaxupShrink* shrink = s.record.GetWaxupShrink();
  ASSERT_TRUE(shrink->HasWorkMesh());
  EXPECT_FLOAT_EQ(shrink->ShrinkValue, 0.5f);
  // The shrunk waxup lies inside the merged one: its top is lower by about the shrink value.
  double merged[6], shrunk[6];
  s.Find(s.record.WaxupMergedId)->GetMesh()->GetBounds(merged);
  shrink->GetWorkMesh()->GetMesh()->GetBounds(shrunk);
  EXPECT_NEAR(merged[5] - shrunk[5], 0.5, 0.15);

  ASSERT_TRUE(s.record.CanGoNext(message, 0)) << message.toStdString();
  s.record.NextStep(0);
  ASSERT_EQ(s.record.GetWizardStep(), 6);
  EXPECT_EQ(s.runtime.mode->GetToolId(), 0) << "the step switched the tool off";
  xMeshLabel* result = s.Find(s.record.WaxupShrinkedId);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetKind(), 8);
  vtkNew<vtkPolyData> world;
  result->GetWorldMesh(world);
  double bounds[6];
  world->GetBounds(bounds);
  EXPECT_NEAR(bounds[5], shrunk[5], 0.05) << "the shrunk waxup, not the merged one";
}
