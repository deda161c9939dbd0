// The base steps of the denture and digital waxup workflows as a user walks them, in a CAD 3D view
// over a lower jaw model (a slab whose top is z = 0, split finer as a scan is): Next from "Teeth
// Placement" shows "Denture Base" (or "Gingiva Base"), whose panel starts the workflow's tool (78
// or 79) on the record and shows its controls; Next is refused there until the base exists;
// a contour clicked onto the model and
// the panel's "Generate Base" make it, on the model's top from Offset to Offset + Thickness; the
// panel then offers only "Delete Base", which the panel's button reaches too; Next goes on to the
// next step with the tool started afresh for it, Back keeps the base, and Back from the base
// step deletes it with the dentures.  The view with the generated base is saved as
// "denture_step_base.png" (looked at).
#include "../../../tools/tests/gl/CADViewScene.h"

#include "TActiveToolWidget.h"
#include "TCrownBridgeMockupWizard.h"
#include "TILProvisionalBlockoutWidget.h"
#include "TDentureBaseWidget.h"
#include "TDentureTeethInsertDirectionWidget.h"
#include "TDentureWizard.h"
#include "TDigitalWaxupGingivaBaseWidget.h"
#include "TDigitalWaxupWizard.h"
#include "TToolButton.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xDenture.h"
#include "xDentureReconstruction.h"
#include "xDentureWidget.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDigitalWaxupWidget.h"
#include "xILProvisionalBlockoutParams.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xToolFactory.h"
#include "xToothInfo.h"
#include "xUndoManager.h"
#include "xVolumeBrushParams.h"
#include "xVolumeBrushWidget.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QOpenGLWidget>

#include <vtkNew.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The CAD module exists before the test's document, as in the program (its pages listen to it).
struct ModuleFirst {
  ModuleFirst() {
    vltest::App();
    xKelmoCAD::Instance();
  }
};

template <class Wizard, class Record>
struct BaseStepWalk : ModuleFirst, CADViewScene {
  explicit BaseStepWalk(int kind) {
    InstallToolFactory(runtime.mode.get());
    auto owned = std::make_unique<Record>();
    owned->SetKind(kind);
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(4, 6, "", 0));
    owned->AddTeeth(std::move(teeth));
    const double below[6] = {-10, 10, -10, 10, -3, 0};
    auto model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(),
                                              FineBoxMesh(below), false);
    model->SetMaxilla(false);
    runtime.document->AddObject(model, false);
    owned->AddObjectId(model->GetId());
    record = owned.get();
    runtime.document->GetReconstructions().push_back(std::move(owned));
    runtime.document->GetReconstructionSelection() = {record};
    infoTitle->setObjectName(QStringLiteral("vlInfoTitle"));
    window.show();
  }
  ~BaseStepWalk() { runtime.mode->SetTool(0); }

  int Tool() const { return runtime.mode->GetToolId(); }
  // The panel's button of that caption, null without one.
  TToolButton* Button(const char* caption) const {
    auto* panel = qobject_cast<TSingleToolStepWidget*>(wizard->GetStepPanel());
    if (!panel) return nullptr;
    for (QWidget* control : panel->GetActiveToolWidget()->GetControls())
      if (auto* button = qobject_cast<TToolButton*>(control); button && button->text() == caption) return button;
    return nullptr;
  }
  // Shown once the layout's queued show has run.
  bool Shown(const char* caption) const {
    QCoreApplication::processEvents();
    TToolButton* button = Button(caption);
    return button && !button->isHidden();
  }
  // A click on the model's top at (x, y), through the running tool.
  void Click(double x, double y) {
    xWidget* tool = runtime.mode->GetActiveWidget();
    const auto at = Pixel(x, y, 0);
    tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, view, nullptr);
    tool->OnLeftButtonDown(at[0], at[1], 0, view);
    tool->OnLeftButtonUp(at[0], at[1], 0, view);
  }
  // A stroke through the running tool along y = const from (x0, y) to (x1, y) at height z:
  // hover, press, eight steps, release.
  void Stroke(double x0, double y0, double x1, double y1, double z) {
    xWidget* tool = runtime.mode->GetActiveWidget();
    const auto from = Pixel(x0, y0, z);
    pick->UpdateEventPick(from[0], from[1], view);
    tool->OnMouseMove(from[0], from[1], from[0], from[1], 0, view, nullptr);
    tool->OnLeftButtonDown(from[0], from[1], 0, view);
    std::array<int, 2> at = from;
    for (int step = 1; step <= 8; ++step) {
      const double t = step / 8.0;
      at = Pixel(x0 + t * (x1 - x0), y0 + t * (y1 - y0), z);
      tool->OnMouseMove(at[0], at[1], at[0], at[1], 0, view, nullptr);
    }
    tool->OnLeftButtonUp(at[0], at[1], 0, view);
  }
  int CountBases() const {
    int n = 0;
    for (const auto& object : runtime.document->GetObjects()) n += object->GetKind() == xDenture::kBaseKind ? 1 : 0;
    return n;
  }

  vltest::MessageRecorder messages;
  QWidget window;
  QLabel* infoTitle = new QLabel(&window);
  Wizard* wizard = new Wizard(&window);
  Record* record = nullptr;
};

template <class Wizard, class Record, class BasePanel, class Tool>
void WalkTheBaseStep(int kind, int toolId, const char* baseTitle, const char* nextTitle, const char* shot) {
  BaseStepWalk<Wizard, Record> f(kind);
  f.record->SetWizardStep(2);
  int page = -1;
  ASSERT_TRUE(f.wizard->Start(page));
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Teeth Placement");
  ASSERT_TRUE(f.wizard->Next(page, 0));
  ASSERT_EQ(f.record->GetWizardStep(), 3);
  EXPECT_EQ(f.infoTitle->text(), baseTitle);
  ASSERT_NE(qobject_cast<BasePanel*>(f.wizard->GetStepPanel()), nullptr);
  ASSERT_EQ(f.Tool(), toolId) << "the panel starts the workflow's tool";
  auto* tool = dynamic_cast<Tool*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  f.Frame(14);
  tool->OnViewEvent(f.view, 2);
  f.Render();
  ASSERT_NE(f.Button("Generate Base"), nullptr) << "the tool's controls are on the panel";
  EXPECT_TRUE(f.Shown("Generate Base"));
  EXPECT_FALSE(f.Shown("Delete Base"));

  // No base yet: Next stays, saying why.
  EXPECT_FALSE(f.wizard->Next(page, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 3);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().back().text, "Denture bases have to be defined first.");

  for (const auto& [x, y] : {std::pair{-6.0, -6.0}, {6.0, -6.0}, {6.0, 6.0}, {-6.0, 6.0}}) f.Click(x, y);
  f.Button("Generate Base")->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(f.CountBases(), 1);
  {
    // The new base stands on the model's top, from Offset to Offset + Thickness above it.
    xMeshLabel* base = nullptr;
    for (const auto& object : f.runtime.document->GetObjects())
      if (object->GetKind() == xDenture::kBaseKind) base = dynamic_cast<xMeshLabel*>(object.get());
    ASSERT_NE(base, nullptr);
    vtkNew<vtkPolyData> world;
    base->GetWorldMesh(world);
    double bounds[6];
    world->GetBounds(bounds);
    const xDentureParameters values;
    EXPECT_NEAR(bounds[5], values.Offset + values.Thickness, 0.5);
    EXPECT_GT(bounds[4], -0.5);
    // Over the clicked square (corners at 6), the rim reaching at most Offset + Thickness beyond.
    EXPECT_LT(bounds[0], -4.5);
    EXPECT_GT(bounds[0], -6.0 - values.Offset - values.Thickness - 0.3);
    EXPECT_GT(bounds[1], 4.5);
    EXPECT_LT(bounds[1], 6.0 + values.Offset + values.Thickness + 0.3);
  }
  EXPECT_TRUE(f.Shown("Delete Base"));
  EXPECT_FALSE(f.Shown("Generate Base"));
  f.Render();
  EXPECT_TRUE(static_cast<QOpenGLWidget*>(f.view)->grabFramebuffer().save(shot));

  // Delete Base through the panel, then the base again.
  f.Button("Delete Base")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(f.CountBases(), 0);
  EXPECT_TRUE(f.Shown("Generate Base"));
  f.Button("Generate Base")->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(f.CountBases(), 1) << "the stored contour makes it again";

  ASSERT_TRUE(f.wizard->Next(page, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 4);
  EXPECT_EQ(f.infoTitle->text(), nextTitle);
  EXPECT_NE(f.runtime.mode->GetActiveWidget(), nullptr);
  if (toolId == 78) {
    EXPECT_EQ(f.Tool(), 78) << "the next step's panel starts the tool again, for its own step";
    ASSERT_NE(qobject_cast<TDentureTeethInsertDirectionWidget*>(f.wizard->GetStepPanel()), nullptr);
  }

  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(f.record->GetWizardStep(), 3);
  EXPECT_EQ(f.Tool(), toolId);
  EXPECT_EQ(f.CountBases(), 1) << "Back to the base step keeps the base";
  EXPECT_TRUE(f.Shown("Delete Base"));

  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(f.record->GetWizardStep(), 2);
  EXPECT_EQ(f.CountBases(), 0) << "Back from the base step deletes it";
}

}  // namespace

TEST(DentureStepPanels, TheDentureBaseStepGeneratesAndDeletesTheBaseFromItsPanel) {
  WalkTheBaseStep<TDentureWizard, xDentureReconstruction, TDentureBaseWidget, xDentureWidget>(
      14, 78, "Denture Base", "Teeth Insert Direction", "denture_step_base.png");
}

TEST(DentureStepPanels, TheGingivaBaseStepGeneratesAndDeletesTheBaseFromItsPanel) {
  WalkTheBaseStep<TDigitalWaxupWizard, xDigitalWaxupReconstruction, TDigitalWaxupGingivaBaseWidget,
                  xDigitalWaxupWidget>(15, 79, "Gingiva Base", "Insert Direction", "digital_waxup_step_base.png");
}

// The mock-up's and the digital waxup's "Blockout" as a user walks it: the panel starts the
// blockout tool (68) on the record; Next is refused until the panel's "Generate Blockout Surface"
// has built the surface; the panel's "Add Material" then opens the brush, whose stroke raises the
// surface as one undo step, and closes it when pressed again; Next then shows "Teeth Landmark"
// over the blockout model alone (kind 57, the model and surface hidden), where the landmarks lie;
// Back removes both blockout objects and starts the tool again for a new surface.  The landmark
// view is saved as "<kind>_blockout_model.png".
template <class Wizard, class Record>
void WalkTheBlockoutStep(int kind, const char* shot) {
  BaseStepWalk<Wizard, Record> f(kind);
  int page = -1;
  ASSERT_TRUE(f.wizard->Start(page));
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Blockout");
  ASSERT_NE(qobject_cast<TILProvisionalBlockoutWidget*>(f.wizard->GetStepPanel()), nullptr);
  ASSERT_EQ(f.Tool(), 68) << "the panel starts the blockout tool";
  auto* tool = dynamic_cast<xILProvisionalBlockoutWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  f.Frame(14);
  tool->OnViewEvent(f.view, 2);
  f.Render();
  xVisualObject* model = f.record->GetModel();
  ASSERT_NE(model, nullptr);
  const bool modelShownAtFirst = model->IsVisible();

  EXPECT_FALSE(f.wizard->Next(page, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 0);
  ASSERT_FALSE(f.messages.Messages().empty());
  EXPECT_EQ(f.messages.Messages().back().text, "Blockout surface has to be created first.");

  tool->GetParams()->AnticipateMilling.Set(false);  // no milling pass: the surface alone
  ASSERT_NE(f.Button("Generate Blockout Surface"), nullptr) << "the tool's controls are on the panel";
  f.Button("Generate Blockout Surface")->click();
  QCoreApplication::processEvents();
  xVolumeLabel* surface = f.record->GetBlockoutSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(model->IsVisible()) << "the model under its surface";

  // The panel's "Add Material" opens the brush on the surface; a stroke across the model's top
  // raises the surface's voxels as one undo step.
  ASSERT_TRUE(f.Shown("Add Material"));
  f.Button("Add Material")->click();
  QCoreApplication::processEvents();
  f.layout->UpdateViews(true, nullptr);
  f.Render();
  auto* brush = dynamic_cast<xVolumeBrushWidget*>(tool->GetSubTool());
  ASSERT_NE(brush, nullptr) << "the brush is open";
  // The walk builds no property table, so the brush's size and strength are set here.
  brush->GetParams()->ToolSize.Set(2.0f);
  brush->GetParams()->ToolStrength.Set(50.0f);
  const std::vector<double> before(surface->GetVolumeValues(), surface->GetVolumeValues() + surface->GetVoxelCount());
  const int groups = f.runtime.undo->GetGroupCount();
  f.Stroke(-4, 0, 4, 0, 0.0);
  int raised = 0, lowered = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    raised += surface->GetVolumeValues()[i] > before[i];
    lowered += surface->GetVolumeValues()[i] < before[i];
  }
  EXPECT_GT(raised, 0) << "the stroke added material to the blockout surface";
  EXPECT_EQ(lowered, 0);
  EXPECT_EQ(f.runtime.undo->GetGroupCount(), groups + 1) << "one stroke, one undo step";
  f.Button("Add Material")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(tool->GetSubTool(), nullptr) << "pressed again, the brush closes";

  ASSERT_TRUE(f.wizard->Next(page, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 1);
  EXPECT_EQ(f.infoTitle->text(), "Teeth Landmark");
  EXPECT_EQ(f.Tool(), 77);
  xVisualObject* blocked = f.runtime.document->FindObject(f.record->BlockoutModelId);
  ASSERT_NE(blocked, nullptr);
  EXPECT_EQ(blocked->GetKind(), 57);
  EXPECT_TRUE(blocked->IsVisible());
  EXPECT_FALSE(model->IsVisible());
  EXPECT_FALSE(surface->IsVisible());
  EXPECT_EQ(f.record->GetJawMeshes().at(0), blocked) << "the landmarks lie on the blockout model";
  f.Render();
  EXPECT_TRUE(static_cast<QOpenGLWidget*>(f.view)->grabFramebuffer().save(shot));

  const int surfaceId = f.record->BlockoutSurfaceId;
  const int blockedId = f.record->BlockoutModelId;
  ASSERT_TRUE(f.wizard->Back(page));
  EXPECT_EQ(f.record->GetWizardStep(), 0);
  EXPECT_EQ(f.runtime.document->FindObject(surfaceId), nullptr);
  EXPECT_EQ(f.runtime.document->FindObject(blockedId), nullptr);
  EXPECT_EQ(f.Tool(), 68) << "the tool again, for a new surface";
  EXPECT_EQ(model->IsVisible(), modelShownAtFirst) << "the step as it first showed";
  EXPECT_FALSE(f.wizard->Next(page, 0));
}

TEST(DentureStepPanels, TheMockupBlockoutStepMakesTheBlockoutModelTheLandmarksLieOn) {
  WalkTheBlockoutStep<TCrownBridgeMockupWizard, xCrownBridgeMockupReconstruction>(11, "mockup_blockout_model.png");
  WalkTheBlockoutStep<TDigitalWaxupWizard, xDigitalWaxupReconstruction>(15, "digital_waxup_blockout_model.png");
}
