// The reconstruction's imports from the planner, against a small planner scene: implants with
// their parts and the teeth as one waxup land at h*(A*p) + o, named in FDI numbering when the
// planner counts the US way, one undo step per import, implants none of which is numbered warned
// of; a ready object is added or handed to the placing tool.
#include "GlobalSettings.h"
#include "IxPlannerScene.h"
#include "PlannerSceneFakes.h"
#include "TImportFromPlannerWidget.h"
#include "TProjectSetupWizard.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "xAddMeshLabelsWidget.h"
#include "xColor.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <vtkCubeSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

using plannerfakes::ItemHandle;
using plannerfakes::MeshHandle;

struct ImportScene : plannerfakes::QuietPlannerScene {
  bool GetVolumeFrame(double& h, double o[3]) const override {
    h = spacing;
    for (int i = 0; i < 3; ++i) o[i] = offset[i];
    return true;
  }
  bool IsMaxilla() const override { return maxilla; }
  bool GetItemRegistration(TObject3D* item, double matrix[16]) const override {
    const auto found = registrations.find(item);
    if (found == registrations.end()) return false;
    std::copy(found->second->GetData(), found->second->GetData() + 16, matrix);
    return true;
  }
  std::vector<xPlannerSceneItem> GetItems() const override { return items; }
  xPlannerSceneItem GetItemPart(TObject3D* item, xPlannerPart part) const override {
    const auto found = parts.find({item, part});
    return found == parts.end() ? xPlannerSceneItem{} : found->second;
  }

  // A unit cube at (n, 2, 3), placed by `actor`.
  xPlannerSceneItem Cube(int n, int type, const QString& name, vtkMatrix4x4* actor) {
    return plannerfakes::CubeItem(n, n, type, name, actor, {0.1, 0.5, 0.9}, meshes);
  }
  void Add(int n, int type, const QString& name, vtkMatrix4x4* actor = nullptr) {
    items.push_back(Cube(n, type, name, actor));
  }
  void AddPart(int owner, xPlannerPart part, int n) {
    xPlannerSceneItem mesh = Cube(n, 8, QString(), nullptr);
    mesh.item = ItemHandle(owner);
    parts[{ItemHandle(owner), part}] = mesh;
  }

  double spacing = 0.3;
  double offset[3] = {-20, 7.5, 42};
  std::vector<vtkSmartPointer<vtkPolyData>> meshes;
  std::vector<xPlannerSceneItem> items;
  std::map<std::pair<TObject3D*, xPlannerPart>, xPlannerSceneItem> parts;
  std::map<TObject3D*, vtkSmartPointer<vtkMatrix4x4>> registrations;
  bool maxilla = false;
};

class PlannerImports : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    WriteSettingInt("MainSettings", "UseUSToothMap", 0);
    cad().SetPlannerScene(&scene);
    window = std::make_unique<QWidget>();
    ASSERT_NE(cad().StartModule(nullptr, window.get(), 35), nullptr);
    ask = cad().GetDocument()->ask;
    cad().GetDocument()->ask = [this](const QString& text, const QString& title, const bool&) {
      asked.push_back(title + ": " + text);
      return QMessageBox::No;
    };
  }
  void TearDown() override {
    cad().GetDocument()->ask = ask;
    cad().StopModule();
    cad().SetPlannerScene(nullptr);
    WriteSettingInt("MainSettings", "UseUSToothMap", 0);
    CloseGlobalSettings();
  }
  static xKelmoCAD& cad() { return xKelmoCAD::Instance(); }
  std::vector<std::shared_ptr<xVisualObject>>& objects() { return cad().GetDocument()->GetObjects(); }

  // Every world point of the label equals h*(A*p) + o of the planner mesh's point p.
  void ExpectPlannerToCAD(const xMeshLabel& label, vtkPolyData* planner, vtkMatrix4x4* actor) {
    vtkNew<vtkPolyData> world;
    label.GetWorldMesh(world);
    ASSERT_EQ(world->GetNumberOfPoints(), planner->GetNumberOfPoints());
    for (vtkIdType i = 0; i < planner->GetNumberOfPoints(); ++i) {
      double p[4] = {0, 0, 0, 1}, a[4], q[3];
      planner->GetPoint(i, p);
      if (actor) actor->MultiplyPoint(p, a); else std::copy(p, p + 4, a);
      world->GetPoint(i, q);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], scene.spacing * a[k] + scene.offset[k], 1e-4) << i;
    }
  }

  ImportScene scene;
  std::unique_ptr<QWidget> window;
  xDocument::Ask ask;
  QStringList asked;
};

}  // namespace

TEST_F(PlannerImports, ImplantsComeWithTheirPartsInThePlannerToCADFrame) {
  WriteSettingInt("MainSettings", "UseUSToothMap", 1);
  vtkNew<vtkTransform> placement;
  placement->RotateX(25);
  placement->Translate(3, -1, 6);
  scene.Add(1, 8, "8", placement->GetMatrix());
  scene.AddPart(1, xPlannerPart::Abutment, 2);
  scene.AddPart(1, xPlannerPart::ScanAbutment, 3);
  scene.AddPart(1, xPlannerPart::SecondaryScanAbutment, 4);  // wins over the scan abutment
  scene.Add(5, 8, "Molar");                                   // no US tooth: keeps its name
  scene.AddPart(5, xPlannerPart::SecondaryAbutment, 6);
  scene.AddPart(5, xPlannerPart::ScanAbutment, 7);
  scene.Add(8, 32, "11");  // a tooth is no implant
  scene.Add(9, 8, "24");
  scene.items.back().polyData = nullptr;  // an implant without mesh is skipped

  cad().ImportImplants(true);
  const struct {
    int kind;
    const char* name;
  } expected[] = {{51, "11"}, {52, "11"}, {78, "11"}, {51, "Molar"}, {64, "Molar"}, {79, "Molar"}};
  ASSERT_EQ(objects().size(), std::size(expected));
  for (size_t i = 0; i < objects().size(); ++i) {
    EXPECT_EQ(objects()[i]->GetKind(), expected[i].kind) << i;
    EXPECT_EQ(objects()[i]->GetName(), expected[i].name) << i;
  }
  auto* implant = dynamic_cast<xMeshLabel*>(objects()[0].get());
  ASSERT_NE(implant, nullptr);
  ExpectPlannerToCAD(*implant, scene.meshes[0], placement->GetMatrix());
  // The planner's mesh is copied, never shared.
  EXPECT_NE(implant->GetMesh(), scene.meshes[0].Get());
  EXPECT_EQ(cad().GetDocument()->GetSelection().size(), objects().size());

  // A second import is refused and adds nothing.
  cad().ImportImplants(true);
  EXPECT_EQ(asked, QStringList{"Error: Implants have already been imported!"});
  EXPECT_EQ(objects().size(), std::size(expected));

  // One undo step takes the whole import back.
  EXPECT_EQ(cad().GetUndoText(), "Import Implants");
  cad().Undo();
  EXPECT_TRUE(objects().empty());
}

// A reconstruction links implants to teeth by their tooth numbers: an import none of whose
// implants is numbered warns that their teeth are to be chosen; one numbered implant, or no
// implant at all, says nothing.
TEST_F(PlannerImports, ImplantsWithoutAnyToothNumberAreWarnedOf) {
  const QString warning =
      "Warning: None of the imported implants has a tooth number, so none of them can be linked to a tooth by "
      "itself. Choose the tooth of each implant when adding the reconstruction.";
  struct Case {
    std::vector<const char*> implants;
    bool usNumbering, warned;
  };
  const Case cases[] = {
      {{"Molar", "Implant"}, false, true}, {{"36 "}, false, true},  {{"Molar", "36"}, false, false},
      {{"8"}, true, false} /* 8 is tooth 11 in US numbering */,   {{}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.implants.empty() ? "no implant" : c.implants.front());
    WriteSettingInt("MainSettings", "UseUSToothMap", c.usNumbering ? 1 : 0);
    scene.items.clear();
    int n = 1;
    for (const char* name : c.implants) scene.Add(n++, 8, name);
    scene.Add(n, 32, "21");  // a tooth is no implant
    asked.clear();
    cad().ImportImplants(true);
    EXPECT_EQ(objects().size(), c.implants.size());
    EXPECT_EQ(asked, c.warned ? QStringList{warning} : QStringList{});
    if (!objects().empty()) cad().Undo();  // the next case imports afresh
    ASSERT_TRUE(objects().empty());
  }
}

TEST_F(PlannerImports, TeethBecomeOneWaxup) {
  vtkNew<vtkTransform> placement;
  placement->RotateZ(-40);
  scene.Add(1, 32, "11", placement->GetMatrix());
  scene.Add(2, 8, "36");  // an implant is no tooth
  scene.Add(3, 32, "12", placement->GetMatrix());
  scene.Add(4, 32, "13", placement->GetMatrix());
  cad().ImportTeethAsWaxup(false);
  ASSERT_EQ(objects().size(), 1u);
  auto* waxup = dynamic_cast<xMeshLabel*>(objects()[0].get());
  ASSERT_NE(waxup, nullptr);
  EXPECT_EQ(waxup->GetKind(), 75);
  EXPECT_EQ(waxup->GetName(), "11 - 13 - Waxup");
  EXPECT_FALSE(cad().CanUndo());

  // Each planner point of the three teeth is somewhere in the merged waxup at h*(A*p) + o, and
  // each tooth's faces are in it once (the merge welds shared corners, so points may be fewer).
  vtkNew<vtkPolyData> world;
  waxup->GetWorldMesh(world);
  vtkIdType cells = 0;
  for (int tooth : {0, 2, 3}) cells += scene.meshes[tooth]->GetNumberOfCells();
  EXPECT_EQ(world->GetNumberOfCells(), cells);
  for (int tooth : {0, 2, 3}) {
    vtkPolyData* planner = scene.meshes[tooth];
    for (vtkIdType i = 0; i < planner->GetNumberOfPoints(); ++i) {
      double p[4] = {0, 0, 0, 1}, a[4];
      planner->GetPoint(i, p);
      placement->GetMatrix()->MultiplyPoint(p, a);
      double best = 1e9;
      for (vtkIdType j = 0; j < world->GetNumberOfPoints(); ++j) {
        double q[3], d = 0;
        world->GetPoint(j, q);
        for (int k = 0; k < 3; ++k) d += std::pow(q[k] - (scene.spacing * a[k] + scene.offset[k]), 2);
        best = std::min(best, d);
      }
      EXPECT_LT(best, 1e-8) << tooth << " " << i;
    }
  }
}

TEST_F(PlannerImports, OneToothNamesTheWaxupAloneAndNoTeethAddNothing) {
  cad().ImportTeethAsWaxup(true);
  EXPECT_TRUE(objects().empty());
  EXPECT_FALSE(cad().CanUndo());

  scene.Add(1, 32, "21");
  cad().ImportTeethAsWaxup(true);
  ASSERT_EQ(objects().size(), 1u);
  EXPECT_EQ(objects()[0]->GetName(), "21 - Waxup");
  EXPECT_EQ(cad().GetUndoText(), "Import Teeth As Waxup");
}

TEST_F(PlannerImports, AReadyObjectIsAddedOrHandedToThePlacingTool) {
  scene.Add(1, 29, "Scan");
  std::shared_ptr<xMeshLabel> scan = cad().MeshLabelFromPlannerMesh(scene.items[0], "Scan", 0);
  ASSERT_NE(scan, nullptr);
  ExpectPlannerToCAD(*scan, scene.meshes[0], nullptr);
  EXPECT_FLOAT_EQ(scan->GetColor()[2], 0.9f);

  cad().ImportObject(scan, false, true);
  EXPECT_TRUE(objects().empty());
  auto* placing = dynamic_cast<xAddMeshLabelsWidget*>(cad().GetActiveToolWidget());
  ASSERT_NE(placing, nullptr);
  ASSERT_EQ(placing->GetObjects().size(), 1u);
  EXPECT_EQ(placing->GetObjects()[0], scan);

  cad().ImportObject(scan, true, true);
  ASSERT_EQ(objects().size(), 1u);
  EXPECT_EQ(cad().GetDocument()->GetSelection().back(), scan.get());
  EXPECT_EQ(cad().GetUndoText(), "Import Object");

  // A mesh without cells gives no label.
  xPlannerSceneItem empty = scene.items[0];
  vtkNew<vtkPolyData> pointsOnly;
  pointsOnly->SetPoints(scene.meshes[0]->GetPoints());
  empty.polyData = pointsOnly;
  EXPECT_EQ(cad().MeshLabelFromPlannerMesh(empty, "Empty", 0), nullptr);
}

// The project set-up page's two import buttons run the imports as one undo step each.
TEST_F(PlannerImports, TheProjectSetupPagesButtonsImport) {
  scene.Add(1, 8, "16");
  scene.Add(2, 32, "26");
  TProjectSetupWizard page(window.get());
  ASSERT_NE(page.findChild<QAbstractButton*>("btnImportImplants"), nullptr);
  EXPECT_EQ(page.GetImportTeethButton()->text(), "Import Teeth As Waxup");
  page.GetImportImplantsButton()->click();
  ASSERT_EQ(objects().size(), 1u);
  EXPECT_EQ(objects()[0]->GetKind(), 51);
  page.GetImportTeethButton()->click();
  ASSERT_EQ(objects().size(), 2u);
  EXPECT_EQ(objects()[1]->GetName(), "26 - Waxup");
  EXPECT_EQ(cad().GetUndoText(), "Import Teeth As Waxup");
}

// A picked planner object becomes a label (not added) in the planner-to-CAD frame whose export
// transform undoes the object's registration in the planner frame: h*(Q^-1 p) + o for the CAD
// point h*p + o.  The planner's jaw marks every created object.
TEST_F(PlannerImports, APickedPlannerObjectCarriesItsRegistrationUndoneAsExportTransform) {
  scene.maxilla = true;
  vtkNew<vtkTransform> placement;
  placement->RotateY(40);
  placement->Translate(2, 0, -3);
  scene.Add(4, 33, "Scan", placement->GetMatrix());
  scene.Add(6, 8, "21");
  vtkNew<vtkTransform> registration;
  registration->RotateZ(30);
  registration->Translate(5, -2, 1);
  scene.registrations[ItemHandle(4)] = registration->GetMatrix();

  const size_t before = objects().size();
  std::shared_ptr<xMeshLabel> label = cad().CreateMeshLabelFromPlannerObject(ItemHandle(4), 13);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(objects().size(), before);
  EXPECT_EQ(label->GetKind(), 13);
  EXPECT_EQ(label->GetName(), "Scan");
  EXPECT_TRUE(label->IsMaxilla());
  ExpectPlannerToCAD(*label, scene.items[0].polyData, placement->GetMatrix());
  ASSERT_NE(label->GetExportTransform(), nullptr);
  const double h = scene.spacing;
  for (const auto& p : {std::array<double, 3>{0, 0, 0}, std::array<double, 3>{10, -4, 7}}) {
    double cad[3], back[3], unregistered[3];
    for (int k = 0; k < 3; ++k) cad[k] = h * p[k] + scene.offset[k];
    label->GetExportTransform()->TransformPoint(cad, back);
    registration->GetLinearInverse()->TransformPoint(p.data(), unregistered);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], h * unregistered[k] + scene.offset[k], 1e-9);
  }

  // No registration: no export transform; an item the scene does not list, or without cells: null.
  std::shared_ptr<xMeshLabel> plain = cad().CreateMeshLabelFromPlannerObject(ItemHandle(6), 51);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetExportTransform(), nullptr);
  EXPECT_EQ(cad().CreateMeshLabelFromPlannerObject(ItemHandle(9), 13), nullptr);
  EXPECT_EQ(cad().CreateMeshLabelFromPlannerObject(nullptr, 13), nullptr);
  scene.items[1].polyData->GetPolys()->Initialize();
  EXPECT_EQ(cad().CreateMeshLabelFromPlannerObject(ItemHandle(6), 51), nullptr);

  // The imports mark their labels with the jaw too.
  scene.items.pop_back();
  scene.Add(7, 8, "22");
  scene.AddPart(7, xPlannerPart::Abutment, 8);
  cad().ImportImplants(false);
  int marked = 0;
  for (const auto& object : objects()) marked += object->IsMaxilla() ? 1 : 0;
  EXPECT_EQ(marked, 2);
}

// The page's "Import From Planner" runs its dialog over the page's window: it lists the planner's
// STL-backed objects (types 29, 30, 32, 33) only; the chosen one comes over as a label of the
// chosen kind, coloured as that kind and turning about the centre of its mesh, selected, in one
// undo step; cancelling adds nothing and opens no undo step.
TEST_F(PlannerImports, TheChosenPlannerObjectIsAddedFromTheProjectSetupPage) {
  scene.Add(4, 33, "Scan");
  scene.Add(6, 8, "21");
  scene.Add(7, 29, "Model");
  TProjectSetupWizard page(window.get());
  EXPECT_EQ(page.GetImportFromPlannerButton()->text(), "Import From Planner");

  QStringList listed, kinds;
  bool dimmed = false;
  const auto answer = [&](const char* button, int kind, int row) {
    QTimer::singleShot(0, [&, button, kind, row] {
      auto* dialog = qobject_cast<TImportFromPlannerWidget*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dimmed = window->findChild<QWidget*>("dialogDimLayer") != nullptr;
      auto* list = dialog->findChild<QListWidget*>("lstRGObjects");
      auto* box = dialog->findChild<QComboBox*>("cmbObjectType");
      listed.clear();
      kinds.clear();
      for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
      for (int i = 0; i < box->count(); ++i) kinds << QString::number(box->itemData(i).toInt());
      list->setCurrentRow(row);
      box->setCurrentIndex(box->findData(kind));
      dialog->findChild<QPushButton*>(button)->click();
    });
  };
  answer("btnProjectCancel", 48, 0);
  page.GetImportFromPlannerButton()->click();
  EXPECT_TRUE(dimmed);
  EXPECT_EQ(window->findChild<QWidget*>("dialogDimLayer"), nullptr) << "the dimming layer goes with the dialog";
  EXPECT_EQ(listed, (QStringList{"Scan", "Model"}));
  EXPECT_EQ(kinds, (QStringList{"47", "48", "49", "50", "53"}));
  EXPECT_TRUE(objects().empty());
  EXPECT_FALSE(cad().CanUndo());

  answer("btnProjectOk", 48, 0);
  page.GetImportFromPlannerButton()->click();
  ASSERT_EQ(objects().size(), 1u);
  auto* label = dynamic_cast<xMeshLabel*>(objects()[0].get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetName(), "Scan");
  EXPECT_EQ(label->GetKind(), 48);
  EXPECT_EQ(label->GetColor(), GetDefaultObjectColor(48).ToArray());
  // The pivot is the centre of the mesh, which stays where it was.
  double origin[3], pivot[3], bounds[6];
  label->GetOrigin(origin);
  label->GetTransform()->TransformPoint(origin, pivot);
  vtkNew<vtkPolyData> world;
  label->GetWorldMesh(world);
  world->GetBounds(bounds);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(pivot[k], (bounds[2 * k] + bounds[2 * k + 1]) / 2, 1e-6);
  ExpectPlannerToCAD(*label, scene.items[0].polyData, nullptr);
  EXPECT_EQ(cad().GetDocument()->GetSelection().back(), label);
  EXPECT_EQ(cad().GetUndoText(), "Import Object");
  cad().Undo();
  EXPECT_TRUE(objects().empty());
}
