// The two imports of files a user has: the CAD project set-up page's "Import From File" (its
// dialog over the main window, then the file dialog offering the mesh endings) makes a CAD mesh
// object of a unit cube's STL file, a broken file is named and adds nothing; the planner's object
// import offers the mesh and the CAD endings and makes a planning object of a STEP unit cube.
// With VL_CAD_IMPORT_SHOTS set to a folder the screen with each open dialog is saved there.
#include "CADObjectFileImport.h"
#include "Planner3DViewTest.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TImportFromFileWidget.h"
#include "TProjectSetupWizard.h"
#include "TVLButton.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xStlFiles.h"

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

// Presses OK on the import dialog once it is up, saving the screen when asked.
void AcceptImportDialog(int tries = 100) {
  QTimer::singleShot(100, [tries] {
    auto* dialog = qobject_cast<TImportFromFileWidget*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (tries > 0) AcceptImportDialog(tries - 1);
      return;
    }
    const QByteArray folder = qgetenv("VL_CAD_IMPORT_SHOTS");
    if (!folder.isEmpty())
      QApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + "/import_from_file.png");
    dialog->findChild<QPushButton*>("btnOk")->click();
  });
}

TEST_F(CADFileImport, ProjectSetupImportFromFileTakesMeshFiles) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::Ok);
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  xDocument* document = GetDocument();
  ASSERT_NE(document, nullptr);
  auto* setup = frmmainform->findChild<TProjectSetupWizard*>();
  ASSERT_NE(setup, nullptr);
  QTemporaryDir dir;
  const QString upper = dir.filePath("Cube.STL");
  QByteArray bytes;
  WriteBinaryStl(vltest::CubeMesh(), bytes);
  ASSERT_TRUE(vltest::WriteFileBytes(upper, bytes));

  const size_t before = document->GetVisualObjects().size();
  QStringList filters;
  AcceptImportDialog();
  AnswerFileDialog(filters, upper);
  setup->GetImportFromFileButton()->click();
  vltest::Settle(20);
  EXPECT_EQ(filters, QStringList{"Mesh Files (*.stl *.obj *.off)"});
  ASSERT_EQ(document->GetVisualObjects().size(), before + 1);
  auto* label = dynamic_cast<xMeshLabel*>(document->GetVisualObjects().back().get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetName(), "Cube");
  EXPECT_NEAR(Area(label->GetMesh()), 6.0, 1e-5);
  EXPECT_EQ(xKelmoCAD::Instance().GetUndoText(), "Import Object");

  // An STL file cut short: a message naming it, nothing added.
  const QString broken = dir.filePath("broken.stl");
  {
    QFile source(upper);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile target(broken);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(source.read(source.size() / 3));
  }
  AcceptImportDialog();
  AnswerFileDialog(filters, broken);
  setup->GetImportFromFileButton()->click();
  vltest::Settle(20);
  EXPECT_EQ(document->GetVisualObjects().size(), before + 1);
  ASSERT_FALSE(messages.Messages().empty());
  EXPECT_TRUE(messages.Messages().back().text.contains("broken.stl"));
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
