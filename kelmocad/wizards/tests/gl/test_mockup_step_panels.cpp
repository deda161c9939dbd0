// The mock-up's later steps as a user walks them on the "Crown & Bridge Mockup" page, in a CAD
// 3D view over a jaw slab with three placed library teeth (blocks) in a touching row: Next from "Teeth
// Placement" shows "Modelation" with the modelation panel, its sculpting tools enabled on the new
// modelation crowns and "Proceed With Connectors" offered; that branch shows "Connectors", Back
// returns; Next merges the crowns into one bridge at the final "Freeform", whose panel offers
// "Finish Work" and shows the bridge alone; Back goes back down to the placed teeth.  The
// modelation and the bridge views are saved as "mockup_step_modelation.png" and
// "mockup_step_bridge.png" (looked at).
#include "../../../tools/tests/gl/CADViewScene.h"

#include "TCrownBridgeConnectorsWidget.h"
#include "TCrownBridgeMockupWizard.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xKelmoCAD.h"
#include "xMarginLine.h"
#include "xToolFactory.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QOpenGLWidget>

#include <memory>

namespace {

// The CAD module exists before the test's document, as in the program (its pages listen to it).
struct ModuleFirst {
  ModuleFirst() {
    vltest::App();
    xKelmoCAD::Instance();
  }
};

struct MockupWalk : ModuleFirst, CADViewScene {
  MockupWalk() {
    InstallToolFactory(runtime.mode.get());
    auto owned = std::make_unique<xCrownBridgeMockupReconstruction>();
    owned->SetKind(11);
    xReconstructionRecord::Teeth teeth;
    for (int number : {4, 5, 6}) teeth.push_back(std::make_unique<xToothInfo>(3, number, "", 1));
    owned->AddTeeth(std::move(teeth));
    const double slab[6] = {-12, 12, -8, 8, -3, 0};
    model = Add(owned.get(), 0, FineBoxMesh(slab));
    double x = -3.5;
    for (const auto& tooth : owned->GetTeeth()) {
      const double ball[6] = {x - 2, x + 2, -2, 2, 0.5, 4.5};
      xMeshLabel* crown = Add(nullptr, 2, FineBoxMesh(ball, 2));
      crown->SetPontic(true);
      owned->SetToothMesh(*tooth, crown->GetId());
      tooth->GetMarginLine(0)->SetLinePoints({{float(x), 0.f, 0.f}});
      x += 3.5;
    }
    owned->SetWizardStep(2);
    record = owned.get();
    runtime.document->GetReconstructions().push_back(std::move(owned));
    runtime.document->GetReconstructionSelection() = {record};
    infoTitle->setObjectName(QStringLiteral("vlInfoTitle"));
    window.show();
  }
  ~MockupWalk() { runtime.mode->SetTool(0); }

  xMeshLabel* Add(xCrownBridgeMockupReconstruction* owner, int kind, vtkSmartPointer<vtkPolyData> mesh) {
    auto label = std::make_shared<xMeshLabel>(QStringLiteral("o"), kind, runtime.document->NextObjectId(), mesh, false);
    runtime.document->AddObject(label, false);
    if (owner) owner->AddObjectId(label->GetId());
    return label.get();
  }
  bool Shown(const QAbstractButton* button) const {
    QCoreApplication::processEvents();
    return button && !button->isHidden();
  }
  void Shot(const char* file) {
    Frame(14);
    Render();
    EXPECT_TRUE(static_cast<QOpenGLWidget*>(view)->grabFramebuffer().save(file));
  }

  vltest::MessageRecorder messages;
  QWidget window;
  QLabel* infoTitle = new QLabel(&window);
  TCrownBridgeMockupWizard* wizard = new TCrownBridgeMockupWizard(&window);
  xCrownBridgeMockupReconstruction* record = nullptr;
  xMeshLabel* model = nullptr;
};

}  // namespace

TEST(MockupStepPanels, FromTheTeethPlacementThroughModelationToTheBridge) {
  MockupWalk f;
  int page = -1;
  ASSERT_TRUE(f.wizard->Start(page));
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Teeth Placement");
  ASSERT_NE(qobject_cast<TCrownBridgeTeethPlacementWidget*>(f.wizard->GetStepPanel()), nullptr);

  ASSERT_TRUE(f.wizard->Next(page, 0));
  ASSERT_EQ(f.record->GetWizardStep(), 3);
  EXPECT_EQ(f.infoTitle->text(), "Modelation");
  auto* modelation = qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(modelation, nullptr);
  EXPECT_EQ(f.record->CrownMergedId.size(), 3u);
  EXPECT_TRUE(f.Shown(modelation->GetConnectorsButton())) << "more than one modelation crown";
  EXPECT_TRUE(modelation->GetConnectorsButton()->isEnabled());
  EXPECT_FALSE(f.Shown(modelation->GetFinishWorkButton())) << "Next merges; nothing to finish yet";
  auto* smooth = modelation->findChild<QAbstractButton*>(QStringLiteral("btnSmooth"));
  ASSERT_NE(smooth, nullptr);
  EXPECT_TRUE(smooth->isEnabled()) << "the sculpting tools work on the modelation crowns";
  for (const auto& entry : f.record->CrownMergedId) EXPECT_TRUE(f.runtime.document->FindObject(entry.second)->IsVisible());
  for (const auto& entry : f.record->CrownId) EXPECT_FALSE(f.runtime.document->FindObject(entry.second)->IsVisible());
  f.Shot("mockup_step_modelation.png");

  ASSERT_TRUE(f.wizard->Next(page, 1));
  ASSERT_EQ(f.record->GetWizardStep(), 5);
  EXPECT_EQ(f.infoTitle->text(), "Connectors");
  EXPECT_NE(qobject_cast<TCrownBridgeConnectorsWidget*>(f.wizard->GetStepPanel()), nullptr);
  EXPECT_EQ(f.record->Connectors.size(), 2u);
  ASSERT_TRUE(f.wizard->Back(page));
  ASSERT_EQ(f.record->GetWizardStep(), 3);
  EXPECT_TRUE(f.record->Connectors.empty());

  // Next from the bar: the merged bridge at the final step.
  ASSERT_TRUE(f.wizard->Next(page, 0));
  ASSERT_EQ(f.record->GetWizardStep(), 4);
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  auto* freeform = qobject_cast<TCrownBridgeModelationWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(freeform, nullptr);
  EXPECT_TRUE(f.Shown(freeform->GetFinishWorkButton()));
  ASSERT_EQ(f.record->BridgeMergedIds.size(), 1u);
  xVisualObject* bridge = f.runtime.document->FindObject(f.record->BridgeMergedIds.front());
  ASSERT_NE(bridge, nullptr);
  EXPECT_TRUE(bridge->IsVisible());
  for (const auto& entry : f.record->CrownMergedId) EXPECT_FALSE(f.runtime.document->FindObject(entry.second)->IsVisible());
  EXPECT_EQ(f.record->GetFreeformObjects(), xReconstruction::ObjectList{bridge});
  f.Shot("mockup_step_bridge.png");
  EXPECT_TRUE(f.messages.Messages().empty());

  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(f.record->GetWizardStep(), 3);
  EXPECT_EQ(f.runtime.document->FindObject(f.record->BridgeMergedIds.empty() ? -1 : f.record->BridgeMergedIds.front()), nullptr);
  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(f.record->GetWizardStep(), 2);
  EXPECT_TRUE(f.record->CrownMergedId.empty());
  EXPECT_EQ(f.infoTitle->text(), "Teeth Placement");
}
