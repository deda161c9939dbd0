// The area cut on the arch of ShrinkOpsFixture.h, whose crown bottoms 14 and 16 are the same
// stump 20 mm apart: both protections go out of the cut body wherever the bottom lies on the
// voxel grid, so the cut asks nothing.  A bottom whose protection the boolean still refuses is
// named with why, and the user decides (Cancel, the default, cuts nothing).
#include "../../reconstruction/tests/ShrinkOpsFixture.h"
#include "TestSupport.h"
#include "xCrownBottom.h"
#include "xCrownBridgeCutIntersectionsWidget.h"
#include "xCutProtectionQuestion.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <vtkPolyData.h>

namespace {

struct ProtectionScene {
  shrinkfixture::Fixture f;
  xObject bag;
  ProtectionScene() {
    InstallToolFactory(f.runtime.mode.get());
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&f.record)));
  }
  ~ProtectionScene() {
    f.runtime.mode->ReleaseTools();
    f.runtime.undo->Clear();
  }
};

}  // namespace

TEST(CrownCutProtection, EveryBottomsProtectionGoesOutAndTheCutAsksNothing) {
  ProtectionScene s;
  for (const auto& [tooth, bottom] : s.f.record.CrownBottoms) {
    vtkNew<vtkPolyData> protection;
    bottom->BuildOffsetCutProtection(protection, false);
    EXPECT_GT(protection->GetNumberOfPolys(), 0) << tooth;
    EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(protection), 0) << "bottom " << tooth << "'s protection is closed";
  }
  vltest::MessageRecorder messages(QMessageBox::Cancel);
  s.f.runtime.mode->SetTool(51, nullptr, &s.bag);
  auto* tool = dynamic_cast<xCrownBridgeCutIntersectionsWidget*>(s.f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->SetOffset(0.2f);
  tool->CutCrowns();
  // No question: the cut went on to the crowns (open domes here, as merged crowns are until they
  // are joined to their bottoms), which it takes as they are, without complaint.
  EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front().text.toStdString();
}

TEST(CrownCutProtection, ARefusedProtectionIsNamedAndTheUserDecides) {
  vltest::MessageRecorder none(QMessageBox::Cancel);
  EXPECT_TRUE(ConfirmCutWithoutProtections("Cut Intersections", {})) << "nothing refused, nothing asked";
  EXPECT_TRUE(none.Messages().empty());

  struct Case {
    int answer;
    bool cut;
  };
  for (const Case c : {Case{QMessageBox::Cancel, false}, Case{QMessageBox::Ok, true}}) {
    SCOPED_TRACE(c.cut ? "Ok" : "Cancel");
    vltest::MessageRecorder messages(c.answer);
    EXPECT_EQ(ConfirmCutWithoutProtections("Cut Intersections", {"16: The second mesh is not closed."}), c.cut);
    ASSERT_EQ(messages.Messages().size(), 1u);
    const vl::MessageRequest& question = messages.Messages().front();
    EXPECT_EQ(question.text,
              "The protection of these crown bottoms could not be taken out of the cut body:\n"
              "16: The second mesh is not closed.\n"
              "Cut without it? The cut may then reach into what those crown bottoms keep.");
    EXPECT_EQ(question.defaultButton, int(QMessageBox::Cancel)) << "Enter cuts nothing";
    EXPECT_NE(question.buttons & QMessageBox::Cancel, 0);
    EXPECT_NE(question.buttons & QMessageBox::Ok, 0);
  }
}
