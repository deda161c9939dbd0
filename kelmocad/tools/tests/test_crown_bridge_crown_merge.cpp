// The crown merge tool over three crown bottoms: one crown-coloured opaque preview per merge mesh
// without scalar colouring, "Merge" passes the preservation index as a fraction with the previews
// detached meanwhile, the slider alone merges nothing, and closing keeps the meshes.
#include "../../core/tests/CADRuntimeFixture.h"
#include "TestSupport.h"
#include "xColor.h"
#include "xCrownBottom.h"
#include "xCrownBridgeCrownMergeWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <memory>
#include <vector>

namespace {

// Records each merge's fraction and whether the previews were detached while it ran.
struct RecordingBridge : xCrownBridgeReconstruction {
  RecordingBridge() : xCrownBridgeReconstruction("Bridge", "g", 0) {}
  // Takes the place of the real merge, so the test sees only what the tool passes and in what
  // state it calls; no mesh is changed.
  bool MergeCrowns(float preservationIndex) override {
    fractions.push_back(preservationIndex);
    // Without a tool or previews this records false, so a true entry proves that a preview existed
    // and had no input. Only the first preview is looked at.
    detached.push_back(tool && !tool->GetPreviewActors().empty() &&
                       tool->GetPreviewActors().front()->GetMapper()->GetInput() == nullptr);
    return true;
  }
  std::vector<float> fractions;
  std::vector<bool> detached;
  // Borrowed: set once the input mode has made the tool, and cleared before the mode lets it go.
  xCrownBridgeCrownMergeWidget* tool = nullptr;
};

}  // namespace

TEST(CrownBridgeCrownMerge, PreviewsEveryBottomAndMergesWithTheIndexAsAFraction) {
  vltest::App();
  CADRuntimeFixture runtime;
  // Must come before SetTool, which gets the widget for an id from this factory.
  InstallToolFactory(runtime.mode.get());
  RecordingBridge bridge;
  for (int tooth : {14, 15, 16}) bridge.CrownBottoms[tooth] = std::make_shared<xCrownBottom>();
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&bridge)));
  runtime.mode->SetTool(49, nullptr, &bag);
  auto* tool = dynamic_cast<xCrownBridgeCrownMergeWidget*>(runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  bridge.tool = tool;
  EXPECT_EQ(tool->GetTitle(), "Crown Merge");

  // Pointers to the bottoms' own meshes, in the order the previews are expected to follow.
  const std::vector<vtkPolyData*> meshes = bridge.GetCrownMergeMeshes();
  ASSERT_EQ(tool->GetPreviewActors().size(), 3u);
  const xColor crown = GetDefaultObjectColor(2);
  for (size_t i = 0; i < meshes.size(); ++i) {
    vtkActor* actor = tool->GetPreviewActors()[i];
    EXPECT_EQ(actor->GetMapper()->GetInput(), meshes[i]);
    EXPECT_FALSE(actor->GetMapper()->GetScalarVisibility());
    EXPECT_DOUBLE_EQ(actor->GetProperty()->GetOpacity(), 1.0);
    EXPECT_NEAR(actor->GetProperty()->GetColor()[0], crown.r, 1e-6);
  }

  // 30 would be recorded as 0.3, so a merge set off by the slider could not pass for one of those
  // below.
  tool->GetParams()->SetPreservationIndex(30.0f);
  EXPECT_TRUE(bridge.fractions.empty()) << "the slider alone merges nothing";
  // Covers a middle value and both ends: 50 becomes 0.5, 1 becomes 0.01 and 100 becomes 1.
  for (float index : {50.0f, 1.0f, 100.0f}) {
    tool->GetParams()->SetPreservationIndex(index);
    tool->GetParams()->InvokeMerge();
  }
  ASSERT_EQ(bridge.fractions.size(), 3u);
  EXPECT_FLOAT_EQ(bridge.fractions[0], 0.5f);
  EXPECT_FLOAT_EQ(bridge.fractions[1], 0.01f);
  EXPECT_FLOAT_EQ(bridge.fractions[2], 1.0f);
  EXPECT_EQ(bridge.detached, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(tool->GetPreviewActors()[2]->GetMapper()->GetInput(), meshes[2]) << "attached again";

  // Cleared first, as closing the tool would leave the bridge with a dangling pointer.
  bridge.tool = nullptr;
  runtime.mode->SetTool(0);
  // Compares addresses, so the bottoms must still hold the very same mesh objects, not equal
  // copies.
  EXPECT_EQ(bridge.GetCrownMergeMeshes(), meshes) << "the meshes stay the bottoms'";
}
