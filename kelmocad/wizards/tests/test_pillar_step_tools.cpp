// The provisional page's pillar, spacer and spacer/slot steps show their step panels, which start
// the pillar set-up tool with the record's pillar interface; the tooth picked in a panel's list is
// the tool's, and the panel's apply button hands the tool's values to every listed tooth.  The
// freeform step shows no such panel and starts no tool.

#include "TILProvisionalPillarSetupWidget.h"
#include "TILProvisionalSpacerSetupWidget.h"
#include "TILProvisionalSpacerSlotSetupWidget.h"
#include "TILProvisionalWizard.h"
#include "WizardPageFixture.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Titles(const xWidget* widget) {
  std::vector<std::string> titles;
  if (widget)
    for (const auto& entry : widget->GetParameterObjects()) titles.push_back(entry.first.toStdString());
  return titles;
}

// A selected provisional with pillars and spacers on the teeth (quadrant, tooth) in the fixture's
// document.
xILProvisionalReconstruction* AddProvisional(WizardPageFixture<TILProvisionalWizard>& f,
                                             const std::vector<std::pair<int, int>>& fdi) {
  auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  xILProvisionalReconstruction* r = record.get();
  xReconstructionRecord::Teeth teeth;
  for (const auto& [quadrant, tooth] : fdi) teeth.push_back(std::make_unique<xToothInfo>(quadrant, tooth, "", 0));
  r->AddTeeth(std::move(teeth));
  r->CreateSpacers();
  r->CreatePillars(true);
  f.runtime.document->GetReconstructions().push_back(std::move(record));
  f.runtime.document->GetReconstructionSelection() = {r};
  return r;
}

}  // namespace

TEST(PillarStepTools, TheProvisionalStepsShowTheirPanelsOnTheirTool) {
  WizardPageFixture<TILProvisionalWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  xILProvisionalReconstruction* r = AddProvisional(f, {{1, 4}, {1, 5}, {1, 6}});
  f.window.show();
  f.wizard->show();

  const struct {
    int step;
    const char* title;
    int tool;
    std::vector<std::string> groups;
    const char* apply;
  } cases[] = {
      {1, "Pillar Construction", 63, {"Pillar Setup", "Slot Setup", "Inclined Setup"}, "Apply To All Pillars"},
      {7, "Spacer Construction", 64, {"Spacer Setup"}, "Apply To All Spacer"},
      {8, "Spacer/Slot Construction", 65, {"Spacer Setup", "Slot Setup", "Inclined Setup"}, "Apply To All"},
      {6, "Freeform", 0, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // As the record's step change does before it moves.
    f.runtime.mode->SetTool(0);
    r->SetWizardStep(c.step);
    int page = 0;
    ASSERT_TRUE(f.wizard->Start(page));
    EXPECT_EQ(f.wizard->GetStepTitleLabel()->text(), c.title);
    EXPECT_EQ(f.runtime.mode->GetToolId(), c.tool);
    auto* tool = dynamic_cast<xILProvisionalPillarSpacerSetupWidget*>(f.runtime.mode->GetActiveWidget());
    EXPECT_EQ(tool != nullptr, c.tool != 0);
    EXPECT_EQ(Titles(tool), c.groups);
    QWidget* panel = f.wizard->GetStepPanel();
    if (!tool) {
      EXPECT_EQ(qobject_cast<TPillarSpacerStepWidget*>(panel), nullptr);
      continue;
    }
    switch (c.tool) {
      case 63: EXPECT_NE(qobject_cast<TILProvisionalPillarSetupWidget*>(panel), nullptr); break;
      case 64: EXPECT_NE(qobject_cast<TILProvisionalSpacerSetupWidget*>(panel), nullptr); break;
      default: EXPECT_NE(qobject_cast<TILProvisionalSpacerSlotSetupWidget*>(panel), nullptr); break;
    }
    ASSERT_NE(panel, nullptr);
    auto* list = panel->findChild<QListWidget*>(QStringLiteral("lstTeethList"));
    auto* apply = panel->findChild<QAbstractButton*>(QStringLiteral("btnApplyToAll"));
    ASSERT_TRUE(list && apply);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(apply->text(), c.apply);
    EXPECT_TRUE(apply->isVisible());
    // The tooth the user picks is the tool's; the tool writes through the record.
    list->setCurrentRow(0);
    xToothInfo* first = r->GetTeeth().front().get();
    EXPECT_EQ(tool->GetCurrentPillar(), c.tool == 64 ? nullptr : r->GetPillar(first));
    EXPECT_EQ(tool->GetCurrentSpacer(), c.tool == 63 ? nullptr : r->GetSpacer(first));
    EXPECT_TRUE(tool->GetLabel().IsVisible());
    xToothInfo* last = r->GetTeeth().back().get();
    if (c.tool == 63) {
      tool->GetPillarParams()->SetOuterDiameter(6.0f);
      EXPECT_FLOAT_EQ(r->GetPillar(first)->GetParams().PillarOuterRadii, 3.0f);
      EXPECT_FLOAT_EQ(r->GetPillar(last)->GetParams().PillarOuterRadii, xPillarParameters{}.PillarOuterRadii)
          << "only the selected tooth";
      apply->click();
      EXPECT_FLOAT_EQ(r->GetPillar(last)->GetParams().PillarOuterRadii, 3.0f);
    } else {
      tool->GetSpacerParams()->SetTopDiameter(4.0f + float(c.step));
      EXPECT_FLOAT_EQ(r->GetSpacer(first)->GetParams().TopRadii, 2.0f + float(c.step) / 2);
      apply->click();
      EXPECT_FLOAT_EQ(r->GetSpacer(last)->GetParams().TopRadii, 2.0f + float(c.step) / 2);
    }
    list->setCurrentRow(2);
    EXPECT_EQ(tool->GetCurrentSpacer(), c.tool == 63 ? nullptr : r->GetSpacer(last));
  }
}

// On the wizard's page, with four teeth, the pillar panel's tooth list shows every row.
TEST(PillarStepTools, ThePillarListShowsEveryToothOnThePage) {
  WizardPageFixture<TILProvisionalWizard> f;
  InstallToolFactory(f.runtime.mode.get());
  xILProvisionalReconstruction* r = AddProvisional(f, {{3, 6}, {3, 4}, {4, 4}, {4, 6}});
  f.window.resize(1920, 1080);
  f.window.show();
  f.wizard->show();
  r->SetWizardStep(1);
  int page = 0;
  ASSERT_TRUE(f.wizard->Start(page));
  QCoreApplication::processEvents();
  auto* list = f.wizard->GetStepPanel()->findChild<QListWidget*>(QStringLiteral("lstTeethList"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4);
  EXPECT_LE(list->visualItemRect(list->item(3)).bottom(), list->viewport()->height() - 1);
  EXPECT_FALSE(list->verticalScrollBar()->isVisible());
  f.runtime.mode->SetTool(0);
}
