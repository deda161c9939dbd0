// The two imports of files a user has: the CAD project set-up page's "Import From File" (its
// dialog over the main window, then the file dialog offering the mesh endings) makes a CAD mesh
// object of a unit cube's STL file, a broken file is named and adds nothing; the planner's object
// import offers the mesh and the CAD endings and makes a planning object of a STEP unit cube.
// On a volume whose first slice is off the patient origin, a scan file read by the planner and
// brought into the design agrees with the same file read by "Import From File" with "Keep
// Original Position", and "Same As" the object brought from the planner (its mesh recentred on its
// pivot by the planner import) puts that file on the object too.  With VL_CAD_IMPORT_SHOTS set to a folder the screen with each open dialog
// is saved there.
#include "CADObjectFileImport.h"
#include "Planner3DViewTest.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TImportFromFileWidget.h"
#include "TImportFromPlannerWidget.h"
#include "TRawData.h"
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
#include <QComboBox>
#include <QToolButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

#include <functional>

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

// The ramp volume with its first slice at (30, -12.5, 45) mm.
class CADFileImportOffOrigin : public CADFileImport {
 protected:
  CADFileImportOffOrigin() {
    const double first[3] = {30.0, -12.5, 45.0};
    host.MoveFirstSliceTo(first);
  }
};

// An ASCII STL of the axis-aligned box from low to high (millimetres).
QByteArray MarkerBoxStl(const double low[3], const double high[3]) {
  const double x[2] = {low[0], high[0]}, y[2] = {low[1], high[1]}, z[2] = {low[2], high[2]};
  auto corner = [&](int i) { return QString("%1 %2 %3").arg(x[i & 1]).arg(y[(i >> 1) & 1]).arg(z[(i >> 2) & 1]); };
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  QString text = "solid box\n";
  for (const auto& face : faces) {
    const int triangles[2][3] = {{face[0], face[1], face[2]}, {face[0], face[2], face[3]}};
    for (const auto& tri : triangles) {
      text += " facet normal 0 0 0\n  outer loop\n";
      for (int v : tri) text += "   vertex " + corner(v) + "\n";
      text += "  endloop\n endfacet\n";
    }
  }
  return (text + "endsolid box\n").toLatin1();
}

// Chooses the marker-scan kind on the import dialog once it is up, notes whether "Keep Original
// Position" is checked and presses OK.
void AcceptMarkerScanImport(bool& keptChecked, int tries = 100) {
  QTimer::singleShot(50, [&keptChecked, tries] {
    auto* dialog = qobject_cast<TImportFromFileWidget*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (tries > 0) AcceptMarkerScanImport(keptChecked, tries - 1);
      return;
    }
    auto* kinds = dialog->findChild<QComboBox*>("cmbObjectType");
    if (kinds) kinds->setCurrentIndex(kinds->findData(66));
    auto* keep = dialog->findChild<QToolButton*>("btnKeepOriginalPosition");
    keptChecked = keep && keep->isChecked();
    dialog->findChild<QPushButton*>("btnOk")->click();
  });
}

TEST_F(CADFileImportOffOrigin, AScanReadByThePlannerAndByTheCADFileImportAgree) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::Ok);
  const double* offset = frmmainform->RawData()->GetOffset();
  ASSERT_DOUBLE_EQ(offset[0], 30.0);
  ASSERT_DOUBLE_EQ(offset[2], 45.0);
  QTemporaryDir dir;
  const QString file = dir.filePath("UpperJaw_markers.stl");
  const double low[3] = {34, -9, 50}, high[3] = {40, -3, 56};
  ASSERT_TRUE(vltest::WriteFileBytes(file, MarkerBoxStl(low, high)));
  TImplant* scan = frmmainform->ImportObjectFile("UpperJaw", _MESH_OBJECT, _MESH_OBJECT, file, 1);
  ASSERT_NE(scan, nullptr);

  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  ASSERT_NE(GetDocument(), nullptr);
  std::shared_ptr<xMeshLabel> fromPlanner = xKelmoCAD::Instance().CreateMeshLabelFromPlannerObject(scan, 66);
  ASSERT_NE(fromPlanner, nullptr);

  TImportFromFileWidget dialog(true, frmmainform);
  dialog.SetFileChooser([&file](QWidget*, const QString&, const QString&) { return QStringList{file}; });
  bool keptChecked = false;
  AcceptMarkerScanImport(keptChecked);
  std::shared_ptr<xMeshLabel> fromFile = dialog.ImportMesh();
  ASSERT_NE(fromFile, nullptr);
  EXPECT_TRUE(keptChecked) << "Keep Original Position is the dialog's first choice";

  vtkNew<vtkPolyData> planned, read;
  fromPlanner->GetWorldMesh(planned);
  fromFile->GetWorldMesh(read);
  double a[6], b[6];
  planned->GetBounds(a);
  read->GetBounds(b);
  // Both stand where the file puts them: the design's frame is patient millimetres.
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(a[k], (k % 2 ? high : low)[k / 2], 1e-3) << k;
    EXPECT_NEAR(b[k], a[k], 1e-3) << k;
  }
}

namespace {

// Runs `act` on the next modal dialog of type D once it is up.
template <typename D>
void WhenModal(std::function<void(D*)> act, int tries = 100) {
  QTimer::singleShot(50, [act, tries] {
    if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) return act(dialog);
    if (tries > 0) WhenModal<D>(act, tries - 1);
  });
}

}  // namespace

TEST_F(CADFileImportOffOrigin, SameAsTheObjectFromThePlannerPutsTheFileOnIt) {
  if (HasFatalFailure()) return;
  vltest::MessageRecorder messages(QMessageBox::Ok);
  QTemporaryDir dir;
  const QString file = dir.filePath("LowerJaw.stl");
  // Far from the origin, so that the pivot the planner import puts on the mesh's centre shows.
  const double low[3] = {64, 60, 20}, high[3] = {85, 85, 36};
  ASSERT_TRUE(vltest::WriteFileBytes(file, MarkerBoxStl(low, high)));
  ASSERT_NE(frmmainform->ImportObjectFile("LowerJaw", _MESH_OBJECT, _MESH_OBJECT, file, 1), nullptr);
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  ASSERT_NE(GetDocument(), nullptr);

  TImportFromPlannerWidget fromPlanner(true, frmmainform);
  WhenModal<TImportFromPlannerWidget>([](TImportFromPlannerWidget* shown) {
    auto* rows = shown->findChild<QListWidget*>("lstRGObjects");
    const QList<QListWidgetItem*> found = rows->findItems("LowerJaw", Qt::MatchExactly);
    if (!found.isEmpty()) rows->setCurrentItem(found.front());
    shown->findChild<QPushButton*>("btnProjectOk")->click();
  });
  std::shared_ptr<xMeshLabel> model = fromPlanner.ImportObject();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->GetName(), "LowerJaw");
  GetDocument()->AddObject(model, false);

  TImportFromFileWidget dialog(true, frmmainform);
  dialog.SetFileChooser([&file](QWidget*, const QString&, const QString&) { return QStringList{file}; });
  WhenModal<TImportFromFileWidget>([&model](TImportFromFileWidget* shown) {
    auto* sameAs = shown->findChild<QComboBox*>("cmbSameAs");
    sameAs->setCurrentIndex(sameAs->findData(model->GetId()));
    shown->findChild<QToolButton*>("btnSameAs")->click();
    shown->findChild<QPushButton*>("btnOk")->click();
  });
  std::shared_ptr<xMeshLabel> scan = dialog.ImportMesh();
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(dialog.GetPositionMode(), 1);

  vtkNew<vtkPolyData> planned, read;
  model->GetWorldMesh(planned);
  scan->GetWorldMesh(read);
  double a[6], b[6];
  planned->GetBounds(a);
  read->GetBounds(b);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(a[k], (k % 2 ? high : low)[k / 2], 1e-3) << k;
    EXPECT_NEAR(b[k], a[k], 1e-3) << k << ": the file lands on the model";
  }
}
