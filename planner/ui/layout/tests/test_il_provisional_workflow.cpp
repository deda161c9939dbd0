// The implant-borne provisional through the main window's wizard bar: Next on the reconstruction
// set-up, with the provisional kind and a waxup scan chosen, makes the record and opens the
// "IL Provisional" page; Next goes into workflow 0 and Back returns, the page titled after the step.
#include "LayoutSwitchHost.h"
#include "ScanBoxMesh.h"

#include "ScaleToScreen.h"
#include "TILProvisionalWizard.h"
#include "TLayoutType.h"
#include "AddReconstructionSteps.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xILProvisionalReconstruction.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

namespace {

using ILProvisionalWorkflow = vltest::LayoutSwitchTest;

}  // namespace

TEST_F(ILProvisionalWorkflow, TheWizardBarLeadsFromTheSetUpIntoTheProvisional) {
  // WizardNext acts on the layout in force, so the set-up layout has to be current before the bar
  // is used.
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("lower scan", 0, document->NextObjectId(), vltest::ScanBox(), false), false);
  // The id is read before the object is built and kept, since the record's waxup is later compared
  // with what the document finds under it.
  const int waxup = document->NextObjectId();
  document->AddObject(std::make_shared<xMeshLabel>("planned teeth", 49, waxup, vltest::ScanBox(), false), false);
  // An implant not yet numbered: the teeth are chosen by hand.
  document->AddObject(std::make_shared<xMeshLabel>("implant", 51, document->NextObjectId(), vltest::ScanBox(), false), false);
  // The cast gives null if the widget registered for this layout is of another class, and the
  // assertion then ends the test before any use of it.
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(frmmainform->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  ASSERT_NE(wizard, nullptr);
  // The last argument repeats the waxup label's name given above, so the two strings must be
  // changed together.
  ASSERT_NE(vltest::AddReconstructionThroughDialog(frmmainform, 1, 10, {36}, "planned teeth"), nullptr);

  // Created only after the dialog has done its work, so the check below covers messages from Next
  // alone.
  vltest::MessageRecorder boxes;
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, _CAD_IL_PROVISIONAL);
  EXPECT_TRUE(boxes.Messages().empty());
  xILProvisionalReconstruction* record = wizard->GetReconstruction();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->FindObjectByType(12, -1), document->FindObject(waxup));
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Margin Lines");

  // The tooth is looked up by 0, not by the 36 given to the dialog. One margin point is all the
  // test supplies before Next leaves step 0.
  record->FindToothById(0)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
  manager->WizardNext();
  EXPECT_EQ(record->GetWizardStep(), 1);
  EXPECT_EQ(record->Pillars.size(), 1u);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Pillar Construction");
  // Back from step 1 stays inside the provisional's layout and drops the pillar that Next made, so
  // the record is again as it was at step 0.
  manager->WizardBack();
  EXPECT_EQ(manager->currentLayoutType, _CAD_IL_PROVISIONAL);
  EXPECT_EQ(record->GetWizardStep(), 0);
  EXPECT_TRUE(record->Pillars.empty());
}

// "Spacer/Slot Construction" on a 1920 x 1080 screen: the spacer, slot and inclined rows with
// "Apply To All" under them fit the side column, and every button of the page lies whole inside
// the part of the page the user sees.
TEST_F(ILProvisionalWorkflow, TheSpacerSlotPageShowsEveryButtonWholeAtFullHD) {
  // A failed ASSERT returns from the test body at once; the destructor still runs then, so the
  // faked screen size does not carry over into later tests.
  struct FullHD {
    FullHD() { SetPrimaryScreenSizeOverride({1920, 1080}); }
    ~FullHD() { SetPrimaryScreenSizeOverride({}); }
  } screen;
  frmmainform->resize(1920, 1080);
  // Delivers the pending resize events before the pages are opened and measured.
  QApplication::processEvents();
  manager->SetLayoutType(_CAD_RECONSTRUCTION_SETUP);
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  document->AddObject(std::make_shared<xMeshLabel>("upper scan", 0, document->NextObjectId(), vltest::ScanBox(), false), false);
  document->AddObject(std::make_shared<xMeshLabel>("planned teeth", 49, document->NextObjectId(), vltest::ScanBox(), false), false);
  document->AddObject(std::make_shared<xMeshLabel>("implant", 51, document->NextObjectId(), vltest::ScanBox(), false), false);
  auto* wizard = dynamic_cast<TILProvisionalWizard*>(frmmainform->GetCADWizardWidget(_CAD_IL_PROVISIONAL));
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(vltest::AddReconstructionThroughDialog(frmmainform, 1, 10, {26}, "planned teeth"), nullptr);
  vltest::MessageRecorder boxes;
  manager->WizardNext();
  xILProvisionalReconstruction* record = wizard->GetReconstruction();
  ASSERT_NE(record, nullptr);
  record->FindToothById(0)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
  auto* jig = wizard->GetStepPanel()->findChild<QAbstractButton*>(QStringLiteral("btnProceedToJigImpressionTray"));
  ASSERT_NE(jig, nullptr);
  // The button jumps from the first step straight to step 8, without passing through the steps
  // between by Next.
  jig->click();
  ASSERT_EQ(record->GetWizardStep(), 8);
  // Handling one event can post others, such as layout requests from nested widgets, so several
  // passes let the geometry settle before it is measured.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Spacer/Slot Construction");
  EXPECT_TRUE(boxes.Messages().empty());
  auto* scroll = wizard->findChild<QScrollArea*>(QStringLiteral("scrItems"));
  ASSERT_NE(scroll, nullptr);
  auto* apply = wizard->GetStepPanel()->findChild<QAbstractButton*>(QStringLiteral("btnApplyToAll"));
  ASSERT_NE(apply, nullptr);
  // The loop below skips hidden buttons, so a hidden "Apply To All" would otherwise go unmeasured.
  ASSERT_TRUE(apply->isVisible());
  const QRect seen = scroll->viewport()->rect();
  int buttons = 0;
  for (QAbstractButton* button : wizard->GetStepPanel()->findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) continue;
    ++buttons;
    // Button positions are relative to their parents, so each is mapped into the viewport's
    // coordinates, where the visible part starts at 0. With a viewport 720 high, a button 30 high
    // at y 700 spans 700..729, passes the last visible row 719 and fails.
    const QRect at(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(seen.contains(at)) << button->text().toStdString() << " at " << at.y() << ".." << at.bottom()
                                   << " in a view 0.." << seen.bottom() << " (page " << scroll->widget()->height()
                                   << " high, wizard " << wizard->geometry().y() << ".." << wizard->geometry().bottom() << ")";
  }
  // Without a minimum count, a page with no visible buttons would pass the loop unchecked.
  EXPECT_GE(buttons, 2) << "the tool's \"Reset Origin\" and the panel's \"Apply To All\"";
}
