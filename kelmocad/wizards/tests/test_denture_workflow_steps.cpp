// The denture and digital waxup workflows walked through their pages from "Blockout" to the final
// step: every step gives its title and panel and the tool that panel starts (the denture tool 78
// at steps 0, 3, 4, 5 and 7, the digital waxup tool 79 at steps 3 and 5, each started afresh for
// its step), "Teeth Landmark" and the base step hold Next until their work is done, and Next at
// the final step ends the workflow on the project set-up page.  The seven denture panels share
// one form and differ only in their names and tools; steps the lists do not know give nothing.
// At "Blockout" the undercut preview draws the model without touching its visible flag.

#include "BlockoutSurfaces.h"
#include "CrownBridgeStepLists.h"
#include "TActiveToolWidget.h"
#include "TDentureWizard.h"
#include "TDigitalWaxupWizard.h"
#include "TSingleToolStepWidget.h"
#include "TTreeListWidget.h"
#include "TTreeListWidgetItem.h"
#include "TToolSwitcher.h"
#include "../../core/tests/BlockoutVoxelSize.h"
#include "../../core/tests/TeethLibraryFixture.h"
#include "WizardPageFixture.h"
#include "x3DPointsRepresentation.h"
#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xDenture.h"
#include "xDentureParameters.h"
#include "xDentureReconstruction.h"
#include "xDentureWidget.h"
#include "xDigitalWaxupReconstruction.h"
#include "xDigitalWaxupWidget.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xILProvisionalBlockoutWidget.h"
#include "xInputMode.h"
#include "xInsertDirectionWidget.h"
#include "xLoadProject.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xSerialize.h"
#include "xTeethLandmarkWidget.h"
#include "xToolFactory.h"
#include "xToothInfo.h"
#include "xUndercutPreview.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <vtkActor.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkImageData.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A selected record of the kind on 36 and 46 (or the given teeth, as quadrant and number, of that
// teeth library) over a lower jaw model, tools from the factory.
template <class Wizard, class Record>
struct WorkflowFixture : WizardPageFixture<Wizard> {
  explicit WorkflowFixture(int kind, const std::vector<std::pair<int, int>>& fdis = {{3, 6}, {4, 6}},
                           const QString& guid = QString()) {
    InstallToolFactory(this->runtime.mode.get());
    auto owned = std::make_unique<Record>();
    owned->SetIdentity(QString(), guid, kind);
    owned->AddObjectId(AddJawModel());
    xReconstructionRecord::Teeth teeth;
    for (const auto& [quadrant, number] : fdis) teeth.push_back(std::make_unique<xToothInfo>(quadrant, number, guid, 0));
    owned->AddTeeth(std::move(teeth));
    owned->AssignJawToImportedObjects();
    record = owned.get();
    this->runtime.document->GetReconstructions().push_back(std::move(owned));
    this->runtime.document->GetReconstructionSelection() = {record};
    this->window.show();
  }
  ~WorkflowFixture() { this->runtime.mode->SetTool(0); }
  // A 20 mm slab whose top is z = 0, split as fine as a scan: the base is cut from its surface.
  int AddJawModel() {
    vtkNew<vtkCubeSource> cube;
    cube->SetBounds(-10, 10, -10, 10, -3, 0);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(cube->GetOutputPort());
    vtkNew<vtkCleanPolyData> merged;
    merged->SetInputConnection(triangles->GetOutputPort());
    vtkNew<vtkLinearSubdivisionFilter> finer;
    finer->SetInputConnection(merged->GetOutputPort());
    finer->SetNumberOfSubdivisions(4);
    finer->Update();
    const int id = this->runtime.document->NextObjectId();
    this->runtime.document->GetObjects().push_back(
        std::make_shared<xMeshLabel>(QStringLiteral("model"), 0, id, finer->GetOutput(), false));
    return id;
  }
  int Tool() const { return this->runtime.mode->GetToolId(); }
  Record* record = nullptr;
};

struct Step {
  const char* title;
  const char* panel;  // class name
  int tool;           // the tool running once the page shows the step
};

vtkNew<vtkPoints> Outline() {
  vtkNew<vtkPoints> points;
  for (const auto& [x, y] : {std::pair{-5.0, -5.0}, {5.0, -5.0}, {5.0, 5.0}, {-5.0, 5.0}}) points->InsertNextPoint(x, y, 0.0);
  return points;
}

// placeTeeth, when given, stands in for the library at "Teeth Placement".
template <class Wizard, class Record>
void WalkTheWorkflow(int kind, int page, const std::vector<Step>& steps,
                     const std::function<void(Record&)>& makeBases,
                     const std::function<void(Record&)>& placeTeeth = nullptr) {
  WorkflowFixture<Wizard, Record> f(kind);
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  EXPECT_EQ(next, page);
  f.wizard->show();
  const void* lastTool = nullptr;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(f.record->GetWizardStep(), int(i));
    EXPECT_EQ(f.infoTitle->text(), steps[i].title);
    ASSERT_NE(f.wizard->GetStepPanel(), nullptr);
    EXPECT_STREQ(f.wizard->GetStepPanel()->metaObject()->className(), steps[i].panel);
    EXPECT_EQ(f.Tool(), steps[i].tool);
    if (steps[i].tool == 78 || steps[i].tool == 79) {
      EXPECT_NE(f.runtime.mode->GetActiveWidget(), lastTool) << "a tool of its own for each step";
      lastTool = f.runtime.mode->GetActiveWidget();
    }
    if (i == 0) {
      f.messages.Clear();
      EXPECT_FALSE(f.wizard->Next(next, 0)) << "the blockout comes first";
      ASSERT_FALSE(f.messages.Messages().empty());
      EXPECT_EQ(f.messages.Messages().back().text, blockout_steps::MissingSurfaceText(*f.record));
      blockout_steps::BuildBlockoutSurfaces(*f.record);
    }
    if (i == 1) {
      EXPECT_FALSE(f.wizard->Next(next, 0)) << "the landmarks come first";
      auto* landmarks = dynamic_cast<xTeethLandmarkWidget*>(f.runtime.mode->GetActiveWidget());
      ASSERT_NE(landmarks, nullptr);
      for (int t = 0; t < 2; ++t) {
        const float p[3] = {float(t), 0.f, 1.f};
        landmarks->GetRepresentation()->AddPoint(p, 0);
      }
    }
    if (i == 2 && placeTeeth) placeTeeth(*f.record);
    if (i == 3) {
      f.messages.Clear();
      EXPECT_FALSE(f.wizard->Next(next, 0)) << "the base comes first";
      ASSERT_FALSE(f.messages.Messages().empty());
      EXPECT_EQ(f.messages.Messages().back().text, "Denture bases have to be defined first.");
      makeBases(*f.record);
    }
    ASSERT_TRUE(f.wizard->Next(next, 0));
    if (i + 1 == steps.size()) {
      EXPECT_EQ(next, 35) << "the final step ends the workflow";
      EXPECT_EQ(f.record->GetWizardStep(), int(i));
    } else {
      EXPECT_EQ(next, page);
    }
  }
}

// The object tree beside the wizard, listening to the document as the running module's does.
struct ListeningTree {
  explicit ListeningTree(xDocumentState& state) : state(state) {
    state.xObjectsChangeEventSource::AddListener(&tree);
    state.xReconstructionsChangeEventSource::AddListener(&tree);
    tree.Rebuild();
  }
  ~ListeningTree() {
    state.xObjectsChangeEventSource::RemoveListener(&tree);
    state.xReconstructionsChangeEventSource::RemoveListener(&tree);
  }
  // The object's rows in every group that lists it.
  std::vector<TTreeListWidgetItem*> RowsOf(const xVisualObject* object) {
    std::vector<TTreeListWidgetItem*> rows;
    for (int g = 0; g < tree.GetGroupRowCount(); ++g) {
      TTreeListWidgetItem* group = tree.GetGroupRow(g);
      for (int s = 0; s < group->rowCount(); ++s)
        for (int r = 0; r < group->child(s)->rowCount(); ++r)
          if (auto* row = dynamic_cast<TTreeListWidgetItem*>(group->child(s)->child(r)); row && row->GetObject() == object)
            rows.push_back(row);
    }
    return rows;
  }
  // The rows of the reconstructions' sub-groups as "sub-group: row, row | ...".
  std::string Rows() {
    QStringList texts;
    for (int g = 0; g < tree.GetGroupRowCount(); ++g) {
      TTreeListWidgetItem* group = tree.GetGroupRow(g);
      if (group->text() == "Imported") continue;
      for (int s = 0; s < group->rowCount(); ++s) {
        QStandardItem* sub = group->child(s);
        QStringList rows;
        for (int r = 0; r < sub->rowCount(); ++r) rows << sub->child(r)->text();
        texts << sub->text() + ": " + rows.join(", ");
      }
    }
    return texts.join(" | ").toStdString();
  }
  xDocumentState& state;
  TTreeListWidget tree{nullptr};
};

// The base's distance volume and the undercut volume of its collars on coarser grids for the life
// of the object, then the program's own again.  The steps' panels, tools and hand-overs do not
// depend on how finely the base is sampled, and a volume's cost grows with the cube of its
// samples.
struct CoarseVolumes {
  explicit CoarseVolumes(int samples) {
    GetCADDefaults()->SetDentureBaseSamples(samples);
    GetCADDefaults()->SetUndercutSamples(samples);
  }
  ~CoarseVolumes() {
    GetCADDefaults()->SetDentureBaseSamples(baseSamples);
    GetCADDefaults()->SetUndercutSamples(undercutSamples);
  }
  CoarseVolumes(const CoarseVolumes&) = delete;
  CoarseVolumes& operator=(const CoarseVolumes&) = delete;
  const int baseSamples = GetCADDefaults()->GetDentureBaseSamples();
  const int undercutSamples = GetCADDefaults()->GetUndercutSamples();
};

}  // namespace

TEST(DentureWorkflowSteps, TheDentureWorkflowRunsFromBlockoutToTheFinalFreeform) {
  WalkTheWorkflow<TDentureWizard, xDentureReconstruction>(
      14, 47,
      {{"Blockout", "TDentureBlockoutWidget", 78},
       {"Teeth Landmark", "TCrownBridgeMockupTeethLandmarkWidget", 77},
       {"Teeth Placement", "TCrownBridgeTeethPlacementWidget", 5},
       {"Denture Base", "TDentureBaseWidget", 78},
       {"Teeth Insert Direction", "TDentureTeethInsertDirectionWidget", 78},
       {"Gingival Attachment", "TDentureGingivalAttachmentWidget", 78},
       {"Gingigva Freeform", "TCrownBridgeFreeformWidget", 0},
       {"Finalize", "TDentureFinalizeWidget", 78},
       {"Freeform", "TCrownBridgeFreeformWidget", 0}},
      [](xDentureReconstruction& record) {
        EXPECT_FALSE(record.AreDentureBasesDefined());
        ASSERT_TRUE(record.CreateDentureBase(0, xDentureParameters{}, Outline()));
      });
}

TEST(DentureWorkflowSteps, TheDigitalWaxupWorkflowRunsFromBlockoutToTheFinalFreeform) {
  // 150 samples along the volumes' longest side instead of the program's 350: a twelfth of the
  // voxels, still several across the base's 3 mm.
  const CoarseVolumes coarse(150);
  WalkTheWorkflow<TDigitalWaxupWizard, xDigitalWaxupReconstruction>(
      15, 48,
      {{"Blockout", "TILProvisionalBlockoutWidget", 68},
       {"Teeth Landmark", "TCrownBridgeMockupTeethLandmarkWidget", 77},
       {"Teeth Placement", "TCrownBridgeTeethPlacementWidget", 5},
       {"Gingiva Base", "TDigitalWaxupGingivaBaseWidget", 79},
       {"Insert Direction", "TCrownBridgeInsertDirectionsWidget", 44},
       {"Gingival Attachment", "TDigitalWaxupGingivalAttachmentWidget", 79},
       {"Modelation", "TCrownBridgeModelationWidget", 0},
       {"Freeform", "TCrownBridgeModelationWidget", 0}},
      [](xDigitalWaxupReconstruction& record) {
        ASSERT_TRUE(record.CreateDentureBase(xDentureParameters{}, Outline()));
      },
      [](xDigitalWaxupReconstruction& record) {
        // Two teeth standing on the slab inside the base's outline, as the library would place
        // them: "Modelation" is left only with the merged waxup of their modelation crowns.
        xDocument* document = GetDocument();
        double x = -3;
        for (const auto& tooth : record.GetTeeth()) {
          vtkNew<vtkSphereSource> ball;
          ball->SetCenter(x, 0, 1.5);
          ball->SetRadius(2);
          ball->SetThetaResolution(24);
          ball->SetPhiResolution(16);
          ball->Update();
          x += 6;
          auto crown = std::make_shared<xMeshLabel>(tooth->GetFDIName(), 2, document->NextObjectId(), ball->GetOutput(), false);
          document->AddObject(crown, false);
          record.SetToothMesh(*tooth, crown->GetId());
        }
      });
}

// The "Undercut" preview of the denture's "Blockout" draws the model in its own colours and keeps
// the model's own actor out of the way, through view updates and ticks in the tree; the model's
// visible flag is never touched by it.  So the tree ticks the model the step shows, a save made
// then stores the model shown, and the model's actor is back once the arrow has gone.
TEST(DentureWorkflowSteps, AtBlockoutTheUndercutPreviewHidesOnlyTheModelsOwnActor) {
  WorkflowFixture<TDentureWizard, xDentureReconstruction> f(14);
  f.record->InitBlockouts(true);  // as the panel that adds the record does
  f.runtime.document->SetMode(3);  // the implant planning project the save goes into
  ListeningTree tree(*f.runtime.state);
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  f.wizard->show();
  auto* denture = dynamic_cast<xDentureWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(denture, nullptr);
  auto* blockout = dynamic_cast<xILProvisionalBlockoutWidget*>(denture->GetSubTool());
  ASSERT_NE(blockout, nullptr);
  ASSERT_NE(blockout->GetArrow(), nullptr);
  xUndercutPreview* preview = blockout->GetArrow()->GetUndercutPreview();
  ASSERT_NE(preview, nullptr);
  xMeshLabel* model = blockout->GetReconstruction()->GetModel();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->GetName(), "model");

  EXPECT_TRUE(model->IsVisible()) << "step 0 shows the model";
  const std::vector<TTreeListWidgetItem*> rows = tree.RowsOf(model);
  ASSERT_FALSE(rows.empty());
  for (TTreeListWidgetItem* row : rows) EXPECT_EQ(row->checkState(), Qt::Checked) << "the tree ticks it";
  EXPECT_EQ(preview->GetOverlayActor()->GetVisibility(), 1);
  model->UpdateActor();  // what every update of a view runs
  EXPECT_EQ(model->GetActor()->GetVisibility(), 0) << "the preview draws the model";

  // A save now stores the model shown.
  QTemporaryDir folder;
  ASSERT_TRUE(f.runtime.document->SaveProject(folder.path(), "case"));
  xLoadProject saved(folder.path(), "case", f.runtime.document->GetMode());
  ASSERT_TRUE(saved.ReadProjectFiles());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.GetProjectBytes()));
  int found = 0;
  const QDomElement objects = doc.documentElement().firstChildElement("VisualObjects");
  for (QDomElement e = objects.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (e.firstChildElement("Name").text() != "model") continue;
    ++found;
    unsigned char stored = 0;
    ASSERT_TRUE(xSerialize::ReadValues(e.firstChildElement("Visible"), &stored, 1, 1));
    EXPECT_EQ(stored, 1) << "the model is stored shown";
  }
  EXPECT_EQ(found, 1);

  // Ticking the model off and on again in the tree leaves the preview's colours alone.
  rows.front()->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(model->IsVisible());
  rows.front()->setCheckState(Qt::Checked);
  EXPECT_TRUE(model->IsVisible());
  EXPECT_EQ(model->GetActor()->GetVisibility(), 0) << "no plain model over the preview";

  // The arrow gone, the model's own actor is back and the array with it is gone.
  f.runtime.mode->SetTool(0);
  EXPECT_TRUE(model->IsVisible());
  EXPECT_EQ(model->GetActor()->GetVisibility(), 1);
  EXPECT_EQ(model->GetMesh()->GetPointData()->GetArray("Undercut"), nullptr);
  for (TTreeListWidgetItem* row : rows) EXPECT_EQ(row->checkState(), Qt::Checked);
}

// With a tooth placed on the slab, sunk into it below the base's minimal thickness: the wizard's
// Next from "Teeth Insert Direction" draws its cervical line, from "Finalize" adds its reduced
// crown (kind 81) and cuts its socket out of the base; Back from "Freeform" deletes the crown and
// gives the base back, and Back from "Gingival Attachment" clears the line again.  The object
// tree follows each step: the jaw's model, blockout model and base under "Mandible", the tooth
// and, once finished, its reduced crown under "36".
TEST(DentureWorkflowSteps, TheWizardsNextFinishesTheDentureAndBackRevertsIt) {
  const CoarseVolumes coarse(150);
  const BlockoutVoxelSize coarseBlockout(0.16);
  WorkflowFixture<TDentureWizard, xDentureReconstruction> f(14);
  ListeningTree tree(*f.runtime.state);
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  f.wizard->show();
  xToothInfo* tooth = f.record->GetTeethOfJaw(0).front();
  vtkNew<vtkSphereSource> ball;
  ball->SetCenter(0, 0, 1.2);
  ball->SetRadius(1.5);
  ball->SetThetaResolution(40);
  ball->SetPhiResolution(40);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(ball->GetOutputPort());
  triangles->Update();
  const int toothId = f.runtime.document->NextObjectId();
  f.runtime.document->GetObjects().push_back(
      std::make_shared<xMeshLabel>(QStringLiteral("36"), 5, toothId, triangles->GetOutput(), false));
  f.record->SetToothMesh(*tooth, toothId);
  blockout_steps::BuildBlockoutSurfaces(*f.record);
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE(step);
    if (step == 1) {
      auto* landmarks = dynamic_cast<xTeethLandmarkWidget*>(f.runtime.mode->GetActiveWidget());
      ASSERT_NE(landmarks, nullptr);
      for (int t = 0; t < 2; ++t) {
        const float p[3] = {float(t), 0.f, 1.f};
        landmarks->GetRepresentation()->AddPoint(p, 0);
      }
    }
    if (step == 3) {
      ASSERT_TRUE(f.record->CreateDentureBase(0, xDentureParameters{}, Outline()));
    }
    const size_t objects = f.runtime.document->GetObjects().size();
    xMeshLabel* base = step >= 3 ? f.record->GetDenture(0)->GetDentureBase() : nullptr;
    const vtkIdType basePolys = base ? base->GetMesh()->GetNumberOfPolys() : 0;
    ASSERT_TRUE(f.wizard->Next(next, 0));
    if (step == 4) {
      EXPECT_TRUE(tooth->FindMarginLine(0)) << "the cervical line";
    }
    if (step == 3) {
      EXPECT_EQ(tree.Rows(), "Mandible: Model, Blockout Model, Denture | 36: Crown Merged");
    }
    if (step == 7) {
      ASSERT_EQ(f.runtime.document->GetObjects().size(), objects + 1);
      EXPECT_EQ(f.runtime.document->GetObjects().back()->GetKind(), xDenture::kReducedCrownKind);
      EXPECT_EQ(f.runtime.document->GetObjects().back()->GetName(), "36 Reduced");
      EXPECT_NE(base->GetMesh()->GetNumberOfPolys(), basePolys) << "the socket is cut";
      EXPECT_EQ(tree.Rows(), "Mandible: Model, Blockout Model, Denture | 36: Crown Merged, Crown Reduced")
          << "the tree shows the finished denture at once";
      ASSERT_TRUE(f.wizard->Back(next));
      EXPECT_EQ(f.record->GetWizardStep(), 7);
      EXPECT_EQ(f.runtime.document->GetObjects().size(), objects);
      EXPECT_EQ(tree.Rows(), "Mandible: Model, Blockout Model, Denture | 36: Crown Merged");
      EXPECT_EQ(base->GetMesh()->GetNumberOfPolys(), basePolys) << "the base as it was";
    }
  }
  for (int back = 7; back > 4; --back) ASSERT_TRUE(f.wizard->Back(next));
  EXPECT_EQ(f.record->GetWizardStep(), 4);
  EXPECT_FALSE(tooth->FindMarginLine(0)) << "the line goes with the attachment";
}

// A Finalize whose work fails stays at Finalize and tells why only once the page shows it again:
// the work switches the Finalize tool off first, and the message must not stand over a panel
// stripped of that tool's jaw button and parameters.
TEST(DentureWorkflowSteps, AFailedFinalizeStaysAndTellsWhyOverItsWholePanel) {
  WorkflowFixture<TDentureWizard, xDentureReconstruction> f(14);
  ASSERT_TRUE(f.record->CreateDentureBase(0, xDentureParameters{}, Outline()));
  f.ShowAt(*f.record, 7);
  ASSERT_EQ(f.Tool(), 78);
  f.record->GetDenture(0)->GetVolume()->Initialize();
  struct Told {
    QString text, title;
    std::string panel;
    int tool;
  };
  std::vector<Told> told;
  f.runtime.document->ask = [&](const QString& text, const QString&, const bool&) {
    QWidget* panel = f.wizard->GetStepPanel();
    told.push_back({text, f.infoTitle->text(), panel ? panel->metaObject()->className() : "", f.Tool()});
    return QMessageBox::Ok;
  };
  int next = -1;
  f.wizard->Next(next, 0);
  EXPECT_EQ(f.record->GetWizardStep(), 7);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "The denture base has no volume to finish it from.");
  EXPECT_EQ(told[0].title, "Finalize");
  EXPECT_EQ(told[0].panel, "TDentureFinalizeWidget");
  EXPECT_EQ(told[0].tool, 78) << "the Finalize tool is back under the message";
  // The document's own callback is back once the message is told.
  told.clear();
  f.runtime.document->ask(QStringLiteral("later"), QString(), false);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "later");
}

// "Finalize" in a side column as narrow as the program's: the coping's check box shows its whole
// label, wrapped onto lines that each fit the box, and the column gives them their height.
TEST(DentureWorkflowSteps, TheFinalizeCheckBoxShowsItsWholeLabelInANarrowColumn) {
  WorkflowFixture<TDentureWizard, xDentureReconstruction> f(14);
  ASSERT_TRUE(f.record->CreateDentureBase(0, xDentureParameters{}, Outline()));
  f.wizard->setFixedWidth(200);
  f.ShowAt(*f.record, 7);
  ASSERT_EQ(f.Tool(), 78);
  QCoreApplication::processEvents();
  TToolSwitcher* coping = nullptr;
  for (TToolSwitcher* box : f.wizard->findChildren<TToolSwitcher*>())
    if (box->text() == "Generate Tooth Reduction Coping") coping = box;
  ASSERT_NE(coping, nullptr);
  ASSERT_TRUE(coping->isVisible());
  const QStringList lines = coping->ShownText().split('\n');
  EXPECT_EQ(lines.join(' '), coping->text()) << coping->ShownText().toStdString();
  EXPECT_GE(lines.size(), 2) << "the label is wider than the column";
  for (const QString& line : lines) EXPECT_LE(coping->fontMetrics().horizontalAdvance(line), coping->width()) << line.toStdString();
  EXPECT_GE(coping->height(), int(lines.size()) * coping->fontMetrics().lineSpacing());
  EXPECT_LE(coping->mapTo(f.wizard, QPoint(coping->width(), 0)).x(), f.wizard->width()) << "inside the column";
}

// The wizard's own steps with an installed library: leaving "Teeth Landmark" stands a library
// tooth on each landmark (35 and 36, 10 mm apart on the slab), the base is drawn under them,
// Next from "Teeth Insert Direction" draws each placed tooth's cervical line and Next from
// "Gingival Attachment" grows the gingiva onto them without a complaint.
TEST(DentureWorkflowSteps, TheLibraryTeethPlacedByTheWizardCarryTheGingiva) {
  const CoarseVolumes coarse(150);
  const BlockoutVoxelSize coarseBlockout(0.16);
  TeethLibraryFixture library(QStringLiteral("{teeth}"), true);
  ASSERT_TRUE(library.made);
  WorkflowFixture<TDentureWizard, xDentureReconstruction> f(14, {{3, 6}, {3, 5}}, QStringLiteral("{teeth}"));
  int next = -1;
  ASSERT_TRUE(f.wizard->Start(next));
  f.wizard->show();
  blockout_steps::BuildBlockoutSurfaces(*f.record);
  ASSERT_TRUE(f.wizard->Next(next, 0));
  auto* landmarks = dynamic_cast<xTeethLandmarkWidget*>(f.runtime.mode->GetActiveWidget());
  ASSERT_NE(landmarks, nullptr);
  for (const float x : {-5.f, 5.f}) {
    const float p[3] = {x, 0.f, 0.f};
    landmarks->GetRepresentation()->AddPoint(p, 0);
  }
  ASSERT_TRUE(f.wizard->Next(next, 0));
  ASSERT_EQ(f.record->GetWizardStep(), 2);
  const std::vector<xToothInfo*> teeth = f.record->GetTeethOfJaw(0);
  ASSERT_EQ(teeth.size(), 2u);
  for (xToothInfo* tooth : teeth) {
    SCOPED_TRACE(tooth->GetFDIName().toStdString());
    xMeshLabel* placed = f.record->GetToothMesh(*tooth);
    ASSERT_NE(placed, nullptr);
    double centre[3];
    placed->GetWorldCenterD(centre);
    EXPECT_GT(centre[2], 0.0) << "standing on the slab";
    EXPECT_LT(centre[2], 5.0);
    EXPECT_LT(std::abs(centre[0]), 10.0);
  }
  ASSERT_TRUE(f.wizard->Next(next, 0));
  ASSERT_TRUE(f.record->CreateDentureBase(0, xDentureParameters{}, Outline()));
  ASSERT_TRUE(f.wizard->Next(next, 0));
  ASSERT_TRUE(f.wizard->Next(next, 0));
  ASSERT_EQ(f.record->GetWizardStep(), 5);
  for (xToothInfo* tooth : teeth) {
    const xMarginLine* line = tooth->FindMarginLine(0);
    ASSERT_NE(line, nullptr) << tooth->GetFDIName().toStdString();
    EXPECT_GE(line->GetLine()->GetNumberOfPoints(), 3) << "the cervical line of " << tooth->GetFDIName().toStdString();
  }
  QStringList told;
  f.runtime.document->ask = [&told](const QString& text, const QString&, const bool&) {
    told << text;
    return QMessageBox::Ok;
  };
  ASSERT_TRUE(f.wizard->Next(next, 0));
  EXPECT_EQ(f.record->GetWizardStep(), 6);
  EXPECT_TRUE(told.isEmpty()) << told.join(' ').toStdString();
}

TEST(DentureWorkflowSteps, BackFromTheBaseStepDeletesTheBasesAndTheirDentures) {
  {
    WorkflowFixture<TDentureWizard, xDentureReconstruction> f(14);
    f.record->SetWizardStep(3);
    ASSERT_TRUE(f.record->CreateDentureBase(0, xDentureParameters{}, Outline()));
    const int base = f.record->GetDenture(0)->GetDentureBaseId();
    ASSERT_NE(f.runtime.document->FindObject(base), nullptr);
    f.record->NextStep(0);
    f.record->PreviousStep();
    EXPECT_EQ(f.record->GetWizardStep(), 3);
    EXPECT_NE(f.runtime.document->FindObject(base), nullptr) << "Back to the base step keeps it";
    f.record->PreviousStep();
    EXPECT_EQ(f.record->GetWizardStep(), 2);
    EXPECT_EQ(f.runtime.document->FindObject(base), nullptr);
    EXPECT_TRUE(f.record->GetDentures().empty());
  }
  WorkflowFixture<TDigitalWaxupWizard, xDigitalWaxupReconstruction> g(15);
  g.record->SetWizardStep(3);
  ASSERT_TRUE(g.record->CreateDentureBase(xDentureParameters{}, Outline()));
  const int gingiva = g.record->GetDenture()->GetDentureBaseId();
  g.record->PreviousStep();
  EXPECT_EQ(g.record->GetWizardStep(), 2);
  EXPECT_EQ(g.runtime.document->FindObject(gingiva), nullptr);
  EXPECT_FALSE(g.record->HasDentureBase());
}

TEST(DentureWorkflowSteps, TheSevenPanelsShareOneFormAndDifferInNameAndTool) {
  WorkflowFixture<TDentureWizard, xDentureReconstruction> f(14);
  const struct {
    int step;
    bool digital;
    const char* name;
    int tool;
  } panels[] = {{0, false, "DentureBlockoutWidget", 78},
                {3, false, "DentureBaseWidget", 78},
                {4, false, "DentureTeethInsertDirectionWidget", 78},
                {5, false, "DentureGingivalAttachmentWidget", 78},
                {7, false, "DentureFinalizeWidget", 78},
                {3, true, "DigitalWaxupGingivaBaseWidget", 79},
                {5, true, "DigitalWaxupGingivalAttachmentWidget", 79}};
  xDigitalWaxupReconstruction waxup;
  for (const auto& c : panels) {
    SCOPED_TRACE(c.name);
    QString title;
    QWidget* panel = nullptr;
    if (c.digital) {
      waxup.SetWizardStep(c.step);
      vl::cad::BuildDigitalWaxupStep(waxup, title, panel);
    } else {
      f.record->SetWizardStep(c.step);
      vl::cad::BuildDentureStep(*f.record, title, panel);
    }
    std::unique_ptr<QWidget> owned(panel);
    auto* single = qobject_cast<TSingleToolStepWidget*>(panel);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(panel->objectName(), c.name);
    EXPECT_EQ(single->GetToolId(), c.tool);
    EXPECT_EQ(panel->size(), QSize(300, 464));
    EXPECT_EQ(panel->maximumWidth(), 300);
    EXPECT_EQ(panel->windowTitle(), "Form");
    const void* expected = c.digital ? static_cast<const void*>(static_cast<xReconstruction*>(&waxup))
                                     : static_cast<const void*>(static_cast<xReconstruction*>(f.record));
    ASSERT_EQ(single->GetProperties().size(), 1u);
    EXPECT_STREQ(single->GetProperties()[0].first, "Reconstruction");
    EXPECT_EQ(single->GetProperties()[0].second.toLongLong(), reinterpret_cast<qlonglong>(expected));
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
    ASSERT_EQ(layout->count(), 2) << "the active-tool area above the spacer, nothing else";
    EXPECT_EQ(layout->itemAt(0)->widget(), single->GetActiveToolWidget());
    EXPECT_EQ(single->GetActiveToolWidget()->objectName(), "activeToolWidget");
    EXPECT_NE(layout->itemAt(1)->spacerItem(), nullptr);
  }

  // Steps the lists do not know leave title and slot alone.
  for (int step : {-1, 9}) {
    QString title = "kept";
    QWidget* panel = nullptr;
    f.record->SetWizardStep(step);
    vl::cad::BuildDentureStep(*f.record, title, panel);
    EXPECT_EQ(title, "kept");
    EXPECT_EQ(panel, nullptr);
    waxup.SetWizardStep(step == 9 ? 8 : step);
    vl::cad::BuildDigitalWaxupStep(waxup, title, panel);
    EXPECT_EQ(title, "kept");
    EXPECT_EQ(panel, nullptr);
  }
}
