// Exact CAD files reach both imports a user has: the CAD project set-up page's "Import From
// File" and the planner's object import.  Each file dialog offers the mesh and the CAD endings;
// a STEP unit cube chosen there becomes a CAD mesh object or a planning object with the cube's
// six square faces, and a broken STEP file adds nothing.  With VL_CAD_IMPORT_SHOTS set to a
// folder the screen with each open dialog is saved there.
#include "CADObjectFileImport.h"
#include "Planner3DViewTest.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TProjectSetupWizard.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <vtkMassProperties.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

namespace {

QString CubeStep() {
  const QString here = QString::fromUtf8(__FILE__);
  return here.left(here.lastIndexOf('/')) + "/../../../../geometry/shapes/tests/data/cube-occt.step";
}

QFileDialog* OpenFileDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

// Answers the next file dialog with `file` (empty: cancel) and keeps its filters; looks for it
// every 100 ms for ten seconds.
void AnswerFileDialog(QStringList& filters, const QString& file, int tries = 100) {
  QTimer::singleShot(100, [&filters, file, tries] {
    QFileDialog* dialog = OpenFileDialog();
    if (!dialog) {
      if (tries > 0) AnswerFileDialog(filters, file, tries - 1);
      return;
    }
    filters = dialog->nameFilters();
    // With VL_CAD_IMPORT_SHOTS set to a folder, the screen with the open dialog is saved there.
    const QByteArray folder = qgetenv("VL_CAD_IMPORT_SHOTS");
    if (!folder.isEmpty())
      QApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + "/" +
                                                        dialog->windowTitle().replace(' ', '_') + ".png");
    if (file.isEmpty()) {
      dialog->reject();
    } else {
      // Typed into the name field, as a user would.
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name) name->setText(file);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
}

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

const QString kFilter = "3D Files (*.stl *.obj *.off *.stp *.step *.igs *.iges *.brep)";

class CADFileImport : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    // Qt's own dialog, whose widgets the test can answer, whatever the desktop offers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    OpenPlanner(host, 1600, 1000);
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::RampPlannerHost();
};

}  // namespace

TEST_F(CADFileImport, ProjectSetupImportFromFileTakesAStepFile) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::Ok);
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  auto* setup = frmmainform->findChild<TProjectSetupWizard*>();
  ASSERT_NE(setup, nullptr);
  QTemporaryDir dir;
  const QString upper = dir.filePath("Cube.STEP");
  ASSERT_TRUE(QFile::copy(CubeStep(), upper));

  const size_t before = document->GetVisualObjects().size();
  QStringList filters;
  AnswerFileDialog(filters, upper);
  setup->GetImportFromFileButton()->click();
  vltest::Settle(20);
  EXPECT_EQ(filters, QStringList{kFilter});
  ASSERT_EQ(document->GetVisualObjects().size(), before + 1);
  auto* label = dynamic_cast<xMeshLabel*>(document->GetVisualObjects().back().get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetName(), "Cube");
  EXPECT_NEAR(Area(label->GetMesh()), 6.0, 1e-5);

  // A STEP file cut short: a warning, nothing added.
  const QString broken = dir.filePath("broken.step");
  {
    QFile source(CubeStep());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile target(broken);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(source.read(source.size() / 3));
  }
  AnswerFileDialog(filters, broken);
  setup->GetImportFromFileButton()->click();
  vltest::Settle(20);
  EXPECT_EQ(document->GetVisualObjects().size(), before + 1);
  EXPECT_FALSE(messages.Messages().empty());
}

TEST_F(CADFileImport, PlannerObjectImportTakesAStepFile) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::Ok);
  QTemporaryDir dir;
  const QString copy = dir.filePath("cube.stp");
  ASSERT_TRUE(QFile::copy(CubeStep(), copy));
  QStringList filters;
  AnswerFileDialog(filters, copy);
  TImplant* object = frmmainform->ImportObjectFile("Prosthesis", _MESH_OBJECT, _MESH_OBJECT, QString(), 1);
  EXPECT_EQ(filters, QStringList{kFilter});
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->GetImplantMesh(), nullptr);
  EXPECT_TRUE(object->GetSTLFileName().endsWith(".stl"));
  // The object is shown from the STL copy of the cube's faces.
  vtkNew<vtkSTLReader> copyReader;
  copyReader->SetFileName(QFile::encodeName(object->GetSTLFileName()).constData());
  copyReader->Update();
  EXPECT_NEAR(Area(copyReader->GetOutput()), 6.0, 1e-4);
  ASSERT_NE(object->GetImplantMesh()->GetWholeMesh(), nullptr);
  EXPECT_GT(object->GetImplantMesh()->GetWholeMesh()->GetNumberOfPolys(), 0);
}
