// The CAD object tree beside the CAD views: its three levels of rows, the tri-state boxes, one
// undo group per change that undo takes back, the selection of an object shared by two
// reconstructions, what its menus offer and remove, and the STL and planner exports with their
// file names (kept in the chosen folder whatever the object is called), positions and reports, and
// the export of a volume object (the bone graft) through its surface.
#include "GlobalSettings.h"
#include "IxPlannerScene.h"
#include "PlannerSceneFakes.h"
#include "MeshFixtures.h"
#include "ObjectsPanelFixture.h"
#include "ResourcePaths.h"
#include "StlExportNames.h"
#include "TImportFromFileWidget.h"
#include "TObjectsTreeListWidget.h"
#include "TTreeListWidget.h"
#include "TTreeListWidgetItem.h"
#include "TestSupport.h"
#include "xBoneSegmentationReconstruction.h"
#include "xCADKinds.h"
#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "MessageSink.h"
#include "xKelmoCAD.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xObjectDialogs.h"
#include "xStlFiles.h"
#include "xUndoManager.h"
#include "xVolumeLabel.h"

#include "../scene/tests/VolumeLabelFixtures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <vtkCubeSource.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Cube(double x, double size = 2) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(x, 0, 0);
  cube->SetXLength(size);
  cube->SetYLength(size);
  cube->SetZLength(size);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> mesh = triangles->GetOutput();
  return mesh;
}

// A planner with a volume frame (scale h, offset o) that records the planning meshes it is given.
class PlannerRecorder : public plannerfakes::QuietPlannerScene {
 public:
  bool GetVolumeFrame(double& spacing, double offset[3]) const override {
    spacing = 0.5;
    offset[0] = 10;
    offset[1] = 20;
    offset[2] = 30;
    return hasVolume;
  }
  bool ReplacePlanningMesh(const QString& name, vtkPolyData* mesh, const std::array<double, 3>& color) override {
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(mesh);
    planning[name] = copy;
    colors.push_back(color);
    return true;
  }
  std::vector<xPlannerSceneItem> GetItems() const override { return items; }
  bool GetItemRegistration(TObject3D* item, double matrix[16]) const override {
    const auto found = registrations.find(item);
    if (found == registrations.end()) return false;
    std::copy(found->second->GetData(), found->second->GetData() + 16, matrix);
    return true;
  }
  bool hasVolume = true;
  std::map<QString, vtkSmartPointer<vtkPolyData>> planning;
  std::vector<std::array<double, 3>> colors;
  std::vector<xPlannerSceneItem> items;
  std::vector<vtkSmartPointer<vtkPolyData>> meshes;
  std::map<TObject3D*, vtkSmartPointer<vtkMatrix4x4>> registrations;
};

class ObjectTree : public ObjectsPanelFixture {
 protected:
  void SetUp() override {
    Start(&planner);
    if (HasFatalFailure()) return;
    tree = panel->GetTreeList();
    ASSERT_TRUE(tree->isVisible());
    document = cad.GetDocument();
    previousDialogs = SetObjectDialogs({});
  }
  void TearDown() override {
    SetObjectDialogs(previousDialogs);
    Stop();
  }

  xMeshLabel* Add(const char* name, int kind, vtkPolyData* mesh = nullptr) {
    auto label = std::make_shared<xMeshLabel>(name, kind, document->NextObjectId(), mesh ? mesh : Cube(0).Get(), false);
    document->AddObject(label, false);
    return label.get();
  }
  xReconstruction* AddReconstruction(const char* name, const std::vector<xMeshLabel*>& objects) {
    auto reconstruction = std::make_unique<xCrownBridgeReconstruction>(name, "g", 0);
    for (xMeshLabel* object : objects) reconstruction->AddObjectId(object->GetId());
    xReconstruction* added = reconstruction.get();
    document->GetReconstructions().push_back(std::move(reconstruction));
    GetDocumentState()->FireReconstructionsChanged(nullptr);
    return added;
  }
  TTreeListWidgetItem* Child(QStandardItem* row, int n) { return static_cast<TTreeListWidgetItem*>(row->child(n)); }
  // Opens the context menu on the row (as a right click does) and returns the menu it showed.
  QMenu* OpenMenu(TTreeListWidgetItem* row) {
    tree->scrollTo(row->index());
    tree->OnShowContextMenu(tree->visualRect(row->index()).center());
    QMenu* menu = row->GetObject() ? tree->GetObjectMenu() : tree->GetGroupMenu();
    return menu;
  }
  static QAction* Entry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  std::string UndoText() const { return GetUndoManager()->GetUndoText(); }

  PlannerRecorder planner;
  TTreeListWidget* tree = nullptr;
  xDocument* document = nullptr;
  xObjectDialogs previousDialogs;
};

// "Imported" (kinds as sub-groups) first, then each reconstruction under its name; the boxes of
// the headings follow their rows: a sub-group is partial with some objects shown, a group is
// checked with all its sub-groups complete, unchecked with nothing shown, partial otherwise (also
// when every sub-group is only partly shown).
TEST_F(ObjectTree, RowsAndTheirTriStateBoxes) {
  xMeshLabel* a = Add("Upper", 0);
  xMeshLabel* b = Add("Lower", 0);
  xMeshLabel* c = Add("Antagonist", 1);
  xMeshLabel* e = Add("Second antagonist", 1);
  xMeshLabel* d = Add("Bridge scan", 0);
  AddReconstruction("Bridge", {d});
  ASSERT_EQ(tree->GetGroupRowCount(), 2);
  TTreeListWidgetItem* imported = tree->GetGroupRow(0);
  TTreeListWidgetItem* bridge = tree->GetGroupRow(1);
  EXPECT_EQ(imported->text(), "Imported");
  EXPECT_EQ(bridge->text(), "Bridge");
  ASSERT_EQ(imported->rowCount(), 2);
  EXPECT_EQ(Child(imported, 0)->text(), "Model");
  EXPECT_EQ(Child(imported, 0)->GetSubGroupName(), "Model");
  EXPECT_EQ(Child(imported, 1)->text(), "Model Antagonist");
  ASSERT_EQ(Child(imported, 0)->rowCount(), 2);
  EXPECT_EQ(Child(Child(imported, 0), 1)->text(), "Lower");
  EXPECT_EQ(Child(Child(imported, 0), 1)->GetObject(), b);
  EXPECT_FALSE(imported->flags() & Qt::ItemIsSelectable);
  EXPECT_TRUE(Child(Child(imported, 0), 0)->flags() & Qt::ItemIsSelectable);
  ASSERT_EQ(bridge->rowCount(), 1);
  EXPECT_EQ(Child(Child(bridge, 0), 0)->GetObject(), d);
  EXPECT_EQ(Child(Child(imported, 0), 0)->icon().actualSize(QSize(32, 32)), QSize(16, 16));

  const struct {
    bool a, b, c, e;
    Qt::CheckState models, antagonists, group;
  } cases[] = {
      {true, true, true, true, Qt::Checked, Qt::Checked, Qt::Checked},
      {true, false, true, true, Qt::PartiallyChecked, Qt::Checked, Qt::PartiallyChecked},
      {true, false, false, false, Qt::PartiallyChecked, Qt::Unchecked, Qt::PartiallyChecked},
      {true, false, true, false, Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::PartiallyChecked},
      {false, false, false, true, Qt::Unchecked, Qt::PartiallyChecked, Qt::PartiallyChecked},
      {false, false, false, false, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked},
  };
  for (const auto& s : cases) {
    SCOPED_TRACE(int(s.a) * 1000 + int(s.b) * 100 + int(s.c) * 10 + int(s.e));
    a->SetVisible(s.a);
    b->SetVisible(s.b);
    c->SetVisible(s.c);
    e->SetVisible(s.e);
    tree->RefreshStates();
    EXPECT_EQ(Child(imported, 0)->checkState(), s.models);
    EXPECT_EQ(Child(imported, 1)->checkState(), s.antagonists);
    EXPECT_EQ(imported->checkState(), s.group);
    EXPECT_EQ(Child(Child(imported, 0), 1)->checkState(), s.b ? Qt::Checked : Qt::Unchecked);
  }

  // Every object in a reconstruction: no "Imported" row.
  AddReconstruction("All", {a, b, c, e});
  ASSERT_EQ(tree->GetGroupRowCount(), 2);
  EXPECT_EQ(tree->GetGroupRow(0)->text(), "Bridge");
  EXPECT_EQ(tree->GetGroupRow(1)->text(), "All");
}

// A click on a heading's expand arrow folds or unfolds it and nothing else: no row under it is
// selected, in the tree or in the document.
TEST_F(ObjectTree, TheExpandArrowOfAHeadingOnlyFoldsIt) {
  Add("Upper", 0);
  Add("Lower", 0);
  Add("Antagonist", 1);
  tree->resize(300, 300);
  QApplication::processEvents();
  const auto clickTheArrow = [this](const QModelIndex& index) {
    const QRect row = tree->visualRect(index);
    const QPoint arrow(row.left() - tree->indentation() / 2, row.center().y());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, arrow, tree->viewport()->mapToGlobal(arrow), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &event);
    }
    QApplication::processEvents();
  };
  TTreeListWidgetItem* imported = tree->GetGroupRow(0);
  TTreeListWidgetItem* models = Child(imported, 0);
  for (TTreeListWidgetItem* heading : {models, imported}) {
    SCOPED_TRACE(heading->text().toStdString());
    ASSERT_TRUE(tree->isExpanded(heading->index()));
    clickTheArrow(heading->index());
    EXPECT_FALSE(tree->isExpanded(heading->index()));
    EXPECT_TRUE(tree->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_TRUE(document->GetSelection().empty());
    clickTheArrow(heading->index());
    EXPECT_TRUE(tree->isExpanded(heading->index()));
    EXPECT_TRUE(tree->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_TRUE(document->GetSelection().empty());
  }
}

// The swatch: the object's colour, the lock mark at the top left when locked, the contact mark at
// the top right while its contacts are computed (the marks are pictures the build renders).
TEST_F(ObjectTree, SwatchesCarryTheLockAndContactMarks) {
  if (!QFile::exists(ResourceFolder() + "icons/lock_icon_list.png") ||
      !QFile::exists(ResourceFolder() + "icons/contact_icon_list.png"))
    GTEST_SKIP() << "the marks are not rendered in this tree";
  xMeshLabel* object = Add("Upper", 0);
  object->SetColor({{0.0f, 0.5f, 1.0f, 1.0f}});
  const auto swatch = [&] {
    tree->RefreshStates();
    return Child(Child(tree->GetGroupRow(0), 0), 0)->icon().pixmap(16, 16).toImage();
  };
  const QRgb plain = qRgb(0, 127, 255);
  const auto changed = [&](const QImage& image, int x0, int x1) {
    int count = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = x0; x < x1; ++x) count += image.pixel(x, y) != plain;
    return count;
  };
  QImage image = swatch();
  EXPECT_EQ(changed(image, 0, 16), 0);
  object->SetLocked(true);
  image = swatch();
  EXPECT_GT(changed(image, 0, 8), 10);
  EXPECT_EQ(changed(image, 12, 16), 0);
  object->SetLocked(false);
  object->SetComputeContacts(true);
  image = swatch();
  EXPECT_GT(changed(image, 9, 16), 10);
  EXPECT_EQ(changed(image, 0, 6), 0);
}

// Unchecking a group hides all its objects in one undo group "Visible"; undo shows them again
// and the boxes follow both.
TEST_F(ObjectTree, OneVisibleGroupHidesAGroupAndUndoShowsIt) {
  std::vector<xMeshLabel*> objects = {Add("Upper", 0), Add("Lower", 0), Add("Antagonist", 1)};
  TTreeListWidgetItem* imported = tree->GetGroupRow(0);
  ASSERT_EQ(imported->checkState(), Qt::Checked);
  const int groupsBefore = GetUndoManager()->GetGroupCount();
  imported->setCheckState(Qt::Unchecked);  // what a click on the box does
  for (xMeshLabel* object : objects) EXPECT_FALSE(object->IsVisible());
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groupsBefore + 1);
  EXPECT_EQ(UndoText(), "Visible");
  EXPECT_EQ(Child(imported, 1)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(tree->IsIdle());
  cad.Undo();
  for (xMeshLabel* object : objects) EXPECT_TRUE(object->IsVisible());
  EXPECT_EQ(imported->checkState(), Qt::Checked);
  // One sub-group, then one object.
  Child(imported, 0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(objects[0]->IsVisible());
  EXPECT_FALSE(objects[1]->IsVisible());
  EXPECT_TRUE(objects[2]->IsVisible());
  EXPECT_EQ(imported->checkState(), Qt::PartiallyChecked);
  Child(Child(imported, 0), 1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(objects[1]->IsVisible());
  EXPECT_EQ(Child(imported, 0)->checkState(), Qt::PartiallyChecked);
}

// An object two reconstructions hold has a row under both; selecting both rows selects it once,
// and a refresh selects both rows for one selected object.
TEST_F(ObjectTree, ASharedObjectIsSelectedOnce) {
  xMeshLabel* shared = Add("Scan", 0);
  xMeshLabel* other = Add("Other", 0);
  AddReconstruction("First", {shared});
  AddReconstruction("Second", {shared, other});
  ASSERT_EQ(tree->GetGroupRowCount(), 2);
  TTreeListWidgetItem* first = Child(Child(tree->GetGroupRow(0), 0), 0);
  TTreeListWidgetItem* second = Child(Child(tree->GetGroupRow(1), 0), 0);
  TTreeListWidgetItem* third = Child(Child(tree->GetGroupRow(1), 0), 1);
  ASSERT_EQ(first->GetObject(), shared);
  ASSERT_EQ(second->GetObject(), shared);
  QItemSelection rows;
  for (TTreeListWidgetItem* row : {first, third, second}) rows.select(row->index(), row->index());
  tree->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
  ASSERT_EQ(document->GetSelection().size(), 2u);
  EXPECT_EQ(std::count(document->GetSelection().begin(), document->GetSelection().end(), shared), 1);
  EXPECT_EQ(UndoText(), "Selection");

  document->SetSelection({shared}, nullptr, false);
  GetDocumentState()->FireSelectionChanged(nullptr);
  EXPECT_TRUE(tree->selectionModel()->isSelected(first->index()));
  EXPECT_TRUE(tree->selectionModel()->isSelected(second->index()));
  EXPECT_FALSE(tree->selectionModel()->isSelected(third->index()));
}

// What the menus offer: rename and remove of single objects only under "Imported", removal only
// while allowed, no export of implants; remove takes a reconstruction with its objects or every
// imported object.
TEST_F(ObjectTree, MenusOfferAndRemoveByGroup) {
  Add("Upper", 0);
  Add("Implant 11", 51);
  xMeshLabel* held = Add("Bridge scan", 0);
  AddReconstruction("Bridge", {held});
  TTreeListWidgetItem* imported = tree->GetGroupRow(0);
  ASSERT_EQ(imported->rowCount(), 2);
  TTreeListWidgetItem* model = Child(Child(imported, 0), 0);
  TTreeListWidgetItem* implant = Child(Child(imported, 1), 0);
  TTreeListWidgetItem* bridged = Child(Child(tree->GetGroupRow(1), 0), 0);

  const struct {
    TTreeListWidgetItem* row;
    bool allowed, rename, remove, exports;
  } cases[] = {{model, true, true, true, true},
               {model, false, true, false, true},
               {implant, true, true, true, false},
               {bridged, true, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row->text().toStdString() + (c.allowed ? " allowed" : ""));
    tree->SetRemoveAllowed(c.allowed);
    QMenu* menu = OpenMenu(c.row);
    EXPECT_EQ(tree->GetContextRow(), c.row);
    EXPECT_EQ(Entry(menu, "Rename")->isVisible(), c.rename);
    EXPECT_EQ(Entry(menu, "Remove")->isVisible(), c.remove);
    EXPECT_EQ(Entry(menu, "Export To STL")->isVisible(), c.exports);
    EXPECT_EQ(Entry(menu, "Export To Nesting")->isVisible(), c.exports);
    menu->close();
  }
  for (bool allowed : {false, true}) {
    tree->SetRemoveAllowed(allowed);
    QMenu* menu = OpenMenu(tree->GetGroupRow(1));
    EXPECT_EQ(Entry(menu, "Remove")->isVisible(), allowed);
    EXPECT_NE(Entry(menu, "Export To Planner"), nullptr);
    menu->close();
  }

  // Removal while not allowed does nothing, even when asked directly, and asks nothing.
  vltest::MessageRecorder messages(QMessageBox::Yes);
  tree->SetRemoveAllowed(false);
  OpenMenu(Child(tree->GetGroupRow(1), 0))->close();
  tree->OnRemove();
  EXPECT_EQ(document->GetReconstructions().size(), 1u);
  EXPECT_TRUE(messages.Messages().empty());
  tree->SetRemoveAllowed(true);
  // The reconstruction's sub-group row stands for the whole reconstruction.
  OpenMenu(Child(tree->GetGroupRow(1), 0))->close();
  tree->OnRemove();
  EXPECT_TRUE(document->GetReconstructions().empty());
  EXPECT_EQ(document->IndexOfObject(held), -1);
  EXPECT_EQ(document->GetObjects().size(), 2u);
  ASSERT_EQ(tree->GetGroupRowCount(), 1);
  OpenMenu(tree->GetGroupRow(0))->close();
  tree->OnRemove();
  EXPECT_TRUE(document->GetObjects().empty());
  EXPECT_EQ(tree->GetGroupRowCount(), 0);
  // Undo brings the imported objects back, and their rows.
  cad.Undo();
  EXPECT_EQ(document->GetObjects().size(), 2u);
  EXPECT_EQ(tree->GetGroupRowCount(), 1);
}

// Segmented bones (and teeth) have no kind name of their own: they stand under "Bone" ("Tooth")
// beside "Bone Graft", no row of the tree is blank, and the bones' heading shows, hides, collects
// and removes the bones alone, not every imported object.
TEST_F(ObjectTree, BonesStandUnderTheirOwnHeadingThatActsOnThemAlone) {
  const auto addVolume = [this](const char* name, int kind) {
    auto label = std::make_shared<xVolumeLabel>(name, kind, document->NextObjectId());
    const int dims[3] = {4, 4, 4};
    const double spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
    EXPECT_TRUE(label->SetGrid(dims, spacing, origin));
    for (vtkIdType i = 0; i < label->GetVoxelCount(); ++i) label->GetVolumeValues()[i] = 1;
    label->UpdatePipeline();
    document->AddObject(label, false);
    return label.get();
  };
  xMeshLabel* upper = Add("Upper", 0);
  xVolumeLabel* bone0 = addVolume("Bone 0", 45);
  xVolumeLabel* bone1 = addVolume("Bone 1", 45);
  xVolumeLabel* tooth = addVolume("Tooth 4", 46);
  xVolumeLabel* graft = addVolume("Bone 0 - Bone Graft", 87);
  xMeshLabel* unnamed = Add("", 1);

  ASSERT_EQ(tree->GetGroupRowCount(), 1);
  TTreeListWidgetItem* imported = tree->GetGroupRow(0);
  QStringList headings;
  for (int s = 0; s < imported->rowCount(); ++s) headings << imported->child(s)->text();
  EXPECT_EQ(headings, QStringList({"Model", "Bone", "Tooth", "Bone Graft", "Model Antagonist"}));
  TTreeListWidgetItem* bones = Child(imported, 1);
  ASSERT_EQ(bones->rowCount(), 2);
  EXPECT_EQ(Child(bones, 0)->text(), "Bone 0");
  EXPECT_EQ(Child(bones, 1)->GetObject(), bone1);
  EXPECT_EQ(Child(Child(imported, 4), 0)->text(), "Model Antagonist") << "an object without a name";
  for (int s = 0; s < imported->rowCount(); ++s)
    for (int o = 0; o < imported->child(s)->rowCount(); ++o)
      EXPECT_FALSE(imported->child(s)->child(o)->text().isEmpty()) << s << " " << o;

  // The heading's box hides the bones alone.
  bones->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(bone0->IsVisible());
  EXPECT_FALSE(bone1->IsVisible());
  for (const xVisualObject* other : std::vector<const xVisualObject*>{upper, tooth, graft, unnamed})
    EXPECT_TRUE(other->IsVisible()) << other->GetName().toStdString();
  EXPECT_EQ(Child(imported, 1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(tree->GetGroupRow(0)->checkState(), Qt::PartiallyChecked);

  // Its menu exports and removes the bones alone.
  bones = Child(tree->GetGroupRow(0), 1);
  OpenMenu(bones)->close();
  EXPECT_EQ(tree->CollectContextObjects(), (std::vector<xVisualObject*>{bone0, bone1}));
  vltest::MessageRecorder messages(QMessageBox::Yes);
  tree->OnRemove();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Do you want to remove all objects under \"Bone\" (2)?");
  EXPECT_EQ(document->IndexOfObject(bone0), -1);
  EXPECT_EQ(document->IndexOfObject(bone1), -1);
  EXPECT_EQ(document->GetObjects().size(), 4u) << "the model, the tooth, the graft and the antagonist stay";
  EXPECT_GE(document->IndexOfObject(graft), 0);
  headings.clear();
  for (int s = 0; s < tree->GetGroupRow(0)->rowCount(); ++s) headings << tree->GetGroupRow(0)->child(s)->text();
  EXPECT_EQ(headings, QStringList({"Model", "Tooth", "Bone Graft", "Model Antagonist"}));
}

// "Remove" asks first, a Yes/No question naming what goes with No as Enter's answer: No keeps
// the object, heading, "Imported" or reconstruction and records nothing to undo; Yes removes it.
TEST_F(ObjectTree, RemoveAsksAndNoKeepsWhatWouldGo) {
  xMeshLabel* upper = Add("Upper", 0);
  xMeshLabel* lower = Add("Lower", 0);
  xMeshLabel* antagonist = Add("Antagonist", 1);
  xMeshLabel* held = Add("Bridge scan", 0);
  AddReconstruction("Bridge", {held});

  using Pick = std::function<TTreeListWidgetItem*()>;
  using Gone = std::function<bool()>;
  const auto goneObject = [this](const xVisualObject* object) {
    return [this, object] { return document->IndexOfObject(object) < 0; };
  };
  const struct {
    const char* what;
    Pick row;
    QString question;
    Gone gone;
  } cases[] = {
      {"object", [&] { return Child(Child(tree->GetGroupRow(0), 0), 1); }, "Do you want to remove \"Lower\"?",
       goneObject(lower)},
      {"heading", [&] { return Child(tree->GetGroupRow(0), 1); },
       "Do you want to remove all objects under \"Model Antagonist\" (1)?", goneObject(antagonist)},
      {"reconstruction", [&] { return Child(tree->GetGroupRow(1), 0); },
       "Do you want to remove the reconstruction \"Bridge\" with all its objects?",
       [&] { return document->GetReconstructions().empty() && document->IndexOfObject(held) < 0; }},
      {"imported", [&] { return tree->GetGroupRow(0); }, "Do you want to remove all imported objects (1)?",
       goneObject(upper)},
  };
  vltest::MessageRecorder messages(QMessageBox::No);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int answer : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
      messages.Clear();
      messages.SetAnswer(answer);
      const size_t objects = document->GetObjects().size();
      const std::string undo = UndoText();
      OpenMenu(c.row())->close();
      tree->OnRemove();
      ASSERT_EQ(messages.Messages().size(), 1u);
      const vl::MessageRequest& asked = messages.Messages()[0];
      EXPECT_EQ(asked.text, c.question);
      EXPECT_EQ(asked.title, "Remove");
      EXPECT_EQ(asked.kind, vl::MessageKind::Question);
      EXPECT_EQ(asked.buttons, int(QMessageBox::Yes | QMessageBox::No));
      EXPECT_EQ(asked.defaultButton, int(QMessageBox::No)) << "Enter keeps the object";
      EXPECT_EQ(c.gone(), answer == QMessageBox::Yes);
      if (answer == QMessageBox::No) {
        EXPECT_EQ(document->GetObjects().size(), objects);
        EXPECT_EQ(UndoText(), undo) << "nothing to undo";
      }
    }
  }
  EXPECT_TRUE(document->GetObjects().empty());
  EXPECT_EQ(tree->GetGroupRowCount(), 0);
}

// The question runs an event loop: when the rows are rebuilt meanwhile (an object came), the
// answer Yes removes nothing instead of reaching through a row that is gone.
TEST_F(ObjectTree, ARebuildDuringTheQuestionRemovesNothing) {
  xMeshLabel* upper = Add("Upper", 0);
  OpenMenu(Child(Child(tree->GetGroupRow(0), 0), 0))->close();
  int asked = 0;
  const vl::MessageSink previous = vl::SetMessageSink([&](const vl::MessageRequest&) {
    ++asked;
    Add("Lower", 0);
    return int(QMessageBox::Yes);
  });
  tree->OnRemove();
  vl::SetMessageSink(previous);
  EXPECT_EQ(asked, 1);
  EXPECT_GE(document->IndexOfObject(upper), 0);
  EXPECT_EQ(document->GetObjects().size(), 2u);
  ASSERT_EQ(tree->GetGroupRowCount(), 1);
  EXPECT_EQ(tree->GetGroupRow(0)->child(0)->rowCount(), 2);
}

// The property actions: their undo group names, values and the cancelled dialogs that leave no
// undo group.
TEST_F(ObjectTree, PropertyActionsAreOneUndoGroupEach) {
  xMeshLabel* upper = Add("Upper", 0);
  xMeshLabel* lower = Add("Lower", 0);
  TTreeListWidgetItem* models = Child(tree->GetGroupRow(0), 0);
  TTreeListWidgetItem* upperRow = Child(models, 0);

  tree->SetContextRow(models);
  tree->SetTransparency(0.8);
  EXPECT_EQ(UndoText(), "Transperancy");
  EXPECT_NEAR(upper->GetOpacity(), 0.2, 1e-12);
  EXPECT_NEAR(lower->GetOpacity(), 0.2, 1e-12);
  tree->SetRepresentation(2);
  EXPECT_EQ(UndoText(), "Representation");
  EXPECT_EQ(lower->GetRepresentation(), TRepresentation(2));

  tree->SetContextRow(upperRow);
  tree->OnToggleTransparency();  // 0.2 is not opaque: opaque
  EXPECT_EQ(UndoText(), "Toggle transparency");
  EXPECT_DOUBLE_EQ(upper->GetOpacity(), 1.0);
  tree->OnToggleTransparency();
  EXPECT_DOUBLE_EQ(upper->GetOpacity(), 0.5);
  tree->OnToggleVisibility();
  EXPECT_EQ(UndoText(), "Toggle visibility");
  EXPECT_FALSE(upper->IsVisible());
  EXPECT_EQ(upperRow->checkState(), Qt::Unchecked);
  tree->OnToggleContact();
  EXPECT_EQ(UndoText(), "Toggle contact");
  EXPECT_TRUE(upper->GetComputeContacts());

  // Cancelled or empty answers change nothing and leave no undo group.
  const int groups = GetUndoManager()->GetGroupCount();
  const int cursor = GetUndoManager()->GetCursor();
  QString answerName;
  bool accept = false;
  QColor answerColor;
  SetObjectDialogs({[&](QWidget*, const QString&, QString& entered) {
                      entered = answerName;
                      return accept;
                    },
                    [&](QWidget*, const QColor&, QColor& chosen) {
                      chosen = answerColor;
                      return accept;
                    }});
  answerName = "New";
  answerColor = QColor(255, 0, 0);
  tree->OnRename();
  tree->SetContextRow(models);
  tree->OnChangeColor();
  accept = true;
  answerName.clear();
  tree->SetContextRow(upperRow);
  tree->OnRename();
  EXPECT_EQ(GetUndoManager()->GetGroupCount(), groups);
  EXPECT_EQ(GetUndoManager()->GetCursor(), cursor);
  EXPECT_EQ(upper->GetName(), "Upper");

  answerName = "Renamed scan";
  tree->OnRename();
  EXPECT_EQ(UndoText(), "Rename");
  EXPECT_EQ(upper->GetName(), "Renamed scan");
  EXPECT_EQ(Child(Child(tree->GetGroupRow(0), 0), 0)->text(), "Renamed scan") << "the row shows the new name";
  tree->SetContextRow(Child(tree->GetGroupRow(0), 0));
  tree->OnChangeColor();
  EXPECT_EQ(UndoText(), "Color");
  for (const xMeshLabel* object : {upper, lower})
    EXPECT_EQ(object->GetColor(), (std::array<float, 4>{{1.0f, 0.0f, 0.0f, 1.0f}}));
  cad.Undo();
  EXPECT_NE(lower->GetColor()[1], 0.0f);
}

// A binary STL file as WriteBinaryStl makes it: the header, then the count the size agrees with.
void ExpectStlFile(const QString& path, int triangles) {
  SCOPED_TRACE(path.toStdString());
  const QByteArray bytes = vltest::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 84 + 50 * triangles);
  EXPECT_TRUE(bytes.startsWith("Tarvelonix (Binary STL)"));
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.constData() + 80, 4);
  EXPECT_EQ(count, std::uint32_t(triangles));
}

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// Three objects to F.stl: three files named F, the kind's abbreviation and the object; one object
// to F.stl itself.  The keep-position question comes first and is asked also when the file
// dialog is then cancelled.
TEST_F(ObjectTree, ExportWritesOneFilePerObjectBesideTheChosenFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Add("Upper", 0, Cube(0));
  Add("Lower", 0, Cube(5));
  Add("Opposite", 1, Cube(10));
  Add("Implant 11", 51, Cube(15));
  QString answer;
  QString suggested;
  tree->SetSaveFileChooser([&](QWidget*, const QString& suggestion) {
    suggested = suggestion;
    return answer;
  });
  vltest::MessageRecorder messages(QMessageBox::No);
  tree->SetContextRow(tree->GetGroupRow(0));
  tree->ExportToStl(false);  // cancelled
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Do you want to keep original data position?");
  EXPECT_EQ(messages.Messages()[0].title, "STL Export");
  EXPECT_EQ(messages.Messages()[0].buttons, int(QMessageBox::Yes | QMessageBox::No)) << "a question the user can answer";
  EXPECT_EQ(suggested, QDir::currentPath() + "/M_Upper.stl");
  EXPECT_TRUE(FilesIn(folder.path()).isEmpty());

  answer = folder.filePath("F.stl");
  tree->ExportToStl(false);
  EXPECT_EQ(FilesIn(folder.path()), (QStringList{"F_MA_Opposite.stl", "F_M_Lower.stl", "F_M_Upper.stl"}));
  for (const QString& file : FilesIn(folder.path())) ExpectStlFile(folder.filePath(file), 12);

  // One object: the chosen name as it is; a name typed without suffix gets ".stl" and keeps all
  // its letters as the base of several files.
  tree->SetContextRow(Child(Child(tree->GetGroupRow(0), 0), 1));
  answer = folder.filePath("single.stl");
  tree->ExportToStl(false);
  ExpectStlFile(folder.filePath("single.stl"), 12);
  answer = folder.filePath("Model");
  tree->ExportToStl(false);
  ExpectStlFile(folder.filePath("Model.stl"), 12);
  tree->SetContextRow(Child(tree->GetGroupRow(0), 0));
  tree->ExportToStl(false);
  EXPECT_TRUE(QFile::exists(folder.filePath("Model_M_Upper.stl")));
  EXPECT_TRUE(QFile::exists(folder.filePath("Model_M_Lower.stl")));
  EXPECT_EQ(messages.Messages().size(), 5u) << "only the five questions";
}

// A group with nothing a file can hold (only an implant) says so at once: neither the position
// question nor the file dialog comes up for an export that would write nothing.
TEST_F(ObjectTree, AGroupWithNothingToExportSaysSoBeforeAsking) {
  Add("Implant 36", 51, Cube(15));
  bool asked = false;
  tree->SetSaveFileChooser([&](QWidget*, const QString&) {
    asked = true;
    return QString();
  });
  vltest::MessageRecorder messages(QMessageBox::Yes);
  for (const bool nesting : {false, true}) {
    messages.Clear();
    tree->SetContextRow(tree->GetGroupRow(0));
    tree->ExportToStl(nesting);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "There is no object here that can be exported to STL.");
    EXPECT_EQ(messages.Messages()[0].title, "STL Export");
    EXPECT_FALSE(asked) << "no file dialog";
  }
}

// Segmented bones and teeth have no kind name: their files are named after their heading's
// initial ("<base>_B_Bone 0.stl"), a name every share and machine takes, where a "?" stood.
TEST_F(ObjectTree, SegmentedBonesAndTeethExportUnderTheirHeadingsInitial) {
  for (const auto& [name, kind] : std::vector<std::pair<QString, int>>{{"Bone 0", 45}, {"Bone 1", 45}, {"Tooth 4", 46}}) {
    std::shared_ptr<xVolumeLabel> label =
        volumefixtures::SphereLabel(17, 0.5, 3.0, name, kind, document->NextObjectId());
    label->UpdatePipeline();
    document->AddObject(label, false);
  }
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString answer, suggested;
  tree->SetSaveFileChooser([&](QWidget*, const QString& suggestion) {
    suggested = QFileInfo(suggestion).fileName();
    return answer;
  });
  vltest::MessageRecorder position(QMessageBox::No);
  const struct {
    int heading;  // under "Imported"
    const char* suggested;
    QStringList files;
  } cases[] = {{0, "B_Bone 0.stl", {"F0_B_Bone 0.stl", "F0_B_Bone 1.stl"}}, {1, "T_Tooth 4.stl", {"F1.stl"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suggested);
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    answer = folder.filePath(QString("F%1.stl").arg(c.heading));
    tree->SetContextRow(Child(tree->GetGroupRow(0), c.heading));
    tree->ExportToStl(false);
    EXPECT_EQ(suggested, c.suggested);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), c.files);
  }
}

// The bone graft tool's result reaches the tree as a volume object, and the tree exports what the
// 3D view draws: "Export To STL" on its kind's row and on its own row writes a closed surface over
// the outlined cap of the bone (a ball of radius 8, the outline 40 degrees from its top, 2 mm
// thick).  A volume object without material says so instead of writing nothing without a word.
TEST_F(ObjectTree, TheBoneGraftsRowsExportItsClosedSurface) {
  constexpr double kBone = 8.0;
  std::shared_ptr<xVolumeLabel> bone =
      volumefixtures::SphereLabel(49, 0.5, kBone, "Bone 0", 45, document->NextObjectId());
  bone->UpdatePipeline();
  document->AddObject(bone, false);
  xBoneSegmentationReconstruction workflow;
  workflow.NextStep(0);
  workflow.NextStep(1);
  xBoneGraft* graft = workflow.GetCurrentGraft();
  ASSERT_NE(graft, nullptr);
  graft->SetBaseId(bone->GetId());
  const double polar = 40 * M_PI / 180;
  for (int i = 0; i < 24; ++i) {
    const double a = 2 * M_PI * i / 24;
    graft->GetContour()->InsertNextPoint(kBone * std::sin(polar) * std::cos(a), kBone * std::sin(polar) * std::sin(a),
                                         kBone * std::cos(polar));
  }
  xVolumeFromMeshParams values;
  values.Offset = 0.1f;
  values.MaxThickness = 2.0f;
  values.PerimeterThickness = 2.0f;
  values.Smoothness = 0.0f;
  values.BoneType = 0;
  workflow.ApplyGraft(values);
  ASSERT_NE(graft->GetGraftObject(), nullptr);

  TTreeListWidgetItem* kindRow = nullptr;
  QStandardItem* imported = tree->GetGroupRow(0);
  for (int s = 0; s < imported->rowCount(); ++s)
    if (imported->child(s)->text() == "Bone Graft") kindRow = Child(imported, s);
  ASSERT_NE(kindRow, nullptr);
  ASSERT_EQ(kindRow->rowCount(), 1);
  TTreeListWidgetItem* objectRow = Child(kindRow, 0);
  EXPECT_EQ(objectRow->text(), "Bone 0 - Bone Graft");

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString answer;
  tree->SetSaveFileChooser([&](QWidget*, const QString&) { return answer; });
  vltest::MessageRecorder messages(QMessageBox::No);
  for (TTreeListWidgetItem* row : {kindRow, objectRow}) {
    SCOPED_TRACE(row->text().toStdString());
    messages.Clear();
    answer = folder.filePath(row == kindRow ? "kind.stl" : "object.stl");
    tree->SetContextRow(row);
    tree->ExportToStl(false);
    ASSERT_EQ(messages.Messages().size(), 1u) << "only the position question";
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    ReadStlFile(answer, mesh);
    ASSERT_GT(mesh->GetNumberOfCells(), 100);
    EXPECT_FALSE(HasBoundaryEdges(mesh)) << "a closed surface";
    double bounds[6];
    mesh->GetBounds(bounds);
    EXPECT_GT(bounds[4], kBone * std::cos(polar) - 1.5) << "over the cap only";
    EXPECT_LT(bounds[5], kBone + 2.6);
    EXPECT_GT(bounds[5], kBone + 1.5) << "as thick as asked";
    EXPECT_LT(bounds[1], kBone);
  }

  auto hollow = std::make_shared<xVolumeLabel>("Hollow", 87, document->NextObjectId());
  const int dims[3] = {4, 4, 4};
  const double spacing[3] = {1, 1, 1}, origin[3] = {20, 0, 0};
  ASSERT_TRUE(hollow->SetGrid(dims, spacing, origin));
  for (vtkIdType i = 0; i < hollow->GetVoxelCount(); ++i) hollow->GetVolumeValues()[i] = -1;
  hollow->UpdatePipeline();
  document->AddObject(hollow, false);
  kindRow = nullptr;
  imported = tree->GetGroupRow(0);
  for (int s = 0; s < imported->rowCount(); ++s)
    if (imported->child(s)->text() == "Bone Graft") kindRow = Child(imported, s);
  ASSERT_NE(kindRow, nullptr);
  ASSERT_EQ(kindRow->rowCount(), 2);
  messages.Clear();
  answer = folder.filePath("hollow.stl");
  tree->SetContextRow(Child(kindRow, 1));
  tree->ExportToStl(false);
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[1].text, "These objects have no triangles and were not exported:\nHollow");
  EXPECT_FALSE(QFile::exists(answer));
}

// Names are the user's text: separators and ".." do not take a file out of the chosen folder, two
// objects of one name and kind do not overwrite each other; an object without triangles and a
// folder that can not be written are reported and the rest is written.
TEST_F(ObjectTree, ExportKeepsFilesInTheFolderAndReportsWhatItCouldNotWrite) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir("out"));
  const QString out = folder.filePath("out");
  Add("../../escape", 0, Cube(0));
  Add("a/b", 0, Cube(4));
  Add("twin", 0, Cube(8));
  Add("twin", 0, Cube(12));
  vtkNew<vtkPolyData> nothing;
  Add("empty", 0, nothing);
  QString answer = out + "/F.stl";
  tree->SetSaveFileChooser([&](QWidget*, const QString&) { return answer; });
  vltest::MessageRecorder messages(QMessageBox::No);
  tree->SetContextRow(tree->GetGroupRow(0));
  tree->ExportToStl(false);
  EXPECT_EQ(FilesIn(out), (QStringList{"F_M_.escape.stl", "F_M_ab.stl", "F_M_twin.stl", "F_M_twin_2.stl"}));
  EXPECT_TRUE(FilesIn(folder.path()).isEmpty()) << "nothing above the chosen folder";
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_TRUE(messages.Messages()[1].text.contains("no triangles")) << messages.Messages()[1].text.toStdString();
  EXPECT_TRUE(messages.Messages()[1].text.contains("empty"));
  EXPECT_EQ(messages.Messages()[1].kind, vl::MessageKind::Warning);

  // A folder that can not be written (here: one that is not there): every file is named in one
  // report, nothing is written elsewhere.
  answer = out + "/missing/G.stl";
  messages.Clear();
  tree->ExportToStl(false);
  ASSERT_EQ(messages.Messages().size(), 2u);
  const QString report = messages.Messages()[1].text;
  EXPECT_TRUE(report.contains("could not be written"));
  EXPECT_TRUE(report.contains("G_M_ab.stl"));
  EXPECT_TRUE(report.contains("G_M_twin_2.stl"));
  EXPECT_TRUE(report.contains("no triangles"));
  EXPECT_EQ(FilesIn(out).size(), 4u);
}

void MeanPoint(vtkPolyData* mesh, double mean[3]) {
  mean[0] = mean[1] = mean[2] = 0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) mean[k] += mesh->GetPoint(i)[k] / double(mesh->GetNumberOfPoints());
}

// Nesting turns an upper-jaw object upside down about its own bounding-box centre (its z range
// stays, its shape is mirrored in y and z), a lower-jaw object not; keeping the position writes
// the data as it was loaded (the export transform, else the inverse of the object's placement).
TEST_F(ObjectTree, NestingFlipsUpperJawsAndKeepPositionUndoesThePlacement) {
  QTemporaryDir folder;
  const double centre[3] = {1, 2, 3};
  vtkSmartPointer<vtkPolyData> dome = vltest::DomeMesh(16, 8, 4, centre);
  xMeshLabel* upper = Add("Upper", 0, dome);
  upper->SetMaxilla(true);
  xMeshLabel* lower = Add("Lower", 1, dome);
  vtkNew<vtkTransform> placement;
  placement->Translate(10, 0, 0);
  lower->SetTransform(placement->GetMatrix());
  QString answer;
  tree->SetSaveFileChooser([&](QWidget*, const QString&) { return answer; });
  vltest::MessageRecorder messages(QMessageBox::No);
  tree->SetContextRow(tree->GetGroupRow(0));
  answer = folder.filePath("N.stl");
  tree->ExportToStl(true);

  vtkNew<vtkPolyData> flipped, plain, original;
  ReadStlFile(folder.filePath("N_M_Upper.stl"), flipped);
  ReadStlFile(folder.filePath("N_MA_Lower.stl"), plain);
  upper->GetWorldMesh(original);
  ASSERT_GT(flipped->GetNumberOfPoints(), 0);
  double before[6], after[6], mean0[3], mean1[3], meanLower[3];
  original->GetBounds(before);
  flipped->GetBounds(after);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(after[k], before[k], 1e-4) << k;
  MeanPoint(original, mean0);
  MeanPoint(flipped, mean1);
  const double middleZ = (before[4] + before[5]) / 2, middleY = (before[2] + before[3]) / 2;
  EXPECT_GT(std::abs(middleZ - mean0[2]), 0.2) << "the dome's points are not balanced about its middle";
  EXPECT_NEAR(mean1[2], 2 * middleZ - mean0[2], 1e-3);
  EXPECT_NEAR(mean1[1], 2 * middleY - mean0[1], 1e-3);
  EXPECT_NEAR(mean1[0], mean0[0], 1e-3);
  // The lower jaw is written where the world has it (no keeping of position asked).
  MeanPoint(plain, meanLower);
  EXPECT_NEAR(meanLower[0], mean0[0] + 10, 1e-3);
  EXPECT_NEAR(meanLower[2], mean0[2], 1e-3);

  // Keeping the position: the lower jaw without export transform goes back by its inverse
  // placement, the upper one by its export transform.
  messages.SetAnswer(QMessageBox::Yes);
  vtkNew<vtkTransform> exportTransform;
  exportTransform->Translate(0, 0, -100);
  upper->SetExportTransform(exportTransform);
  answer = folder.filePath("K.stl");
  tree->ExportToStl(false);
  vtkNew<vtkPolyData> kept, keptUpper;
  ReadStlFile(folder.filePath("K_MA_Lower.stl"), kept);
  ReadStlFile(folder.filePath("K_M_Upper.stl"), keptUpper);
  MeanPoint(kept, meanLower);
  EXPECT_NEAR(meanLower[0], mean0[0], 1e-3);
  MeanPoint(keptUpper, mean1);
  EXPECT_NEAR(mean1[2], mean0[2] - 100, 1e-3);
}

// Keeping the position writes designed objects in their jaw's scan frame, as the scan itself is
// written: a crown carrying a library tooth's frame and an abutment without a frame of its own
// follow the scan's placement, not their own (a crown's frame undone would put it on the origin).
TEST_F(ObjectTree, KeepPositionWritesDesignedObjectsInTheScansFrame) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  xMeshLabel* scan = Add("Scan", 0, Cube(0));
  xMeshLabel* crown = Add("Crown 11", 2, Cube(20));
  xMeshLabel* abutment = Add("Abutment 21", 16, Cube(40));
  vtkNew<vtkTransform> toothFrame;
  toothFrame->Translate(20, 30, 40);
  toothFrame->RotateZ(30);
  crown->SetLocalFrame(toothFrame, nullptr);
  QString answer;
  tree->SetSaveFileChooser([&](QWidget*, const QString&) { return answer; });
  vltest::MessageRecorder messages(QMessageBox::Yes);

  struct Case {
    const char* what;
    double scanShift;  // the scan's placement after loading, along z
  };
  for (const Case& c : {Case{"scan where it was loaded", 0}, Case{"scan placed after loading", 5}}) {
    SCOPED_TRACE(c.what);
    vtkNew<vtkTransform> placement;
    placement->Translate(0, 0, c.scanShift);
    scan->SetTransform(placement->GetMatrix());
    std::map<QString, QString> files;  // object name -> file written for it
    for (int row = 0; row < tree->GetGroupRowCount(); ++row) {
      tree->SetContextRow(tree->GetGroupRow(row));
      const std::vector<xVisualObject*> objects = tree->CollectContextObjects();
      answer = folder.filePath(QString("%1_G%2.stl").arg(c.scanShift).arg(row));
      tree->ExportToStl(false);
      for (const xVisualObject* object : objects)
        files[object->GetName()] =
            objects.size() == 1 ? answer
                                : vl::cad::SiblingStlPath(answer, vl::cad::KindAbbreviation(object->GetKind()),
                                                          object->GetName());
    }
    for (xMeshLabel* object : {scan, crown, abutment}) {
      SCOPED_TRACE(object->GetName().toStdString());
      ASSERT_EQ(files.count(object->GetName()), 1u);
      vtkNew<vtkPolyData> written, world;
      ReadStlFile(files[object->GetName()], written);
      object->GetWorldMesh(world);
      ASSERT_GT(written->GetNumberOfPoints(), 0);
      double got[3], expected[3];
      MeanPoint(written, got);
      MeanPoint(world, expected);
      expected[2] -= c.scanShift;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], expected[k], 1e-3) << k;
    }
  }
}

// "Export To Planner": the rows' meshes as one planning object in planner coordinates (the
// inverse of h*p + o), white; without a planner volume a message and nothing.
TEST_F(ObjectTree, ExportToPlannerHandsOneMeshInPlannerCoordinates) {
  Add("Upper", 0, Cube(0));
  Add("Lower", 0, Cube(5));
  tree->SetContextRow(tree->GetGroupRow(0));
  tree->ExportToPlanner();
  ASSERT_EQ(planner.planning.count("Setup/Waxup"), 1u);
  vtkPolyData* mesh = planner.planning["Setup/Waxup"];
  EXPECT_EQ(mesh->GetNumberOfCells(), 24);
  double bounds[6];
  mesh->GetBounds(bounds);
  // CAD x from -1 to 6 is planner (x - 10) / 0.5.
  EXPECT_NEAR(bounds[0], (-1 - 10) / 0.5, 1e-4);
  EXPECT_NEAR(bounds[1], (6 - 10) / 0.5, 1e-4);
  EXPECT_NEAR(bounds[4], (-1 - 30) / 0.5, 1e-4);
  EXPECT_EQ(planner.colors.back(), (std::array<double, 3>{{1, 1, 1}}));

  planner.hasVolume = false;
  planner.planning.clear();
  vltest::MessageRecorder messages;
  tree->ExportToPlanner();
  EXPECT_TRUE(planner.planning.empty());
  EXPECT_EQ(messages.Messages().size(), 1u);
}

// A scan the planner read at its file position p (model units) and then kept there or matched
// (the matching is both its placement A and its registration) comes in as a CAD model.  Kept at
// its original data position it is written in patient millimetres with the matching undone,
// h*p + o: the frame of every mesh file the planner itself writes.  "Export To Planner" hands the
// planner back its placed points A*p.
TEST_F(ObjectTree, APlannerScanKeptInPositionIsWrittenInPatientMillimetres) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString answer;
  tree->SetSaveFileChooser([&](QWidget*, const QString&) { return answer; });
  vltest::MessageRecorder messages(QMessageBox::Yes);
  const double h = 0.5, o[3] = {10, 20, 30};

  struct Case {
    const char* what;
    double angle, shift;  // the matching: a turn about z, then a move along x
  };
  int n = 0;
  for (const Case& c : {Case{"original position", 0, 0}, Case{"matched", 35, 12}}) {
    SCOPED_TRACE(c.what);
    ++n;
    vtkNew<vtkTransform> matching;
    matching->PostMultiply();
    matching->RotateZ(c.angle);
    matching->Translate(c.shift, 0, 0);
    vtkSmartPointer<vtkMatrix4x4> placed = matching->GetMatrix();
    planner.items = {plannerfakes::CubeItem(n, 40, 33, "LowerJaw", placed, {0.5, 0.5, 0.5}, planner.meshes)};
    planner.registrations[plannerfakes::ItemHandle(n)] = placed;
    std::shared_ptr<xMeshLabel> scan = cad.CreateMeshLabelFromPlannerObject(plannerfakes::ItemHandle(n), 47);
    ASSERT_NE(scan, nullptr);
    document->AddObject(scan, false);
    tree->SetContextRow(tree->GetGroupRow(0));
    ASSERT_EQ(tree->CollectContextObjects(), std::vector<xVisualObject*>{scan.get()});

    answer = folder.filePath(QString("kept%1.stl").arg(n));
    tree->ExportToStl(false);
    vtkNew<vtkPolyData> kept;
    ReadStlFile(answer, kept);
    ASSERT_GT(kept->GetNumberOfPoints(), 0);
    double file[6], read[6];
    planner.items[0].polyData->GetBounds(read);  // the unit cube at (40, 2, 3) as the planner read it
    kept->GetBounds(file);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(file[k], h * read[k] + o[k / 2], 1e-4) << k;

    tree->ExportToPlanner();
    ASSERT_EQ(planner.planning.count("Setup/Waxup"), 1u);
    vtkNew<vtkTransformPolyDataFilter> place;
    place->SetInputData(planner.items[0].polyData);
    place->SetTransform(matching);
    place->Update();
    double back[6], expected[6];
    planner.planning["Setup/Waxup"]->GetBounds(back);
    place->GetOutput()->GetBounds(expected);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(back[k], expected[k], 1e-4) << k;

    document->RemoveObjects({scan.get()});
  }
}

// A scan from the planner that a lab gets back as a file (kept at its original data position)
// and then brings into the design again through "Import From File" with "Keep Original
// Position" lands on the scan it came from: the CAD file import reads files in the frame the
// CAD export and the planner's writers use, patient millimetres.  The scan is recentred on its
// pivot as the planner import dialog leaves it.
TEST_F(ObjectTree, AScanWrittenInPlaceComesBackFromFileOntoThePlannerScan) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath("LowerJaw_kept.stl");
  tree->SetSaveFileChooser([&](QWidget*, const QString&) { return file; });
  vltest::MessageRecorder messages(QMessageBox::Yes);
  vtkNew<vtkMatrix4x4> unmatched;
  planner.items = {plannerfakes::CubeItem(1, 40, 33, "LowerJaw", unmatched, {0.5, 0.5, 0.5}, planner.meshes)};
  planner.registrations[plannerfakes::ItemHandle(1)] = unmatched;
  std::shared_ptr<xMeshLabel> scan = cad.CreateMeshLabelFromPlannerObject(plannerfakes::ItemHandle(1), 47);
  ASSERT_NE(scan, nullptr);
  scan->ResetPivot();
  document->AddObject(scan, false);
  tree->SetContextRow(tree->GetGroupRow(0));
  tree->ExportToStl(false);
  ASSERT_TRUE(QFileInfo::exists(file));

  TImportFromFileWidget dialog(true, panel->window());
  dialog.SetFileChooser([&file](QWidget*, const QString&, const QString&) { return QStringList{file}; });
  bool keptChecked = false;
  std::function<void(int)> whenShown = [&](int tries) {
    QTimer::singleShot(10, [&, tries] {
      auto* shown = qobject_cast<TImportFromFileWidget*>(QApplication::activeModalWidget());
      if (!shown) {
        if (tries > 0) whenShown(tries - 1);
        return;
      }
      auto* kinds = shown->findChild<QComboBox*>("cmbObjectType");
      kinds->setCurrentIndex(kinds->findData(66));
      keptChecked = shown->findChild<QToolButton*>("btnKeepOriginalPosition")->isChecked();
      shown->findChild<QPushButton*>("btnOk")->click();
    });
  };
  whenShown(200);
  std::shared_ptr<xMeshLabel> marker = dialog.ImportMesh();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(keptChecked) << "Keep Original Position is the dialog's first choice";
  EXPECT_EQ(marker->GetKind(), 66);
  vtkNew<vtkPolyData> onScan, fromFile;
  scan->GetWorldMesh(onScan);
  marker->GetWorldMesh(fromFile);
  double expected[6], read[6];
  onScan->GetBounds(expected);
  fromFile->GetBounds(read);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(read[k], expected[k], 1e-4) << k;
  document->RemoveObjects({scan.get()});
}

// A file in the frame of a planner scan's data (the file the planner read, in patient
// millimetres), brought in "Same As" that scan, lands on it: kept in place or matched in the
// planner, recentred on its pivot as the planner import dialog leaves it, and moved by the user
// in the design or not.  The scan's transform holds the pivot, not the frame of its data.
TEST_F(ObjectTree, AFileSameAsAPlannerScanLandsOnTheScan) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  vltest::MessageRecorder messages(QMessageBox::Ok);
  const double h = 0.5, o[3] = {10, 20, 30};
  struct Case {
    const char* what;
    double angle, shift;  // the planner's matching: a turn about z, then a move along x
    bool movedByUser;
  };
  int n = 0;
  for (const Case& c : {Case{"original position", 0, 0, false}, Case{"matched", 35, 12, false},
                        Case{"original position, moved by the user", 0, 0, true},
                        Case{"matched, moved by the user", -20, 7, true}}) {
    SCOPED_TRACE(c.what);
    ++n;
    vtkNew<vtkTransform> matching;
    matching->PostMultiply();
    matching->RotateZ(c.angle);
    matching->Translate(c.shift, 0, 0);
    vtkSmartPointer<vtkMatrix4x4> placed = matching->GetMatrix();
    planner.items = {plannerfakes::CubeItem(n, 40, 33, "LowerJaw", placed, {0.5, 0.5, 0.5}, planner.meshes)};
    planner.registrations[plannerfakes::ItemHandle(n)] = placed;
    std::shared_ptr<xMeshLabel> scan = cad.CreateMeshLabelFromPlannerObject(plannerfakes::ItemHandle(n), 47);
    ASSERT_NE(scan, nullptr);
    scan->ResetPivot();
    if (c.movedByUser) {
      vtkNew<vtkTransform> move;
      move->Translate(-6, 4, 9);
      move->RotateY(30);
      scan->ConcatenateTransform(move->GetMatrix(), 2);
    }
    document->AddObject(scan, false);

    // The planner's data as its file holds it: h * p + o.
    vtkNew<vtkTransform> toFile;
    toFile->Translate(o);
    toFile->Scale(h, h, h);
    vtkNew<vtkTransformPolyDataFilter> written;
    written->SetInputData(planner.items[0].polyData);
    written->SetTransform(toFile);
    written->Update();
    const QString file = folder.filePath(QString("LowerJaw%1.stl").arg(n));
    QByteArray bytes;
    WriteBinaryStl(written->GetOutput(), bytes);
    ASSERT_TRUE(vltest::WriteFileBytes(file, bytes));

    TImportFromFileWidget dialog(true, panel->window());
    dialog.SetFileChooser([&file](QWidget*, const QString&, const QString&) { return QStringList{file}; });
    const int reference = scan->GetId();
    std::function<void(int)> whenShown = [&](int tries) {
      QTimer::singleShot(10, [&, tries] {
        auto* shown = qobject_cast<TImportFromFileWidget*>(QApplication::activeModalWidget());
        if (!shown) {
          if (tries > 0) whenShown(tries - 1);
          return;
        }
        auto* sameAs = shown->findChild<QComboBox*>("cmbSameAs");
        sameAs->setCurrentIndex(sameAs->findData(reference));
        shown->findChild<QToolButton*>("btnSameAs")->click();
        shown->findChild<QPushButton*>("btnOk")->click();
      });
    };
    whenShown(200);
    std::shared_ptr<xMeshLabel> marker = dialog.ImportMesh();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(dialog.GetPositionMode(), 1);
    vtkNew<vtkPolyData> onScan, fromFile;
    scan->GetWorldMesh(onScan);
    marker->GetWorldMesh(fromFile);
    // Every corner of the file's cube on a corner of the scan.
    ASSERT_GT(fromFile->GetNumberOfPoints(), 0);
    for (vtkIdType i = 0; i < fromFile->GetNumberOfPoints(); ++i) {
      double nearest = 1e9;
      for (vtkIdType j = 0; j < onScan->GetNumberOfPoints(); ++j)
        nearest = std::min(nearest, std::sqrt(vtkMath::Distance2BetweenPoints(fromFile->GetPoint(i), onScan->GetPoint(j))));
      EXPECT_LT(nearest, 1e-4) << "point " << i;
    }
    document->RemoveObjects({scan.get()});
  }
}

// Without the module's runtime (no undo history, no views) and with a context row that a rebuild
// took away, the tree shows what the document holds and its actions change nothing.
TEST(ObjectTreeAlone, WithoutTheRuntimeOrAContextRowNothingHappens) {
  vltest::App();
  ASSERT_FALSE(xKelmoCAD::Instance().IsCreated());
  QWidget window;
  auto* tree = new TTreeListWidget(&window);
  window.show();
  tree->show();
  tree->Rebuild();
  tree->RefreshStates();
  EXPECT_EQ(tree->GetGroupRowCount(), 0);
  vltest::MessageRecorder messages;
  tree->OnShowContextMenu(QPoint(5, 5));
  EXPECT_EQ(tree->GetContextRow(), nullptr);
  tree->OnRemove();
  tree->OnRename();
  tree->OnChangeColor();
  tree->OnToggleVisibility();
  tree->SetTransparency(0.5);
  tree->ExportToStl(false);
  tree->ExportToPlanner();
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ObjectTree, ARebuildTakesTheContextRowAway) {
  xMeshLabel* upper = Add("Upper", 0);
  tree->SetContextRow(Child(Child(tree->GetGroupRow(0), 0), 0));
  ASSERT_NE(tree->GetContextRow(), nullptr);
  Add("Lower", 0);  // a rebuild
  EXPECT_EQ(tree->GetContextRow(), nullptr);
  tree->OnToggleVisibility();
  EXPECT_TRUE(upper->IsVisible());
  EXPECT_TRUE(tree->CollectContextObjects().empty());
}

// The file names on their own.
TEST(StlExportNames, AbbreviationsAndSafeNames) {
  vltest::App();
  FillCADNameTables();
  EXPECT_EQ(vl::cad::KindAbbreviation(1), "MA");
  EXPECT_EQ(vl::cad::KindAbbreviation(0), "M");
  EXPECT_EQ(vl::cad::KindAbbreviation(87), "BG");
  // Kinds without a display name take their tree heading's initials, never a "?".
  EXPECT_EQ(vl::cad::KindAbbreviation(45), "B");
  EXPECT_EQ(vl::cad::KindAbbreviation(46), "T");
  EXPECT_EQ(vl::cad::KindAbbreviation(9999), "U");
  const struct {
    const char* text;
    const char* safe;
  } names[] = {{"Upper", "Upper"}, {"a/b\\c", "abc"},         {"../x", ".x"},
               {"....", "."},      {"v1.2", "v1.2"},           {"a?b*c:d", "a_b_c_d"},
               {"<\"x\">|", "__x___"}, {"tab\there", "tab_here"}, {"Bone 0 - Bone Graft 2", "Bone 0 - Bone Graft 2"}};
  for (const auto& n : names) EXPECT_EQ(vl::cad::SafeFileNamePart(n.text), n.safe) << n.text;
  EXPECT_EQ(vl::cad::SiblingStlPath("/d/F.stl", "MA", "x"), "/d/F_MA_x.stl");
  EXPECT_EQ(vl::cad::SiblingStlPath("/d/my.scan.stl", "M", "../y"), "/d/my.scan_M_.y.stl");
  EXPECT_EQ(vl::cad::SiblingStlPath("/d/F", "M", "z"), "/d/F_M_z.stl") << "no letters of the name eaten";
  EXPECT_EQ(vl::cad::WithStlSuffix("/d/F"), "/d/F.stl");
  EXPECT_EQ(vl::cad::WithStlSuffix("/d/F.STL"), "/d/F.STL");
  QSet<QString> used;
  EXPECT_EQ(vl::cad::UnusedPath("/d/a.stl", used), "/d/a.stl");
  EXPECT_EQ(vl::cad::UnusedPath("/d/a.stl", used), "/d/a_2.stl");
  EXPECT_EQ(vl::cad::UnusedPath("/d/a.stl", used), "/d/a_3.stl");
}

}  // namespace
