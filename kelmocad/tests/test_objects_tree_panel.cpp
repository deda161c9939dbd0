// The objects panel of the reconstruction layouts: its bar hides and shows the tree and the
// contacts and asks the planner for layout 26; its contact switches drive the module's contact
// computation and stay in step with every other contact panel (without hearing their own
// changes, and catching up when shown); its tree shows a reconstruction's objects under the
// reconstruction's own headings and is never taller than 200 pixels; the wheel over it stays in it.
#include "GlobalSettings.h"
#include "LayoutRecorder.h"
#include "MeshFixtures.h"
#include "ObjectsPanelFixture.h"
#include "TObjectsTreeListWidget.h"
#include "TTreeListWidget.h"
#include "TTreeListWidgetItem.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class ObjectsPanel : public ObjectsPanelFixture {
 protected:
  void SetUp() override {
    Start(&planner);
    if (HasFatalFailure()) return;
    contact = dynamic_cast<xComputeContact*>(cad.GetDocument()->GetComputeContact());
    ASSERT_NE(contact, nullptr);
  }
  void TearDown() override { Stop(); }

  LayoutRecorder planner;
  xComputeContact* contact = nullptr;
};

TEST_F(ObjectsPanel, BarTogglesTheFramesAndAsksForTheKRLayout) {
  for (int round = 0; round < 2; ++round) {
    panel->GetObjectsButton()->click();
    EXPECT_EQ(panel->GetTreeFrame()->isVisible(), round == 1);
    panel->GetContactsButton()->click();
    EXPECT_EQ(panel->GetContactsFrame()->isVisible(), round == 1);
  }
  panel->GetLayoutButton()->click();
  ASSERT_EQ(planner.asked.size(), 1u);
  EXPECT_EQ(planner.asked[0].type, 26);
  EXPECT_FALSE(planner.asked[0].keep);
  EXPECT_TRUE(planner.asked[0].wizard);
  EXPECT_EQ(panel->GetTreeList()->maximumHeight(), 200);
  TVLSettingsSlider* scale = panel->GetScaleSlider();
  EXPECT_EQ(scale->decimals(), 2);
  EXPECT_EQ(scale->maximum(), 500) << "0 to 5 in positions of 0.01";
  EXPECT_EQ(scale->slider()->singleStep(), 5) << "steps of 0.05";
}

TEST_F(ObjectsPanel, TwoPanelsStayInStepWithoutHearingThemselves) {
  TObjectsTreeListWidget other(panel->parentWidget());
  other.show();
  ASSERT_TRUE(other.isVisible());

  const bool was = contact->IsEnabled();
  panel->GetEnableBox()->setChecked(!was);
  EXPECT_EQ(contact->IsEnabled(), !was);
  EXPECT_EQ(other.GetEnableBox()->isChecked(), !was) << "the other panel follows";
  other.GetIntersectionsOnlyBox()->setChecked(true);
  EXPECT_TRUE(contact->IsIntersectionsOnly());
  EXPECT_TRUE(panel->GetIntersectionsOnlyBox()->isChecked());
  panel->GetScaleSlider()->setValue(1.5);
  EXPECT_EQ(contact->GetDistanceThreshold(), 1.5f);
  EXPECT_EQ(other.GetScaleSlider()->value(), 1.5);

  // A change made while the other panel is hidden shows when it is shown again.
  other.hide();
  contact->SetDistance(nullptr, 2.25f);
  contact->SetIntersectionsOnly(nullptr, false);
  EXPECT_TRUE(other.GetIntersectionsOnlyBox()->isChecked()) << "a hidden panel does not listen";
  EXPECT_EQ(panel->GetScaleSlider()->value(), 2.25);
  other.show();
  EXPECT_FALSE(other.GetIntersectionsOnlyBox()->isChecked());
  EXPECT_EQ(other.GetScaleSlider()->value(), 2.25);
  EXPECT_EQ(other.GetScaleSlider()->textValue(), "2.25");
}

// The contact colouring starts off, and opening a project (saved with it off) leaves it off:
// nothing in the project switches it on.
TEST_F(ObjectsPanel, ContactsStartOffAndStayOffThroughAnOpenedProject) {
  EXPECT_FALSE(contact->IsEnabled());
  EXPECT_FALSE(panel->GetEnableBox()->isChecked());
  xDocument* document = cad.GetDocument();
  document->AddObject(std::make_shared<xMeshLabel>("Lower scan", 0, document->NextObjectId(), vltest::SphereMesh(8, 8, 2), false),
                      false);
  QTemporaryDir temp;
  ASSERT_TRUE(document->SaveProject(temp.path(), "case"));
  ASSERT_TRUE(document->LoadProject(temp.path(), "case"));
  ASSERT_EQ(document->GetObjects().size(), 1u);
  EXPECT_FALSE(contact->IsEnabled());
  EXPECT_FALSE(panel->GetEnableBox()->isChecked());
}

TEST_F(ObjectsPanel, TreeShowsTheReconstructionsHeadings) {
  xDocument* document = cad.GetDocument();
  auto model = std::make_shared<xMeshLabel>("Upper scan", 0, document->NextObjectId(), nullptr, false);
  document->AddObject(model, false);
  auto reconstruction = std::make_unique<xCrownBridgeReconstruction>("Bridge", "g", 0);
  reconstruction->AddObjectId(model->GetId());
  document->GetReconstructions().push_back(std::move(reconstruction));
  GetDocumentState()->FireObjectsChanged(nullptr, kObjectsReplaced, -1);
  TTreeListWidget* tree = panel->GetTreeList();
  ASSERT_EQ(tree->GetGroupRowCount(), 1);
  TTreeListWidgetItem* group = tree->GetGroupRow(0);
  EXPECT_EQ(group->text(), "Bridge");
  EXPECT_EQ(group->GetObject(), nullptr);
  ASSERT_NE(group->GetGroup(), nullptr);
  ASSERT_EQ(group->rowCount(), 1);
  auto* heading = static_cast<TTreeListWidgetItem*>(group->child(0));
  EXPECT_EQ(heading->text(), "Imported");
  EXPECT_EQ(heading->GetSubGroupName(), "Imported");
  ASSERT_EQ(heading->rowCount(), 1);
  auto* row = static_cast<TTreeListWidgetItem*>(heading->child(0));
  EXPECT_EQ(row->text(), "Model") << "the reconstruction names its imported objects by their kinds";
  EXPECT_EQ(row->GetObject(), model.get());
  EXPECT_EQ(row->GetGroup(), group->GetGroup());
}

// The wheel over the tree, also at its ends where there is nothing left to scroll, never reaches
// the window behind the panel (the CAD view, which would zoom).
TEST_F(ObjectsPanel, TheWheelOverTheTreeStaysInTheTree) {
  struct WheelCounter : QObject {
    int wheels = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Wheel) ++wheels;
      return false;
    }
  } counter;
  QWidget* behind = panel->parentWidget();
  ASSERT_NE(behind, nullptr);
  behind->installEventFilter(&counter);
  TTreeListWidget* tree = panel->GetTreeList();
  const QPoint at = tree->viewport()->rect().center();
  for (int delta : {-120, 120, -120}) {
    QWheelEvent wheel(QPointF(at), QPointF(tree->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tree->viewport(), &wheel);
  }
  behind->removeEventFilter(&counter);
  EXPECT_EQ(counter.wheels, 0);
}

// On a workflow page only the selected reconstruction's headings open.
TEST_F(ObjectsPanel, TreeCanOpenOnlyTheSelectedReconstructions) {
  xDocument* document = cad.GetDocument();
  std::vector<xReconstruction*> records;
  for (const char* name : {"Upper scan", "Lower scan"}) {
    auto model = std::make_shared<xMeshLabel>(name, 0, document->NextObjectId(), nullptr, false);
    document->AddObject(model, false);
    auto reconstruction = std::make_unique<xCrownBridgeReconstruction>(name, "g", 0);
    reconstruction->AddObjectId(model->GetId());
    records.push_back(reconstruction.get());
    document->GetReconstructions().push_back(std::move(reconstruction));
  }
  document->GetReconstructionSelection() = {records[1]};
  TTreeListWidget* tree = panel->GetTreeList();
  const auto expanded = [tree] {
    std::vector<bool> open;
    for (int row = 0; row < tree->GetGroupRowCount(); ++row) open.push_back(tree->isExpanded(tree->GetGroupRow(row)->index()));
    return open;
  };
  EXPECT_TRUE(tree->IsRemoveAllowed());
  tree->Rebuild();
  EXPECT_EQ(expanded(), (std::vector<bool>{true, true}));
  tree->SetExpandActiveOnly(true);
  EXPECT_TRUE(tree->isExpanded(tree->GetGroupRow(1)->child(0)->index())) << "and every row below it";
  EXPECT_EQ(expanded(), (std::vector<bool>{false, true}));
  GetDocumentState()->FireObjectsChanged(nullptr, kObjectsReplaced, -1);
  EXPECT_EQ(expanded(), (std::vector<bool>{false, true})) << "kept through a rebuild";
  tree->SetExpandActiveOnly(false);
  EXPECT_EQ(expanded(), (std::vector<bool>{true, true}));
}

}  // namespace
