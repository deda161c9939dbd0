// The area cut on the arch of ShrinkOpsFixture.h, whose crown bottom 16 gives a protection the
// boolean refuses (its offset shell is open): the tool says which bottom and why and asks before
// cutting without it.  Cancel cuts nothing and records nothing; Ok cuts with the body as it is
// (the fixture's crowns are open domes, which the crown cut then names as left as they were).
#include "../../core/tests/TestLog.h"
#include "../../reconstruction/tests/ShrinkOpsFixture.h"
#include "TestSupport.h"
#include "xCrownBottom.h"
#include "xCrownBridgeCutIntersectionsWidget.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <vtkPolyData.h>

#include <map>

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
  // Every crown's point count, by object id.
  std::map<int, vtkIdType> Crowns() const {
    std::map<int, vtkIdType> points;
    for (const auto& [tooth, id] : f.record.CrownMergedId) points[id] = f.Find(id)->GetMesh()->GetNumberOfPoints();
    return points;
  }
};

}  // namespace

TEST(CrownCutProtection, ABottomWhoseProtectionCannotGoOutIsNamedAndTheUserDecides) {
  struct Case {
    int answer;
    bool cut;
  };
  for (const Case c : {Case{QMessageBox::Cancel, false}, Case{QMessageBox::Ok, true}}) {
    SCOPED_TRACE(c.cut ? "Ok" : "Cancel");
    ProtectionScene s;
    const TestLog log;
    // The case needs bottom 16's protection to be refused; bottom 14's is a closed shell.
    vtkNew<vtkPolyData> protection;
    s.f.record.CrownBottoms.at(2)->BuildOffsetCutProtection(protection, false);
    ASSERT_GT(shrinkfixture::BoundaryEdgeCount(protection), 0) << "bottom 16's protection is open";
    const std::map<int, vtkIdType> before = s.Crowns();
    vltest::MessageRecorder messages(c.answer);
    s.f.runtime.mode->SetTool(51, nullptr, &s.bag);
    auto* tool = dynamic_cast<xCrownBridgeCutIntersectionsWidget*>(s.f.runtime.mode->GetActiveWidget());
    ASSERT_NE(tool, nullptr);
    tool->GetParams()->SetOffset(0.2f);
    tool->CutCrowns();

    ASSERT_FALSE(messages.Messages().empty());
    const vl::MessageRequest& question = messages.Messages().front();
    EXPECT_TRUE(question.text.startsWith("The protection of these crown bottoms could not be taken out of the cut body:"))
        << question.text.toStdString();
    // The user reads the boolean's reason without the job's prefix; the log keeps it.
    EXPECT_TRUE(question.text.contains("16: The second mesh is not closed.")) << question.text.toStdString();
    EXPECT_FALSE(question.text.contains("xCarveProgress::")) << question.text.toStdString();
    EXPECT_TRUE(log.Text().contains("the protection of 16 failed: xCarveProgress::The second mesh is not closed."))
        << log.Text().toStdString();
    EXPECT_FALSE(question.text.contains("14: ")) << "bottom 14's protection went out";
    EXPECT_EQ(question.defaultButton, int(QMessageBox::Cancel)) << "Enter cuts nothing";
    EXPECT_NE(question.buttons & QMessageBox::Cancel, 0);
    if (!c.cut) {
      EXPECT_EQ(messages.Messages().size(), 1u);
      EXPECT_EQ(s.Crowns(), before) << "no crown was touched";
      EXPECT_FALSE(s.f.runtime.undo->CanUndo()) << "nothing to undo";
    } else {
      // The cut went on to the crowns, which (open domes here) the boolean refuses in turn.
      ASSERT_EQ(messages.Messages().size(), 2u);
      EXPECT_TRUE(messages.Messages()[1].text.startsWith("These crowns were left as they were, as their cut failed:"));
    }
  }
}
