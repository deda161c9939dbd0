// The inlay/onlay "Modelation" step's crown merge as the user runs it: the step panel's "Merge"
// over a shown CAD 3D view.  The merged crown enters the view at once, shown at full opacity
// whatever look the cavity bottom it is copied from was left with, and the pontic gets a copy of
// its placed crown beside it; merging again at another preservation index refreshes the same
// objects and redraws the views.  The tooth is CavityMeshes.h's prepared lower molar 36, with the
// pontic 35 beside it.
#include "../../../../reconstruction/cavity/tests/CavityToothFixture.h"
#include "../../../../tools/tests/gl/CADViewHost.h"

#include "IxDocumentStateEvents.h"
#include "TCrownBridgeModelationWidget.h"
#include "TVLSettingsSlider.h"
#include "xCavityBottom.h"
#include "xInlayOnlayReconstruction.h"
#include "xKelmoCAD.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <memory>

namespace {

struct InlayMergeSceneCounter : IxSceneEvent {
  void OnViewsUpdated(IxSceneEvent*) override { ++updated; }
  void OnViewsRendered(IxSceneEvent*) override { ++rendered; }
  void OnSceneChanged(IxSceneEvent*) override {}
  int updated = 0, rendered = 0;
};

// The CAD module exists before the test's document, as in the program: made later, by the panel,
// it would put its own document in the slot.
struct InlayMergeModuleFirst {
  InlayMergeModuleFirst() {
    vltest::App();
    xKelmoCAD::Instance();
  }
};

struct InlayOnlayModelationMerge : ::testing::Test, InlayMergeModuleFirst, cavitytest::CavityToothFixture {
  CADViewHost host;
  xInlayOnlayReconstruction r;
  InlayMergeSceneCounter scene;
  std::unique_ptr<TCrownBridgeModelationWidget> panel;
  int molar = -1, pontic = -1;

  // The workflow up to "Modelation", with the library crowns as the placement leaves them: the
  // molar's beside its natural crown (the refinement fits it back), the pontic's 9 mm away.
  InlayOnlayModelationMerge() {
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, QString(), 0));
    teeth.push_back(std::make_unique<xToothInfo>(3, 5, QString(), 1));
    xMarginLine* margin = teeth.front()->GetMarginLine(0);
    margin->GetMarginMesh()->DeepCopy(cavitytest::CavitySurface());
    margin->SetLinePoints(cavitytest::RimOf(margin->GetMarginMesh()));
    r.AddTeeth(std::move(teeth));
    r.AddObjectId(model->GetId());
    r.NextStep(0);
    r.NextStep(0);
    r.PreprocessMeshes();
    r.ApplyBottomParameters();
    r.NextStep(0);
    if (r.GetWizardStep() != 3 || r.GetCavityBottoms().size() != 1) return;
    molar = r.GetCavityBottoms().begin()->first;
    for (const auto& tooth : r.GetTeeth())
      if (tooth->GetId() != molar) pontic = tooth->GetId();
    for (const int tooth : {molar, pontic}) {
      vtkNew<vtkTransform> placed;
      placed->Translate(tooth == molar ? 0.5 : 9.0, 0.0, 0.0);
      auto crown = std::make_shared<xMeshLabel>(tooth == molar ? QStringLiteral("36") : QStringLiteral("35"), 1,
                                                runtime.document->NextObjectId(), cavitytest::LibraryCrown(), false);
      crown->SetTransform(placed->GetMatrix());
      runtime.document->AddObject(crown, false);
      r.CrownId[tooth] = crown->GetId();
    }
    Bottom()->SetCrownId(r.CrownId[molar]);
    r.RefineCrownPlacement();
    r.NextStep(0);
    r.ApplyStepVisibility(r.GetWizardStep());
    host.view->UpdateView(false);
    runtime.state->xSceneEventSource::AddListener(&scene);
    panel = std::make_unique<TCrownBridgeModelationWidget>(&r, false);
    panel->show();
    QApplication::processEvents();
  }
  ~InlayOnlayModelationMerge() override {
    panel.reset();
    runtime.state->xSceneEventSource::RemoveListener(&scene);
    runtime.mode->ReleaseTools();
    runtime.undo->Clear();
    // The objects leave the view before it goes.
    for (const auto& object : runtime.document->GetObjects())
      if (object) object->LeaveViews();
  }

  xCavityBottom* Bottom() const { return r.GetCavityBottoms().begin()->second.get(); }
  xMeshLabel* Find(int id) const { return runtime.document->FindMeshLabelById(id); }
  void PressMerge() const {
    auto* merge = panel->findChild<QAbstractButton*>(QStringLiteral("btnMerge"));
    ASSERT_NE(merge, nullptr);
    ASSERT_TRUE(merge->isEnabled());
    merge->click();
    QApplication::processEvents();
  }
  // Shown in the view, at full opacity, as the label and as the actor the view draws.
  void ExpectShownInTheView(const xMeshLabel& label) const {
    EXPECT_TRUE(label.IsVisible()) << label.GetName().toStdString();
    EXPECT_DOUBLE_EQ(label.GetOpacity(), 1.0) << label.GetName().toStdString();
    vtkActor* actor = label.GetActor();
    EXPECT_TRUE(host.view->GetRenderer()->HasViewProp(actor)) << label.GetName().toStdString() << " is not in the view";
    EXPECT_EQ(actor->GetVisibility(), 1) << label.GetName().toStdString();
    EXPECT_DOUBLE_EQ(actor->GetProperty()->GetOpacity(), 1.0) << label.GetName().toStdString();
  }
};

}  // namespace

TEST_F(InlayOnlayModelationMerge, TheMergedCrownsShowInTheViewAtOnceAndAMergeAgainRedraws) {
  ASSERT_EQ(r.GetWizardStep(), 4);
  ASSERT_NE(pontic, -1);
  // The user hid the cavity bottom after making it see-through (the object tree's toggles): the
  // merged crown, made as a copy of it, is not to take that look.
  xMeshLabel* created = Find(Bottom()->CreatedId);
  ASSERT_NE(created, nullptr);
  xReconstruction::SetObjectOpacityVisibility(created, 0.4, false);

  PressMerge();
  ASSERT_EQ(r.CrownMergedId.count(molar), 1u);
  const xMeshLabel* merged = Find(r.CrownMergedId[molar]);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetKind(), 5);
  EXPECT_EQ(merged->GetName(), "36");
  EXPECT_EQ(Bottom()->MergedId, merged->GetId());
  ExpectShownInTheView(*merged);
  EXPECT_GE(scene.updated, 1) << "the views were not updated after the merge";
  QString message;
  EXPECT_TRUE(r.CanGoNext(message, 0)) << message.toStdString();

  // A new preservation index merges into the same objects, and the views are drawn again.
  const int objects = int(runtime.document->GetObjects().size());
  const int rendered = scene.rendered, updated = scene.updated;
  panel->findChild<TVLSettingsSlider*>(QStringLiteral("sbPreservationIndex"))->setValue(40);
  PressMerge();
  EXPECT_EQ(int(runtime.document->GetObjects().size()), objects);
  EXPECT_EQ(r.CrownMergedId[molar], merged->GetId());
  EXPECT_FLOAT_EQ(r.GetPreservationIndex(), 0.4f);
  EXPECT_GT(scene.rendered + scene.updated, rendered + updated) << "the views were not drawn after the merge";
  ExpectShownInTheView(*merged);

  // As on the crown-and-bridge road, the pontic's merged crown is a copy of its placed crown.
  EXPECT_EQ(r.CrownMergedId.size(), 2u);
  const auto bridgedId = r.CrownMergedId.find(pontic);
  ASSERT_NE(bridgedId, r.CrownMergedId.end()) << "the pontic has no merged crown";
  const xMeshLabel* bridged = Find(bridgedId->second);
  ASSERT_NE(bridged, nullptr);
  EXPECT_EQ(bridged->GetKind(), 5);
  EXPECT_TRUE(bridged->IsPontic());
  EXPECT_EQ(bridged->GetName(), "35");
  ExpectShownInTheView(*bridged);
}
