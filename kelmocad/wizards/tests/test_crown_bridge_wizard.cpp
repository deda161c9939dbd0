// The way into the crown-and-bridge workflow as a user clicks it: the Add New Reconstruction
// dialog makes the record from the ticked teeth, library and scans; the crown-and-bridge page goes on and back through the
// step machine, titles the main window after the step, shows the step's panel with its branch
// buttons, shows refusals under "Crown & bridge error" and finishes at a final step.

#include "TCADWizard.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "TCrownBridgeWizard.h"
#include "TAddNewReconstructionWidget.h"
#include "TSelectTeethWidget.h"
#include "../../core/tests/TeethLibraryFixture.h"
#include "WizardPageFixture.h"
#include "xCrownBridgeReconstruction.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Each helper hands the record to the document's list and keeps only a raw pointer to it, so what
// AddRecord and StartAt return is valid only while the document holds that record.
struct WizardFixture : WizardPageFixture<TCrownBridgeWizard> {
  // A selected crown-and-bridge record on 11 and 12, with margin line 0 on 11 only.
  xCrownBridgeReconstruction* AddRecord() {
    auto record = std::make_unique<xCrownBridgeReconstruction>("C&B", "", 0);
    record->AddObjectId(AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 1, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(1, 2, "", 0));
    record->AddTeeth(std::move(teeth));
    // One point is enough for a tooth to count as having its margin line: the steps test adds a
    // single point to tooth id 1 and Next then leaves the first step. Ids follow the order of
    // adding, 0 for 11 and 1 for 12.
    record->FindToothById(0)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
    // Taken before the move below, which leaves the unique_ptr empty.
    auto* added = record.get();
    runtime.document->GetReconstructions().push_back(std::move(record));
    runtime.document->GetReconstructionSelection() = {added};
    return added;
  }
  // The record at the step, the page started on it as the main window starts it.
  xCrownBridgeReconstruction* StartAt(int step) {
    xCrownBridgeReconstruction* record = AddRecord();
    // Set before the page starts, since Start opens the page on whatever step the record holds.
    record->SetWizardStep(step);
    // Qt reports a widget as visible only when its ancestors are shown too, so the isVisible()
    // checks on panel buttons need the window shown as well as the page.
    window.show();
    wizard->show();
    int page = 0;
    EXPECT_TRUE(wizard->Start(page));
    EXPECT_EQ(page, 38);
    return record;
  }
  QString Title() const { return infoTitle->text(); }
  // Joins title and text so that one comparison with a whole vector checks the wording, the order
  // and the number of messages. The kind is not included and has to be checked separately.
  std::vector<QString> Shown() const {
    std::vector<QString> texts;
    for (const auto& m : messages.Messages()) texts.push_back(m.title + ": " + m.text);
    return texts;
  }
};

}  // namespace

TEST(CrownBridgeWizard, WithoutACrownBridgeReconstructionNothingApplies) {
  WizardFixture f;
  int page = 0;
  EXPECT_FALSE(f.wizard->Start(page));
  EXPECT_EQ(page, 37) << "the reconstruction set-up";
  // Reset because Start has written 37 into it. The 0 expected below then shows that a refused
  // Next or Back leaves the caller's page alone.
  page = 0;
  EXPECT_FALSE(f.wizard->Next(page, 0));
  EXPECT_FALSE(f.wizard->Back(page));
  EXPECT_EQ(page, 0);
  f.infoTitle->setText("WIZARD");
  f.window.show();
  f.wizard->show();
  EXPECT_EQ(f.wizard->GetStepPanel(), nullptr);
  EXPECT_EQ(f.Title(), "WIZARD") << "the title label keeps its text";
  f.AddRecord()->SetKind(4);
  EXPECT_FALSE(f.wizard->Start(page)) << "another kind is another wizard's";
  // Calling show() on a widget that is already visible sends no show event, so the page is hidden
  // first to make it look at the newly selected record.
  f.wizard->hide();
  f.wizard->show();
  EXPECT_EQ(f.wizard->GetStepPanel(), nullptr);
}

TEST(CrownBridgeWizard, NextAndBackFollowTheStepsAndShowRefusals) {
  WizardFixture f;
  xCrownBridgeReconstruction* r = f.AddRecord();
  int page = 0;
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(page, 38);
  f.window.show();
  f.wizard->show();
  EXPECT_EQ(f.Title(), "Margin Lines");

  EXPECT_EQ(f.Next(), -1) << "refused: the main window keeps the page";
  EXPECT_EQ(f.Title(), "Margin Lines") << "12 has no margin line yet";
  EXPECT_EQ(r->GetWizardStep(), 0);
  EXPECT_EQ(f.Shown(), std::vector<QString>{"Crown & bridge error: Margin lines have to be defined first."});
  EXPECT_EQ(f.messages.Messages()[0].kind, vl::MessageKind::Warning);

  r->FindToothById(1)->GetMarginLine(0)->AddMarginMeshPoint({1.f, 0.f, 0.f});
  // Without this the margin line refusal would still be in the list compared below. That
  // comparison also shows that the two accepted steps in between added no message.
  f.messages.Clear();
  f.Next();
  EXPECT_EQ(f.Title(), "Insert Directions");
  f.Next();
  EXPECT_EQ(f.Title(), "Inside Parts");
  f.Next();
  // The same title twice in a row is the refusal: the third Next stays on the step the second one
  // reached.
  EXPECT_EQ(f.Title(), "Inside Parts");
  EXPECT_EQ(f.Shown(), std::vector<QString>{"Crown & bridge error: Crown bottoms have to be created first."});

  EXPECT_EQ(f.Back(), 38);
  EXPECT_EQ(f.Title(), "Insert Directions");
  f.Back();
  EXPECT_EQ(f.Title(), "Margin Lines");
  // At step 0 there is nothing to step back to, so Back changes the page from 38 to 35 and leaves
  // the record's step as it is.
  EXPECT_EQ(f.Back(), 35) << "before the first step lies the project set-up";
  EXPECT_EQ(r->GetWizardStep(), 0);
}

TEST(CrownBridgeWizard, TheStepPanelsBranchButtonsAskForTheirBranches) {
  WizardFixture f;
  xCrownBridgeReconstruction* r = f.StartAt(3);
  f.window.show();
  f.wizard->show();
  EXPECT_EQ(f.Title(), "Teeth Placement");
  auto* placement = qobject_cast<TCrownBridgeTeethPlacementWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->parentWidget()->objectName(), "frmItems");
  ASSERT_TRUE(placement->GetTelescopicButton()->isVisible());
  // click() runs its slots before it returns, so the title and step can be checked at once without
  // an event loop.
  placement->GetTelescopicButton()->click();
  EXPECT_EQ(f.Title(), "Detect Emergency Profile") << "branch 1 takes the abutment path";
  EXPECT_EQ(r->GetWizardStep(), 12);

  r->SetWizardStep(4);
  // Keyed by tooth id, one merged mesh for each of the two teeth, ready for the merge that the
  // click below sets off.
  r->SetCrownMergedIds({{0, f.AddMesh(5, "merged 11")}, {1, f.AddMesh(5, "merged 12")}});
  int page = 0;
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(f.Title(), "Modelation");
  auto* modelation = qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(modelation, nullptr);
  EXPECT_FALSE(modelation->IsFreeform());
  EXPECT_TRUE(modelation->GetConnectorsButton()->isVisible());
  ASSERT_TRUE(modelation->GetFinishWorkButton()->isVisible());
  bool asked = false;
  // Installed before the click because the question is asked while the click is being handled;
  // answering Yes lets the merge go on to step 5.
  f.runtime.document->ask = [&asked](const QString&, const QString&, const bool&) {
    asked = true;
    return QMessageBox::Yes;
  };
  modelation->GetFinishWorkButton()->click();
  EXPECT_TRUE(asked) << "merging into a bridge asks about the minimal thickness";
  EXPECT_EQ(f.Title(), "Freeform");
  EXPECT_EQ(r->GetWizardStep(), 5);
  // Fetched again because modelation points to the panel of step 4 and must not be used once the
  // step has changed.
  auto* freeform = qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(freeform, nullptr) << "the panel was rebuilt for the new step";
  EXPECT_TRUE(freeform->IsFreeform());
  EXPECT_TRUE(freeform->GetFinishWorkButton()->isVisible()) << "the work may end at the bridge's freeform";
}

TEST(CrownBridgeWizard, TheFinalStepsFinishTheWorkflow) {
  for (int step : {10, 11, 16, 18}) {
    // A fresh fixture for each step, so no record, selection or message carries over from the step
    // before.
    WizardFixture f;
    xCrownBridgeReconstruction* r = f.StartAt(step);
    EXPECT_FALSE(f.Title().isEmpty());
    // Starts at -1 so that the 35 expected below can only have been written by Next.
    int page = -1;
    ASSERT_TRUE(f.wizard->Next(page, 3)) << step;
    EXPECT_EQ(page, 35) << "back to the project set-up, whatever the branch";
    EXPECT_EQ(r->GetWizardStep(), step);
    EXPECT_TRUE(f.messages.Messages().empty());
  }
}

TEST(CrownBridgeWizard, StartsOnTheRecordTheAddDialogMade) {
  WizardFixture f;
  TeethLibraryFixture library;
  const int model = f.AddMesh(0, "upper scan");
  f.AddMesh(1, "lower scan");
  // A third mesh, of type 10, that must stay out of the record: only the types 0 and 1 are cloned,
  // which gives the two object ids checked below.
  f.AddMesh(10, "waxup");
  TAddNewReconstructionWidget dialog(&f.window);
  // Ticked as 11 and then 21, yet the record lists 21 first, so its order does not come from the
  // order of ticking.
  dialog.GetTeethWidget()->GetToothBox(11)->setChecked(true);
  dialog.GetTeethWidget()->GetToothBox(21)->setChecked(true);
  ASSERT_NE(dialog.Create(), nullptr);
  ASSERT_EQ(f.runtime.document->GetReconstructions().size(), 1u);
  auto* r = dynamic_cast<xCrownBridgeReconstruction*>(f.runtime.document->GetReconstructions()[0].get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(f.runtime.document->GetReconstructionSelection(), xDocument::ReconstructionSelection{r});
  ASSERT_EQ(r->GetTeeth().size(), 2u);
  EXPECT_EQ(r->GetTeeth()[0]->GetFDIName(), "21") << "sorted along the arch";
  EXPECT_EQ(r->GetTeeth()[1]->GetFDIName(), "11");
  ASSERT_EQ(r->GetObjectIds().size(), 2u) << "the clones of model and antagonist";
  // The clone keeps the scan's name under an id of its own, while the original scan stays in the
  // document, hidden.
  const xVisualObject* clone = f.runtime.document->FindObject(r->GetObjectIds()[0]);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetName(), "upper scan");
  EXPECT_FALSE(f.runtime.document->FindObject(model)->IsVisible());
  // Teeth 11 and 21 both belong to the upper jaw, so the type 0 object must be marked as maxilla.
  EXPECT_TRUE(r->FindObjectByType(0, -1)->IsMaxilla()) << "the model takes the teeth's jaw";

  f.window.show();
  f.wizard->show();
  int page = 0;
  // The test never sets the selection itself: Start finds the record because Create selected it.
  ASSERT_TRUE(f.wizard->Start(page));
  EXPECT_EQ(page, 38);
  EXPECT_EQ(f.Title(), "Margin Lines");
}
