// The guide workflow between planner and CAD module, against a planner scene that records what
// the module asks of it: the planner's models and result volumes come over in the guide frame
// with their tags, changes cross once in each direction, un-exported results leave the planner
// when the module stops, and the operations on all objects of a kind.
#include "GlobalSettings.h"
#include "IxPlannerScene.h"
#include "PlannerSceneFakes.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xPinLabel.h"
#include "xPlannerExchange.h"
#include "xUndoManager.h"
#include "xVisualObjectUndo.h"
#include "xVolumeLabel.h"

#include <QWidget>

#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

using plannerfakes::ItemHandle;
using plannerfakes::MeshHandle;

struct FakePlannerScene : IxPlannerScene {
  bool GetVolumeFrame(double& h, double o[3]) const override {
    h = spacing;
    for (int i = 0; i < 3; ++i) o[i] = offset[i];
    return hasVolume;
  }
  bool IsMaxilla() const override { return true; }
  std::vector<xPlannerSceneItem> GetItems() const override { return items; }
  void DeleteItems(const QString& name) override { deleted.push_back(name); }
  void SetItemVisible(TObject3D* item, bool visible) override { visibility[item] = visible; }
  void SetItemOpacity(TObject3D* item, int percent) override { opacity[item] = percent; }
  void RefreshItemLists() override { ++refreshes; }
  void SetItemPartVisible(TObject3D* item, xPlannerPart part, bool visible) override {
    partVisibility[{item, part}] = visible;
  }
  void SetItemPartOpacity(TObject3D* item, xPlannerPart part, int percent) override {
    partOpacity[{item, part}] = percent;
  }
  void SetItemCenterlineVisible(TObject3D* item, bool visible) override { centerlineVisibility[item] = visible; }
  void SetImplantOpacity(TObject3D* item, int percent) override { implantOpacity[item] = percent; }
  // Records the operations and answers the first operand.
  bool RunMeshBoolean(vtkPolyData* a, vtkPolyData*, vtkPolyData* result, int operation, const QString&) override {
    booleans.push_back(operation);
    if (operation == failingOperation) return false;
    result->DeepCopy(a);
    return true;
  }
  xPlannerSceneItem GetItemPart(TObject3D* item, xPlannerPart part) const override {
    const auto found = parts.find({item, part});
    return found == parts.end() ? xPlannerSceneItem{} : found->second;
  }
  std::vector<xPlannerSceneItem> GetItemCenterline(TObject3D* item) const override {
    const auto found = centerlines.find(item);
    return found == centerlines.end() ? std::vector<xPlannerSceneItem>{} : found->second;
  }
  bool GetItemGuideVolume(TObject3D* item, xPlannerGuideVolume& out) const override {
    const auto found = guideVolumes.find(item);
    if (found == guideVolumes.end()) return false;
    out = found->second;
    return true;
  }
  void SetItemGuideVolume(TObject3D* item, const xPlannerGuideVolume& voxels) override {
    givenVolumes.emplace_back(item, voxels);
  }
  void SetItemPlacement(TObject3D* item, const vtkMatrix4x4& placement) override {
    placements.emplace_back(item, std::vector<double>(&placement.Element[0][0], &placement.Element[0][0] + 16));
  }
  xPlannerSceneItem AddResultItem(const QString& name, vtkPolyData* mesh, const std::array<double, 3>& color,
                                  bool visible, int opacityPercent) override {
    added.name = name;
    added.polyData = vtkPolyData::New();
    added.polyData->DeepCopy(mesh);
    addedMeshes.push_back(vtkSmartPointer<vtkPolyData>::Take(added.polyData));
    added.color = color;
    added.visible = visible;
    added.opacityPercent = opacityPercent;
    added.item = ItemHandle(99);
    added.mesh = MeshHandle(99);
    addedItems.push_back(added);
    return added;
  }

  // An item with a cube mesh of its own.
  void Add(int n, int type, const QString& name, int opacityPercent = 100) {
    items.push_back(Cube(n, type, name, opacityPercent));
  }
  // A part `n` of item `owner`, with a mesh object of its own.
  void AddPart(int owner, xPlannerPart part, int n, bool visible = true) {
    xPlannerSceneItem mesh = Cube(n, 8, QString(), 100);
    mesh.item = ItemHandle(owner);
    mesh.visible = visible;
    parts[{ItemHandle(owner), part}] = mesh;
  }
  xPlannerSceneItem Cube(int n, int type, const QString& name, int opacityPercent) {
    xPlannerSceneItem item = plannerfakes::CubeItem(n, n * 10.0, type, name, actor, {0.2, 0.4, 0.6}, meshes);
    item.opacityPercent = opacityPercent;
    return item;
  }

  double spacing = 0.25;
  double offset[3] = {-40, 12.5, 80};
  bool hasVolume = true;
  vtkNew<vtkMatrix4x4> actor;
  std::vector<vtkSmartPointer<vtkPolyData>> meshes;
  std::vector<xPlannerSceneItem> items;
  std::vector<QString> deleted;
  std::map<TObject3D*, bool> visibility;
  std::map<TObject3D*, int> opacity;
  std::map<std::pair<TObject3D*, xPlannerPart>, bool> partVisibility;
  std::map<std::pair<TObject3D*, xPlannerPart>, int> partOpacity;
  std::map<TObject3D*, bool> centerlineVisibility;
  std::map<TObject3D*, int> implantOpacity;
  int refreshes = 0;
  xPlannerSceneItem added;
  std::vector<xPlannerSceneItem> addedItems;
  std::vector<vtkSmartPointer<vtkPolyData>> addedMeshes;
  std::map<std::pair<TObject3D*, xPlannerPart>, xPlannerSceneItem> parts;
  std::map<TObject3D*, std::vector<xPlannerSceneItem>> centerlines;
  std::map<TObject3D*, xPlannerGuideVolume> guideVolumes;
  std::vector<std::pair<TObject3D*, xPlannerGuideVolume>> givenVolumes;
  std::vector<std::pair<TObject3D*, std::vector<double>>> placements;
  std::vector<int> booleans;
  int failingOperation = -1;  // the boolean that fails, none by default
};

void* Tag(const xVisualObject& object, const char* name) { return object.GetProperty(name).value<void*>(); }

class GuideExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    vtkNew<vtkTransform> t;
    t->RotateZ(30);
    t->Translate(4, -2, 9);
    scene.actor->DeepCopy(t->GetMatrix());
    scene.Add(1, 29, "Scan");
    scene.Add(2, 33, "Tray", 50);  // in the guide workflow an object named "Tray" is a model
    scene.Add(3, 33, "Undercut");
    scene.Add(4, 33, "Surgical Guide");
    cad().SetPlannerScene(&scene);
    window = std::make_unique<QWidget>();
    mainWindow = window.get();
  }
  void TearDown() override {
    cad().StopModule();
    cad().SetPlannerScene(nullptr);
    CloseGlobalSettings();
  }
  static xKelmoCAD& cad() { return xKelmoCAD::Instance(); }
  std::vector<std::shared_ptr<xVisualObject>>& objects() { return cad().GetDocument()->GetObjects(); }

  FakePlannerScene scene;
  std::unique_ptr<QWidget> window;
  QWidget* mainWindow = nullptr;
};

}  // namespace

TEST_F(GuideExchange, LoadBuildsModelsAndVolumesInTheGuideFrame) {
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(MeshHandle(1), false);
  ASSERT_EQ(objects().size(), 4u);
  EXPECT_FALSE(cad().AreGuideResultsExported());

  const struct {
    int kind;
    const char* name;
    int source;
  } expected[] = {{0, "Model", 1}, {0, "Model", 2}, {25, "Surgical Guide", 3}, {27, "Surgical Guide", 4}};
  for (size_t i = 0; i < objects().size(); ++i) {
    const xVisualObject& object = *objects()[i];
    EXPECT_EQ(object.GetKind(), expected[i].kind) << i;
    EXPECT_EQ(object.GetName(), expected[i].name) << i;
    EXPECT_EQ(Tag(object, "KelmoObject"), ItemHandle(expected[i].source)) << i;
    EXPECT_EQ(Tag(object, "KelmoPolyObject"), MeshHandle(expected[i].source)) << i;
  }
  EXPECT_DOUBLE_EQ(objects()[1]->GetOpacity(), 0.5);
  EXPECT_NE(dynamic_cast<xVolumeLabel*>(objects()[3].get()), nullptr);
  EXPECT_EQ(cad().FindVolumeLabelOfKind(27), objects()[3].get());
  // The last volume loaded is the selection.
  ASSERT_EQ(cad().GetDocument()->GetSelection().size(), 1u);
  EXPECT_EQ(cad().GetDocument()->GetSelection()[0], objects()[3].get());

  // The model's points are h*(A*p) - o/h, and the export's way back returns the planner points.
  auto* model = dynamic_cast<xMeshLabel*>(objects()[0].get());
  ASSERT_NE(model, nullptr);
  vtkPolyData* planner = scene.meshes[0];
  ASSERT_EQ(model->GetMesh()->GetNumberOfPoints(), planner->GetNumberOfPoints());
  vtkNew<vtkTransform> back;
  MakeGuideFrame(back, scene.actor, scene.spacing, scene.offset, true);
  for (vtkIdType i = 0; i < planner->GetNumberOfPoints(); ++i) {
    double p[4] = {0, 0, 0, 1}, a[4], q[3], r[3];
    planner->GetPoint(i, p);
    scene.actor->MultiplyPoint(p, a);
    model->GetMesh()->GetPoint(i, q);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], scene.spacing * a[k] - scene.offset[k] / scene.spacing, 1e-9);
    back->TransformPoint(q, r);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[k], p[k], 1e-4);
  }
  // Nothing the load added went back to the planner as a deletion.
  EXPECT_TRUE(scene.deleted.empty());
}

// The guide and tray steps' tools are the module's everywhere it runs.  The planner's results
// the load took over are not what the module made meanwhile: leaving unexported keeps them.
TEST_F(GuideExchange, LeavingUnexportedKeepsThePlannersLoadedResults) {
  EXPECT_TRUE(xKelmoCAD::StartsInLayout(27));
  EXPECT_FALSE(cad().RunsGuideTools()) << "not while stopped";
  for (const int layout : {27, 28, 33, 34, 35}) {
    SCOPED_TRACE(layout);
    scene.deleted.clear();
    ASSERT_NE(cad().StartModule(nullptr, mainWindow, layout), nullptr);
    EXPECT_TRUE(cad().RunsGuideTools());
    if (xKelmoCAD::GetModeForLayout(layout) == 1) {
      cad().LoadGuideObjects(nullptr, false);
      EXPECT_EQ(objects().size(), 4u);
      EXPECT_NE(cad().FindVolumeLabelOfKind(25), nullptr) << "the planner's undercut comes over";
    }
    cad().StopModule();
    EXPECT_TRUE(scene.deleted.empty());
  }
}

TEST_F(GuideExchange, TrayModeTakesTheTrayNamesAndKinds) {
  scene.items[2].name = "Tray Undercut";
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 28), nullptr);
  cad().LoadGuideObjects(nullptr, true);
  std::vector<int> kinds;
  for (const auto& object : objects()) kinds.push_back(object->GetKind());
  // "Surgical Guide" is a model in the tray workflow, "Tray" the tray.
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 26, 28}));
  EXPECT_EQ(Tag(*objects()[1], "KelmoObject"), ItemHandle(4));
  // "Edit existing Tray" left without export: the planner's tray and its undercut stay.
  cad().StopModule();
  EXPECT_TRUE(scene.deleted.empty());
}

// Leaving without export deletes only planner results that came after a load that ran: a stopped
// module, a missing volume, a later stop without load or results the load took over (an edit
// that was cancelled) delete nothing.
TEST_F(GuideExchange, StopDeletesOnlyResultsMadeAfterALoadThatRan) {
  cad().LoadGuideObjects(nullptr, false);
  EXPECT_TRUE(cad().AreGuideResultsExported());
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().StopModule();
  EXPECT_TRUE(scene.deleted.empty());

  scene.hasVolume = false;
  cad().StartModule(nullptr, mainWindow, 27);
  cad().LoadGuideObjects(nullptr, false);
  EXPECT_TRUE(objects().empty());
  cad().StopModule();
  EXPECT_TRUE(scene.deleted.empty());

  scene.hasVolume = true;
  cad().StartModule(nullptr, mainWindow, 27);
  cad().LoadGuideObjects(nullptr, false);
  cad().StopModule();
  EXPECT_TRUE(scene.deleted.empty()) << "the loaded undercut and guide are the planner's as they were";

  // A guide that reached the planner after the load is stale; the loaded undercut is not.
  cad().StartModule(nullptr, mainWindow, 27);
  cad().LoadGuideObjects(nullptr, false);
  scene.Add(5, 33, "Surgical Guide");
  cad().StopModule();
  EXPECT_EQ(scene.deleted, (std::vector<QString>{"Surgical Guide"}));
  scene.items.pop_back();
  scene.deleted.clear();
  cad().StartModule(nullptr, mainWindow, 27);
  cad().StopModule();
  EXPECT_TRUE(scene.deleted.empty());
}

TEST_F(GuideExchange, PropertiesCrossOnceEachWay) {
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  xVisualObject* model = objects()[0].get();

  // CAD to planner: the opacity as truncated percentage, the visibility as it is.
  const struct {
    double fraction;
    int percent;
  } cases[] = {{0.42, 42}, {0.999, 99}};
  for (const auto& c : cases) {
    model->SetOpacity(c.fraction);
    NotifyVisualObjectPropertyChanged(model, kPropertyOpacity);
    EXPECT_EQ(scene.opacity[ItemHandle(1)], c.percent) << c.fraction;
  }
  model->SetVisible(false);
  NotifyVisualObjectPropertyChanged(model, kPropertyVisible);
  EXPECT_EQ(scene.visibility[ItemHandle(1)], false);
  EXPECT_GT(scene.refreshes, 0);

  // Planner to CAD: the change arrives, and what the module announces about it does not travel
  // back (its source is the main window).
  scene.opacity.clear();
  scene.visibility.clear();
  cad().ForwardMeshOpacity(MeshHandle(1), 0.3, nullptr);
  EXPECT_TRUE(model->IsVisible());
  EXPECT_DOUBLE_EQ(model->GetOpacity(), 0.3);
  cad().ForwardMeshVisibility(MeshHandle(2), false, nullptr);
  EXPECT_FALSE(objects()[1]->IsVisible());
  EXPECT_TRUE(scene.opacity.empty());
  EXPECT_TRUE(scene.visibility.empty());

  // A planner change the module made itself is not sent back to the CAD object.
  cad().ForwardMeshOpacity(MeshHandle(1), 0.8, mainWindow);
  EXPECT_DOUBLE_EQ(model->GetOpacity(), 0.3);
}

TEST_F(GuideExchange, NothingCrossesInReconstructionLayouts) {
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 40), nullptr);
  auto model = std::make_shared<xMeshLabel>("Model", 0, cad().GetDocument()->NextObjectId(), nullptr, false);
  model->SetProperty("KelmoObject", QVariant::fromValue(static_cast<void*>(ItemHandle(1))));
  model->SetProperty("KelmoPolyObject", QVariant::fromValue(static_cast<void*>(MeshHandle(1))));
  cad().GetDocument()->AddObject(model, false);
  model->SetOpacity(0.5);
  NotifyVisualObjectPropertyChanged(model.get(), kPropertyOpacity);
  cad().ForwardMeshVisibility(MeshHandle(1), false, nullptr);
  EXPECT_TRUE(scene.opacity.empty());
  EXPECT_TRUE(model->IsVisible());
}

// A guide removed from the document takes the planner's item along when the notification comes
// while it is still there; afterwards nothing is found and nothing happens.
TEST_F(GuideExchange, RemovedGuideTakesItsPlannerItem) {
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  const int guideId = objects()[3]->GetId();
  cad().OnObjectsChanged(2, guideId);
  EXPECT_EQ(scene.deleted, (std::vector<QString>{"Surgical Guide"}));
  scene.deleted.clear();
  cad().DeleteObjectsOfKind(27);
  cad().OnObjectsChanged(2, guideId);
  EXPECT_TRUE(scene.deleted.empty());
  // A model's removal is no guide result.
  cad().OnObjectsChanged(2, objects()[0]->GetId());
  EXPECT_TRUE(scene.deleted.empty());
}

TEST_F(GuideExchange, OperationsOnAllObjectsOfAKind) {
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(MeshHandle(1), false);
  xDocument& document = *cad().GetDocument();
  // A guide added with undo must not come back after it was deleted for good.
  auto second = std::make_shared<xVolumeLabel>("Surgical Guide", 27, document.NextObjectId());
  document.AddObject(second, true);
  ASSERT_TRUE(cad().CanUndo());
  EXPECT_TRUE(cad().HasObjectOfKind(27));

  document.SetSelection({objects()[0].get()}, nullptr, false);
  cad().SelectObjectsOfKind(25);
  ASSERT_EQ(document.GetSelection().size(), 2u);
  EXPECT_EQ(document.GetSelection()[1]->GetKind(), 25);

  cad().SetKindVisible(25, false);
  EXPECT_FALSE(objects()[2]->IsVisible());
  cad().ShowObjectsOfKind(25);
  EXPECT_TRUE(objects()[2]->IsVisible());

  cad().DeleteObjectsOfKind(27);
  EXPECT_FALSE(cad().HasObjectOfKind(27));
  EXPECT_EQ(cad().FindVolumeLabelOfKind(27), nullptr);
  EXPECT_EQ(objects().size(), 3u);
  while (cad().CanUndo()) cad().Undo();
  EXPECT_FALSE(cad().HasObjectOfKind(27));
  EXPECT_EQ(document.GetSelection().size(), 2u);
}

// A guide mesh made in the module replaces the planner's guide item: the new item gets the mesh
// in planner coordinates (handed over in memory) with the object's looks, and the object its
// tags.  A guide volume without mesh leaves the planner item alone.
TEST_F(GuideExchange, AddedGuideMeshReplacesThePlannerItem) {
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  xDocument& document = *cad().GetDocument();
  document.AddObject(std::make_shared<xVolumeLabel>("Surgical Guide", 27, document.NextObjectId()), false);
  EXPECT_TRUE(scene.deleted.empty());

  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(3, -4, 5);
  cube->Update();
  auto guide = std::make_shared<xMeshLabel>("Surgical Guide", 27, document.NextObjectId(), cube->GetOutput(), false);
  guide->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
  guide->SetOpacity(0.42);
  document.AddObject(guide, false);
  EXPECT_EQ(scene.deleted, (std::vector<QString>{"Surgical Guide"}));
  EXPECT_EQ(scene.added.name, "Surgical Guide");
  EXPECT_EQ(scene.added.opacityPercent, 42);
  EXPECT_DOUBLE_EQ(scene.added.color[1], 0.5);
  ASSERT_NE(scene.added.polyData, nullptr);
  ASSERT_EQ(scene.added.polyData->GetNumberOfPoints(), guide->GetMesh()->GetNumberOfPoints());
  vtkNew<vtkTransform> load;
  MakeGuideFrame(load, nullptr, scene.spacing, scene.offset, false);
  for (vtkIdType i = 0; i < guide->GetMesh()->GetNumberOfPoints(); ++i) {
    double p[3], q[3], c[3];
    scene.added.polyData->GetPoint(i, p);
    load->TransformPoint(p, q);
    guide->GetMesh()->GetPoint(i, c);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], c[k], 1e-4);
  }
  EXPECT_EQ(Tag(*guide, "KelmoObject"), ItemHandle(99));
  EXPECT_EQ(Tag(*guide, "KelmoPolyObject"), MeshHandle(99));
}

// The fake keeps deleted items: the replacement's planner item stands where the loaded guide
// stood, as one made at a deleted item's address would.  It is the module's, and goes on a stop
// without export.
TEST_F(GuideExchange, AGuideReplacedInTheModuleGoesOnStopAtTheLoadedItemsAddress) {
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  xDocument& document = *cad().GetDocument();
  vtkNew<vtkCubeSource> cube;
  cube->Update();
  document.AddObject(std::make_shared<xMeshLabel>("Surgical Guide", 27, document.NextObjectId(), cube->GetOutput(), false),
                     false);
  ASSERT_EQ(scene.deleted, (std::vector<QString>{"Surgical Guide"}));
  cad().StopModule();
  EXPECT_EQ(scene.deleted, (std::vector<QString>{"Surgical Guide", "Surgical Guide"})) << "the loaded undercut stays";
}

// Implants and fixation pins come over as pin labels with their parts as sub-labels: the guide
// parts hidden and standing for the implant, the sleeve as visible as it was, the prosthetic
// parts with their own looks; the support diameter by kind.
TEST_F(GuideExchange, ImplantsAndPinsBecomePinLabelsWithTheirParts) {
  scene.Add(5, 8, "11", 50);
  scene.AddPart(5, xPlannerPart::Sleeve, 6, false);
  scene.AddPart(5, xPlannerPart::UpperExtrusion, 7);
  scene.AddPart(5, xPlannerPart::LowerExtrusion, 8);
  scene.AddPart(5, xPlannerPart::Abutment, 9);
  scene.AddPart(5, xPlannerPart::SleeveSupport, 11);
  xPlannerSceneItem& support = scene.parts[{ItemHandle(5), xPlannerPart::SleeveSupport}];
  support.hasSupport = true;
  support.supportPoint = {4, -8, 120};
  support.supportDirection = {0, 0, -2};
  support.supportLengthMm = 3;
  scene.Add(10, 31, "P1");
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  std::vector<int> kinds;
  for (const auto& object : objects()) kinds.push_back(object->GetKind());
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 33, 33, 25, 27}));

  auto* implant = dynamic_cast<xPinLabel*>(objects()[2].get());
  auto* pin = dynamic_cast<xPinLabel*>(objects()[3].get());
  ASSERT_TRUE(implant && pin);
  EXPECT_EQ(implant->GetName(), "11");
  EXPECT_DOUBLE_EQ(implant->GetOpacity(), 0.5);
  EXPECT_FALSE(implant->IsPin());
  EXPECT_DOUBLE_EQ(implant->GetSupportDiameter(), 10);
  EXPECT_TRUE(pin->IsPin());
  EXPECT_DOUBLE_EQ(pin->GetSupportDiameter(), 5);
  EXPECT_TRUE(pin->GetSubLabels().empty());
  // The support in the guide frame: h p - o / h, the direction normalised, twice the length.
  const double h = scene.spacing;
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(implant->GetPosition()[k], h * support.supportPoint[k] - scene.offset[k] / h);
  EXPECT_EQ(implant->GetAxis(), (std::array<double, 3>{0, 0, -1}));
  EXPECT_DOUBLE_EQ(implant->GetLength(), 6);

  const struct {
    int kind;
    bool visible;
    int polySource;
  } subs[] = {{35, false, 6}, {34, false, 5}, {37, false, 5}, {38, false, 5}, {36, true, 9}};
  ASSERT_EQ(implant->GetSubLabels().size(), std::size(subs));
  for (const auto& s : subs) {
    const xVisualLabel* sub = implant->GetSubLabel(s.kind);
    ASSERT_NE(sub, nullptr) << s.kind;
    EXPECT_EQ(sub->GetName(), "SubLabel");
    EXPECT_EQ(sub->IsVisible(), s.visible) << s.kind;
    EXPECT_EQ(Tag(*sub, "KelmoPolyObject"), MeshHandle(s.polySource)) << s.kind;
    EXPECT_EQ(Tag(*sub, "KelmoObject"), ItemHandle(5)) << s.kind;
  }
  // The sub-labels of a kind show and hide with the kind.
  cad().SetKindVisible(38, true);
  EXPECT_TRUE(implant->GetSubLabel(38)->IsVisible());
  EXPECT_FALSE(implant->GetSubLabel(37)->IsVisible());
  cad().SetKindVisibility(37, true, false);
  EXPECT_TRUE(implant->GetSubLabel(37)->IsVisible());
  cad().SetKindVisibility(37, false, false);

  // A new sleeve offset brings the planner's extrusions over again.
  vtkNew<vtkCubeSource> longer;
  longer->SetCenter(7, 2, 3);
  longer->SetZLength(6);
  longer->Update();
  scene.parts[{ItemHandle(5), xPlannerPart::UpperExtrusion}].polyData = longer->GetOutput();
  const double before = implant->GetSubLabel(37)->GetMesh()->GetLength();
  cad().OnSleeveOffsetChanged();
  EXPECT_GT(implant->GetSubLabel(37)->GetMesh()->GetLength(), before * 1.5);
  EXPECT_FALSE(implant->GetSubLabel(37)->IsVisible());
}

// The support diameters come from the guide settings, by kind, when the pins are loaded and
// again when the settings change; a change for one kind rebuilds only that kind's supports.
TEST_F(GuideExchange, SupportDiametersFollowTheGuideSettings) {
  WriteSettingDouble("Guides", "PIN_SLEEVE_SUPPORT_DIAMETER", 4);
  WriteSettingDouble("Guides", "IMPLANT_SLEEVE_SUPPORT_DIAMETER", 7.5);
  scene.Add(5, 8, "11", 50);
  scene.Add(10, 31, "P1");
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  auto* implant = dynamic_cast<xPinLabel*>(objects()[2].get());
  auto* pin = dynamic_cast<xPinLabel*>(objects()[3].get());
  ASSERT_TRUE(implant && pin);
  EXPECT_DOUBLE_EQ(implant->GetSupportDiameter(), 7.5);
  EXPECT_DOUBLE_EQ(pin->GetSupportDiameter(), 4);

  pin->SetLength(6);
  WriteSettingDouble("Guides", "PIN_SLEEVE_SUPPORT_DIAMETER", 3);
  cad().SetSleeveSupportDiameters(true);
  EXPECT_DOUBLE_EQ(pin->GetSupportDiameter(), 3);
  const xVisualLabel* support = pin->GetSubLabel(34);
  ASSERT_NE(support, nullptr) << "the pin's support is rebuilt";
  double bounds[6];
  support->GetMesh()->GetBounds(bounds);
  EXPECT_NEAR(bounds[1] - bounds[0], 3, 1e-3);
  EXPECT_EQ(implant->GetSubLabel(34), nullptr) << "the implants' supports stay as they were";
  WriteSettingDouble("Guides", "PIN_SLEEVE_SUPPORT_DIAMETER", 5);
  WriteSettingDouble("Guides", "IMPLANT_SLEEVE_SUPPORT_DIAMETER", 10);
}

// The implant's two centerline tubes become one sub-label (43) placed by the second tube, in the
// implant's colour with the item's opacity and centerline visibility, and follow the planner.
TEST_F(GuideExchange, TheCenterlineFollowsTheImplantsOpacityAndVisibility) {
  scene.Add(5, 8, "11", 50);
  scene.items.back().color = {0.9, 0.1, 0.3};
  vtkNew<vtkMatrix4x4> raised;
  raised->DeepCopy(scene.actor);
  raised->SetElement(2, 3, raised->GetElement(2, 3) + 5);
  std::vector<xPlannerSceneItem> tubes = {scene.Cube(12, 8, QString(), 0), scene.Cube(13, 8, QString(), 0)};
  for (auto& tube : tubes) {
    tube.mesh = nullptr;
    tube.visible = false;
  }
  tubes[1].actorMatrix = raised;
  scene.centerlines[ItemHandle(5)] = tubes;
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  auto* implant = dynamic_cast<xPinLabel*>(objects()[2].get());
  ASSERT_NE(implant, nullptr);
  xVisualLabel* centerline = implant->GetSubLabel(43);
  ASSERT_NE(centerline, nullptr);
  EXPECT_EQ(Tag(*centerline, "KelmoObject"), ItemHandle(5));
  EXPECT_EQ(Tag(*centerline, "KelmoPolyObject"), MeshHandle(5)) << "it stands for the implant";
  const std::array<float, 4> colour = centerline->GetColor();
  EXPECT_FLOAT_EQ(colour[0], 0.9f);
  EXPECT_FLOAT_EQ(colour[2], 0.3f);
  EXPECT_DOUBLE_EQ(centerline->GetOpacity(), 0);
  EXPECT_FALSE(centerline->IsVisible());
  // Both cubes (at x = 120 and 130), each through G after the second tube's placement.
  vtkNew<vtkTransform> frame;
  MakeGuideFrame(frame, raised, scene.spacing, scene.offset, false);
  double bounds[6], boxLow[3], boxHigh[3];
  centerline->GetMesh()->GetBounds(bounds);
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {corner & 1 ? 130.5 : 119.5, corner & 2 ? 2.5 : 1.5, corner & 4 ? 3.5 : 2.5};
    double q[3];
    frame->TransformPoint(p, q);
    for (int k = 0; k < 3; ++k) {
      boxLow[k] = corner ? std::min(boxLow[k], q[k]) : q[k];
      boxHigh[k] = corner ? std::max(boxHigh[k], q[k]) : q[k];
    }
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(bounds[2 * k], boxLow[k], 1e-4) << k;
    EXPECT_NEAR(bounds[2 * k + 1], boxHigh[k], 1e-4) << k;
  }
  EXPECT_NE(centerline->GetMesh()->GetPointData()->GetNormals(), nullptr);

  // The planner's 0 % -> 30 % shows the centerline at 0.3; back to 0 % keeps it shown.
  cad().ForwardCenterlineOpacity(ItemHandle(5), 0.3, nullptr);
  EXPECT_TRUE(centerline->IsVisible());
  EXPECT_DOUBLE_EQ(centerline->GetOpacity(), 0.3);
  cad().ForwardCenterlineOpacity(ItemHandle(5), 0, nullptr);
  EXPECT_TRUE(centerline->IsVisible());
  EXPECT_DOUBLE_EQ(centerline->GetOpacity(), 0);
  cad().ForwardCenterlineVisibility(ItemHandle(5), false, nullptr);
  EXPECT_FALSE(centerline->IsVisible());
  // Changes the module made itself, and other items, leave it alone.
  cad().ForwardCenterlineVisibility(ItemHandle(5), true, mainWindow);
  cad().ForwardCenterlineOpacity(ItemHandle(1), 0.8, nullptr);
  EXPECT_FALSE(centerline->IsVisible());
  EXPECT_DOUBLE_EQ(centerline->GetOpacity(), 0);
  // CAD to planner: the centerline's visibility is the implant's centerline, its opacity the
  // implant's own (which the tubes follow), not the implant mesh's.
  scene.opacity.clear();
  scene.visibility.clear();
  centerline->SetOpacity(0.6);
  cad().OnObjectPropertyChanged(kPropertyOpacity, centerline, nullptr);
  EXPECT_EQ(scene.implantOpacity[ItemHandle(5)], 60);
  centerline->SetVisible(true);
  cad().OnObjectPropertyChanged(kPropertyVisible, centerline, nullptr);
  EXPECT_EQ(scene.centerlineVisibility[ItemHandle(5)], true);
  EXPECT_TRUE(scene.opacity.empty());
  EXPECT_TRUE(scene.visibility.empty());
}

TEST(PinLabel, TheSupportIsACylinderAlongThePinFromItsOrigin) {
  vltest::App();
  xPinLabel pin("11", xPinLabel::kKind, 1, nullptr);
  pin.SetSupportDiameter(10);
  pin.SetLength(8);
  pin.SetPosition({1, 2, 3});
  pin.SetAxis({1, 0, 0});
  xKelmoCAD::RebuildSleeveSupport(&pin);
  const xVisualLabel* support = pin.GetSubLabel(34);
  ASSERT_NE(support, nullptr);
  double bounds[6];
  support->GetMesh()->GetBounds(bounds);
  // Radius 5 across the direction, 0 to 4 along it.
  EXPECT_NEAR(bounds[0], 1, 1e-4);
  EXPECT_NEAR(bounds[1], 5, 1e-4);
  EXPECT_NEAR(bounds[2], 2 - 5, 1e-3);
  EXPECT_NEAR(bounds[3], 2 + 5, 1e-3);
  EXPECT_NEAR(bounds[4], 3 - 5, 1e-3);
  EXPECT_NEAR(bounds[5], 3 + 5, 1e-3);
}

namespace {

// A ball of the radius about the centre as voxels (positive inside), on a grid of the spacing.
void FillBall(xVolumeLabel& label, const double centre[3], double radius, double spacing) {
  const int n = int(2 * radius / spacing) + 6;
  const int dims[3] = {n, n, n};
  const double step[3] = {spacing, spacing, spacing};
  const double origin[3] = {centre[0] - n / 2 * spacing, centre[1] - n / 2 * spacing, centre[2] - n / 2 * spacing};
  ASSERT_TRUE(label.SetGrid(dims, step, origin));
  for (int z = 0; z < n; ++z)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double p[3] = {origin[0] + x * spacing, origin[1] + y * spacing, origin[2] + z * spacing};
        const double d = std::sqrt(std::pow(p[0] - centre[0], 2) + std::pow(p[1] - centre[1], 2) +
                                   std::pow(p[2] - centre[2], 2));
        label.GetVolumeValues()[size_t(x + n * (y + n * z))] = radius - d;
      }
}

}  // namespace

// On Next the guide and its undercut go back as the planner's "Surgical Guide" and hidden
// "Undercut", in planner coordinates through the model's frame, each pin's channel cut out; the
// results then count as exported.  Without an undercut, or while the planner's tools are in
// charge, nothing goes back.
TEST_F(GuideExchange, TheGuideGoesBackToThePlannerOnNext) {
  scene.Add(5, 8, "11");
  scene.AddPart(5, xPlannerPart::UpperExtrusion, 7);
  scene.AddPart(5, xPlannerPart::LowerExtrusion, 8);
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 28), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  xVolumeLabel* guide = cad().FindVolumeLabelOfKind(27);
  xVolumeLabel* undercut = cad().FindVolumeLabelOfKind(25);
  ASSERT_TRUE(guide && undercut);
  const double centre[3] = {3, -4, 12};
  FillBall(*guide, centre, 4, 0.5);
  guide->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
  guide->SetOpacity(0.42);

  // No surface of the undercut yet: nothing goes back.
  cad().UpdateSurgicalGuide();
  EXPECT_TRUE(scene.addedItems.empty());
  EXPECT_FALSE(cad().AreGuideResultsExported());

  FillBall(*undercut, centre, 2, 0.5);
  undercut->SetProperty("ModelId", objects()[0]->GetId());
  objects()[0]->SetVisible(false);
  scene.deleted.clear();
  cad().UpdateSurgicalGuide();
  EXPECT_TRUE(objects()[0]->IsVisible());  // the undercut's model shows again
  EXPECT_EQ(scene.deleted, (std::vector<QString>{"Surgical Guide", "Undercut"}));
  ASSERT_EQ(scene.addedItems.size(), 2u);
  EXPECT_EQ(scene.addedItems[0].name, "Surgical Guide");
  EXPECT_EQ(scene.addedItems[0].opacityPercent, 42);
  EXPECT_NEAR(scene.addedItems[0].color[1], 0.5, 1e-9);
  EXPECT_EQ(scene.addedItems[1].name, "Undercut");
  // Both come back in the model's object space and take its placement, so they sit on the model.
  const std::vector<double> model(&scene.actor->Element[0][0], &scene.actor->Element[0][0] + 16);
  ASSERT_EQ(scene.placements.size(), 2u);
  for (const auto& [item, matrix] : scene.placements) {
    EXPECT_EQ(item, ItemHandle(99));
    EXPECT_EQ(matrix, model);
  }
  EXPECT_EQ(scene.visibility[ItemHandle(99)], false);
  // The implant's channel: the union of its extrusions, then the guide minus it.
  EXPECT_EQ(scene.booleans, (std::vector<int>{0, 2}));
  EXPECT_TRUE(cad().AreGuideResultsExported());

  // Back through the model's guide frame, the guide's points lie on the ball again.
  vtkNew<vtkTransform> frame;
  MakeGuideFrame(frame, scene.actor, scene.spacing, scene.offset, false);
  vtkPolyData* planner = scene.addedMeshes[0];
  ASSERT_GT(planner->GetNumberOfPoints(), 100);
  for (vtkIdType i = 0; i < planner->GetNumberOfPoints(); ++i) {
    double p[3], q[3];
    planner->GetPoint(i, p);
    frame->TransformPoint(p, q);
    const double r = std::sqrt(std::pow(q[0] - centre[0], 2) + std::pow(q[1] - centre[1], 2) +
                               std::pow(q[2] - centre[2], 2));
    EXPECT_NEAR(r, 4, 0.05) << i;
  }
  scene.deleted.clear();
  cad().StopModule();
  EXPECT_TRUE(scene.deleted.empty());
}

// A sleeve channel that cannot be cut must not leave a guide without its drill channel passing
// for the finished one: nothing goes back, the planner's items stay, the step says it failed.
TEST_F(GuideExchange, AGuideWhoseSleeveChannelCannotBeCutIsNotHandedOn) {
  scene.Add(5, 8, "11");
  scene.AddPart(5, xPlannerPart::UpperExtrusion, 7);
  scene.AddPart(5, xPlannerPart::LowerExtrusion, 8);
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 28), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  xVolumeLabel* guide = cad().FindVolumeLabelOfKind(27);
  xVolumeLabel* undercut = cad().FindVolumeLabelOfKind(25);
  ASSERT_TRUE(guide && undercut);
  const double centre[3] = {3, -4, 12};
  FillBall(*guide, centre, 4, 0.5);
  FillBall(*undercut, centre, 2, 0.5);
  const xVolumeLabel* guideBefore = guide;

  for (int failing : {0, 2}) {
    SCOPED_TRACE(failing);
    scene.failingOperation = failing;
    scene.booleans.clear();
    scene.deleted.clear();
    scene.addedItems.clear();
    EXPECT_FALSE(cad().UpdateSurgicalGuide());
    EXPECT_TRUE(scene.deleted.empty());
    EXPECT_TRUE(scene.addedItems.empty());
    EXPECT_TRUE(scene.givenVolumes.empty());
    EXPECT_FALSE(cad().AreGuideResultsExported());
    EXPECT_EQ(cad().FindVolumeLabelOfKind(27), guideBefore);
  }
  // Once the booleans work, the same guide goes back.
  scene.failingOperation = -1;
  EXPECT_TRUE(cad().UpdateSurgicalGuide());
  EXPECT_EQ(scene.addedItems.size(), 2u);
  EXPECT_TRUE(cad().AreGuideResultsExported());
  cad().StopModule();
}

// The tray undercut's offset regions and an undercut's thickness against its model switch on
// and off; an undercut without model changes nothing and answers no range.
TEST_F(GuideExchange, TheUndercutColouringsSwitchOnAndOff) {
  scene.Add(5, 33, "Scan");
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 28), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  xDocument& document = *cad().GetDocument();
  auto undercut = std::make_shared<xVolumeLabel>("Surgical Guide", 26, document.NextObjectId());
  const double centre[3] = {50, 2, 3};
  FillBall(*undercut, centre, 2, 0.5);
  undercut->UpdatePipeline();
  document.AddObject(undercut, false);
  vtkPointData* points = undercut->GetMesh()->GetPointData();
  ASSERT_GT(undercut->GetMesh()->GetNumberOfPoints(), 0);

  cad().SetTrayRegionsDisplay(true);
  ASSERT_NE(points->GetArray("OffsetRegions"), nullptr);
  EXPECT_EQ(points->GetArray("OffsetRegions")->GetRange()[1], 0);
  cad().SetTrayRegionsDisplay(false);
  EXPECT_EQ(points->GetArray("OffsetRegions"), nullptr);

  // The guide's undercut the load made comes first.
  xVolumeLabel* guideUndercut = cad().FindVolumeLabelOfKind(25);
  ASSERT_NE(guideUndercut, nullptr);
  FillBall(*guideUndercut, centre, 2, 0.5);
  guideUndercut->UpdatePipeline();
  vtkPointData* surface = guideUndercut->GetMesh()->GetPointData();
  EXPECT_FALSE(cad().SetUndercutThicknessDisplay(true).has_value());
  EXPECT_EQ(surface->GetArray("Thickness"), nullptr);
  EXPECT_FALSE(guideUndercut->IsThicknessShown());

  // Against the loaded scan model.
  guideUndercut->SetProperty("ModelId", objects()[0]->GetId());
  const auto range = cad().SetUndercutThicknessDisplay(true);
  ASSERT_TRUE(range.has_value());
  EXPECT_LE(range->first, range->second);
  EXPECT_TRUE(guideUndercut->IsThicknessShown());
  EXPECT_NE(surface->GetArray("Thickness"), nullptr);
  EXPECT_EQ(points->GetArray("Thickness"), nullptr);
  EXPECT_FALSE(cad().SetUndercutThicknessDisplay(false).has_value());
  EXPECT_FALSE(guideUndercut->IsThicknessShown());
  EXPECT_EQ(guideUndercut->GetMesh()->GetPointData()->GetArray("Thickness"), nullptr);
}

namespace {

// Planner voxels of a ball of the radius around the centre (grid step 1, 9 voxels a side), with a
// mask counting the voxels.
xPlannerGuideVolume PlannerBall(const double centre[3], double radius) {
  xPlannerGuideVolume voxels;
  voxels.volume = vtkSmartPointer<vtkImageData>::New();
  voxels.volume->SetDimensions(9, 9, 9);
  voxels.volume->SetOrigin(centre[0] - 4, centre[1] - 4, centre[2] - 4);
  voxels.volume->SetSpacing(1, 1, 1);
  voxels.volume->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = static_cast<double*>(voxels.volume->GetScalarPointer());
  for (int z = 0; z < 9; ++z)
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        const int i = x + 9 * (y + 9 * z);
        values[i] = radius - std::hypot(x - 4.0, y - 4.0, z - 4.0);
        voxels.mask.push_back(i);
      }
  return voxels;
}

}  // namespace

// The planner's guide and undercut voxels come over into their volume labels, placed like their
// items' meshes, mask and all, with the block-out settings they were made with; on Next they go
// back with the new items, unchanged, when the way back keeps the grid (labels made on the model
// they are exported with), and resampled onto the planner's axes when it turns it.
TEST_F(GuideExchange, TheGuideVolumesVoxelsComeOverAndGoBack) {
  const double centre[3] = {40, 2, 3};
  scene.guideVolumes[ItemHandle(3)] = PlannerBall(centre, 3.5);
  scene.guideVolumes[ItemHandle(4)] = PlannerBall(centre, 2.5);
  // The undercut was made for the mandible (the planner's jaw now says maxilla); the guide's
  // settings are not known.
  scene.guideVolumes[ItemHandle(3)].blockOut = xPlannerBlockOut{false, 0.25, {{0.0, -0.6, 0.8}}};
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(MeshHandle(1), false);
  xVolumeLabel* undercut = cad().FindVolumeLabelOfKind(25);
  xVolumeLabel* guide = cad().FindVolumeLabelOfKind(27);
  ASSERT_TRUE(undercut && guide);
  const xPlannerGuideVolume& planned = scene.guideVolumes[ItemHandle(4)];
  ASSERT_EQ(guide->GetVoxelCount(), 729);
  const auto* plannedValues = static_cast<const double*>(planned.volume->GetScalarPointer());
  EXPECT_TRUE(std::equal(plannedValues, plannedValues + 729, guide->GetVolumeValues()));
  EXPECT_TRUE(std::equal(planned.mask.begin(), planned.mask.end(), guide->GetMaskValues()));
  EXPECT_GT(guide->GetMesh()->GetNumberOfPoints(), 0);
  // Voxel 0 lies where the guide frame puts the item mesh's point there.
  vtkNew<vtkTransform> frame;
  MakeGuideFrame(frame, scene.actor, scene.spacing, scene.offset, false);
  double corner[3], expected[3], local[3];
  planned.volume->GetOrigin(local);
  frame->TransformPoint(local, expected);
  guide->GetOrigin(local);
  guide->GetTransform()->TransformPoint(local, corner);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(corner[k], expected[k], 1e-9);
  const struct {
    const xVolumeLabel* label;
    bool maxilla;
    double retention;
    std::array<double, 3> direction;
  } settings[] = {{undercut, false, 0.25, {{0.0, -0.6, 0.8}}}, {guide, true, 0.0, {{0, 0, 1}}}};
  for (const auto& c : settings) {
    SCOPED_TRACE(c.label->GetKind());
    EXPECT_EQ(c.label->IsMaxilla(), c.maxilla);
    EXPECT_DOUBLE_EQ(c.label->GetRetention(), c.retention);
    std::array<double, 3> direction;
    c.label->GetUndercutDir(direction.data());
    EXPECT_EQ(direction, c.direction);
  }

  // Exported with the scan they were loaded on: the grid comes back as it was, and the settings
  // the labels hold now.
  const double along[3] = {0.6, 0.0, 0.8};
  guide->SetUndercutDir(along);
  guide->SetRetention(0.1);
  undercut->SetProperty("ModelId", objects()[0]->GetId());
  cad().UpdateSurgicalGuide();
  ASSERT_EQ(scene.addedItems.size(), 2u);
  ASSERT_EQ(scene.givenVolumes.size(), 2u);
  for (size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const xPlannerGuideVolume& back = scene.givenVolumes[n].second;
    const xPlannerGuideVolume& source = scene.guideVolumes[ItemHandle(n == 0 ? 4 : 3)];
    EXPECT_EQ(scene.givenVolumes[n].first, scene.addedItems[n].item);
    ASSERT_EQ(back.volume->GetNumberOfPoints(), 729);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(back.volume->GetOrigin()[k], source.volume->GetOrigin()[k], 1e-9);
      EXPECT_NEAR(back.volume->GetSpacing()[k], 1, 1e-12);
    }
    const auto* values = static_cast<const double*>(source.volume->GetScalarPointer());
    for (vtkIdType i = 0; i < 729; ++i)
      ASSERT_DOUBLE_EQ(back.volume->GetPointData()->GetScalars()->GetTuple1(i), values[i]) << i;
    EXPECT_EQ(back.mask, source.mask);
    ASSERT_TRUE(back.blockOut.has_value());
  }
  const xPlannerBlockOut& guideBack = *scene.givenVolumes[0].second.blockOut;
  const xPlannerBlockOut& undercutBack = *scene.givenVolumes[1].second.blockOut;
  EXPECT_TRUE(guideBack.maxilla);
  EXPECT_DOUBLE_EQ(guideBack.retention, 0.1);
  EXPECT_EQ(guideBack.undercutDir, (std::array<double, 3>{{0.6, 0.0, 0.8}}));
  EXPECT_FALSE(undercutBack.maxilla);
  EXPECT_DOUBLE_EQ(undercutBack.retention, 0.25);
  EXPECT_EQ(undercutBack.undercutDir, (std::array<double, 3>{{0.0, -0.6, 0.8}}));

  // Without its model the way back is the frame alone, which turns the grid by the items' 30
  // degrees: the voxels go back resampled onto a grid along the planner's axes, the ball where it
  // was in the planner's world, the mask by nearest voxel.
  scene.givenVolumes.clear();
  undercut->SetProperty("ModelId", QVariant());
  cad().UpdateSurgicalGuide();
  EXPECT_EQ(scene.addedItems.size(), 4u);
  ASSERT_EQ(scene.givenVolumes.size(), 2u);
  vtkNew<vtkTransform> itemToWorld;
  itemToWorld->SetMatrix(scene.actor);
  for (size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const xPlannerGuideVolume& back = scene.givenVolumes[n].second;
    const xPlannerGuideVolume& source = scene.guideVolumes[ItemHandle(n == 0 ? 4 : 3)];
    const double radius = n == 0 ? 2.5 : 3.5;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.volume->GetSpacing()[k], 1, 1e-9);
    ASSERT_EQ(vtkIdType(back.mask.size()), back.volume->GetNumberOfPoints());
    double world[3];
    itemToWorld->TransformPoint(centre, world);
    int inside = 0, compared = 0;
    for (vtkIdType i = 0; i < back.volume->GetNumberOfPoints(); ++i) {
      double q[3], p[3];
      back.volume->GetPoint(i, q);
      itemToWorld->GetInverse()->TransformPoint(q, p);
      const double value = back.volume->GetPointData()->GetScalars()->GetTuple1(i);
      const double expected = radius - std::hypot(q[0] - world[0], q[1] - world[1], q[2] - world[2]);
      bool within = true;
      for (int k = 0; k < 3; ++k) within = within && std::abs(p[k] - centre[k]) < 3.5;
      if (!within) continue;
      ++compared;
      EXPECT_NEAR(value, expected, 0.3) << i;
      if (std::abs(expected) > 0.3) {
        EXPECT_EQ(value > 0, expected > 0) << i;
      }
      inside += value > 0;
      // The mask holds each planner voxel's index: the nearest one's comes back.
      int index[3];
      bool tie = false;
      for (int k = 0; k < 3; ++k) {
        const double at = p[k] - (centre[k] - 4);
        index[k] = int(std::lround(at));
        tie = tie || std::abs(std::abs(at - std::floor(at)) - 0.5) < 1e-6;
      }
      if (tie) continue;
      EXPECT_EQ(back.mask[size_t(i)], source.mask[size_t(index[0] + 9 * (index[1] + 9 * index[2]))]) << i;
    }
    EXPECT_GT(compared, 200);
    EXPECT_GT(inside, 30);
  }
}

// The undercut comes over with flipped intensities, as the undercut tool makes it, and the guide
// without.  The flag turns only the mask: both keep their material above 0, so handed back along
// a turned grid each fills the corners outside its own grid with the low, empty end rather than
// turning them into material, which made the undercut a box after the project was reopened.
TEST_F(GuideExchange, TheUndercutComesOverFlippedAndGoesBackEmptyOutsideItsGrid) {
  const double centre[3] = {40, 2, 3};
  scene.guideVolumes[ItemHandle(3)] = PlannerBall(centre, 3.5);
  scene.guideVolumes[ItemHandle(4)] = PlannerBall(centre, 2.5);
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(MeshHandle(1), false);
  xVolumeLabel* undercut = cad().FindVolumeLabelOfKind(25);
  xVolumeLabel* guide = cad().FindVolumeLabelOfKind(27);
  ASSERT_TRUE(undercut && guide);
  EXPECT_TRUE(undercut->GetFlipIntensities());
  EXPECT_FALSE(guide->GetFlipIntensities());

  // Without its model the way back turns the grid by the items' 30 degrees.
  cad().UpdateSurgicalGuide();
  ASSERT_EQ(scene.givenVolumes.size(), 2u);
  vtkNew<vtkTransform> itemToWorld;
  itemToWorld->SetMatrix(scene.actor);
  for (size_t n = 0; n < 2; ++n) {
    const bool isUndercut = n == 1;
    SCOPED_TRACE(isUndercut ? "undercut" : "guide");
    const xPlannerGuideVolume& back = scene.givenVolumes[n].second;
    int outside = 0;
    for (vtkIdType i = 0; i < back.volume->GetNumberOfPoints(); ++i) {
      double q[3], p[3];
      back.volume->GetPoint(i, q);
      itemToWorld->GetInverse()->TransformPoint(q, p);
      bool beyond = false;
      for (int k = 0; k < 3; ++k) beyond = beyond || std::abs(p[k] - centre[k]) > 5.5;
      if (!beyond) continue;
      ++outside;
      const double value = back.volume->GetPointData()->GetScalars()->GetTuple1(i);
      ASSERT_LT(value, 0) << "voxel " << i << " outside the label's grid";
    }
    EXPECT_GT(outside, 0);
  }
}

// On Next the guide's voxels lose each implant's sleeve channel, as its surface does: voxels inside
// the extrusions go back empty, every other voxel of the guide and all of the undercut unchanged.
TEST_F(GuideExchange, TheGuidesVoxelsGoBackWithTheSleeveChannelsEmptied) {
  const double centre[3] = {40, 2, 3};
  scene.guideVolumes[ItemHandle(3)] = PlannerBall(centre, 3.5);
  scene.guideVolumes[ItemHandle(4)] = PlannerBall(centre, 3.5);
  scene.Add(5, 8, "11");
  scene.AddPart(5, xPlannerPart::UpperExtrusion, 7);
  scene.AddPart(5, xPlannerPart::LowerExtrusion, 8);
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(MeshHandle(1), false);
  xVolumeLabel* undercut = cad().FindVolumeLabelOfKind(25);
  xVolumeLabel* guide = cad().FindVolumeLabelOfKind(27);
  ASSERT_TRUE(undercut && guide);
  xPinLabel* pin = nullptr;
  for (const auto& object : objects())
    if (auto* found = dynamic_cast<xPinLabel*>(object.get())) pin = found;
  ASSERT_NE(pin, nullptr);
  // The channel: a cylinder of radius 1.5 along y through the ball's centre, lower half and upper
  // half, placed in the CAD frame like the guide's voxels.
  vtkNew<vtkTransform> guideFrame;
  MakeGuideFrame(guideFrame, scene.actor, scene.spacing, scene.offset, false);
  for (const auto& [kind, y] : {std::pair<int, double>{38, -3.0}, {37, 3.0}}) {
    vtkNew<vtkCylinderSource> cylinder;
    cylinder->SetRadius(1.5);
    cylinder->SetHeight(7.0);
    cylinder->SetCenter(centre[0], centre[1] + y, centre[2]);
    cylinder->SetResolution(64);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(cylinder->GetOutputPort());
    vtkNew<vtkTransformPolyDataFilter> placed;
    placed->SetInputConnection(triangles->GetOutputPort());
    placed->SetTransform(guideFrame);
    placed->Update();
    ASSERT_NE(pin->GetOrCreateSubLabel(kind, placed->GetOutput()), nullptr);
  }

  undercut->SetProperty("ModelId", objects()[0]->GetId());
  cad().UpdateSurgicalGuide();
  ASSERT_EQ(scene.givenVolumes.size(), 2u);
  const xPlannerGuideVolume& source = scene.guideVolumes[ItemHandle(4)];
  const auto* before = static_cast<const double*>(source.volume->GetScalarPointer());
  vtkDataArray* guideBack = scene.givenVolumes[0].second.volume->GetPointData()->GetScalars();
  vtkDataArray* undercutBack = scene.givenVolumes[1].second.volume->GetPointData()->GetScalars();
  int emptied = 0;
  for (vtkIdType i = 0; i < 729; ++i) {
    double p[3];
    source.volume->GetPoint(i, p);
    const double r = std::hypot(p[0] - centre[0], p[2] - centre[2]);
    if (r < 1.45) {
      ++emptied;
      EXPECT_LT(guideBack->GetTuple1(i), 0.0) << i;
    } else if (r > 1.55) {
      EXPECT_DOUBLE_EQ(guideBack->GetTuple1(i), before[i]) << i;
    }
    ASSERT_DOUBLE_EQ(undercutBack->GetTuple1(i), before[i]) << i;
  }
  EXPECT_EQ(emptied, 9 * 9);  // nine columns of nine voxels
  EXPECT_EQ(scene.givenVolumes[0].second.mask, source.mask);
}

// The planner starts a CAD tool on a model it handed over: its parameter object reaches the
// tool's check and widget (tool 20 marks it "Offset"), and the caller keeps it; without one the
// check fails and the tool does not start.
TEST_F(GuideExchange, AToolStartsWithTheCallersParameterObject) {
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(MeshHandle(1), false);
  auto* model = dynamic_cast<xMeshLabel*>(objects()[0].get());
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(Tag(*model, "KelmoPolyObject"), MeshHandle(1));
  cad().GetDocument()->SetSelection({}, nullptr, false);

  xObject* none = nullptr;
  EXPECT_FALSE(cad().SetTool(20, &none));
  EXPECT_EQ(cad().GetCurrentToolId(), 0);

  xObject bag;
  bag.SetProperty("MeshLabel", QVariant::fromValue(static_cast<QObject*>(model)));
  xObject* params = &bag;
  ASSERT_TRUE(cad().SetTool(20, &params));
  EXPECT_EQ(params, &bag) << "the parameter object stays the caller's";
  EXPECT_EQ(cad().GetCurrentToolId(), 20);
  EXPECT_TRUE(bag.GetProperty("Offset").toBool());
  EXPECT_TRUE(cad().SetTool(0, &params));
  EXPECT_EQ(params, &bag);
}

// A pin label's sleeve and prosthetic parts follow the implant's parts both ways, each kind the
// part it stands for; its guide parts follow whether the implant shows its guide part; the
// support (34) has no planner setter of its own.
TEST_F(GuideExchange, PinPartsAndGuidePartsCrossBothWays) {
  scene.Add(5, 8, "11");
  const std::pair<xPlannerPart, int> mirrored[] = {{xPlannerPart::Sleeve, 35},
                                                   {xPlannerPart::Abutment, 36},
                                                   {xPlannerPart::SecondaryScanAbutment, 39},
                                                   {xPlannerPart::SecondaryAbutment, 40},
                                                   {xPlannerPart::Analog, 41},
                                                   {xPlannerPart::ScanAbutment, 42}};
  int mesh = 20;
  for (const auto& [part, kind] : mirrored) scene.AddPart(5, part, mesh++);
  scene.AddPart(5, xPlannerPart::SleeveSupport, 11);
  scene.AddPart(5, xPlannerPart::UpperExtrusion, 12);
  scene.AddPart(5, xPlannerPart::LowerExtrusion, 13);
  scene.Add(6, 8, "12");
  scene.AddPart(6, xPlannerPart::UpperExtrusion, 14);
  ASSERT_NE(cad().StartModule(nullptr, mainWindow, 27), nullptr);
  cad().LoadGuideObjects(nullptr, false);
  auto* implant = dynamic_cast<xPinLabel*>(objects()[2].get());
  auto* other = dynamic_cast<xPinLabel*>(objects()[3].get());
  ASSERT_TRUE(implant && other);
  scene.visibility.clear();  // the load's own settings of the volumes

  mesh = 20;
  for (const auto& [part, kind] : mirrored) {
    SCOPED_TRACE(kind);
    xVisualLabel* sub = implant->GetSubLabel(kind);
    ASSERT_NE(sub, nullptr);
    sub->SetVisible(false);
    NotifyVisualObjectPropertyChanged(sub, kPropertyVisible);
    sub->SetOpacity(0.42);
    NotifyVisualObjectPropertyChanged(sub, kPropertyOpacity);
    const std::pair<TObject3D*, xPlannerPart> key{ItemHandle(5), part};
    ASSERT_EQ(scene.partVisibility.count(key), 1u);
    EXPECT_FALSE(scene.partVisibility[key]);
    EXPECT_EQ(scene.partOpacity[key], 42);
    // Planner to CAD: the part's own mesh reaches its sub-label, and does not come back.
    scene.partVisibility.clear();
    scene.partOpacity.clear();
    cad().ForwardMeshVisibility(MeshHandle(mesh), true, nullptr);
    EXPECT_TRUE(sub->IsVisible());
    cad().ForwardMeshOpacity(MeshHandle(mesh), 0.7, nullptr);
    EXPECT_DOUBLE_EQ(sub->GetOpacity(), 0.7);
    EXPECT_TRUE(scene.partVisibility.empty());
    EXPECT_TRUE(scene.partOpacity.empty());
    ++mesh;
  }
  EXPECT_TRUE(implant->IsVisible()) << "the implant's parts leave the pin label itself alone";

  xVisualLabel* support = implant->GetSubLabel(34);
  ASSERT_NE(support, nullptr);
  support->SetVisible(true);
  NotifyVisualObjectPropertyChanged(support, kPropertyVisible);
  EXPECT_TRUE(scene.partVisibility.empty());
  EXPECT_TRUE(scene.visibility.empty());

  // The implant shows its guide part: the guide parts of its pin label show, the other's stay.
  support->SetVisible(false);
  cad().ForwardGuidePartVisibility(MeshHandle(5), true, mainWindow);
  EXPECT_FALSE(support->IsVisible()) << "the module's own change does not come back";
  cad().ForwardGuidePartVisibility(MeshHandle(5), true, nullptr);
  for (int kind : {34, 37, 38}) EXPECT_TRUE(implant->GetSubLabel(kind)->IsVisible()) << kind;
  EXPECT_FALSE(other->GetSubLabel(37)->IsVisible());
  EXPECT_TRUE(scene.visibility.empty());
  cad().ForwardGuidePartVisibility(MeshHandle(5), false, nullptr);
  for (int kind : {34, 37, 38}) EXPECT_FALSE(implant->GetSubLabel(kind)->IsVisible()) << kind;
}
