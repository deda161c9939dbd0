// The provisional page's pillar, spacer and spacer/slot steps start the pillar set-up tool with
// the record's pillar interface and hand it the first tooth; other steps and the crown-and-bridge
// kind start none of it.

#include "StepTools.h"
#include "TILProvisionalWizard.h"
#include "WizardPageFixture.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Titles(const xWidget* widget) {
  std::vector<std::string> titles;
  if (widget)
    for (const auto& entry : widget->GetParameterObjects()) titles.push_back(entry.first.toStdString());
  return titles;
}

}  // namespace

TEST(PillarStepTools, TheProvisionalStepsStartTheirToolOnTheFirstTooth) {
  WizardPageFixture<TILProvisionalWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  xILProvisionalReconstruction* r = record.get();
  xReconstructionRecord::Teeth teeth;
  for (int n : {4, 5, 6}) teeth.push_back(std::make_unique<xToothInfo>(1, n, "", 0));
  r->AddTeeth(std::move(teeth));
  r->CreateSpacers();
  r->CreatePillars(true);
  f.runtime.document->GetReconstructions().push_back(std::move(record));
  f.runtime.document->GetReconstructionSelection() = {r};
  f.window.show();
  f.wizard->show();

  const struct {
    int step;
    const char* title;
    int tool;
    std::vector<std::string> groups;
  } cases[] = {
      {1, "Pillar Construction", 63, {"Pillar Setup", "Slot Setup", "Inclined Setup"}},
      {7, "Spacer Construction", 64, {"Spacer Setup"}},
      {8, "Spacer/Slot Construction", 65, {"Spacer Setup", "Slot Setup", "Inclined Setup"}},
      {6, "Freeform", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    r->SetWizardStep(c.step);
    int page = 0;
    ASSERT_TRUE(f.wizard->Start(page));
    EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), c.title);
    EXPECT_EQ(f.runtime.mode->GetToolId(), c.tool);
    auto* tool = dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(f.runtime.mode->GetActiveWidget());
    EXPECT_EQ(tool != nullptr, c.tool != 0);
    EXPECT_EQ(Titles(tool), c.groups);
    EXPECT_EQ(f.wizard->GetApplyToAllButton()->isVisible(), c.tool != 0);
    if (!tool) continue;
    xToothInfo* first = r->GetTeeth().front().get();
    EXPECT_EQ(tool->GetCurrentPillar(), c.tool == 64 ? nullptr : r->GetPillar(first));
    EXPECT_EQ(tool->GetCurrentSpacer(), c.tool == 63 ? nullptr : r->GetSpacer(first));
    EXPECT_TRUE(tool->GetLabel().IsVisible());
    // The tool writes through the record: the tooth's spacer, or its pillar, takes the edit.
    // The page's button hands every tooth to the tool.
    xToothInfo* last = r->GetTeeth().back().get();
    if (c.tool == 63) {
      tool->GetPillarParams()->SetOuterDiameter(6.0f);
      EXPECT_FLOAT_EQ(r->GetPillar(first)->GetParams().PillarOuterRadii, 3.0f);
      EXPECT_FLOAT_EQ(r->GetPillar(last)->GetParams().PillarOuterRadii, xPillarParameters{}.PillarOuterRadii)
          << "only the selected tooth";
      EXPECT_EQ(f.wizard->GetApplyToAllButton()->text(), "Apply To All Pillars");
      f.wizard->GetApplyToAllButton()->click();
      EXPECT_FLOAT_EQ(r->GetPillar(last)->GetParams().PillarOuterRadii, 3.0f);
    } else {
      tool->GetSpacerParams()->SetTopDiameter(4.0f + float(c.step));
      EXPECT_FLOAT_EQ(r->GetSpacer(first)->GetParams().TopRadii, 2.0f + float(c.step) / 2);
      EXPECT_EQ(f.wizard->GetApplyToAllButton()->text(), "Apply To All Spacer");
      f.wizard->GetApplyToAllButton()->click();
      EXPECT_FLOAT_EQ(r->GetSpacer(last)->GetParams().TopRadii, 2.0f + float(c.step) / 2);
    }
  }

  // Crown and bridge steps with the same numbers start no pillar tool.
  for (int step : {1, 7, 8}) EXPECT_EQ(vl::cad::PillarStepTool(*r, 0, step).toolId, 0);
}
