// Steps of the layout switch around the views: the toolbar toggles follow what a layout shows, the
// thin-slab entry is cleared with the thin slab, and the registration step asks what to do with
// a scan when an earlier matching or other scans could apply.
#include "LayoutSwitchHost.h"

#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TSelectMatchingDialog.h"
#include "TVLViewerToolbar.h"
#include "TWidget2D.h"
#include "TImageType.h"
#include "TestSupport.h"
#include "Ui_matchingWizardFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include <vtkMatrix4x4.h>

namespace {

using LayoutSwitchSteps = vltest::LayoutSwitchTest;

TEST_F(LayoutSwitchSteps, ToolbarTogglesFollowTheLayout) {
  TMainToolbar* toolbar = frmmainform->mainToolbar;
  TVLViewerToolbar* viewer = frmmainform->viewerToolbar;
  ASSERT_NE(toolbar, nullptr);
  ASSERT_NE(viewer, nullptr);
  QSignalSpy show3DSignals(toolbar->Show3DToggle(), &QAbstractButton::toggled);

  struct Case {
    int type;
    bool show3D;
  } const cases[] = {{_LAYOUT_3D, true}, {_LAYOUT_MPR, false}, {_WIZARD_DENTAL_VOLUME, true}, {_LAYOUT_CEPHALOMETRY, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The object panel's entry and the thin-slab entry are cleared by every switch outside the
    // implant layouts; the object panel's comes back only with the panel.
    toolbar->ObjectToolbarToggle()->setChecked(true);
    viewer->ThinSlabAction()->setChecked(true);
    toolbar->ThinSlabToggle()->setChecked(true);
    ASSERT_EQ(manager->SetLayoutType(c.type, false), 1);
    EXPECT_EQ(toolbar->Show3DToggle()->isChecked(), c.show3D);
    EXPECT_FALSE(toolbar->ObjectToolbarToggle()->isChecked());
    EXPECT_FALSE(viewer->ThinSlabAction()->isChecked());
    EXPECT_FALSE(toolbar->ThinSlabToggle()->isChecked());
  }
  EXPECT_EQ(show3DSignals.count(), 0) << "set silently";
  manager->objectToolbarVisible = 1;
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_3D, false), 1);
  EXPECT_TRUE(toolbar->ObjectToolbarToggle()->isChecked());
}

TEST_F(LayoutSwitchSteps, ThePanoramicSlabOfTheCPRModeEndsWithTheLayout) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_NE(items, nullptr);
  for (int type : {_LAYOUT_MPR, _LAYOUT_3D, _LAYOUT_CEPHALOMETRY}) {
    SCOPED_TRACE(type);
    items->SetCPRThinSlab(1);
    TObject3D* slab = items->FindItemOfKind(_THIN_SLAB, _LAYOUT_THIN_SLAB);
    ASSERT_NE(slab, nullptr);
    ASSERT_TRUE(slab->IsEnabled());
    ASSERT_EQ(manager->SetLayoutType(type, false), 1);
    EXPECT_FALSE(slab->IsEnabled()) << "a slab no entry shows any longer";
  }
}

// Answers the matching question with a button (0 to 3) or by closing it (-1), noting which choices
// were offered.
class MatchingAnswer {
 public:
  explicit MatchingAnswer(int choice)
      : answer_([this, choice](QDialog& dialog) {
          auto* matching = qobject_cast<TSelectMatchingDialog*>(&dialog);
          if (!matching) return int(QDialog::Rejected);
          ++asked;
          lastMatchingOffered = matching->Button(TSelectMatchingDialog::kUseLastMatching)->isEnabled();
          selectOffered = matching->Button(TSelectMatchingDialog::kSelectObject)->isEnabled();
          if (choice >= 0) matching->Button(choice)->click();
          return matching->result();
        }) {}
  int asked = 0;
  bool lastMatchingOffered = false;
  bool selectOffered = false;

 private:
  vltest::DialogAnswer answer_;
};

TEST_F(LayoutSwitchSteps, MatchingChoiceIsOfferedOnlyWhenAnEarlierMatchingOrOtherScansApply) {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_NE(items, nullptr);
  ASSERT_NE(manager->userMatrix, nullptr);
  Ui_matchingWizardFrm* form = frmmainform->matchingForm;
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->btnSelectObjectForTransformation, nullptr);

  // Nothing to decide: no scan waiting, or one without an earlier matching and other scans.
  {
    MatchingAnswer answer(TSelectMatchingDialog::kRematch);
    manager->userMatrix->Identity();
    manager->pendingScanFiles = QStringList{"a.stl"};
    EXPECT_EQ(manager->OfferMatchingChoice(), -1);
    manager->userMatrix->SetElement(0, 3, 5.0);
    manager->pendingScanFiles = QStringList{"a.stl", "b.stl"};
    EXPECT_EQ(manager->OfferMatchingChoice(), -1);
    manager->pendingScanFiles.clear();
    EXPECT_EQ(manager->OfferMatchingChoice(), -1);
    EXPECT_EQ(answer.asked, 0);
  }

  // A moved registration offers the last matching; each answer does its part.
  manager->pendingScanFiles = QStringList{"a.stl"};
  struct Case {
    int choice;  // -1: closed
    int result;
  } const cases[] = {{TSelectMatchingDialog::kRematch, 0},
                     {TSelectMatchingDialog::kUseLastMatching, 1},
                     {TSelectMatchingDialog::kSelectObject, 4},  // not offered: the click does nothing
                     {TSelectMatchingDialog::kUseOriginalPosition, 3},
                     {-1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    manager->keepPositionMark = false;
    MatchingAnswer answer(c.choice);
    EXPECT_EQ(manager->OfferMatchingChoice(), c.result);
    EXPECT_EQ(answer.asked, 1);
    EXPECT_TRUE(answer.lastMatchingOffered);
    EXPECT_FALSE(answer.selectOffered);
    EXPECT_EQ(manager->keepPositionMark, c.result == TSelectMatchingDialog::kUseOriginalPosition);
  }

  // Two scans offer the choice of an object; choosing it arms the panel's button.
  manager->userMatrix->Identity();
  for (int i = 0; i < 2; ++i) {
    TObject3D* scan = items->AddObject(_MESH_OBJECT, 0);
    ASSERT_NE(scan, nullptr);
    scan->SetType(_MESH_OBJECT);
  }
  form->btnSelectObjectForTransformation->setEnabled(false);
  form->btnSelectObjectForTransformation->setChecked(false);
  MatchingAnswer answer(TSelectMatchingDialog::kSelectObject);
  EXPECT_EQ(manager->OfferMatchingChoice(), TSelectMatchingDialog::kSelectObject);
  EXPECT_FALSE(answer.lastMatchingOffered);
  EXPECT_TRUE(answer.selectOffered);
  EXPECT_TRUE(form->btnSelectObjectForTransformation->isEnabled());
  EXPECT_TRUE(form->btnSelectObjectForTransformation->isChecked());
}

// The steps that give slice views display mode 4: which views get it, and which keep the plain mode.
TEST_F(LayoutSwitchSteps, DisplayModeFourGoesToTheStepsSliceViews) {
  vltest::MessageRecorder boxes(QMessageBox::Ok);
  struct Case {
    int type;
    bool axial, sagittal, coronal;
  } const cases[] = {{_LAYOUT_CEPHALOMETRY, false, true, true},
                     {_WIZARD_DENTAL_PANORAMIC, false, true, true},
                     {_WIZARD_TRIM_VOLUME, true, true, true},
                     {_LAYOUT_MPR, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    manager->SetLayoutType(_LAYOUT_3D, false);
    for (int imageType : {AXIAL, SAGITTAL, CORONAL}) {
      ASSERT_NE(manager->GetWidget2D(imageType), nullptr);
      manager->GetWidget2D(imageType)->SetDisplayMode(0, 0.0);
    }
    ASSERT_EQ(manager->SetLayoutType(c.type, false), 1);
    EXPECT_EQ(manager->GetWidget2D(AXIAL)->GetDisplayMode(), c.axial ? 4 : 0);
    EXPECT_EQ(manager->GetWidget2D(SAGITTAL)->GetDisplayMode(), c.sagittal ? 4 : 0);
    EXPECT_EQ(manager->GetWidget2D(CORONAL)->GetDisplayMode(), c.coronal ? 4 : 0);
  }
  // Re-applying after a window change keeps each view's mode and value.
  manager->GetWidget2D(SAGITTAL)->SetDisplayMode(4, 2.5);
  manager->ReapplyDisplayModes();
  EXPECT_EQ(manager->GetWidget2D(SAGITTAL)->GetDisplayMode(), 4);
  EXPECT_DOUBLE_EQ(manager->GetWidget2D(SAGITTAL)->GetDisplayValue(), 2.5);
}

// The registration page's buttons for a scan matched anew or again, with and without scan objects.
TEST_F(LayoutSwitchSteps, RegistrationButtonsFollowTheMarkAndTheScans) {
  Ui_matchingWizardFrm* form = frmmainform->matchingForm;
  ASSERT_NE(form, nullptr);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  struct Case {
    bool keep;
    int scans;
    bool points;
    bool lastMatching;
  } const cases[] = {{false, 0, true, false}, {true, 0, false, false}, {false, 1, true, true}, {true, 1, false, true}};
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "keep " << c.keep << " scans " << c.scans);
    for (; made < c.scans; ++made) {
      TObject3D* scan = items->AddObject(_MESH_OBJECT, 0);
      ASSERT_NE(scan, nullptr);
      scan->SetType(_MESH_OBJECT);
    }
    form->bestFitBtn->setEnabled(true);
    manager->keepPositionMark = c.keep;
    manager->UpdateRegistrationButtons();
    EXPECT_FALSE(form->bestFitBtn->isEnabled());
    EXPECT_EQ(form->btnRegisterPoints->isEnabled(), c.points);
    EXPECT_EQ(form->btnDeleteMarkerLeft->isEnabled(), c.points);
    EXPECT_EQ(form->btnDeleteMarkerRight->isEnabled(), c.points);
    EXPECT_EQ(form->btnUseLastMatching->isEnabled(), c.lastMatching);
  }
}

// The sculpting steps' floating panel leaves with them.
TEST_F(LayoutSwitchSteps, SculptingPanelShowsOnlyInTheSculptingSteps) {
  QWidget* panel = frmmainform->ui->additionalSculptingPnl;
  ASSERT_NE(panel, nullptr);
  struct Case {
    int type;
    bool shown;
  } const cases[] = {{_WIZARD_DENTAL_VOLUME, true}, {_LAYOUT_MPR, false}, {_WIZARD_CUT_SCAN, true},
                     {_LAYOUT_3D, false},           {_WIZARD_DENTAL_VOLUME, true}, {_WIZARD_FINISH, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    manager->SetLayoutType(c.type, false);
    EXPECT_EQ(panel->isVisible(), c.shown);
  }
}

}  // namespace
