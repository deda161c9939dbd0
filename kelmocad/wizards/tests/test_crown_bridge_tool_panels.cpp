// The multi-tool step panels of the crown-and-bridge workflow as a user meets them: the modelation
// panel's twelve tools with the bags the factory reads (the cuts' "AreaDefined" by kind), its
// buttons following the step, the merge at the slider's index, the shell values and the way out
// of a freeform step; the teeth placement panel's nine tools, its default tool at every show and
// the chain tools refused without a chain; the kit's grids keep every caption whole.

#include "../../tests/LayoutRecorder.h"
#include "StepPanelKit.h"
#include "TCrownBridgeModelationWidget.h"
#include "TCrownBridgeTeethPlacementWidget.h"
#include "xTransformObjectsByTypeWidget.h"
#include "TCrownBridgeWizard.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "WizardPageFixture.h"
#include "xCrownBridgeReconstruction.h"
#include "xCrownBridgeWaxupAbutmentReconstruction.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xEggShellWaxupReconstruction.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xReconstructionParam.h"
#include "xScanAbutmentWaxupReconstruction.h"
#include "xShellBottom.h"
#include "xShellReconstruction.h"
#include "xToolButtons.h"
#include "xToolFactory.h"
#include "xWaxupBridgeReconstruction.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QWheelEvent>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

// A shell kind with one shell bottom, which the panel's values must reach.
struct ShellRecord : xCrownBridgeReconstruction, xShellReconstruction {
  ShellRecord() {
    ShellBottoms one;
    one[7] = std::make_unique<xShellBottom>(nullptr);
    SetShellBottoms(one);
  }
  bool HasShellSettings() override { return true; }
  const xShellBottom& Bottom() const { return *GetShellBottom(7); }
};

struct PanelFixture : WizardPageFixture<TCrownBridgeWizard> {
  PanelFixture() { InstallToolFactory(runtime.mode.get()); }
  ~PanelFixture() { runtime.mode->SetTool(0); }

  // A crown-and-bridge record of the kind at the step on 14, 15 (a pontic) and 16, with its
  // crowns merged when `merged`.
  template <class Record = xCrownBridgeReconstruction>
  Record* AddRecord(int kind, int step, bool merged) {
    auto owned = std::make_unique<Record>();
    owned->SetKind(kind);
    owned->AddObjectId(AddMesh(0, "model"));
    xReconstructionRecord::Teeth teeth;
    for (auto [number, type] : {std::pair{4, 0}, {5, 1}, {6, 0}})
      teeth.push_back(std::make_unique<xToothInfo>(1, number, "", type));
    owned->AddTeeth(std::move(teeth));
    owned->SetWizardStep(step);
    if (merged) owned->SetCrownMergedIds({{0, AddMesh(5, "merged 14")}, {2, AddMesh(5, "merged 16")}});
    Record* record = owned.get();
    runtime.document->GetReconstructions().push_back(std::move(owned));
    return record;
  }
  template <class Panel>
  Panel* Show(Panel* panel) {
    panel->setParent(&window);
    window.show();
    panel->show();
    return panel;
  }
  int Tool() const { return runtime.mode->GetToolId(); }
};

QAbstractButton* Button(QWidget* panel, const char* name) {
  auto* button = panel->findChild<QAbstractButton*>(QString::fromLatin1(name));
  EXPECT_NE(button, nullptr) << name;
  return button;
}

std::vector<int> Ids(const xToolButtons& buttons) {
  std::vector<int> ids;
  for (const auto& entry : buttons.GetEntries()) ids.push_back(entry->toolId);
  return ids;
}

const xObject& BagOf(const xToolButtons& buttons, int toolId) {
  for (const auto& entry : buttons.GetEntries())
    if (entry->toolId == toolId) return *entry->argument;
  throw std::logic_error("no such tool");
}

// The buttons checked now, by object name.
std::vector<QString> Checked(const xToolButtons& buttons) {
  std::vector<QString> names;
  for (const auto& entry : buttons.GetEntries())
    if (entry->button->isChecked()) names.push_back(entry->button->objectName());
  return names;
}

}  // namespace

TEST(CrownBridgeModelationPanel, TheToolsCarryTheirBagsAndTheCutsKnowWhetherTheAreasAreDefined) {
  PanelFixture f;
  // Kind: whether the occlusal, approximal and pontic cuts take their areas as defined.
  struct Case {
    int kind;
    bool occlusal, approximal, pontic;
  };
  for (const Case c : {Case{0, false, false, false}, Case{6, true, true, true}, Case{19, true, true, true},
                       Case{20, false, true, true}, Case{1, false, false, false}}) {
    xCrownBridgeReconstruction* r = f.AddRecord(c.kind, 4, true);
    TCrownBridgeModelationWidget panel(r, false);
    const xToolButtons& tools = panel.GetToolButtons();
    EXPECT_EQ(Ids(tools), (std::vector<int>{8, 10, 11, 12, 13, 50, 51, 52, 53, 46, 47, 48}));
    EXPECT_EQ(BagOf(tools, 50).GetProperty("AreaDefined").toBool(), c.occlusal) << c.kind;
    EXPECT_EQ(BagOf(tools, 51).GetProperty("AreaDefined").toBool(), c.approximal) << c.kind;
    EXPECT_EQ(BagOf(tools, 52).GetProperty("AreaDefined").toBool(), c.pontic) << c.kind;
    EXPECT_TRUE(BagOf(tools, 50).HasProperty("AreaDefined"));
    EXPECT_FALSE(BagOf(tools, 53).HasProperty("AreaDefined")) << "the interdental cut never learns it";
    EXPECT_FALSE(BagOf(tools, 46).HasProperty("AreaDefined"));
  }
  xCrownBridgeReconstruction* r = f.AddRecord(0, 4, true);
  TCrownBridgeModelationWidget panel(r, false);
  const xToolButtons& tools = panel.GetToolButtons();
  for (auto [id, label] : std::vector<std::pair<int, const char*>>{{50, "Cut Occlusal"},
                                                                   {51, "Cut Approximal"},
                                                                   {52, "Cut Pontic"},
                                                                   {53, "Cut Interdental"},
                                                                   {46, "Select Occlusal Area"},
                                                                   {47, "Select Approximal Area"},
                                                                   {48, "Select Pontic Area"}}) {
    EXPECT_EQ(BagOf(tools, id).GetProperty("Label").toString(), label);
    EXPECT_EQ(vl::cad::AddressFromParam<xReconstruction>(&BagOf(tools, id), "Reconstruction"), r) << id;
  }
  for (int id : {8, 10, 11, 12, 13}) {
    const QVariant objects = BagOf(tools, id).GetProperty("FreeformVisualObjects");
    EXPECT_EQ(objects.userType(), QMetaType::type("xFreeformVisualObjects*")) << id;
    EXPECT_EQ(objects.value<xFreeformVisualObjects*>(), static_cast<xFreeformVisualObjects*>(r)) << id;
    EXPECT_FALSE(BagOf(tools, id).HasProperty("Reconstruction"));
  }
  EXPECT_EQ(Button(&panel, "btnApproximalIntersections")->text(), " Approximal");
  EXPECT_EQ(Button(&panel, "btnCutPonticIntersections")->text(), " Pontic");
}

TEST(CrownBridgeModelationPanel, AToolButtonStartsItsToolAndASecondClickEndsIt) {
  PanelFixture f;
  auto* panel = f.Show(new TCrownBridgeModelationWidget(f.AddRecord(0, 4, true), false));
  EXPECT_EQ(f.Tool(), 0) << "showing the panel starts no tool";
  QAbstractButton* smooth = Button(panel, "btnSmooth");
  ASSERT_TRUE(smooth->isEnabled());
  smooth->click();
  EXPECT_EQ(f.Tool(), 8);
  EXPECT_EQ(Checked(panel->GetToolButtons()), std::vector<QString>{"btnSmooth"});
  smooth->click();
  EXPECT_EQ(f.Tool(), 0);
  EXPECT_TRUE(Checked(panel->GetToolButtons()).empty());
  Button(panel, "btnOcclusalArea")->setEnabled(true);
  Button(panel, "btnOcclusalArea")->click();
  EXPECT_EQ(f.Tool(), 46);
  EXPECT_EQ(Checked(panel->GetToolButtons()), std::vector<QString>{"btnOcclusalArea"});
  f.runtime.mode->SetTool(6, nullptr, nullptr);
  ASSERT_EQ(f.Tool(), 6);
  EXPECT_TRUE(Checked(panel->GetToolButtons()).empty()) << "another panel's tool checks none of these";
}

TEST(CrownBridgeModelationPanel, TheStepDecidesWhichControlsShow) {
  PanelFixture f;
  xCrownBridgeReconstruction* merged = f.AddRecord(0, 4, true);
  auto* panel = f.Show(new TCrownBridgeModelationWidget(merged, false));
  for (const char* name : {"btnFinishWork", "btnProceedWithConnectors", "frmMerge", "sbPreservationIndex"})
    EXPECT_TRUE(panel->findChild<QWidget*>(name)->isVisible()) << name;
  for (const char* name :
       {"btnProceedWithAbutments", "btnProceedWithShrink", "btnProceedWithOverpress", "frmShell", "frmBtnShell"})
    EXPECT_FALSE(panel->findChild<QWidget*>(name)->isVisible()) << name;
  for (const char* name : {"btnSmooth", "btnLocalGeometryTransform", "btnApproximalIntersections", "btnPonticArea",
                           "btnCutPonticIntersections", "btnInterdentalIntersections", "btnApproximalArea"})
    EXPECT_TRUE(Button(panel, name)->isEnabled()) << name;
  for (const char* name : {"btnOcclusalArea", "btnOcclusalIntersections"})
    EXPECT_FALSE(Button(panel, name)->isEnabled()) << name << ": no occlusal area object";

  // An occlusal area, one merged crown, no pontic: the bridge-only controls go.
  xCrownBridgeReconstruction* single = f.AddRecord(0, 4, false);
  single->AddObjectId(f.AddMesh(1, "antagonist"));
  single->SetCrownMergedIds({{0, f.AddMesh(5, "merged 14")}});
  single->GetTeeth()[1]->SetType(0);
  panel = f.Show(new TCrownBridgeModelationWidget(single, false));
  EXPECT_FALSE(panel->GetConnectorsButton()->isVisible());
  for (const char* name : {"btnOcclusalArea", "btnOcclusalIntersections", "btnSmooth"})
    EXPECT_TRUE(Button(panel, name)->isEnabled()) << name;
  for (const char* name : {"btnPonticArea", "btnCutPonticIntersections", "btnInterdentalIntersections"})
    EXPECT_FALSE(Button(panel, name)->isEnabled()) << name;

  // Nothing merged yet: every modelation tool waits.
  panel = f.Show(new TCrownBridgeModelationWidget(f.AddRecord(0, 4, false), false));
  for (const char* name : {"btnSmooth", "btnApproximalIntersections", "btnFinishWork", "btnOcclusalIntersections"})
    EXPECT_FALSE(Button(panel, name)->isEnabled()) << name;
  EXPECT_TRUE(Button(panel, "btnApproximalArea")->isEnabled());
  EXPECT_TRUE(Button(panel, "btnMerge")->isEnabled());

  // Freeform at step 5: no merge any more; Finish Work leaves for the project set-up.
  LayoutRecorder planner;
  xKelmoCAD::Instance().SetPlannerScene(&planner);
  xCrownBridgeReconstruction* freeform = f.AddRecord(0, 5, true);
  panel = f.Show(new TCrownBridgeModelationWidget(freeform, true));
  EXPECT_FALSE(panel->findChild<QWidget*>("frmMerge")->isVisible());
  ASSERT_TRUE(panel->GetFinishWorkButton()->isVisible());
  panel->GetFinishWorkButton()->click();
  xKelmoCAD::Instance().SetPlannerScene(nullptr);
  ASSERT_EQ(planner.asked.size(), 1u);
  EXPECT_EQ(planner.asked[0].type, 35);
  EXPECT_EQ(freeform->GetWizardStep(), 5) << "no step of the workflow is taken";
}

TEST(CrownBridgeModelationPanel, MergeStoresTheSlidersIndexAndShowsItAgain) {
  PanelFixture f;
  xCrownBridgeReconstruction* r = f.AddRecord(0, 4, true);
  auto* panel = f.Show(new TCrownBridgeModelationWidget(r, false));
  auto* index = panel->findChild<TVLSettingsSlider*>("sbPreservationIndex");
  EXPECT_EQ(index->labelText(), "Perservation Index");
  index->setValue(37);
  Button(panel, "btnMerge")->click();
  EXPECT_EQ(r->GetPreservationIndex(), 0.37f);
  index->setValue(5);
  panel->hide();
  panel->show();
  EXPECT_EQ(index->value(), 37) << "the show reads the index back";
}

// An area brush draws the object it paints over every other: with the brush still open after
// "Merge" the merged crowns would not be seen.  The merge ends the panel's tool, which shows the
// step again; another panel's tool is left running.
TEST(CrownBridgeModelationPanel, MergeEndsTheOpenToolSoTheStepShowsTheCrowns) {
  PanelFixture f;
  xCrownBridgeReconstruction* r = f.AddRecord(0, 4, true);
  auto* panel = f.Show(new TCrownBridgeModelationWidget(r, false));
  auto* crown = dynamic_cast<xMeshLabel*>(f.runtime.document->FindObject(r->GetCrownMergedIdMap().at(0)));
  ASSERT_NE(crown, nullptr);
  for (const char* brush : {"btnApproximalArea", "btnPonticArea", "btnSmooth"}) {
    SCOPED_TRACE(brush);
    ASSERT_TRUE(Button(panel, brush)->isEnabled());
    Button(panel, brush)->click();
    ASSERT_NE(f.Tool(), 0);
    Button(panel, "btnMerge")->click();
    EXPECT_EQ(f.Tool(), 0);
    EXPECT_TRUE(Checked(panel->GetToolButtons()).empty());
    EXPECT_EQ(crown->GetOpacity(), 1.0) << "not left half transparent by the brush";
  }
  f.runtime.mode->SetTool(6, nullptr, nullptr);
  ASSERT_EQ(f.Tool(), 6);
  Button(panel, "btnMerge")->click();
  EXPECT_EQ(f.Tool(), 6);
}

// The waxup's "Merge" button with nothing to merge: the user is told why and no object appears.
TEST(CrownBridgeModelationPanel, AWaxupMergeThatMakesNothingIsExplained) {
  PanelFixture f;
  auto* r = f.AddRecord<xCrownBridgeWaxupReconstruction>(6, 3, false);
  const int waxupId = f.AddMesh(12, "waxup");
  r->AddObjectId(waxupId);
  auto* waxup = dynamic_cast<xMeshLabel*>(f.runtime.document->FindObject(waxupId));
  ASSERT_NE(waxup, nullptr);
  waxup->SetMesh(vtkSmartPointer<vtkPolyData>::New(), false);
  auto* panel = f.Show(new TCrownBridgeModelationWidget(r, false));
  const size_t objects = f.runtime.document->GetObjects().size();
  vltest::MessageRecorder messages;
  ASSERT_TRUE(Button(panel, "btnMerge")->isEnabled());
  Button(panel, "btnMerge")->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].kind, vl::MessageKind::Warning);
  EXPECT_EQ(messages.Messages()[0].title, "Crown and bridge waxup error");
  EXPECT_EQ(f.runtime.document->GetObjects().size(), objects);
  EXPECT_EQ(r->WaxupMergedId, -1);
}

// The waxup kinds leave their "Modelation" only with the merged waxup, so that page shows the merge
// (the scan abutment waxup also its preservation index: the others merge at the stored one); their
// freeform pages do not.
TEST(CrownBridgeModelationPanel, TheWaxupKindsShowTheMergeOnTheirModelationPage) {
  PanelFixture f;
  struct Case {
    const char* name;
    std::function<xCrownBridgeReconstruction*(int step)> add;
    int modelation, freeform;
    bool index;
  };
  const std::vector<Case> cases = {
      {"waxup", [&f](int step) { return f.AddRecord<xCrownBridgeWaxupReconstruction>(6, step, false); }, 3, 4, false},
      {"waxup bridge", [&f](int step) { return f.AddRecord<xWaxupBridgeReconstruction>(3, step, false); }, 5, 7, false},
      {"scan abutment waxup",
       [&f](int step) { return f.AddRecord<xScanAbutmentWaxupReconstruction>(7, step, false); }, 4, 6, true},
      {"egg shell waxup", [&f](int step) { return f.AddRecord<xEggShellWaxupReconstruction>(18, step, false); }, 4,
       9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* panel = f.Show(new TCrownBridgeModelationWidget(c.add(c.modelation), false));
    EXPECT_TRUE(panel->findChild<QWidget*>("frmMerge")->isVisible());
    EXPECT_EQ(panel->findChild<QWidget*>("sbPreservationIndex")->isVisible(), c.index);
    EXPECT_TRUE(Button(panel, "btnMerge")->isEnabled());
    panel = f.Show(new TCrownBridgeModelationWidget(c.add(c.freeform), true));
    EXPECT_FALSE(panel->findChild<QWidget*>("frmMerge")->isVisible());
    EXPECT_FALSE(panel->findChild<QWidget*>("sbPreservationIndex")->isVisible());
  }
}

// "Proceed With Shrink" leads from the waxup's modelation page to its shrink, which needs the merged
// waxup: before the merge the page offers only the merge.
TEST(CrownBridgeModelationPanel, TheWaxupOffersItsShrinkOnceTheWaxupIsMerged) {
  PanelFixture f;
  struct Case {
    const char* name;
    std::function<xCrownBridgeWaxupReconstruction*()> add;
  };
  const std::vector<Case> cases = {
      {"waxup", [&f] { return f.AddRecord<xCrownBridgeWaxupReconstruction>(6, 3, false); }},
      {"waxup on abutments", [&f] { return f.AddRecord<xCrownBridgeWaxupAbutmentReconstruction>(9, 2, false); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xCrownBridgeWaxupReconstruction* r = c.add();
    auto* panel = f.Show(new TCrownBridgeModelationWidget(r, false));
    EXPECT_TRUE(panel->findChild<QWidget*>("frmMerge")->isVisible());
    EXPECT_FALSE(Button(panel, "btnProceedWithShrink")->isVisible());
    r->WaxupMergedId = f.AddMesh(67, "merged waxup");
    panel->hide();
    panel->show();
    EXPECT_TRUE(Button(panel, "btnProceedWithShrink")->isVisible());
  }
}

TEST(CrownBridgeModelationPanel, TheShellSlidersStoreIntoAShellReconstructionOnly) {
  PanelFixture f;
  ShellRecord* shell = f.AddRecord<ShellRecord>(0, 4, true);
  auto* panel = f.Show(new TCrownBridgeModelationWidget(shell, false));
  EXPECT_TRUE(panel->findChild<QFrame*>("frmShell")->isVisible());
  EXPECT_TRUE(panel->findChild<QFrame*>("frmBtnShell")->isVisible());
  // A new shell's margin (0.05) is shown as it is, and one wheel step from it moves one single
  // step from there, not from a floor above it.
  auto* margin = panel->findChild<TVLSettingsSlider*>("sbMargin");
  EXPECT_FLOAT_EQ(shell->GetShellMargin(), 0.05f) << "showing stores nothing";
  EXPECT_DOUBLE_EQ(margin->value(), 0.05);
  for (auto [turn, expected] : std::vector<std::pair<int, float>>{{-120, 0.05f}, {120, 0.06f}}) {
    QWheelEvent wheel(QPointF(5, 5), QPointF(margin->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, turn),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(margin, &wheel);
    EXPECT_FLOAT_EQ(shell->GetShellMargin(), expected) << turn;
  }
  EXPECT_FLOAT_EQ(shell->GetShellThickness(), 0.5f);
  panel->findChild<TVLSettingsSlider*>("sbThickness")->setValue(0.8);
  EXPECT_FLOAT_EQ(shell->GetShellThickness(), 0.8f);
  EXPECT_FLOAT_EQ(shell->Bottom().GetShellThickness(), 0.8f) << "the value reaches the shell bottoms";
  panel->findChild<TVLSettingsSlider*>("sbMargin")->setValue(0.25);
  EXPECT_FLOAT_EQ(shell->GetShellMargin(), 0.25f);
  EXPECT_FLOAT_EQ(shell->Bottom().GetShellMargin(), 0.25f);

  // A plain record hides the frames; its sliders reach nothing.
  panel = f.Show(new TCrownBridgeModelationWidget(f.AddRecord(0, 4, true), false));
  EXPECT_FALSE(panel->findChild<QFrame*>("frmShell")->isVisible());
  panel->findChild<TVLSettingsSlider*>("sbThickness")->setValue(0.9);
}

TEST(CrownBridgeModelationPanel, WithoutACrownBridgeRecordNothingIsOfferedAndNothingBreaks) {
  PanelFixture f;
  auto* panel = f.Show(new TCrownBridgeModelationWidget(nullptr, true));
  for (const char* name : {"btnFinishWork", "btnProceedWithConnectors", "frmMerge", "btnProceedWithOverpress"})
    EXPECT_FALSE(panel->findChild<QWidget*>(name)->isVisible()) << name;
  EXPECT_FALSE(BagOf(panel->GetToolButtons(), 50).HasProperty("Reconstruction"));
  Button(panel, "btnApproximalArea")->click();
  EXPECT_EQ(f.Tool(), 0) << "the factory refuses an area tool on nothing";
  EXPECT_TRUE(Checked(panel->GetToolButtons()).empty());
  Button(panel, "btnMerge")->click();
}

TEST(CrownBridgeTeethPlacementPanel, ShowStartsThePlacementAndTheButtonsSwitchTools) {
  PanelFixture f;
  xCrownBridgeReconstruction* r = f.AddRecord(0, 3, false);
  auto* panel = new TCrownBridgeTeethPlacementWidget(r);
  const xToolButtons& tools = panel->GetToolButtons();
  EXPECT_EQ(Ids(tools), (std::vector<int>{7, 4, 5, 3, 8, 10, 11, 12, 13}));
  for (int id : {4, 5, 8, 10, 11, 12, 13}) EXPECT_EQ(BagOf(tools, id).GetProperty("ObjectType").toInt(), 2) << id;
  for (int id : {7, 3}) EXPECT_FALSE(BagOf(tools, id).HasProperty("ObjectType")) << id;
  for (int id : {7, 5, 3}) EXPECT_FALSE(BagOf(tools, id).HasProperty("TeethChain")) << id << ": no chain, none named";

  f.Show(panel);
  EXPECT_EQ(f.Tool(), 5);
  EXPECT_EQ(Checked(tools), std::vector<QString>{"btnModifyTeethPlacement"});
  EXPECT_TRUE(panel->GetTelescopicButton()->isVisible());
  Button(panel, "btnModifyTeethPlacement")->click();
  EXPECT_EQ(f.Tool(), 0);
  EXPECT_TRUE(Checked(tools).empty());
  Button(panel, "btnChainMode")->click();
  EXPECT_EQ(f.Tool(), 0) << "the chain tool is refused without a chain";
  EXPECT_TRUE(Checked(tools).empty());
  Button(panel, "btnSmooth")->click();
  EXPECT_EQ(f.Tool(), 8);
  Button(panel, "btnModifyToothPlacement")->click();
  EXPECT_EQ(f.Tool(), 4);
  auto* byKind = dynamic_cast<xTransformObjectsByTypeWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(byKind, nullptr);
  EXPECT_EQ(byKind->GetObjectKind(), 2) << "single crowns are moved";
  EXPECT_EQ(byKind->GetTitle(), "Manipulate Objects");

  // A chain made after the panel: the default tool's bag reads it at the next show.
  xTeethChain* chain = r->CreateTeethChain();
  f.runtime.mode->SetTool(0);
  panel->hide();
  panel->show();
  EXPECT_EQ(f.Tool(), 5);
  bool named = false;
  for (const auto& [name, value] : panel->GetProperties())
    if (std::string_view(name) == "TeethChain") named = value.toLongLong() == vl::cad::AddressParam(chain).toLongLong();
  EXPECT_TRUE(named);

  auto* chained = f.Show(new TCrownBridgeTeethPlacementWidget(r));
  EXPECT_EQ(vl::cad::AddressFromParam<xTeethChain>(&BagOf(chained->GetToolButtons(), 3), "TeethChain"), chain);
  Button(chained, "btnChainMode")->click();
  EXPECT_EQ(f.Tool(), 7);
  EXPECT_EQ(Checked(chained->GetToolButtons()), std::vector<QString>{"btnChainMode"});
  EXPECT_EQ(Button(chained, "btnReorientateTeethWidget")->text(), "Reorientate Teeth Widget");

  // A side panel narrower than the form lists the sculpting buttons one a row, and a wide one
  // gives them their cells back.
  auto* grid = chained->findChild<QGridLayout*>("gridLayout");
  ASSERT_NE(grid, nullptr);
  const auto cellOf = [grid, chained](const char* name) {
    int row = -1, column = -1, span = 0;
    grid->getItemPosition(grid->indexOf(Button(chained, name)), &row, &column, &span, &span);
    return std::pair(row, column);
  };
  chained->resize(300, chained->height());
  EXPECT_EQ(cellOf("btnRemove"), std::pair(1, 1));
  chained->resize(120, chained->height());
  EXPECT_EQ(cellOf("btnRemove"), std::pair(3, 0));
  chained->resize(300, chained->height());
  EXPECT_EQ(cellOf("btnRemove"), std::pair(1, 1));
}

// A caption too wide for the grid's columns (a translation, a font) puts the buttons one a row
// rather than cut it; captions that fit keep the form's cells.
TEST(StepPanelKit, AGridTooNarrowForItsCaptionsBecomesOneColumn) {
  vltest::App();
  QWidget panel;
  for (auto [wide, fits] : std::vector<std::pair<QString, bool>>{{"Fill", true}, {QString(60, 'W'), false}}) {
    QGridLayout grid;
    TVLButton* a = vl::cad::MakeKitButton(&panel, "a", "Smooth", true);
    TVLButton* b = vl::cad::MakeKitButton(&panel, "b", wide, true);
    TVLButton* c = vl::cad::MakeKitButton(&panel, "c", "Add", true);
    const vl::cad::ButtonGrid buttons{&grid, {{a, 0, 0}, {b, 0, 1}, {c, 1, 0}}, 2};
    vl::cad::PlaceButtons(buttons, 300);
    vl::cad::PlaceButtons(buttons, 300);  // again, as at every show
    EXPECT_EQ(grid.count(), 3);
    int row = -1, column = -1, span = 0;
    grid.getItemPosition(grid.indexOf(b), &row, &column, &span, &span);
    EXPECT_EQ(std::pair(row, column), fits ? std::pair(0, 1) : std::pair(1, 0)) << wide.toStdString();
    grid.getItemPosition(grid.indexOf(c), &row, &column, &span, &span);
    EXPECT_EQ(std::pair(row, column), fits ? std::pair(1, 0) : std::pair(2, 0));
  }
}

// A lone button's caption shrinks where the side panel is too narrow for it (its full text in the
// tooltip) and gets the panel's font back where it fits.
TEST(StepPanelKit, ACaptionTooWideForThePanelShrinksAndComesBack) {
  vltest::App();
  QWidget panel;
  TVLButton* button = vl::cad::MakeKitButton(&panel, "b", "Proceed With Telescopic Abutment", false);
  const double normal = button->font().pointSizeF();
  const int wide = button->fontMetrics().horizontalAdvance(button->text());
  vl::cad::FitCaption(button, wide * 3 / 4);
  EXPECT_LT(button->font().pointSizeF(), normal);
  EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), wide * 3 / 4);
  EXPECT_EQ(button->toolTip(), button->text());
  vl::cad::FitCaption(button, wide * 2);
  EXPECT_EQ(button->font().pointSizeF(), normal);
  EXPECT_TRUE(button->toolTip().isEmpty());
  // A note of the panel's own (why the button is off) outlives every fitting.
  button->setToolTip("Nothing to cut.");
  for (const int width : {wide * 3 / 4, wide * 2}) {
    vl::cad::FitCaption(button, width);
    EXPECT_EQ(button->toolTip(), "Nothing to cut.") << width;
  }
}
