// The provisional's waxup volume tool (69) on a provisional record with a waxup: the trim and
// sculpt phases' rows, the sub-tool toggles of the cut and modelation actions, the tube
// thickness written through, the picker holding the volume once it is made, and closing with a
// sub-tool open; no reconstruction builds no tool.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"

#include "TestSupport.h"
#include "xILProvisionalReconstruction.h"
#include "xILProvisionalWaxupVolumeWidget.h"
#include "xMeshCutByAreaWidget.h"
#include "xMeshCutByBrushWidget.h"
#include "xMeshCutBySplineWidget.h"
#include "xMeshGlobalReshapeWidget.h"
#include "xMeshLabel.h"
#include "xMeshLocalReshapeWidget.h"
#include "xObject.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Opens the tool through the input mode, presses its actions with Invoke and reads the result back
// from the parameter objects, the picker and the reconstruction. The fixture puts one waxup in the
// document and links it to a provisional record by id; the record belongs to the document, and the
// tests keep a plain pointer to it. Each test calls Open first, which hands the record over in the
// property bag. One test walks through the sub-tools on a single running tool, the other goes from
// trim to sculpt and back and then tries an empty bag.
struct WaxupVolumeToolTest : ::testing::Test {
  WaxupVolumeToolTest() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
    // The plain pointer is taken before the move further down; after that the local owner is null
    // and the document's list holds the record.
    auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
    reconstruction = record.get();
    waxup = std::make_shared<xMeshLabel>(QStringLiteral("Waxup"), 12, runtime.document->NextObjectId(),
                                         SphereMesh(3.0, 16), false);
    runtime.document->GetObjects().push_back(waxup);
    reconstruction->AddObjectId(waxup->GetId());
    runtime.document->GetReconstructions().push_back(std::move(record));
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(reconstruction)));
  }
  // Runs before the members go. They are destroyed in reverse order, bag first and runtime last,
  // so a tool still open would otherwise outlive the bag and the reconstruction pointer's users in
  // the test.
  ~WaxupVolumeToolTest() override { runtime.mode->SetTool(0); }
  xILProvisionalWaxupVolumeWidget* Open() {
    // The result of SetTool is dropped here: a refused tool leaves no active widget, the cast then
    // gives null, and the callers' ASSERT_NE stops the test.
    runtime.mode->SetTool(69, nullptr, &bag);
    return dynamic_cast<xILProvisionalWaxupVolumeWidget*>(runtime.mode->GetActiveWidget());
  }
  // The states of the eight actions: the three cuts, then the five modelation ones.
  static std::vector<bool> States(const xILProvisionalWaxupVolumeWidget& tool) {
    const xILProvisionalWaxupVolumeParams& p = *tool.GetParams();
    const xModelationParams& m = *tool.GetModelationParams();
    // The order has to match the ids array in the toggle test, which compares the two position by
    // position.
    return {p.CutByArea.state, p.CutByBrush.state, p.CutBySpline.state, m.Smooth.state, m.Fill.state,
            m.AddMaterial.state, m.RemoveMaterial.state, m.LocalGeometryTransform.state};
  }

  CADRuntimeFixture runtime;
  vltest::MessageRecorder messages;
  xILProvisionalReconstruction* reconstruction = nullptr;
  std::shared_ptr<xMeshLabel> waxup;
  xObject bag;
};

}  // namespace

TEST_F(WaxupVolumeToolTest, ActionsToggleOneSubToolAtATime) {
  xILProvisionalWaxupVolumeWidget* tool = Open();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetTitle(), "");
  xILProvisionalWaxupVolumeParams& p = *tool->GetParams();
  xModelationParams& m = *tool->GetModelationParams();
  ASSERT_EQ(tool->GetPicker()->GetPickableCount(), 1);
  EXPECT_EQ(tool->GetPicker()->GetObject(0), waxup.get()) << "the trim phase picks the waxup";
  // The rows run one after another on the same tool, so each starts from the state the row before
  // it left. The second press of CutByArea gives 0 only because the first opened 15; moving a row
  // changes what the later ones should expect.
  const struct {
    xActionParam* action;
    int open;  // the sub-tool afterwards, 0 none
  } presses[] = {
      {&p.CutByArea, 15},   {&p.CutByArea, 0},     // again: ends without cutting
      {&p.CutByArea, 15},   {&p.CutByBrush, 16},   // the brush cut replaces the area cut
      {&p.CutBySpline, 17}, {&p.CutBySpline, 0},   // the spline cut ends on its own action
      {&m.Smooth, 8},       {&m.Fill, 10},         {&m.AddMaterial, 11},
      {&m.RemoveMaterial, 12}, {&m.LocalGeometryTransform, 13}, {&m.LocalGeometryTransform, 0},
  };
  for (const auto& press : presses) {
    press.action->Invoke();
    SCOPED_TRACE(press.open);
    EXPECT_EQ(tool->GetSubToolId(), press.open);
    const int ids[] = {15, 16, 17, 8, 10, 11, 12, 13};
    std::vector<bool> expected;
    // At most one entry becomes true: for 16 the list is 0 1 0 0 0 0 0 0. As 0 is not among the
    // ids, a closed sub-tool expects all eight off.
    for (const int id : ids) expected.push_back(id == press.open);
    EXPECT_EQ(States(*tool), expected);
    xWidget* sub = tool->GetSubTool();
    switch (press.open) {
      case 15: EXPECT_NE(dynamic_cast<xMeshCutByAreaWidget*>(sub), nullptr); break;
      case 16: EXPECT_NE(dynamic_cast<xMeshCutByBrushWidget*>(sub), nullptr); break;
      case 17: EXPECT_NE(dynamic_cast<xMeshCutBySplineWidget*>(sub), nullptr); break;
      case 13: EXPECT_NE(dynamic_cast<xMeshGlobalReshapeWidget*>(sub), nullptr); break;
      case 0: EXPECT_EQ(sub, nullptr); break;
      // Ids 8, 10, 11 and 12 share one widget class, so the cast cannot tell them apart; the id
      // check above does that.
      default: EXPECT_NE(dynamic_cast<xMeshLocalReshapeWidget*>(sub), nullptr); break;
    }
  }
  // Closing with a sub-tool open leaves every action off.
  m.Fill.Invoke();
  ASSERT_EQ(tool->GetSubToolId(), 10);
  const xModelationParams* modelation = tool->GetModelationParams();
  // Starts as true so that silence fails: it turns false only if the signal arrives during closing
  // and Fill is already off by then.
  bool fillOnAtClose = true;
  // The state is read inside the signal, while the tool is closing, since the parameters belong to
  // the tool and are not touched after SetTool(0).
  QObject::connect(modelation, &xModelationParams::NotifyFillStateChanged,
                   [&] { fillOnAtClose = modelation->Fill.state; });
  runtime.mode->SetTool(0);
  EXPECT_FALSE(fillOnAtClose);
}

TEST_F(WaxupVolumeToolTest, GenerateAndDeleteSwitchThePhases) {
  // Set before Open so that the tool has to pick it up when it starts; a value unlike the default
  // shows where the number came from.
  reconstruction->SetTubeThickness(0.35f);
  xILProvisionalWaxupVolumeWidget* tool = Open();
  ASSERT_NE(tool, nullptr);
  xILProvisionalWaxupVolumeParams& p = *tool->GetParams();
  EXPECT_FLOAT_EQ(p.TubeThickness.GetValue(), 0.35f) << "the reconstruction's, not 0.2";
  // Reads the flags anew at each call, in the order thickness, three cuts, generate, delete, so
  // the same lambda serves before and after each phase change.
  const auto shown = [&p] {
    return std::vector<bool>{p.TubeThickness.visible, p.CutByArea.visible, p.CutByBrush.visible,
                             p.CutBySpline.visible, p.GenerateWaxupVolume.visible, p.DeleteWaxupVolume.visible};
  };
  EXPECT_EQ(shown(), (std::vector<bool>{0, 1, 1, 1, 1, 0}));
  EXPECT_EQ(tool->GetParameterObjects().size(), 1u);

  // Opens a sub-tool on purpose: without one, the later check for id 0 would hold even if
  // generating ended nothing.
  p.CutByArea.Invoke();
  p.GenerateWaxupVolume.Invoke();
  xMeshLabel* volume = reconstruction->GetWaxupVolume();
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->GetKind(), 59);
  EXPECT_EQ(tool->GetSubToolId(), 0) << "the phase change ends the sub-tool";
  // The exact reverse of the trim phase: each of the six rows flips.
  EXPECT_EQ(shown(), (std::vector<bool>{1, 0, 0, 0, 0, 1}));
  const auto groups = tool->GetParameterObjects();
  // Asserted, not just expected, because the next line indexes the second group.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].first, "Modelation");
  // A count of one shows that the waxup has left the picker, not merely that the volume was added.
  ASSERT_EQ(tool->GetPicker()->GetPickableCount(), 1);
  EXPECT_EQ(tool->GetPicker()->GetObject(0), volume) << "the sculpt phase picks the volume only";

  p.TubeThickness.Set(0.1f);
  EXPECT_FLOAT_EQ(reconstruction->TubeThickness, 0.1f) << "written at once";

  // From here on the volume pointer is not used again; the checks ask the reconstruction, where
  // both the object and its id must be gone.
  p.DeleteWaxupVolume.Invoke();
  EXPECT_EQ(reconstruction->GetWaxupVolume(), nullptr);
  EXPECT_EQ(reconstruction->WaxupVolumeId, -1);
  EXPECT_EQ(shown(), (std::vector<bool>{0, 1, 1, 1, 1, 0}));
  EXPECT_EQ(tool->GetPicker()->GetObject(0), waxup.get());

  // The tool has to be closed first. SetTool also returns false for the id already running, so
  // with 69 still open the refusal for a missing reconstruction would not be tested.
  runtime.mode->SetTool(0);
  xObject empty;
  EXPECT_FALSE(runtime.mode->SetTool(69, nullptr, &empty));
  EXPECT_EQ(runtime.mode->GetToolId(), 0) << "no reconstruction, no tool";
}
