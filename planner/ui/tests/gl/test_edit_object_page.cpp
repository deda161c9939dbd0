// The mesh edit panel as a user reaches it: a real damaged mesh (libcgal-demo's holes.off)
// imported into the CAD document from its file, the project set-up page's "Edit Object", the
// object chosen in the chooser, then "Repair Mesh" and "Isotropic Remesh" on it, each one undo
// step.  With VL_EDIT_OBJECT_SHOTS set to a folder the screen is saved there before and after.
#include "MeshChecks.h"
#include "Planner3DViewTest.h"
#include "TEditObjectWizard.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TModelEditWidget.h"
#include "xBoundaryEdgesStraightenWidget.h"
#include "xInputMode.h"
#include "ReadMeshFiles.h"
#include "TProjectSetupWizard.h"
#include "TVLButton.h"
#include "TSelectObjectToEditWidget.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "xArchivedMeshes.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xUndoManager.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <vtkPolyData.h>

#include <memory>

namespace {

void SaveScreen(const char* name) {
  const QByteArray folder = qgetenv("VL_EDIT_OBJECT_SHOTS");
  if (folder.isEmpty()) return;
  vltest::Settle();
  QApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

class EditObjectPage : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override { OpenPlanner(host, 1600, 1000); }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::RampPlannerHost();
};

TEST_F(EditObjectPage, RepairAndRemeshAnImportedMeshFromTheEditObjectPage) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::No);
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  ASSERT_TRUE(xKelmoCAD::Instance().IsCreated());
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);

  QTemporaryDir dir;
  const QString path = vltest::UnpackArchivedMesh(dir, "holes.off");
  ASSERT_FALSE(path.isEmpty());
  const size_t before = document->GetVisualObjects().size();
  const xMeshFilesRead read = ReadMeshFiles({path}, 0);
  ASSERT_TRUE(read.problems.isEmpty()) << read.problems.join(' ').toStdString();
  xKelmoCAD::Instance().ImportObject(
      std::make_shared<xMeshLabel>(read.name, 0, document->NextObjectId(), read.mesh, false), true, true);
  ASSERT_EQ(document->GetVisualObjects().size(), before + 1);
  auto* label = dynamic_cast<xMeshLabel*>(document->GetVisualObjects().back().get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetName(), "holes");
  const vtkIdType triangles = label->GetMesh()->GetNumberOfCells();
  const vtkIdType holesBefore = vltest::OpenEdgeCount(label->GetMesh());
  EXPECT_GT(holesBefore, 0);

  // "Edit Object" goes to the page, whose chooser lists the import; OK on it.
  auto* setup = frmmainform->findChild<TProjectSetupWizard*>();
  ASSERT_NE(setup, nullptr);
  QString listed;
  QTimer::singleShot(200, [&listed] {
    auto* chooser = qobject_cast<TSelectObjectToEditWidget*>(QApplication::activeModalWidget());
    if (!chooser) return;
    listed = chooser->GetList()->currentItem() ? chooser->GetList()->currentItem()->text() : QString();
    SaveScreen("edit_object_chooser");
    chooser->GetOkButton()->click();
  });
  setup->GetEditObjectButton()->click();
  vltest::Settle(60);
  EXPECT_EQ(frmmainform->tLayoutManager->GetLayoutType(), _CAD_EDIT_OBJECT);
  EXPECT_EQ(listed, "\tholes");
  auto* page = frmmainform->findChild<TEditObjectWizard*>();
  ASSERT_NE(page, nullptr);
  TModelEditWidget* panel = page->GetEditPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetMeshLabel(), label);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->GetTriangleCountLabel()->text(), QString::number(triangles));
  SaveScreen("edit_object_before_repair");

  panel->GetRepairButton()->click();
  vltest::Settle(40);
  ASSERT_NE(GetUndoManager(), nullptr);
  EXPECT_EQ(GetUndoManager()->GetUndoText(), "Repair Label");
  // The Poisson surface closes the small holes.
  EXPECT_LT(vltest::OpenEdgeCount(label->GetMesh()), holesBefore);
  EXPECT_EQ(panel->GetTriangleCountLabel()->text(), QString::number(label->GetMesh()->GetNumberOfCells()));
  SaveScreen("edit_object_after_repair");

  panel->GetIsotropicRemeshButton()->click();
  vltest::Settle(40);
  EXPECT_EQ(GetUndoManager()->GetUndoText(), "Isotropic Remesh");
  EXPECT_EQ(panel->GetTriangleCountLabel()->text(), QString::number(label->GetMesh()->GetNumberOfCells()));
  // One undo takes the remesh back, the next the repair.
  ASSERT_TRUE(GetUndoManager()->Undo());
  ASSERT_TRUE(GetUndoManager()->Undo());
  vltest::Settle();
  EXPECT_EQ(label->GetMesh()->GetNumberOfCells(), triangles);
  EXPECT_EQ(panel->GetTriangleCountLabel()->text(), QString::number(triangles));

  // "Boundary Straightening" detects the longest rim and shows its straightened line in red.
  panel->GetToolButton(18)->click();
  vltest::Settle(40);
  auto* straighten = dynamic_cast<xBoundaryEdgesStraightenWidget*>(GetInputMode()->GetActiveWidget());
  ASSERT_NE(straighten, nullptr);
  EXPECT_GT(straighten->GetBoundaryLine()->GetNumberOfPoints(), 2);
  EXPECT_EQ(straighten->GetWorkingLine()->GetNumberOfPoints(), straighten->GetBoundaryLine()->GetNumberOfPoints());
  SaveScreen("edit_object_boundary_straightening");
  // The boundary group's panel shows the tool's "Apply"; a click straightens the mesh as one undo
  // step and closes the tool.
  auto* boundaryPanel = panel->findChild<QWidget*>("activeToolBoundary");
  ASSERT_NE(boundaryPanel, nullptr);
  QAbstractButton* apply = nullptr;
  for (QAbstractButton* button : boundaryPanel->findChildren<QAbstractButton*>())
    if (button->text() == "Apply") apply = button;
  ASSERT_NE(apply, nullptr);
  const vtkIdType points = label->GetMesh()->GetNumberOfPoints();
  apply->click();
  vltest::Settle(40);
  EXPECT_EQ(GetUndoManager()->GetUndoText(), "Boundary Straighten");
  EXPECT_EQ(GetInputMode()->GetToolId(), 0);
  EXPECT_FALSE(panel->GetToolButton(18)->isChecked());
  EXPECT_EQ(panel->GetTriangleCountLabel()->text(), QString::number(label->GetMesh()->GetNumberOfCells()));
  SaveScreen("edit_object_after_straightening");
  ASSERT_TRUE(GetUndoManager()->Undo());
  vltest::Settle();
  EXPECT_EQ(label->GetMesh()->GetNumberOfPoints(), points);
}

}  // namespace
