// The margin line editor with the surface reconstruction the program installs for the loop cut:
// a ring clicked either way round a cavity (an inlay) or round a stump (a crown) cuts the patch
// it encloses.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../reconstruction/crownbridge/tests/ShoulderDie.h"
#include "../../scene/tests/CavityBlock.h"

#include "MessageSink.h"
#include "TestSupport.h"
#include "xMarginLine.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineModificationParams.h"
#include "xMarginLineWidget.h"
#include "xMarginPathTracer.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xPoissonReconstruct.h"
#include "xPoissonRunner.h"
#include "xReconstructionParam.h"

#include <gtest/gtest.h>

#include <vtkPolyData.h>

#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Both tests go through CutWithSeeds, which drives the editor from the first seed to the finished
// patch. The constructor swaps in a sink that collects message texts and answers 0, and the
// destructor undoes both global settings, since the sink's lambda holds a pointer to this fixture.
struct MarginRingDirectionTest : ::testing::Test {
  MarginRingDirectionTest() {
    vltest::App();
    previousSink = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      messages << request.text;
      return 0;
    });
    SetPoissonRunner(&PoissonReconstructDefault);
  }
  ~MarginRingDirectionTest() override {
    SetPoissonRunner({});
    vl::SetMessageSink(previousSink);
  }

  // Seeds placed in this order, "Correct margin line", "Finalize": the record's patch.
  void CutWithSeeds(xMeshLabel& model, const std::vector<std::array<double, 3>>& clicks, xMarginLine& record) {
    // The bag carries plain addresses, so the tracer and the record have to outlive the editor;
    // locals go in reverse order, which takes the editor down first.
    xMarginPathTracer tracer(model);
    xObject bag;
    bag.setProperty("MarginLine", vl::cad::AddressParam(&record));
    bag.setProperty("MarginLineDetection", vl::cad::AddressParam(&tracer));
    xMarginLineWidget editor(&bag);
    int done = 0;
    editor.onComplete = [&] { ++done; };
    for (const auto& click : clicks) ASSERT_TRUE(editor.GetDetectionTool()->AddSeed(click.data()));
    // Next takes the editor from detection to phase 1. The modification parameters are looked up
    // only after that, because the list of parameter objects follows the current phase.
    editor.GetDetectionTool()->GetParams()->Next.Invoke();
    ASSERT_EQ(editor.GetPhase(), 1);
    auto* modification = dynamic_cast<xMarginLineModificationParams*>(editor.GetParameterObjects().at(0).second);
    ASSERT_NE(modification, nullptr);
    modification->InvokeNext();
    EXPECT_EQ(done, 1);
    // The list is not emptied between calls, so a message from the counter-clockwise pass would
    // fail the clockwise one as well.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
  }

  CADRuntimeFixture runtime;
  QStringList messages;
  vl::MessageSink previousSink;
};

}  // namespace

TEST_F(MarginRingDirectionTest, ARingRoundTheCavityCutsTheCavityWhicheverWayItWasClicked) {
  xMeshLabel model("cavity_tooth", 0, 1, cavityblock::Block(), false);
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    std::vector<std::array<double, 3>> clicks;
    for (const auto& p : cavityblock::kClicks) clicks.push_back({p[0], p[1], p[2]});
    // The first click stays the start and the rest turn round: A B C D becomes A D C B, the same
    // ring walked the other way.
    if (clockwise) std::reverse(clicks.begin() + 1, clicks.end());
    xMarginLine record;
    CutWithSeeds(model, clicks, record);
    ASSERT_TRUE(record.HasMarginMesh());
    vtkPolyData* patch = record.GetMarginMesh();
    EXPECT_LT(patch->GetNumberOfPolys(), 700) << "the cavity, not the rest of the block";
    double bounds[6];
    patch->GetBounds(bounds);
    // The x extent rules out a patch as wide as the block, and the lowest z (bounds[4]) rules out
    // one that runs down its sides.
    EXPECT_LT(bounds[1] - bounds[0], 4.2);
    EXPECT_GT(bounds[4], 1.5) << "nothing of the block's walls or bottom";
  }
}

TEST_F(MarginRingDirectionTest, ARingRoundTheStumpCutsTheStumpWhicheverWayItWasClicked) {
  xMeshLabel die("die", 0, 1, shoulderdie::Die(), false);
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    std::vector<std::array<double, 3>> clicks;
    // The clicks are deliberately uneven: with kRing = N divisible by four, the gaps are N/4+2,
    // N/4-7, N/4+3 and N/4+2 vertices.
    for (int k : {3, shoulderdie::kRing / 4 + 5, shoulderdie::kRing / 2 - 2, 3 * shoulderdie::kRing / 4 + 1}) {
      std::array<double, 3> p{};
      die.GetMesh()->GetPoint(shoulderdie::RingVertex(shoulderdie::kMarginRow, k), p.data());
      clicks.push_back(p);
    }
    if (clockwise) std::reverse(clicks.begin() + 1, clicks.end());
    xMarginLine record;
    CutWithSeeds(die, clicks, record);
    ASSERT_TRUE(record.HasMarginMesh());
    // The stump above the crease.
    double bounds[6];
    record.GetMarginMesh()->GetBounds(bounds);
    // The lower limit keeps out what lies under the margin; the upper one makes sure that the top
    // of the stump is still there.
    EXPECT_GT(bounds[4], -0.05);
    EXPECT_NEAR(bounds[5], 4.0, 1e-3);
  }
}
