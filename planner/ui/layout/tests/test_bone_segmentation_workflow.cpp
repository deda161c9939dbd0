// The bone segmentation through the main window.  The CAD menu's entry opens its page (53) with
// the CAD module in mode 4 and the bone segmentation tool running; the wizard bar's Next and Back
// (and the step panel's "Add Bone Graft", standing whole under its wrapped hint) cross the steps
// with their tools, view layouts, titles and refusals, the graft step passed once the graft tool
// built a graft on the bone; Next in step 1 finishes, the module's save question writes
// ".bspr"/".bsbd", and the entry chosen again reads them back: the step and the bone come back.
#include "LayoutSwitchHost.h"

#include "TBoneSegmentationWizard.h"
#include "TCADSectionalViewWidget.h"
#include "TObjectsTreeListWidget.h"
#include "TLayoutType.h"
#include "TProjectDialogs.h"
#include "TfrmMainForm.h"
#include "xBoneGraftWidget.h"
#include "xBoneSegmentationReconstruction.h"
#include "xCurveWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xFrameWidget.h"
#include "xKelmoCAD.h"
#include "xViewLayout.h"
#include "xVolumeLabel.h"
#include "xDocumentState.h"
#include "xWidget.h"
#include "x3DViewWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

namespace {

using BoneSegmentationWorkflow = vltest::LayoutSwitchTest;

// A bone as the relabel step leaves one: kind 45 over a grid of 0.5 mm, a ball of 4 mm round
// (6, 6, 6) inside it.
constexpr double kCentre = 6.0, kRadius = 4.0;
void AddBone(xDocument& document) {
  auto bone = std::make_shared<xVolumeLabel>(QStringLiteral("Bone 0"), 45, document.NextObjectId());
  const int dims[3] = {25, 25, 25};
  const double spacing[3] = {0.5, 0.5, 0.5}, origin[3] = {0, 0, 0};
  ASSERT_TRUE(bone->SetGrid(dims, spacing, origin));
  double* values = bone->GetVolumeValues();
  const auto d = [](int i) { return 0.5 * i - kCentre; };
  for (int z = 0, i = 0; z < 25; ++z)
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 25; ++x, ++i) values[i] = kRadius - std::sqrt(d(x) * d(x) + d(y) * d(y) + d(z) * d(z));
  bone->UpdatePipeline();
  document.AddObject(bone, false);
}

// The graft tool's outline, started as the step opened the tool: a ring on the ball's cap, 40
// degrees from its top.
void OutlineTheCap(xBoneGraftWidget& tool) {
  ASSERT_NE(tool.GetContour(), nullptr) << "the outline starts with the tool";
  vtkNew<vtkPoints> ring;
  const double polar = 40 * M_PI / 180;
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * M_PI * i / 12;
    ring->InsertNextPoint(kCentre + kRadius * std::sin(polar) * std::cos(a),
                          kCentre + kRadius * std::sin(polar) * std::sin(a), kCentre + kRadius * std::cos(polar));
  }
  tool.GetContour()->SetControlPoints(ring);
}

xBoneSegmentationReconstruction* Workflow() { return xKelmoCAD::Instance().GetBoneSegmentation(); }

QRect InWindow(const QWidget* widget) { return QRect(widget->mapTo(frmmainform, QPoint(0, 0)), widget->size()); }

// The objects tree (where a bone is selected for a graft) and the sectional view panel are drawn
// whole inside the window, and beside the slice views they cover none of the CAD views.
void ExpectPanelsShownBesideTheViews() {
  QApplication::processEvents();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  xViewLayout* layout = GetViewLayout();
  ASSERT_NE(layout, nullptr);
  const std::initializer_list<QWidget*> panels = {cad.GetObjectsTreePanel(), cad.GetSectionalViewPanel()};
  for (QWidget* panel : panels) {
    ASSERT_NE(panel, nullptr);
    SCOPED_TRACE(panel->metaObject()->className());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->height(), 40);
    EXPECT_TRUE(frmmainform->rect().contains(InWindow(panel))) << "drawn whole";
    EXPECT_TRUE(panel->parentWidget()->rect().contains(panel->geometry())) << "not cut off by its parent";
    if (layout->GetLayoutType() == 0) continue;  // the 3D view alone lies under everything
    for (int id : xViewLayout::GetLayoutViews(layout->GetLayoutType())) {
      const QWidget* view = layout->FindFrame(id);
      ASSERT_NE(view, nullptr);
      EXPECT_TRUE(view->isVisible()) << id;
      EXPECT_FALSE(InWindow(panel).intersects(InWindow(view))) << "over view " << id;
    }
  }
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int CADLayoutType() {
  xViewLayout* layout = GetViewLayout();
  return layout ? layout->GetLayoutType() : -1;
}

}  // namespace

TEST_F(BoneSegmentationWorkflow, TheWizardBarCrossesTheStepsAndTheProjectKeepsThem) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.SetProjectPath(folder.path(), QStringLiteral("bones"));
  vltest::MessageRecorder boxes(QMessageBox::Yes);

  frmmainform->StartBoneSegmentation();
  EXPECT_EQ(manager->currentLayoutType, _CAD_BONE_SEGMENTATION);
  EXPECT_EQ(cad.GetMode(), 4);
  xBoneSegmentationReconstruction* workflow = Workflow();
  ASSERT_NE(workflow, nullptr);
  auto* wizard = dynamic_cast<TBoneSegmentationWizard*>(frmmainform->GetCADWizardWidget(_CAD_BONE_SEGMENTATION));
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(cad.GetCurrentToolId(), 60);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Bone Segmentation");
  {
    SCOPED_TRACE("entering the page");
    ExpectPanelsShownBesideTheViews();
  }

  // Without bones step 0 stays and says why.
  manager->WizardNext();
  EXPECT_EQ(workflow->GetWizardStep(), 0);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Bone segmentation error");
  EXPECT_EQ(boxes.Messages()[0].text, "Bones have to be segmented first.");
  boxes.Clear();
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  AddBone(*document);

  enum Move { kNext, kAddGraft, kBack, kCreateGraft };
  struct Case {
    const char* name;
    Move move;
    int step;          // the workflow's step afterwards
    int tool;          // the running tool
    int cadLayout;     // the CAD views' layout type
    size_t grafts;
    const char* title;
    const char* refusal;  // the message shown, or null
    int answer = QMessageBox::Yes;  // to a question the move asks
  };
  const Case cases[] = {
      {"Next with a bone", kNext, 1, 0, 6, 0, "Bone Segmentation Done", nullptr},
      {"Add Bone Graft", kAddGraft, 2, 80, 0, 1, "Bone Graft", nullptr},
      {"Next without the graft's result", kNext, 2, 80, 0, 1, "Bone Graft", "Bone graft has to be created first."},
      {"Back drops the new graft", kBack, 1, 0, 6, 0, "Bone Segmentation Done", nullptr},
      {"Add Bone Graft again", kAddGraft, 2, 80, 0, 1, "Bone Graft", nullptr},
      {"Create Graft on the outline", kCreateGraft, 2, 80, 0, 1, "Bone Graft", nullptr},
      {"Next with the graft", kNext, 3, 0, 6, 1, "Bone Graft Done", nullptr},
      {"Next back to the grafts' choice", kNext, 1, 0, 6, 1, "Bone Segmentation Done", nullptr},
      // Back from here deletes the grafts for good: it asks first, and No keeps the page.
      {"Back, answered No", kBack, 1, 0, 6, 1, "Bone Segmentation Done",
       "Going back deletes the bone grafts (1); this cannot be undone. Do you want to go back?", QMessageBox::No},
      {"Back to the segmentation", kBack, 0, 60, 6, 0, "Bone Segmentation",
       "Going back deletes the bone grafts (1); this cannot be undone. Do you want to go back?"},
      {"Next again", kNext, 1, 0, 6, 0, "Bone Segmentation Done", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    boxes.SetAnswer(c.answer);
    switch (c.move) {
      case kNext: manager->WizardNext(); break;
      case kBack: manager->WizardBack(); break;
      case kAddGraft: {
        QWidget* panel = wizard->GetStepPanel();
        ASSERT_NE(panel, nullptr);
        auto* add = panel->findChild<QPushButton*>(QStringLiteral("addBoneGraftBtn"));
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->text(), "Add Bone Graft");
        // The wrapped hint and the button stand whole in the side column, not in a scroll box.
        for (int settle = 0; settle < 3; ++settle) QApplication::processEvents();
        auto* scroll = wizard->findChild<QScrollArea*>(QStringLiteral("scrItems"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        auto* hint = panel->findChild<QLabel*>();
        ASSERT_NE(hint, nullptr);
        EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
        EXPECT_GE(add->height(), add->minimumSizeHint().height());
        add->click();
        break;
      }
      case kCreateGraft: {
        auto* tool = dynamic_cast<xBoneGraftWidget*>(cad.GetActiveToolWidget());
        ASSERT_NE(tool, nullptr);
        OutlineTheCap(*tool);
        tool->GetParams()->InvokeCreateGraft();
        ASSERT_NE(workflow->GetCurrentGraft(), nullptr);
        EXPECT_EQ(workflow->GetCurrentGraft()->GetBaseId(), document->GetVolumeLabelsOfKind(45).at(0)->GetId())
            << "the graft lies on the only bone";
        EXPECT_NE(workflow->GetCurrentGraft()->GetGraftObject(), nullptr);
        break;
      }
    }
    EXPECT_EQ(manager->currentLayoutType, _CAD_BONE_SEGMENTATION);
    EXPECT_EQ(workflow->GetWizardStep(), c.step);
    EXPECT_EQ(cad.GetCurrentToolId(), c.tool);
    EXPECT_EQ(CADLayoutType(), c.cadLayout);
    EXPECT_EQ(workflow->GetGrafts().size(), c.grafts);
    EXPECT_EQ(wizard->GetStepTitleLabel()->text(), c.title);
    ExpectPanelsShownBesideTheViews();
    if (c.refusal) {
      ASSERT_EQ(boxes.Messages().size(), 1u);
      EXPECT_EQ(boxes.Messages()[0].text, c.refusal);
    } else {
      EXPECT_TRUE(boxes.Messages().empty());
    }
  }
  boxes.SetAnswer(QMessageBox::Yes);

  // Next on step 1 finishes: the planner's default layout, and the module asks to save first.
  boxes.Clear();
  manager->WizardNext();
  EXPECT_EQ(manager->currentLayoutType, manager->GetDefaultLayoutType());
  EXPECT_FALSE(cad.IsCreated());
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Save CAD Project?");
  const QDir project(folder.path());
  EXPECT_TRUE(QFileInfo::exists(project.filePath("bones.bspr")));
  EXPECT_TRUE(QFileInfo::exists(project.filePath("bones.bsbd")));
  EXPECT_FALSE(QFileInfo::exists(project.filePath("bones.vnpr"))) << "the bone segmentation has its own pair";

  // Chosen again, the page reads the pair back: step 1, the bone, no tool.
  boxes.Clear();
  frmmainform->StartBoneSegmentation();
  ASSERT_TRUE(cad.IsCreated());
  EXPECT_EQ(cad.GetMode(), 4);
  workflow = Workflow();
  ASSERT_NE(workflow, nullptr);
  EXPECT_EQ(workflow->GetWizardStep(), 1);
  ASSERT_NE(GetDocument(), nullptr);
  EXPECT_EQ(GetDocument()->GetVolumeLabelsOfKind(45).size(), 1u);
  EXPECT_EQ(GetDocument()->GetReconstructions().size(), 1u);
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_EQ(wizard->GetStepTitleLabel()->text(), "Bone Segmentation Done");
  {
    SCOPED_TRACE("reopened");
    ExpectPanelsShownBesideTheViews();
  }

  // Back before step 0 leaves for the planner's default layout as well.
  manager->WizardBack();
  manager->WizardBack();
  EXPECT_EQ(manager->currentLayoutType, manager->GetDefaultLayoutType());
  cad.SetProjectPath(QString(), QString());
}

// Yes on leaving a plan never saved: the plan's own save names the project and writes the CAD
// pair with it; cancelled, the user is told that nothing was saved.
TEST_F(BoneSegmentationWorkflow, LeavingAPlanNeverSavedSavesThePlanWithTheCadProject) {
  QTemporaryDir projects;
  ASSERT_TRUE(projects.isValid());
  frmmainform->projectsFolder = projects.path() + "/";
  xKelmoCAD& cad = xKelmoCAD::Instance();
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named);
    cad.SetProjectPath(QString(), QString());
    TProjectDialogs answers;
    answers.askName = [named](QWidget*, const QString&, bool* ok) {
      *ok = named;
      return named ? QStringLiteral("plan") : QString();
    };
    const TProjectDialogs previous = SetProjectDialogs(answers);
    vltest::MessageRecorder boxes(QMessageBox::Yes);
    frmmainform->StartBoneSegmentation();
    ASSERT_EQ(manager->currentLayoutType, _CAD_BONE_SEGMENTATION);
    manager->WizardBack();
    EXPECT_EQ(manager->currentLayoutType, manager->GetDefaultLayoutType());
    EXPECT_FALSE(cad.IsCreated());
    SetProjectDialogs(previous);
    ASSERT_FALSE(boxes.Messages().empty());
    EXPECT_EQ(boxes.Messages()[0].title, "Save CAD Project?");
    const QDir folder(projects.path());
    if (named) {
      ASSERT_EQ(boxes.Messages().size(), 2u);
      EXPECT_EQ(boxes.Messages()[1].title, "Save Project");  // the plan's own "saved to" notice
      EXPECT_TRUE(QFileInfo::exists(folder.filePath("plan.bspr")));
      EXPECT_TRUE(QFileInfo::exists(folder.filePath("plan.bsbd")));
      QDir(projects.path()).removeRecursively();
      QDir().mkpath(projects.path());
    } else {
      ASSERT_EQ(boxes.Messages().size(), 2u);
      EXPECT_EQ(boxes.Messages()[1].text, "The CAD project was not saved.");
      EXPECT_FALSE(QFileInfo::exists(folder.filePath("plan.bspr")));
    }
  }
  cad.SetProjectPath(QString(), QString());
}

// Closing the program while a segmentation runs stops the CAD module as leaving it does: its work
// is asked about and saved on Yes; Cancel (what Escape answers) keeps the program open with the work.
TEST_F(BoneSegmentationWorkflow, ClosingTheProgramAsksToSaveTheRunningCadWork) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  for (const int answer : {int(QMessageBox::Yes), int(QMessageBox::No), int(QMessageBox::Cancel)}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : answer == QMessageBox::No ? "No" : "Cancel");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    cad.SetProjectPath(folder.path(), QStringLiteral("bones"));
    vltest::MessageRecorder boxes(answer);
    frmmainform->StartBoneSegmentation();
    ASSERT_EQ(manager->currentLayoutType, _CAD_BONE_SEGMENTATION);
    frmmainform->show();
    boxes.Clear();
    EXPECT_EQ(frmmainform->close(), answer != QMessageBox::Cancel);
    ASSERT_FALSE(boxes.Messages().empty());
    const vl::MessageRequest& asked = boxes.Messages()[0];
    EXPECT_EQ(asked.title, "Save CAD Project?");
    EXPECT_EQ(asked.text, "Do you want to save the changes before exiting the CAD module?");
    EXPECT_EQ(asked.buttons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    EXPECT_EQ(asked.defaultButton, int(QMessageBox::Cancel));
    EXPECT_EQ(QFileInfo::exists(QDir(folder.path()).filePath("bones.bspr")), answer == QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) {
      // Nothing else was asked, and the segmentation is still there to go on with.
      EXPECT_EQ(boxes.Messages().size(), 1u);
      EXPECT_TRUE(frmmainform->isVisible());
      EXPECT_EQ(manager->currentLayoutType, _CAD_BONE_SEGMENTATION);
    }
    manager->WizardBack();  // the next round starts from the planner
  }
  cad.SetProjectPath(QString(), QString());
}

// The plan's Save writes the module's pair and leaves nothing to ask about: leaving or closing
// straight after it asks no question, and neither does what is no work of the user's (the camera
// turned, a tool's passing transparency).  A real change after the save asks again, and No leaves
// the saved pair as it was.
TEST_F(BoneSegmentationWorkflow, OnlyAChangeSinceTheSaveAsksBeforeLeaving) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  enum Change { kNothing, kCamera, kToolTransparency, kBoneAdded, kVisibilityToggled, kNextStep };
  enum Exit { kLeave, kClose };
  struct Case {
    const char* name;
    Change change;
    Exit exit;
    bool asks;
  };
  const Case cases[] = {
      {"nothing, leaving", kNothing, kLeave, false},
      {"nothing, closing", kNothing, kClose, false},
      {"the camera turned", kCamera, kLeave, false},
      {"a tool's passing transparency", kToolTransparency, kLeave, false},
      {"a bone added", kBoneAdded, kLeave, true},
      {"a bone added, closing", kBoneAdded, kClose, true},
      {"the bone hidden from its menu", kVisibilityToggled, kLeave, true},
      {"the next step", kNextStep, kLeave, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir projects;
    ASSERT_TRUE(projects.isValid());
    frmmainform->projectsFolder = projects.path() + "/";
    cad.SetProjectPath(QString(), QString());
    TProjectDialogs answers;
    answers.askName = [](QWidget*, const QString&, bool* ok) {
      *ok = true;
      return QStringLiteral("bones");
    };
    const TProjectDialogs previous = SetProjectDialogs(answers);
    vltest::MessageRecorder boxes(QMessageBox::No);
    frmmainform->StartBoneSegmentation();
    ASSERT_EQ(manager->currentLayoutType, _CAD_BONE_SEGMENTATION);
    xDocument* document = GetDocument();
    ASSERT_NE(document, nullptr);
    AddBone(*document);
    ASSERT_EQ(frmmainform->SaveProjectFile(), 1);
    SetProjectDialogs(previous);
    const QDir folder(projects.path());
    const QByteArray savedProject = FileBytes(folder.filePath("bones.bspr"));
    const QByteArray savedData = FileBytes(folder.filePath("bones.bsbd"));
    ASSERT_FALSE(savedProject.isEmpty());
    ASSERT_FALSE(savedData.isEmpty());
    xVisualObject* bone = document->GetVolumeLabelsOfKind(45).at(0);

    switch (c.change) {
      case kNothing: break;
      case kCamera: {
        x3DViewWidget* view = GetViewLayout() ? GetViewLayout()->Get3DView() : nullptr;
        ASSERT_NE(view, nullptr);
        view->GetRenderer()->GetActiveCamera()->Azimuth(40);
        break;
      }
      case kToolTransparency:
        xWidget::SetObjectOpacity(bone, 0.5);
        xWidget::SetObjectOpacity(bone, 1.0);
        break;
      case kBoneAdded: AddBone(*document); break;
      case kVisibilityToggled:
        GetDocumentState()->SetTarget(document->IndexOfObject(bone));
        GetDocumentState()->OnToggleVisibility();
        break;
      case kNextStep:
        manager->WizardNext();
        ASSERT_EQ(Workflow()->GetWizardStep(), 1);
        break;
    }
    boxes.Clear();
    if (c.exit == kLeave) {
      manager->SetLayoutType(manager->GetDefaultLayoutType(), false);
      EXPECT_FALSE(cad.IsCreated());
    } else {
      frmmainform->show();
      EXPECT_TRUE(frmmainform->close());
    }
    const bool asked = std::any_of(boxes.Messages().begin(), boxes.Messages().end(),
                                   [](const vl::MessageRequest& m) { return m.title == "Save CAD Project?"; });
    EXPECT_EQ(asked, c.asks);
    EXPECT_EQ(FileBytes(folder.filePath("bones.bspr")), savedProject) << "No (or no question) writes nothing";
    EXPECT_EQ(FileBytes(folder.filePath("bones.bsbd")), savedData);
    if (cad.IsCreated()) manager->SetLayoutType(manager->GetDefaultLayoutType(), false);
  }
  cad.SetProjectPath(QString(), QString());
}
