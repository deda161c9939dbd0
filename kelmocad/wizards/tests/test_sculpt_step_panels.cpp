// The multi-tool step panels and the landmark panel as the wizard shows them: the freeform panel
// starts no tool, its five buttons start and leave their sculpting tools with the reconstruction
// as "FreeformVisualObjects", and "Finish Work" (only where the work may end) asks for the project
// set-up; the waxup edit panel hands its cut tools the waxup, and without one offers no cut; the
// landmark panel starts tool 77 once however often it is shown and names the tooth the next
// click places.  The wizard pages' edges: a page
// drops a panel whose reconstruction left the document, and Next follows the selection to the
// kind now selected.

#include "../../tests/LayoutRecorder.h"
#include "GlobalSettings.h"
#include "TActiveToolWidget.h"
#include "TCrownBridgeFreeformWidget.h"
#include "TCrownBridgeMockupTeethLandmarkWidget.h"
#include "TCrownBridgeWaxupEditWaxupWidget.h"
#include "TCrownBridgeWizard.h"
#include "TILProvisionalWizard.h"
#include "WizardPageFixture.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocumentState.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xMarginLine.h"
#include "xObject.h"
#include "xTeethLandmarkWidget.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <vector>

namespace {

// A selected crown-and-bridge record on 14 and 16 over a model, both margin lines drawn; the
// factory builds the tools.
struct SculptFixture : WizardPageFixture<TCrownBridgeWizard> {
  SculptFixture() {
    InstallToolFactory(runtime.mode.get());
    record = AddRecord<xCrownBridgeReconstruction>(0);
    window.show();
  }
  ~SculptFixture() {
    runtime.mode->SetTool(0);
    xKelmoCAD::Instance().SetPlannerScene(nullptr);
  }
  template <class Record>
  Record* AddRecord(int kind) {
    auto owned = std::make_unique<Record>();
    owned->SetKind(kind);
    owned->AddObjectId(AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(1, 4, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(1, 6, "", 0));
    owned->AddTeeth(std::move(teeth));
    for (int id : {0, 1}) owned->FindToothById(id)->GetMarginLine(0)->AddMarginMeshPoint({0.f, 0.f, 0.f});
    Record* added = owned.get();
    runtime.document->GetReconstructions().push_back(std::move(owned));
    runtime.document->GetReconstructionSelection() = {added};
    return added;
  }
  int Tool() const { return runtime.mode->GetToolId(); }
  xCrownBridgeReconstruction* record = nullptr;
};

}  // namespace

TEST(FreeformPanel, ItsButtonsStartAndLeaveTheSculptingToolsAndFinishWorkLeavesTheWizard) {
  SculptFixture f;
  LayoutRecorder planner;
  xKelmoCAD::Instance().SetPlannerScene(&planner);
  f.record->SetWizardStep(16);
  f.runtime.mode->SetTool(44, nullptr, nullptr);
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  auto* panel = qobject_cast<TCrownBridgeFreeformWidget*>(f.wizard->GetStepPanel());
  ASSERT_NE(panel, nullptr) << "step 16 is the sculpting panel's";
  EXPECT_FALSE(panel->GetFinishWorkButton()->isVisible()) << "the work does not end at step 16";

  struct Row {
    int tool;
    const char* text;
  };
  for (const Row& row : {Row{8, "Smooth"}, Row{10, "Fill"}, Row{11, "Add Material"}, Row{12, "Remove Material"},
                         Row{13, "Local Geometry Transform"}}) {
    SCOPED_TRACE(row.text);
    QAbstractButton* button = panel->GetToolButton(row.tool);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), row.text);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->isChecked());
    const QVariant objects = panel->GetToolBag(row.tool)->GetProperty("FreeformVisualObjects");
    EXPECT_EQ(objects.value<xFreeformVisualObjects*>(), static_cast<xFreeformVisualObjects*>(f.record));
    button->click();
    EXPECT_EQ(f.Tool(), row.tool);
    EXPECT_TRUE(button->isChecked());
  }
  panel->GetToolButton(13)->click();
  EXPECT_EQ(f.Tool(), 0) << "the running tool's button leaves it";
  EXPECT_FALSE(panel->GetToolButton(13)->isChecked());

  // Showing starts nothing; at a step where the work may end, one click asks for layout 35 once.
  f.record->SetWizardStep(20);
  TCrownBridgeFreeformWidget finishing(f.record);
  finishing.setParent(f.wizard);
  for (int shown = 0; shown < 2; ++shown) {
    finishing.hide();
    finishing.show();
  }
  EXPECT_EQ(f.Tool(), 0);
  ASSERT_TRUE(finishing.GetFinishWorkButton()->isVisible());
  finishing.GetFinishWorkButton()->click();
  ASSERT_EQ(planner.asked.size(), 1u);
  EXPECT_EQ(planner.asked[0].type, 35);
  EXPECT_TRUE(planner.asked[0].wizard);
}

TEST(WaxupEditPanel, TheCutToolsGetTheWaxupAndWithoutOneNoCutIsOffered) {
  SculptFixture f;
  {
    // A reconstruction without a waxup: the cut tools would get a null object.
    TCrownBridgeWaxupEditWaxupWidget bare(f.record);
    bare.setParent(&f.window);
    bare.show();
    EXPECT_EQ(bare.GetWaxup(), nullptr);
    for (int tool : {15, 16, 17}) {
      QAbstractButton* button = bare.GetToolButton(tool);
      EXPECT_FALSE(button->isEnabled()) << tool;
      EXPECT_EQ(button->toolTip(), "The reconstruction has no waxup to cut.");
      button->click();
      EXPECT_EQ(f.Tool(), 0) << tool;
    }
  }
  const int waxupId = f.AddMesh(12, "waxup");
  f.record->AddObjectId(waxupId);
  auto* waxup = dynamic_cast<xMeshLabel*>(f.runtime.document->FindObject(waxupId));
  TCrownBridgeWaxupEditWaxupWidget panel(f.record);
  panel.setParent(&f.window);
  panel.show();
  EXPECT_EQ(f.Tool(), 0) << "showing starts no cut";
  EXPECT_EQ(panel.GetWaxup(), waxup);
  struct Row {
    int tool;
    const char* text;
    const char* property;
  };
  for (const Row& row : {Row{17, "Cut By Spline", "MeshLabel"}, Row{15, "Cut By Area", "VisualObject"},
                         Row{16, "Cut By Brush", "MeshLabel"}}) {
    SCOPED_TRACE(row.text);
    QAbstractButton* button = panel.GetToolButton(row.tool);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), row.text);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(qobject_cast<xMeshLabel*>(panel.GetToolBag(row.tool)->GetProperty(row.property).value<QObject*>()), waxup);
    button->click();
    EXPECT_EQ(f.Tool(), row.tool);
    EXPECT_TRUE(button->isChecked());
  }
}

TEST(TeethLandmarkPanel, ShowingStartsTheLandmarkToolOnce) {
  SculptFixture f;
  struct Counter : IxToolChangeEvent {
    void OnToolChanging(IxToolChangeEvent*, int, int) override {}
    void OnToolChangeFinished(IxToolChangeEvent*, int, int) override {}
    void OnToolChanged(IxToolChangeEvent*, int tool, int) override { tools.push_back(tool); }
    void OnToolStateChanged(IxToolChangeEvent*) override {}
    std::vector<int> tools;
  } counter;
  f.runtime.mode->xToolChangeEventSource::AddListener(&counter);
  // The landmark part of a mock-up record whose model lies on its teeth's jaw.
  auto* mockup = f.AddRecord<xCrownBridgeMockupReconstruction>(11);
  mockup->AssignJawToImportedObjects();
  TCrownBridgeMockupTeethLandmarkWidget panel(mockup);
  panel.setParent(&f.window);
  for (int shown = 0; shown < 2; ++shown) {
    panel.hide();
    panel.show();
  }
  EXPECT_EQ(counter.tools, std::vector<int>{77});
  EXPECT_EQ(panel.GetActiveToolWidget()->objectName(), "activeToolWidget");
  f.runtime.mode->SetTool(0);
  TCrownBridgeMockupTeethLandmarkWidget without(nullptr);
  without.setParent(&f.window);
  without.show();
  EXPECT_EQ(f.Tool(), 0) << "no landmark part: no tool built on nothing";
  f.runtime.mode->xToolChangeEventSource::RemoveListener(&counter);
}

// The landmark panel names the tooth the next click places, in the tool's order (first and last
// of 14 and 16), follows the records after each render (a placed landmark, Reset Landmarks), and
// says when all are placed; without a landmark part it shows no prompt.
TEST(TeethLandmarkPanel, NamesTheToothTheNextClickPlaces) {
  SculptFixture f;
  auto* mockup = f.AddRecord<xCrownBridgeMockupReconstruction>(11);
  mockup->AssignJawToImportedObjects();
  TCrownBridgeMockupTeethLandmarkWidget panel(mockup);
  panel.setParent(&f.window);
  panel.show();
  QLabel* prompt = panel.GetPromptLabel();
  ASSERT_NE(prompt, nullptr);
  EXPECT_FALSE(prompt->isHidden());
  EXPECT_EQ(prompt->text(), "Next landmark: 14");
  auto* tool = dynamic_cast<xTeethLandmarkWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);

  const auto render = [&f] { f.runtime.state->RenderAndNotifyScene(nullptr); };
  mockup->FindToothById(0)->GetMarginLine(0)->SetLinePoints({{1.f, 2.f, 3.f}});
  render();
  EXPECT_EQ(prompt->text(), "Next landmark: 16");
  mockup->FindToothById(1)->GetMarginLine(0)->SetLinePoints({{4.f, 2.f, 3.f}});
  render();
  EXPECT_EQ(prompt->text(), "All landmarks are placed.");
  tool->GetParams()->InvokeResetLandmarks();
  EXPECT_EQ(prompt->text(), "Next landmark: 14") << "Reset Landmarks renders; the prompt follows";

  f.runtime.mode->SetTool(0);
  TCrownBridgeMockupTeethLandmarkWidget without(nullptr);
  without.setParent(&f.window);
  without.show();
  EXPECT_TRUE(without.GetPromptLabel()->isHidden());
}

// The main window asks every kind's page in turn; after the selection moved to a provisional,
// the crown-and-bridge page answers no and the provisional's page steps its record.
TEST(CADWizardPages, NextFollowsTheSelectionToAnotherKind) {
  SculptFixture f;
  TILProvisionalWizard provisional(&f.window);
  f.record->SetWizardStep(0);
  int page = -1;
  ASSERT_TRUE(f.wizard->Start(page));
  f.wizard->show();
  auto* other = f.AddRecord<xILProvisionalReconstruction>(1);
  int asked = -1;
  EXPECT_FALSE(f.wizard->Next(asked, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 0);
  ASSERT_TRUE(provisional.Next(asked, 0));
  EXPECT_EQ(asked, 39);
  EXPECT_EQ(other->GetWizardStep(), 1);
  EXPECT_TRUE(f.messages.Messages().empty());
}

// While the module runs a page hears the reconstructions change: a panel whose record left the
// document goes, since it keeps the record by pointer.
TEST(CADWizardPages, APanelWhoseReconstructionLeftTheDocumentGoes) {
  vltest::App();
  GlobalSettingsOpen();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  QWidget window;
  auto* title = new QLabel(&window);
  title->setObjectName(QStringLiteral("vlInfoTitle"));
  auto* wizard = new TCrownBridgeWizard(&window);
  ASSERT_NE(cad.StartModule(nullptr, nullptr, 38), nullptr);
  xDocument* document = cad.GetDocument();
  auto owned = std::make_unique<xCrownBridgeReconstruction>("C&B", "", 0);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(1, 4, "", 0));
  owned->AddTeeth(std::move(teeth));
  auto* record = static_cast<xCrownBridgeReconstruction*>(document->AddReconstruction(std::move(owned)));
  document->SetReconstructionSelection({record}, nullptr, false);
  record->SetWizardStep(4);
  window.show();
  wizard->show();
  QPointer<QWidget> panel = wizard->GetStepPanel();
  ASSERT_FALSE(panel.isNull());
  document->DeleteReconstruction(record);
  EXPECT_TRUE(document->GetReconstructions().empty());
  EXPECT_TRUE(panel.isNull()) << "the panel went with its record";
  EXPECT_EQ(wizard->GetStepPanel(), nullptr);
  delete wizard;
  cad.StopModule();
}
