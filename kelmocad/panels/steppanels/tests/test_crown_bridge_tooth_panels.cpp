// The crown-and-bridge step panels with a tooth list, in a running CAD module (they follow its
// tool switches): the margin panel on a bridge 14 15p 16 over a scanned dome lists every tooth,
// edits the current crown's line through the margin lines tool and mirrors the tool's editing in
// its buttons; crown/pontic and delete change the tooth; the emergence-profile step lists the
// crowns only.  The abutments panel lists the crowns and makes the selected one the abutments
// tool's active tooth, again after the tool comes back; the notch panel does the same with the
// notch tool.  Records without teeth or without a scan,
// no record and missing pictures change nothing and break nothing.

#include "StepPanelTestSupport.h"
#include "StepTeethList.h"
#include "TCrownBridgeMarginWidget.h"
#include "TCrownBridgeParametricAbutmentsWidget.h"
#include "TILProvisionalPillarSetupWidget.h"
#include "TWaxupBridgeAbutmentNotchWidget.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xAbutmentNotchWidget.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xCADRuntime.h"
#include "xCrownBridgeAbutmentsWidget.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xMarginLine.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginLineDetectionWidget.h"
#include "xMarginLineWidget.h"
#include "xMarginLinesWidget.h"
#include "xILProvisionalPillarSpacerSetupWidget.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xWaxupBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <array>
#include <cmath>

namespace {

using steptest::Child;
using steptest::Names;
using steptest::OnDome;
using steptest::ShowsPicture;

// The module started on a crown-and-bridge page, its document holding a scanned dome and a
// selected bridge 14 15p 16 (ids 1, 2, 3) on it.
struct RunningBridge : steptest::RunningModule {
  explicit RunningBridge(std::unique_ptr<xCrownBridgeReconstruction> owned =
                             std::make_unique<xCrownBridgeReconstruction>("C&B", "", 0))
      : RunningModule(38) {
    owned->AddObjectId(domeId);
    xReconstructionRecord::Teeth teeth;
    for (int number : {4, 5, 6}) {
      teeth.push_back(std::make_unique<xToothInfo>(1, number, "", number == 5 ? 1 : 0));
      teeth.back()->SetId(number - 3);
    }
    owned->AddTeeth(std::move(teeth));
    record = owned.get();
    document->GetReconstructions().push_back(std::move(owned));
    document->GetReconstructionSelection() = {record};
  }
  xToothInfo* Tooth(int index) const { return record->GetTeeth()[size_t(index)].get(); }
  int ToolId() const { return GetInputMode()->GetToolId(); }
  template <class Tool>
  Tool* ActiveTool() const {
    return dynamic_cast<Tool*>(GetInputMode()->GetActiveWidget());
  }

  xCrownBridgeReconstruction* record = nullptr;
};

// Draws the line being edited from three seeds round the dome at height z: Return goes on to the
// correction, Return again cuts the patch.
void DrawLine(xMarginLinesWidget& host, double z) {
  auto* editor = dynamic_cast<xMarginLineWidget*>(host.GetEditTool());
  ASSERT_NE(editor, nullptr);
  for (double a : {0.0, 120.0, 240.0}) EXPECT_TRUE(editor->GetDetectionTool()->AddSeed(OnDome(a, z).data()));
  EXPECT_TRUE(host.OnKeyPress("Return", 0, nullptr));
  EXPECT_TRUE(host.OnKeyPress("Return", 0, nullptr));
  QCoreApplication::processEvents();
}

TEST(CrownBridgeToothPanels, TheMarginPanelEditsTheCurrentToothsLine) {
  RunningBridge f;
  TCrownBridgeMarginWidget panel(f.record, 0, false);
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  auto* add = Child<QAbstractButton>(panel, "btnAddEditMarginLine");
  auto* remove = Child<QAbstractButton>(panel, "btnDeleteMarginLine");
  auto* crown = Child<QRadioButton>(panel, "rbCrown");
  auto* pontic = Child<QRadioButton>(panel, "rbPontic");
  auto* title = Child<QLabel>(panel, "lblATTitle");
  ASSERT_TRUE(list && add && remove && crown && pontic && title);
  EXPECT_EQ(Names(*list), QStringList({"14", "15", "16"}));
  EXPECT_TRUE(ShowsPicture(list->item(1), "state3_icon_list.png")) << "15 is a pontic";
  EXPECT_TRUE(ShowsPicture(list->item(0), "state0_icon_list.png"));

  // Showing starts tool 43; once the switch is done 14 is current and its new line 0 edited.
  panel.show();
  EXPECT_EQ(f.ToolId(), 43);
  auto* host = f.ActiveTool<xMarginLinesWidget>();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetMarginLineIdx(), 0);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(title->text(), "Tooth 14");
  EXPECT_TRUE(crown->isChecked());
  ASSERT_TRUE(host->IsEditing());
  EXPECT_EQ(f.Tooth(0)->GetMarginLineCount(), 1);
  EXPECT_EQ(add->text(), "Edit Margin Line");
  EXPECT_TRUE(add->isChecked());
  EXPECT_TRUE(remove->isEnabled());
  EXPECT_NE(f.record->GetCurvature(), nullptr) << "the detection was computed for the editor";

  // The editor ends itself; the icon follows, and the panel goes on to the next crown still to
  // draw (16: 15 is a pontic) and edits its line.
  DrawLine(*host, 2.0);
  EXPECT_TRUE(f.Tooth(0)->HasMarginMesh(0));
  EXPECT_TRUE(ShowsPicture(list->item(0), "state2_icon_list.png"));
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(title->text(), "Tooth 16");
  ASSERT_TRUE(host->IsEditing());
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(2));
  EXPECT_TRUE(add->isChecked());

  // The pontic: "Pontic" checked, no line buttons, nothing edited.
  list->setCurrentRow(1);
  EXPECT_TRUE(pontic->isChecked());
  EXPECT_FALSE(crown->isChecked());
  EXPECT_TRUE(add->isHidden());
  EXPECT_TRUE(remove->isHidden());
  EXPECT_FALSE(host->IsEditing());
  EXPECT_EQ(f.Tooth(1)->GetMarginLineCount(), 0);

  // 16: its line is started; "Pontic" drops it and ends the editing, "Crown" offers a new one.
  list->setCurrentRow(2);
  EXPECT_EQ(title->text(), "Tooth 16");
  EXPECT_TRUE(host->IsEditing());
  EXPECT_FALSE(add->isHidden());
  pontic->click();
  EXPECT_EQ(f.Tooth(2)->GetType(), 1);
  EXPECT_EQ(f.Tooth(2)->GetMarginLineCount(), 0);
  EXPECT_FALSE(host->IsEditing());
  EXPECT_TRUE(ShowsPicture(list->item(2), "state3_icon_list.png"));
  EXPECT_TRUE(add->isHidden());
  crown->click();
  EXPECT_EQ(f.Tooth(2)->GetType(), 0);
  EXPECT_FALSE(add->isHidden());
  EXPECT_EQ(add->text(), "Add Margin Line");
  EXPECT_FALSE(remove->isEnabled());
  EXPECT_FALSE(host->IsEditing()) << "editing is started by the user";
  // A press that reshapes the panel, released off the button: the buttons still show the type.
  QTest::mousePress(pontic, Qt::LeftButton);
  QTest::mouseRelease(pontic, Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_EQ(f.Tooth(2)->GetType(), 1);
  EXPECT_TRUE(pontic->isChecked());
  EXPECT_FALSE(crown->isChecked());
  crown->click();
  EXPECT_TRUE(crown->isChecked());

  // Add starts the line, the checked button ends it, a second click edits the same line again.
  add->click();
  EXPECT_TRUE(host->IsEditing());
  EXPECT_TRUE(add->isChecked());
  EXPECT_EQ(add->text(), "Edit Margin Line");
  add->click();
  EXPECT_FALSE(host->IsEditing());
  EXPECT_FALSE(add->isChecked());
  add->click();
  EXPECT_TRUE(host->IsEditing());
  EXPECT_EQ(f.Tooth(2)->GetMarginLineCount(), 1);
  DrawLine(*host, 1.0);
  ASSERT_TRUE(f.Tooth(2)->HasMarginMesh(0));

  // The type it already has ends the editing and keeps the line; Delete removes it.
  add->click();
  EXPECT_TRUE(host->IsEditing());
  crown->click();
  EXPECT_FALSE(host->IsEditing());
  EXPECT_TRUE(f.Tooth(2)->HasMarginMesh(0));
  remove->click();
  EXPECT_EQ(f.Tooth(2)->GetMarginLineCount(), 0);
  EXPECT_TRUE(ShowsPicture(list->item(2), "state0_icon_list.png"));
  EXPECT_EQ(add->text(), "Add Margin Line");

  // Back to 43 after another tool: the current tooth is edited again.
  list->setCurrentRow(0);
  GetInputMode()->SetTool(0);
  EXPECT_FALSE(host = f.ActiveTool<xMarginLinesWidget>());
  panel.hide();
  panel.show();
  host = f.ActiveTool<xMarginLinesWidget>();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->IsEditing());
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(0));
}

// A ring closed on one tooth and left for another stays that tooth's line; "Cancel" keeps the
// user on the tooth; Finalize goes on to the next crown still to finish, and with none stays.
TEST(CrownBridgeToothPanels, TheMarginPanelKeepsALeftRingAndWalksOnAfterFinalize) {
  RunningBridge f;
  TCrownBridgeMarginWidget panel(f.record, 0, false);
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  ASSERT_NE(list, nullptr);
  panel.show();
  auto* host = f.ActiveTool<xMarginLinesWidget>();
  ASSERT_NE(host, nullptr);
  const auto editor = [host] { return dynamic_cast<xMarginLineWidget*>(host->GetEditTool()); };
  const auto seed = [&](double z) {
    for (double a : {0.0, 120.0, 240.0}) EXPECT_TRUE(editor()->GetDetectionTool()->AddSeed(OnDome(a, z).data()));
  };
  ASSERT_NE(editor(), nullptr);
  seed(2.0);

  list->setCurrentRow(2);
  EXPECT_TRUE(f.Tooth(0)->IsMarginLineDefined(0)) << "the ring left on 14 is its line";
  EXPECT_FALSE(f.Tooth(0)->HasMarginMesh(0)) << "not finished until Finalize";
  EXPECT_TRUE(ShowsPicture(list->item(0), "state0_icon_list.png"));
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(2));

  // 16: seeds, then "Cancel": the editor goes, the user stays on 16 with the seeds only.
  seed(1.0);
  editor()->GetDetectionTool()->GetParams()->Back.Invoke();
  QCoreApplication::processEvents();
  EXPECT_FALSE(host->IsEditing());
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_FALSE(f.Tooth(2)->IsMarginLineDefined(0));
  EXPECT_EQ(f.Tooth(2)->GetMarginLine(0)->GetSeeds()->GetNumberOfPoints(), 3);

  // Back on 14 its ring opens in the correction; Finalize goes on to 16.
  list->setCurrentRow(0);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->GetPhase(), 1);
  EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr));
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.Tooth(0)->HasMarginMesh(0));
  EXPECT_EQ(list->currentRow(), 2);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(host->GetSelectedTooth(), f.Tooth(2));

  // The last line finished: no crown is left to draw, and 16 stays current.
  EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr)) << "its kept seeds traced again";
  EXPECT_TRUE(host->OnKeyPress("Return", 0, nullptr));
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.Tooth(2)->HasMarginMesh(0));
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_FALSE(host->IsEditing());
}

TEST(CrownBridgeToothPanels, TheEmergenceProfileStepListsTheCrownsAndMaySkip) {
  RunningBridge f;
  int skipped = -1;
  f.module.SetWizardNextHandler([&](int branch) { skipped = branch; });
  for (int step : {0, 12}) {
    SCOPED_TRACE(step);
    f.record->SetWizardStep(step);
    TCrownBridgeMarginWidget panel(f.record, 1, true);
    auto* list = Child<QListWidget>(panel, "lstTeethList");
    auto* skip = Child<QAbstractButton>(panel, "btnSkip");
    ASSERT_TRUE(list && skip);
    EXPECT_EQ(Names(*list), QStringList({"14", "16"}));
    panel.show();
    EXPECT_TRUE(Child<QRadioButton>(panel, "rbCrown")->isHidden());
    EXPECT_TRUE(Child<QRadioButton>(panel, "rbPontic")->isHidden());
    EXPECT_EQ(skip->isVisible(), step == 12);
    auto* host = f.ActiveTool<xMarginLinesWidget>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetMarginLineIdx(), 1);
    EXPECT_TRUE(host->IsEditing());
    EXPECT_EQ(f.Tooth(0)->GetMarginLineCount(), 2) << "line 1 after a line 0";
    GetInputMode()->SetTool(0);
  }
  TCrownBridgeMarginWidget panel(f.record, 1, true);
  panel.show();
  Child<QAbstractButton>(panel, "btnSkip")->click();
  EXPECT_EQ(skipped, 1);
}

TEST(CrownBridgeToothPanels, TheAbutmentsPanelMakesTheSelectedCrownTheToolsTooth) {
  RunningBridge f;
  for (int index : {0, 2})
    f.record->Abutments[f.Tooth(index)->GetId()] = std::make_unique<xAbutmentTelescopic>();
  TCrownBridgeParametricAbutmentsWidget panel(f.record);
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  auto* proceed = Child<QAbstractButton>(panel, "btnProceedWithCrownAndbridge");
  ASSERT_TRUE(list && proceed);
  EXPECT_EQ(Names(*list), QStringList({"14", "16"}));
  panel.show();
  EXPECT_TRUE(proceed->isHidden()) << "not for the plain crown-and-bridge kind";
  EXPECT_EQ(f.ToolId(), 75);
  auto* tool = f.ActiveTool<xCrownBridgeAbutmentsWidget>();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(tool->GetSelectedAbutment(), f.record->GetAbutmentOfTooth(f.Tooth(0)));
  EXPECT_TRUE(ShowsPicture(list->item(0), "state1_icon_list.png"));
  EXPECT_TRUE(ShowsPicture(list->item(1), "state0_icon_list.png"));

  list->setCurrentRow(1);
  EXPECT_EQ(tool->GetSelectedAbutment(), f.record->GetAbutmentOfTooth(f.Tooth(2)));
  EXPECT_TRUE(ShowsPicture(list->item(0), "state0_icon_list.png"));
  EXPECT_TRUE(ShowsPicture(list->item(1), "state1_icon_list.png"));

  // Another tool leaves the row; 75 again starts on the first crown, also when it is current.
  GetInputMode()->SetTool(0);
  EXPECT_EQ(list->currentRow(), 1);
  panel.hide();
  panel.show();
  tool = f.ActiveTool<xCrownBridgeAbutmentsWidget>();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(tool->GetSelectedAbutment(), f.record->GetAbutmentOfTooth(f.Tooth(0)));
  GetInputMode()->SetTool(0);
  panel.hide();
  panel.show();
  tool = f.ActiveTool<xCrownBridgeAbutmentsWidget>();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetSelectedAbutment(), f.record->GetAbutmentOfTooth(f.Tooth(0)));
}

// The notch panel walks the abutments crown by crown: tool 72 on show, its first crown handed
// over once the switch is done (again when the tool comes back), the chosen crown after that.
// The crown-and-bridge way is hidden where the reconstruction does not offer it, and its button
// asks for branch 1 once a click.
TEST(CrownBridgeToothPanels, TheNotchPanelMakesTheSelectedCrownTheNotchToolsTooth) {
  RunningBridge f;
  for (int index : {0, 2}) f.record->Abutments[f.Tooth(index)->GetId()] = std::make_unique<xAbutmentWaxup>();
  int branch = -1, asked = 0;
  f.module.SetWizardNextHandler([&](int b) {
    branch = b;
    ++asked;
  });
  TWaxupBridgeAbutmentNotchWidget panel(f.record);
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  auto* proceed = Child<QAbstractButton>(panel, "btnProceedWithCrownAndbridge");
  ASSERT_TRUE(list && proceed);
  EXPECT_EQ(Names(*list), QStringList({"14", "16"})) << "no pontic";
  panel.show();
  EXPECT_TRUE(proceed->isHidden());
  EXPECT_EQ(f.ToolId(), 72);
  auto* tool = f.ActiveTool<xAbutmentNotchWidget>();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(tool->GetCurrentAbutment(), f.record->GetAbutmentOfTooth(f.Tooth(0)));
  EXPECT_TRUE(ShowsPicture(list->item(0), "state1_icon_list.png"));
  EXPECT_TRUE(ShowsPicture(list->item(1), "state0_icon_list.png"));

  list->setCurrentRow(1);
  EXPECT_EQ(tool->GetCurrentAbutment(), f.record->GetAbutmentOfTooth(f.Tooth(2)));
  EXPECT_TRUE(ShowsPicture(list->item(1), "state1_icon_list.png"));
  // Shown again while its tool runs: the tool and its crown stay.
  panel.hide();
  panel.show();
  EXPECT_EQ(f.ActiveTool<xAbutmentNotchWidget>(), tool);
  EXPECT_EQ(tool->GetCurrentAbutment(), f.record->GetAbutmentOfTooth(f.Tooth(2)));
  // Another tool, then the notch tool again: it starts on the first crown, also when it is current.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    GetInputMode()->SetTool(0);
    panel.hide();
    panel.show();
    tool = f.ActiveTool<xAbutmentNotchWidget>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(tool->GetCurrentAbutment(), f.record->GetAbutmentOfTooth(f.Tooth(0)));
  }
  proceed->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(branch, 1);
  GetInputMode()->SetTool(0);

  // The side panel is narrower than the caption: it shrinks to fit whole, and comes back.
  const int whole = proceed->fontMetrics().horizontalAdvance(proceed->text());
  const double normal = proceed->font().pointSizeF();
  panel.resize(whole * 9 / 10, panel.height());
  EXPECT_LT(panel.width(), whole);
  EXPECT_LT(proceed->font().pointSizeF(), normal);
  EXPECT_LE(proceed->fontMetrics().horizontalAdvance(proceed->text()), panel.width());
  EXPECT_EQ(proceed->toolTip(), proceed->text());
  panel.resize(whole * 2, panel.height());
  EXPECT_EQ(proceed->font().pointSizeF(), normal);
}

// A record without teeth, no record at all: empty lists, the tool asked for all the same (or
// refused), and every button harmless.
TEST(CrownBridgeToothPanels, NoTeethOrNoRecordBreakNothing) {
  RunningBridge f;
  xCrownBridgeReconstruction empty("empty", "", 0);
  for (xReconstruction* record : {static_cast<xReconstruction*>(&empty), static_cast<xReconstruction*>(nullptr)}) {
    SCOPED_TRACE(record ? "no teeth" : "no record");
    {
      TCrownBridgeMarginWidget panel(record, 0, false);
      panel.show();
      if (record) {
        EXPECT_EQ(f.ToolId(), 43);
      }
      EXPECT_EQ(Child<QListWidget>(panel, "lstTeethList")->count(), 0);
      for (const char* name : {"btnAddEditMarginLine", "btnDeleteMarginLine", "rbCrown", "rbPontic"})
        Child<QAbstractButton>(panel, name)->click();
      EXPECT_EQ(Child<QLabel>(panel, "lblATTitle")->text(), "Active Tooth");
    }
    {
      TCrownBridgeParametricAbutmentsWidget panel(record);
      panel.show();
      if (record) {
        EXPECT_EQ(f.ToolId(), 75);
      }
      EXPECT_EQ(Child<QListWidget>(panel, "lstTeethList")->count(), 0);
    }
    {
      TWaxupBridgeAbutmentNotchWidget panel(record);
      panel.show();
      if (record) {
        EXPECT_EQ(f.ToolId(), 72);
      }
      EXPECT_EQ(Child<QListWidget>(panel, "lstTeethList")->count(), 0);
      Child<QAbstractButton>(panel, "btnProceedWithCrownAndbridge")->click();
    }
    GetInputMode()->SetTool(0);
  }
  // A crown without a scan to draw on: nothing is edited and no empty line is left behind.
  xCrownBridgeReconstruction unscanned("no scan", "", 0);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(1, 4, "", 0));
  unscanned.AddTeeth(std::move(teeth));
  {
    TCrownBridgeMarginWidget panel(&unscanned, 0, false);
    panel.show();
    auto* host = f.ActiveTool<xMarginLinesWidget>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Child<QListWidget>(panel, "lstTeethList")->currentRow(), 0);
    EXPECT_FALSE(host->IsEditing());
    EXPECT_EQ(unscanned.GetTeeth().front()->GetMarginLineCount(), 0);
    EXPECT_EQ(Child<QAbstractButton>(panel, "btnAddEditMarginLine")->text(), "Add Margin Line");
    GetInputMode()->SetTool(0);
  }
  EXPECT_TRUE(vl::cad::LoadStepListIcon("no_such_icon_list.png").isNull()) << "a blank icon";
}

}  // namespace

// The pillar panel of a waxup bridge on implants lists the crowns, starts the pillar tool on the
// first one, hands it the selected crown, and "Apply To All Pillars" gives every listed pillar the
// tool's values; with another tool running the button does nothing.
TEST(CrownBridgeToothPanels, ThePillarPanelHandsTheToolItsToothOrAllOfThem) {
  RunningBridge f(std::make_unique<xWaxupBridgeReconstruction>("Bridge", "", 3));
  auto* bridge = dynamic_cast<xWaxupBridgeReconstruction*>(f.record);
  ASSERT_NE(bridge, nullptr);
  for (int index : {0, 2})
    bridge->Pillars[f.Tooth(index)->GetId()] = std::make_shared<xPillar>(f.Tooth(index), true);
  xPillar* first = bridge->GetPillar(f.Tooth(0));
  xPillar* last = bridge->GetPillar(f.Tooth(2));
  TILProvisionalPillarSetupWidget panel(f.record);
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  auto* apply = Child<QAbstractButton>(panel, "btnApplyToAll");
  ASSERT_TRUE(list && apply);
  EXPECT_EQ(Names(*list), QStringList({"14", "16"})) << "no pillar under the pontic";
  EXPECT_EQ(apply->text(), "Apply To All Pillars");
  panel.show();
  EXPECT_EQ(f.ToolId(), 63);
  auto* tool = f.ActiveTool<xILProvisionalPillarSpacerSetupWidget>();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(tool->GetCurrentPillar(), first);
  EXPECT_TRUE(ShowsPicture(list->item(0), "state1_icon_list.png"));
  list->setCurrentRow(1);
  EXPECT_EQ(tool->GetCurrentPillar(), last);
  EXPECT_TRUE(ShowsPicture(list->item(1), "state1_icon_list.png"));

  // The tool shows the last pillar's values once it is selected again; Apply hands them on.
  xPillarParameters low = last->GetParameters();
  low.PillarHeight = 6.5f;
  bridge->SetPillarParams(last, low);
  list->setCurrentRow(0);
  list->setCurrentRow(1);
  apply->click();
  EXPECT_FLOAT_EQ(first->GetParameters().PillarHeight, 6.5f);

  xPillarParameters high = first->GetParameters();
  high.PillarHeight = 9.0f;
  bridge->SetPillarParams(first, high);
  GetInputMode()->SetTool(0);
  apply->click();
  EXPECT_FLOAT_EQ(first->GetParameters().PillarHeight, 9.0f);
  EXPECT_FLOAT_EQ(last->GetParameters().PillarHeight, 6.5f);
}
