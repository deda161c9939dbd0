// The objects panel of the reconstruction layouts: its contact switches drive the module's
// contact computation and follow changes made by others, and its tree shows a reconstruction's
// objects under the reconstruction's own headings.
#include "GlobalSettings.h"
#include "TObjectsTreeListWidget.h"
#include "TestSupport.h"
#include "xComputeContact.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xCADRuntime.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTreeWidget>

TEST(ObjectsTreePanel, ContactSwitchesAndGroupsReachTheUser) {
  vltest::App();
  GlobalSettingsOpen();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 40), nullptr);
  TObjectsTreeListWidget* panel = cad.GetObjectsTreePanel();
  ASSERT_NE(panel, nullptr);
  auto* contact = dynamic_cast<xComputeContact*>(cad.GetDocument()->GetComputeContact());
  ASSERT_NE(contact, nullptr);

  EXPECT_EQ(panel->GetEnableBox()->isChecked(), contact->IsEnabled());
  panel->GetEnableBox()->setChecked(!contact->IsEnabled());
  EXPECT_EQ(contact->IsEnabled(), panel->GetEnableBox()->isChecked());
  panel->GetIntersectionsOnlyBox()->setChecked(true);
  EXPECT_TRUE(contact->IsIntersectionsOnly());
  panel->GetDistanceBox()->setValue(1.5);
  EXPECT_EQ(contact->GetDistanceThreshold(), 1.5f);
  // A change made elsewhere shows in the panel.
  contact->SetDistance(nullptr, 2.25f);
  EXPECT_EQ(panel->GetDistanceBox()->value(), 2.25);
  contact->SetIntersectionsOnly(nullptr, false);
  EXPECT_FALSE(panel->GetIntersectionsOnlyBox()->isChecked());

  xDocument* document = cad.GetDocument();
  auto model = std::make_shared<xMeshLabel>("Upper scan", 0, document->NextObjectId(), nullptr, false);
  document->AddObject(model, false);
  auto reconstruction = std::make_unique<xCrownBridgeReconstruction>("Bridge", "g", 0);
  reconstruction->AddObjectId(model->GetId());
  document->GetReconstructions().push_back(std::move(reconstruction));
  GetDocumentState()->FireObjectsChanged(nullptr, kObjectsReplaced, -1);
  QTreeWidget* tree = panel->GetTree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Imported");
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Upper scan");

  cad.StopModule();
  CloseGlobalSettings();
}
