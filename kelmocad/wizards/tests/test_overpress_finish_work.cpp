// The crown-and-bridge page through its overpress follow-up as the user walks it, on the arch of
// ShrinkOpsFixture.h: "Proceed" from the shrunk framework's freeform (branch 1) makes the
// overpress, whose "Blockout", "Modelation" and "Freeform" pages the page then shows; "Finish
// Work" is offered only on its final "Freeform" page, where one click leaves for the project
// set-up (layout 35) and the wizard bar's Next finishes the work as well.

#include "../../reconstruction/tests/ShrinkOpsFixture.h"
#include "../../tests/LayoutRecorder.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeWizard.h"
#include "WizardPageFixture.h"
#include "xBlockoutParameters.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xOverpressReconstruction.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace {

// The page over the fixture's record, which stays the fixture's: the document only selects it.
struct OverpressPageFixture {
  struct Module {
    // Before the arch's document, which must hold the document slot (WizardPageFixture.h).
    Module() {
      vltest::App();
      xKelmoCAD::Instance();
    }
  } module;
  shrinkfixture::Fixture arch;
  vltest::MessageRecorder messages;
  LayoutRecorder planner;
  QWidget window;
  QLabel* infoTitle = WizardPageFixture<TCrownBridgeWizard>::MakeInfoTitle(window);
  TCrownBridgeWizard* wizard = new TCrownBridgeWizard(&window);

  OverpressPageFixture() {
    InstallToolFactory(arch.runtime.mode.get());
    xKelmoCAD::Instance().SetPlannerScene(&planner);
    // The shrunk framework finished: a shrink per tooth, the merged crown of 14 as its result.
    EXPECT_TRUE(arch.record.CreateCrownShrinks(false));
    arch.record.UnitBridgeIds = {arch.record.CrownMergedId.at(0)};
    arch.record.SetWizardStep(20);
    arch.runtime.document->GetReconstructionSelection() = {&arch.record};
    window.show();
    wizard->show();
  }
  ~OverpressPageFixture() {
    arch.runtime.mode->SetTool(0);
    xKelmoCAD::Instance().SetPlannerScene(nullptr);
    delete wizard;
    arch.runtime.document->GetReconstructionSelection().clear();
  }

  int Next(int branch = 0) {
    int page = -1;
    return wizard->Next(page, branch) ? page : -1;
  }
  TCrownBridgeModelationWidget* Panel() const {
    return qobject_cast<TCrownBridgeModelationWidget*>(wizard->GetStepPanel());
  }
};

}  // namespace

TEST(OverpressFinishWork, TheFinalFreeformOffersFinishWorkAndOneClickLeavesTheWorkflow) {
  OverpressPageFixture f;
  ASSERT_EQ(f.infoTitle->text(), "Freeform");
  ASSERT_EQ(f.Next(1), 38) << "branch 1 goes on to the overpress";
  ASSERT_NE(f.arch.record.Overpress, nullptr);
  xOverpressReconstruction& overpress = *f.arch.record.Overpress;
  EXPECT_EQ(f.arch.record.GetWizardStep(), 21);
  EXPECT_EQ(f.infoTitle->text(), "Blockout");

  xBlockoutParameters quick;
  quick.ApplyTool = false;
  overpress.AddBlockoutSurface(quick);
  ASSERT_EQ(f.Next(), 38);
  ASSERT_EQ(overpress.GetWizardStep(), 1);
  EXPECT_EQ(f.infoTitle->text(), "Modelation");
  ASSERT_NE(f.Panel(), nullptr);
  EXPECT_FALSE(f.Panel()->GetFinishWorkButton()->isVisible()) << "the modelation goes on to the freeform";

  ASSERT_EQ(f.Next(), 38);
  ASSERT_EQ(overpress.GetWizardStep(), 2);
  ASSERT_FALSE(overpress.GetMergedBridges().empty());
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  TCrownBridgeModelationWidget* freeform = f.Panel();
  ASSERT_NE(freeform, nullptr);
  EXPECT_TRUE(freeform->IsFreeform());
  QAbstractButton* finish = freeform->GetFinishWorkButton();
  ASSERT_TRUE(finish->isVisible()) << "the overpress's final step may end the work";
  ASSERT_TRUE(finish->isEnabled()) << "its bridges are there";
  EXPECT_FALSE(freeform->GetOverpressButton()->isVisible());
  f.planner.asked.clear();
  finish->click();
  ASSERT_EQ(f.planner.asked.size(), 1u);
  EXPECT_EQ(f.planner.asked[0].type, 35);
  EXPECT_EQ(overpress.GetWizardStep(), 2) << "no step of the workflow is taken";
  EXPECT_EQ(f.arch.record.Overpress.get(), &overpress) << "the finished overpress stays the owner's";
  // The arch's pontic 15 stands apart from 14 and 16: the overpress's bridges come apart there, as
  // the user is told once; nothing else is said.
  ASSERT_EQ(f.messages.Messages().size(), 1u);
  EXPECT_TRUE(f.messages.Messages()[0].text.contains("14 and 15, 15 and 16"));

  EXPECT_EQ(f.Next(), 35) << "the wizard bar's Next on the final step finishes the work too";
  EXPECT_EQ(overpress.GetWizardStep(), 2);
}
