// The inlay/onlay wizard's "Inside Parts": its panel starts the bottoms tool on the reconstruction,
// the tool shows the cavity bottom, its "Create Crown Bottoms" builds it, and Next then leaves
// the step with the bottom and minimal-thickness objects made.
#include "../../reconstruction/cavity/tests/CavityMeshes.h"
#include "TInlayOnlayWizard.h"
#include "WizardPageFixture.h"
#include "x3DMeshRepresentation.h"
#include "xCavityBottom.h"
#include "xCrownBridgeCrownBottomsWidget.h"
#include "xInlayOnlayReconstruction.h"
#include "xInputMode.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMapper.h>

namespace {

struct InsideParts : WizardPageFixture<TInlayOnlayWizard> {
  InsideParts() { InstallToolFactory(runtime.mode.get()); }
  ~InsideParts() { runtime.mode->SetTool(0); }
  // A lower molar prepared along the cavity's rim, on the cavity tests' jaw model, brought to
  // "Inside Parts" (its cavity prepared) and shown.
  xInlayOnlayReconstruction* Show() {
    auto record = std::make_unique<xInlayOnlayReconstruction>();
    const int modelId = runtime.document->NextObjectId();
    runtime.document->GetObjects().push_back(
        std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, modelId, cavitytest::ToothModel(), false));
    record->AddObjectId(modelId);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, QString(), 0));
    xMarginLine* margin = teeth.front()->GetMarginLine(0);
    margin->GetMarginMesh()->DeepCopy(cavitytest::CavitySurface());
    margin->SetLinePoints(cavitytest::RimOf(margin->GetMarginMesh()));
    record->AddTeeth(std::move(teeth));
    record->NextStep(0);
    record->NextStep(0);
    auto* added = record.get();
    runtime.document->GetReconstructions().push_back(std::move(record));
    runtime.document->GetReconstructionSelection() = {added};
    window.show();
    wizard->show();
    int page = 0;
    EXPECT_TRUE(wizard->Start(page));
    EXPECT_EQ(page, 52);
    return added;
  }
};

}  // namespace

TEST(InlayOnlayInsideParts, ThePanelsToolBuildsTheCavityBottomAndNextLeaves) {
  InsideParts f;
  xInlayOnlayReconstruction* r = f.Show();
  ASSERT_EQ(r->GetWizardStep(), 2);
  EXPECT_EQ(f.infoTitle->text(), "Inside Parts");
  ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
  EXPECT_STREQ(f.wizard->GetStepPanel()->metaObject()->className(), "TCrownBridgeCrownBottomWidget");
  EXPECT_EQ(f.runtime.mode->GetToolId(), 45);
  auto* tool = dynamic_cast<xCrownBridgeCrownBottomsWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  xCavityBottom* bottom = r->GetCavityBottoms().begin()->second.get();
  ASSERT_EQ(tool->GetBottomViews().size(), 1u);
  ASSERT_EQ(tool->GetBorderViews().size(), 1u);

  // Next before the build is refused with the step's message.
  int page = -1;
  EXPECT_FALSE(f.wizard->Next(page, 0));
  EXPECT_EQ(r->GetWizardStep(), 2);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().back().text, "Bottoms have to be created first.");
  EXPECT_EQ(f.messages.Messages().back().title, "Crown & bridge error");

  qobject_cast<xCrownBridgeCrownBottomsMillingParams*>(tool->GetParameterObjects().at(2).second)
      ->SetAnticipateMilling(false);
  auto* thickness = qobject_cast<xCrownBridgeCrownBottomMinimalThicknessParams*>(tool->GetParameterObjects().at(4).second);
  ASSERT_NE(thickness, nullptr);
  thickness->InvokeCreateCrownBottoms();
  ASSERT_TRUE(bottom->HasBottomMeshes());
  EXPECT_EQ(tool->GetBottomViews()[0]->GetActor()->GetMapper()->GetInput(), bottom->GetBottomCoreMesh());

  EXPECT_TRUE(f.wizard->Next(page, 0));
  EXPECT_EQ(r->GetWizardStep(), 3);
  EXPECT_NE(f.runtime.document->FindMeshLabelById(bottom->CreatedId), nullptr);
  EXPECT_NE(f.runtime.document->FindMeshLabelById(bottom->MinimalThicknessId), nullptr);
}
