// The planner's scene as the CAD module's guide workflow reads and changes it, through the bridge
// the main window installs: its objects come over and follow each other both ways, and results
// loaded but not exported leave the planner when the module stops.
//
// The guide export's channel cut through the planner's mesh boolean: a guide block with two
// implants loses, by CGAL's volume, exactly the union of each implant's lower and upper sleeve
// extrusion; a failed boolean leaves the guide as it was.
#include "CXml.h"
#include "PlannerHost.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TMeshBoolean.h"
#include "TPolyObjectVTK.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xPinLabel.h"
#include "xVisualObject.h"
#include "xVisualObjectUndo.h"
#include "xVolumeLabel.h"
#include "TObjectsTreeListWidget.h"
#include "TPlannerSceneBridge.h"
#include "TTreeListWidget.h"
#include "TVLSettingsSlider.h"
#include "xSleeveExtrusionCut.h"

#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

vtkSmartPointer<vtkPolyData> Triangles(vtkPolyDataAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  triangles->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(triangles->GetOutput());
  return out;
}

vtkSmartPointer<vtkPolyData> Box(double cx, double cy, double cz, double dx, double dy, double dz) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(cx, cy, cz);
  cube->SetXLength(dx);
  cube->SetYLength(dy);
  cube->SetZLength(dz);
  return Triangles(cube);
}

// An upright cylinder (axis z) through the centre.
vtkSmartPointer<vtkPolyData> Pillar(double cx, double cy, double cz, double radius, double height) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetResolution(24);
  cylinder->SetRadius(radius);
  cylinder->SetHeight(height);
  cylinder->SetCenter(cx, cz, -cy);  // the source's axis is y; turned below
  cylinder->CappingOn();
  auto mesh = Triangles(cylinder);
  // Turn y up into z: (x, y, z) -> (x, -z, y).
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    points->SetPoint(i, p[0], -p[2], p[1]);
  }
  return mesh;
}

double Volume(vtkPolyData* mesh) {
  const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(mesh);
  EXPECT_TRUE(info.boundsVolume) << info.message;
  return info.volume;
}

// The open planner's scan box and one implant planned upright on it (null when the planner
// could not place it).
TImplant* PlanImplantOnAScan(TPolyObjectVTK*& scan) {
  scan = frmmainform->AddPolyDataObject(Box(10, 10, 6, 8, 8, 4), "Scan", Qt::white, nullptr, QString(), true);
  const double top[3] = {10, 10, 14}, up[3] = {0, 0, 1};
  return scan ? frmmainform->GetItem3DCollection()->AddImplantAtPoint(top, up) : nullptr;
}

// The CAD document's (last) pin label; null when it has none.
xPinLabel* LoadedPinLabel() {
  xPinLabel* pin = nullptr;
  for (const auto& object : xKelmoCAD::Instance().GetDocument()->GetObjects())
    if (auto* found = dynamic_cast<xPinLabel*>(object.get())) pin = found;
  return pin;
}

}  // namespace

TEST(PlannerSceneBridge, SleeveExtrusionsAreCutOutOfTheGuide) {
  TPlannerSceneBridge bridge(nullptr);
  const xMeshBooleanRunner run = [&bridge](vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int op) {
    return bridge.RunMeshBoolean(a, b, result, op, QStringLiteral("Sleeve Extrusion"));
  };

  auto guide = Box(0, 0, 0, 40, 14, 6);
  const double before = Volume(guide);
  // Each implant: a lower extrusion through the guide and an upper one above it, overlapping.
  auto lower1 = Pillar(-10, 0, 0, 2.5, 10), upper1 = Pillar(-10, 0, 4, 3.5, 6);
  auto lower2 = Pillar(11, 1, 0, 2.0, 10), upper2 = Pillar(11, 1, 4, 3.0, 6);
  double removed = 0;
  for (auto [lower, upper] : {std::pair{lower1, upper1}, std::pair{lower2, upper2}}) {
    vtkNew<vtkPolyData> channel, inside;
    ASSERT_TRUE(run(lower, upper, channel, 0));
    ASSERT_TRUE(bridge.RunMeshBoolean(guide, channel, inside, 1, QStringLiteral("check")));
    removed += Volume(inside);
  }
  ASSERT_GT(removed, 1.0);

  EXPECT_EQ(CutSleeveExtrusions(guide, {{lower1, upper1}, {lower2, upper2}}, run), 2);
  EXPECT_NEAR(Volume(guide), before - removed, 1e-6 * before);

  // An open extrusion fails its boolean: that implant leaves the guide unchanged.
  vtkNew<vtkPolyData> open;
  open->DeepCopy(Box(0, 0, 0, 2, 2, 20));
  open->GetPolys()->Initialize();
  const double cut = Volume(guide);
  EXPECT_EQ(CutSleeveExtrusions(guide, {{open, upper1}, {lower1, nullptr}}, run), 0);
  EXPECT_DOUBLE_EQ(Volume(guide), cut);
}

// The guide parts come from a real implant, each built in its own mode, and the implant's own
// guide part is back afterwards as it was: shown in mode 0, or hidden in mode 1.
TEST(PlannerSceneBridge, AnImplantsGuidePartsCrossAndItsOwnGuidePartIsPutBack) {
  vltest::App();
  TPlannerSceneBridge bridge(nullptr);
  auto implant = std::make_unique<TImplant>();
  implant->SetName("Implant");
  const double origin[3] = {10, 10, 6}, axis[3] = {0, 0.6, 0.8}, up[3] = {1, 0, 0};
  implant->SetImplantOrientation(origin, axis, up, 20);
  implant->SetSleeveParameters(5, 4, 6, 3, "", 0, 7, 1, 2);  // a sleeve 6 mm long
  ASSERT_NE(implant->GetImplantMesh(), nullptr);
  double implantAxis[3];
  implant->GetAxisDirection(implantAxis);

  const auto expectOwnPartBack = [&](bool shown, int mode) {
    TPolyObjectVTK* own = implant->GetGuideObject();
    EXPECT_EQ(implant->GetGuidePartMode(), mode);
    if (shown) {
      ASSERT_NE(own, nullptr);
      EXPECT_TRUE(own->IsVisible());
    } else {
      EXPECT_TRUE(own == nullptr || !own->IsVisible());
    }
  };

  for (const auto& [shown, ownMode] : {std::pair{true, 0}, std::pair{false, 1}}) {
    SCOPED_TRACE(ownMode);
    implant->UpdateGuidePart(1, ownMode, nullptr);
    if (!shown) implant->UpdateGuidePart(0, ownMode, nullptr);
    std::array<double, 2> spans[3];
    int i = 0;
    for (xPlannerPart part : {xPlannerPart::SleeveSupport, xPlannerPart::UpperExtrusion, xPlannerPart::LowerExtrusion}) {
      const xPlannerSceneItem got = bridge.GetItemPart(implant.get(), part);
      expectOwnPartBack(shown, ownMode);
      ASSERT_NE(got.polyData, nullptr);
      ASSERT_GT(got.polyData->GetNumberOfCells(), 0);
      EXPECT_EQ(got.item, implant.get());
      EXPECT_EQ(got.mesh, implant->GetImplantMesh());
      EXPECT_EQ(got.hasSupport, part == xPlannerPart::SleeveSupport);
      // The part's stretch along the implant axis, world points through its placement.
      double low = 1e9, high = -1e9;
      for (vtkIdType k = 0; k < got.polyData->GetNumberOfPoints(); ++k) {
        double p[4] = {0, 0, 0, 1};
        got.polyData->GetPoint(k, p);
        if (got.actorMatrix) got.actorMatrix->MultiplyPoint(p, p);
        const double s = vtkMath::Dot(p, implantAxis);
        low = std::min(low, s);
        high = std::max(high, s);
      }
      spans[i++] = {low, high};
      if (!got.hasSupport) continue;
      // The support's centre is on the axis, its direction along it, its length the sleeve's.
      double offAxis[3];
      for (int k = 0; k < 3; ++k) offAxis[k] = got.supportPoint[k] - origin[k];
      double across[3];
      vtkMath::Cross(offAxis, implantAxis, across);
      EXPECT_NEAR(vtkMath::Norm(across), 0, 1e-6);
      EXPECT_NEAR(std::abs(vtkMath::Dot(got.supportDirection.data(), implantAxis)), 1, 1e-9);
      EXPECT_NEAR(got.supportLengthMm, 6, 1e-9);
    }
    // Three different solids: the support, the head shaft above the seat.
    EXPECT_GT(spans[1][1], spans[2][1] + 1);
    EXPECT_NE(spans[0], spans[1]);
  }

  // Not an implant part, or a deleted implant: nothing.
  const xPlannerSceneItem none = bridge.GetItemPart(nullptr, xPlannerPart::SleeveSupport);
  EXPECT_EQ(none.polyData, nullptr);
  implant->MarkDeleted();
  EXPECT_EQ(bridge.GetItemPart(implant.get(), xPlannerPart::LowerExtrusion).polyData, nullptr);
}

TEST(PlannerSceneBridge, TheGuideStepsObjectsCrossThroughTheMainWindowsBridge) {
  vltest::App();
  auto host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.GetPlannerScene(), nullptr);
  auto scan = Box(10, 10, 6, 8, 8, 4);
  TPolyObjectVTK* scanMesh = frmmainform->AddPolyDataObject(scan, "Scan", Qt::white, nullptr, QString(), true);
  ASSERT_NE(frmmainform->AddPolyDataObject(scan, "Surgical Guide", Qt::white, nullptr, QString(), true), nullptr);
  ASSERT_NE(scanMesh, nullptr);
  const std::vector<xPlannerSceneItem> items = cad.GetPlannerScene()->GetItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "Scan");
  EXPECT_EQ(items[0].mesh, scanMesh);
  EXPECT_EQ(items[0].type, 33);

  // The path where the module's guide tools make the results (see the guide panel tests for the
  // planner's own tools in charge).
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 27), nullptr);
  cad.LoadGuideObjects(scanMesh, false);
  auto& objects = cad.GetDocument()->GetObjects();
  ASSERT_EQ(objects.size(), 2u);
  xVisualObject* model = objects[0].get();
  EXPECT_EQ(model->GetKind(), 0);
  EXPECT_EQ(objects[1]->GetKind(), 27);

  // Planner to CAD through the meshes' display sync, CAD to planner through the notifier.
  scanMesh->SetOpacityPercent(30);
  EXPECT_DOUBLE_EQ(model->GetOpacity(), 0.3);
  model->SetOpacity(0.42);
  NotifyVisualObjectPropertyChanged(model, kPropertyOpacity);
  EXPECT_EQ(scanMesh->GetOpacityPercent(), 42);

  // A guide mesh made in the module becomes the planner's guide item, disabled.
  TPolyObjectVTK* oldGuide = frmmainform->FindObjectMesh("Surgical Guide");
  auto guide = std::make_shared<xMeshLabel>("Surgical Guide", 27, cad.GetDocument()->NextObjectId(),
                                            Box(0, 0, 0, 2, 2, 2), false);
  cad.GetDocument()->AddObject(guide, false);
  TPolyObjectVTK* newGuide = frmmainform->FindObjectMesh("Surgical Guide");
  ASSERT_NE(newGuide, nullptr);
  // The old item is gone (the new one may take its address): one guide item is left.
  (void)oldGuide;
  int guides = 0;
  TItem3DCollection* collection = frmmainform->GetItem3DCollection();
  for (int i = 0; i < collection->GetCount(); ++i)
    if (!collection->GetItem(i)->IsDeleted() && collection->GetItem(i)->GetName() == "Surgical Guide") ++guides;
  EXPECT_EQ(guides, 1);
  EXPECT_EQ(guide->GetProperty("KelmoPolyObject").value<void*>(), static_cast<void*>(newGuide));
  EXPECT_EQ(newGuide->GetPolyData()->GetNumberOfPoints(), guide->GetMesh()->GetNumberOfPoints());

  // Left without export, the guide goes from the planner; the scan stays.
  cad.StopModule();
  EXPECT_EQ(frmmainform->FindObjectMesh("Surgical Guide"), nullptr);
  EXPECT_EQ(frmmainform->FindObjectMesh("Scan"), scanMesh);
  delete frmmainform;
  EXPECT_EQ(cad.GetPlannerScene(), nullptr);
}

// Through the main window's bridge the guide load gives a planned implant's pin label its sleeve
// support and both sleeve extrusions, hidden, and leaves the implant without a shown guide part.
TEST(PlannerSceneBridge, TheGuideLoadGivesAPlannedImplantItsGuideParts) {
  vltest::App();
  auto host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TPolyObjectVTK* scanMesh = nullptr;
  TImplant* implant = PlanImplantOnAScan(scanMesh);
  ASSERT_NE(implant, nullptr);

  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 27), nullptr);
  cad.LoadGuideObjects(scanMesh, false);
  xPinLabel* pin = LoadedPinLabel();
  ASSERT_NE(pin, nullptr);
  for (int kind : {34, 37, 38}) {
    const xVisualLabel* sub = pin->GetSubLabel(kind);
    ASSERT_NE(sub, nullptr) << kind;
    EXPECT_GT(sub->GetMesh()->GetNumberOfCells(), 0) << kind;
    EXPECT_FALSE(sub->IsVisible()) << kind;
    EXPECT_EQ(sub->GetProperty("KelmoPolyObject").value<void*>(), static_cast<void*>(implant->GetImplantMesh()));
  }
  EXPECT_GT(pin->GetLength(), 0);
  EXPECT_NEAR(vtkMath::Norm(pin->GetAxis().data()), 1, 1e-9);
  TPolyObjectVTK* own = implant->GetGuideObject();
  EXPECT_TRUE(own == nullptr || !own->IsVisible());

  cad.StopModule();
  delete frmmainform;
}

// A planned implant's centerline comes over as one sub-label with the planner's centerline state,
// leaves the planner's centerline as it was, and follows the implant: its opacity from 0 % to
// 30 % shows it, hiding the centerline hides it; the other way its visibility and opacity are the
// implant's centerline and opacity.  Hiding the CAD sleeve hides the implant's sleeve, and the
// implant showing or hiding its guide part shows or hides the pin label's guide parts.
TEST(PlannerSceneBridge, AnImplantsCenterlineSleeveAndGuidePartsCrossBothWays) {
  vltest::App();
  auto host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  // The centerline is drawn only for an implant in the shown main 3D view.
  ASSERT_TRUE(vltest::ShowPlanner(1400, 900));
  xKelmoCAD& cad = xKelmoCAD::Instance();
  TPolyObjectVTK* scanMesh = nullptr;
  TImplant* implant = PlanImplantOnAScan(scanMesh);
  ASSERT_NE(implant, nullptr);
  implant->SetOpacity(0);
  implant->SetCenterlineVisible(0);
  implant->SetSleeveVisible(1);

  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 27), nullptr);
  cad.LoadGuideObjects(scanMesh, false);
  xPinLabel* pin = LoadedPinLabel();
  ASSERT_NE(pin, nullptr);
  xVisualLabel* centerline = pin->GetSubLabel(43);
  ASSERT_NE(centerline, nullptr);
  EXPECT_GT(centerline->GetMesh()->GetNumberOfCells(), 0);
  EXPECT_FALSE(centerline->IsVisible());
  EXPECT_DOUBLE_EQ(centerline->GetOpacity(), 0);
  EXPECT_EQ(implant->IsCenterlineVisible(), 0);
  EXPECT_EQ(implant->GetCenterlineObject(0), nullptr);

  implant->SetOpacity(30);
  EXPECT_TRUE(centerline->IsVisible());
  EXPECT_DOUBLE_EQ(centerline->GetOpacity(), 0.3);
  implant->SetCenterlineVisible(0);
  EXPECT_FALSE(centerline->IsVisible());

  centerline->SetOpacity(0.6);
  NotifyVisualObjectPropertyChanged(centerline, kPropertyOpacity);
  EXPECT_EQ(implant->GetOpacity(), 60);
  EXPECT_DOUBLE_EQ(centerline->GetOpacity(), 0.6) << "the planner's change does not come back";
  centerline->SetVisible(true);
  NotifyVisualObjectPropertyChanged(centerline, kPropertyVisible);
  EXPECT_EQ(implant->IsCenterlineVisible(), 1);

  xVisualLabel* sleeve = pin->GetSubLabel(35);
  ASSERT_NE(sleeve, nullptr);
  ASSERT_TRUE(sleeve->IsVisible());
  sleeve->SetVisible(false);
  NotifyVisualObjectPropertyChanged(sleeve, kPropertyVisible);
  EXPECT_FALSE(implant->IsSleeveVisible());

  for (int kind : {34, 37, 38}) ASSERT_FALSE(pin->GetSubLabel(kind)->IsVisible()) << kind;
  implant->UpdateGuidePart(1, 7, nullptr);
  for (int kind : {34, 37, 38}) EXPECT_TRUE(pin->GetSubLabel(kind)->IsVisible()) << kind;
  implant->UpdateGuidePart(0, 0, nullptr);
  for (int kind : {34, 37, 38}) EXPECT_FALSE(pin->GetSubLabel(kind)->IsVisible()) << kind;

  cad.StopModule();
  delete frmmainform;
}

// An item's shell volume crosses as CAD voxels (the outer offset minus each distance, with the
// protection mask) and a result item takes CAD voxels back as distances with both offsets 0, so
// that the same surface level comes out on either side; an item without shell volume has none.
TEST(PlannerSceneBridge, AGuideItemsShellVolumeCrossesAsVoxelsBothWays) {
  vltest::App();
  auto host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  auto* bridge = dynamic_cast<TPlannerSceneBridge*>(xKelmoCAD::Instance().GetPlannerScene());
  ASSERT_NE(bridge, nullptr);
  TPolyObjectVTK* guideMesh =
      frmmainform->AddPolyDataObject(Box(10, 10, 6, 8, 8, 4), "Surgical Guide", Qt::white, nullptr, QString(), true);
  TPolyObjectVTK* resultMesh =
      frmmainform->AddPolyDataObject(Box(10, 10, 6, 8, 8, 4), "Result", Qt::white, nullptr, QString(), true);
  ASSERT_TRUE(guideMesh && resultMesh);
  TItem3DCollection* collection = frmmainform->GetItem3DCollection();
  TObject3D* guideItem = collection->FindItemByName("Surgical Guide");
  TObject3D* resultItem = collection->FindItemByName("Result");
  ASSERT_TRUE(guideItem && resultItem);
  xPlannerGuideVolume none;
  EXPECT_FALSE(bridge->GetItemGuideVolume(guideItem, none));

  vtkNew<vtkImageData> shell;
  shell->SetDimensions(3, 2, 2);
  shell->SetSpacing(0.5, 0.5, 0.5);
  shell->SetOrigin(1, 2, 3);
  shell->AllocateScalars(VTK_DOUBLE, 1);
  auto* distances = static_cast<double*>(shell->GetScalarPointer());
  for (int i = 0; i < 12; ++i) distances[i] = 0.25 * i;
  guideMesh->outerOffset = 1.5;
  guideMesh->SetShellVolume(shell);
  auto* implant = dynamic_cast<TImplant*>(guideItem);
  ASSERT_NE(implant, nullptr);
  implant->GetVolumeExtras().protectionMask.assign(12, 7.0);

  xPlannerGuideVolume voxels;
  ASSERT_TRUE(bridge->GetItemGuideVolume(guideItem, voxels));
  ASSERT_EQ(voxels.volume->GetNumberOfPoints(), 12);
  EXPECT_EQ(voxels.volume->GetOrigin()[1], 2);
  for (int i = 0; i < 12; ++i)
    EXPECT_DOUBLE_EQ(voxels.volume->GetPointData()->GetScalars()->GetTuple1(i), 1.5 - 0.25 * i);
  EXPECT_EQ(voxels.mask, std::vector<double>(12, 7.0));
  EXPECT_FALSE(voxels.blockOut.has_value()) << "the planner's own volume knows no block-out settings";

  // The block-out settings handed back with the voxels are the item's and come over again.
  voxels.blockOut = xPlannerBlockOut{true, 0.3, {{0.0, 0.6, -0.8}}};
  bridge->SetItemGuideVolume(resultItem, voxels);
  xPlannerGuideVolume again;
  ASSERT_TRUE(bridge->GetItemGuideVolume(resultItem, again));
  ASSERT_TRUE(again.blockOut.has_value());
  EXPECT_TRUE(again.blockOut->maxilla);
  EXPECT_DOUBLE_EQ(again.blockOut->retention, 0.3);
  EXPECT_EQ(again.blockOut->undercutDir, voxels.blockOut->undercutDir);
  // They are part of the planning project: a reopened project hands them over again.
  {
    CXml store;
    dynamic_cast<TImplant*>(resultItem)->SaveToXML(&store, "OBJECT_1::");
    QByteArray bytes;
    ASSERT_EQ(store.SaveToData(bytes), 1);
    CXml reopened;
    ASSERT_EQ(reopened.LoadFromData(bytes), 0);
    TImplant loaded;
    loaded.LoadFromXML(&reopened, "OBJECT_1::");
    xPlannerGuideVolume fromProject;
    ASSERT_TRUE(bridge->GetItemGuideVolume(&loaded, fromProject));
    ASSERT_TRUE(fromProject.blockOut.has_value());
    EXPECT_TRUE(fromProject.blockOut->maxilla);
    EXPECT_DOUBLE_EQ(fromProject.blockOut->retention, 0.3);
    EXPECT_EQ(fromProject.blockOut->undercutDir, voxels.blockOut->undercutDir);
    EXPECT_EQ(fromProject.mask, voxels.mask);
  }
  voxels.blockOut.reset();
  bridge->SetItemGuideVolume(resultItem, voxels);
  vtkImageData* taken = resultMesh->GetShellVolume();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(resultMesh->outerOffset, 0);
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(taken->GetPointData()->GetScalars()->GetTuple1(i), 0.25 * i - 1.5);
  EXPECT_EQ(dynamic_cast<TImplant*>(resultItem)->GetVolumeExtras().protectionMask, voxels.mask);
  EXPECT_FALSE(dynamic_cast<TImplant*>(resultItem)->GetVolumeExtras().hasBlockOut);

  delete frmmainform;
}

namespace {

// A planner shell volume of a ball (9 voxels a side, step 1) around the centre: the planner's
// distances, negative inside.
vtkSmartPointer<vtkImageData> ShellBall(const double centre[3], double radius) {
  auto shell = vtkSmartPointer<vtkImageData>::New();
  shell->SetDimensions(9, 9, 9);
  shell->SetSpacing(1, 1, 1);
  shell->SetOrigin(centre[0] - 4, centre[1] - 4, centre[2] - 4);
  shell->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = static_cast<double*>(shell->GetScalarPointer());
  for (int z = 0; z < 9; ++z)
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) values[x + 9 * (y + 9 * z)] = std::hypot(x - 4.0, y - 4.0, z - 4.0) - radius;
  return shell;
}

}  // namespace

// A guide and its undercut the planner placed with a turn come over as voxels and go back on
// Next without their model: the way back turns their grids, so the result items get the voxels
// resampled onto the planner's axes, the balls where they were in the planner's world, and the
// block-out settings the undercut holds in the module.
TEST(PlannerSceneBridge, TheResultsVoxelsGoBackResampledThroughATurnedFrame) {
  vltest::App();
  auto host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  auto* bridge = dynamic_cast<TPlannerSceneBridge*>(cad.GetPlannerScene());
  ASSERT_NE(bridge, nullptr);
  TPolyObjectVTK* scan =
      frmmainform->AddPolyDataObject(Box(10, 10, 6, 8, 8, 4), "Scan", Qt::white, nullptr, QString(), true);
  ASSERT_NE(scan, nullptr);
  vtkNew<vtkTransform> turn;
  turn->RotateZ(30);
  turn->RotateX(10);
  turn->Translate(2, -1, 3);
  const double centre[3] = {10, 10, 6};
  TItem3DCollection* collection = frmmainform->GetItem3DCollection();
  for (const auto& [name, radius] : {std::pair<const char*, double>{"Undercut", 3.0}, {"Surgical Guide", 2.5}}) {
    TPolyObjectVTK* mesh =
        frmmainform->AddPolyDataObject(Box(10, 10, 6, 8, 8, 4), name, Qt::white, nullptr, QString(), true);
    ASSERT_NE(mesh, nullptr);
    mesh->outerOffset = 0;
    mesh->SetShellVolume(ShellBall(centre, radius));
    bridge->SetItemPlacement(collection->FindItemByName(name), *turn->GetMatrix());
  }

  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 28), nullptr);
  cad.LoadGuideObjects(scan, false);
  xVolumeLabel* undercut = cad.FindVolumeLabelOfKind(25);
  ASSERT_NE(undercut, nullptr);
  ASSERT_NE(cad.FindVolumeLabelOfKind(27), nullptr);
  undercut->SetRetention(0.4);
  cad.UpdateSurgicalGuide();
  EXPECT_TRUE(cad.AreGuideResultsExported());
  cad.StopModule();

  for (const auto& [name, radius] : {std::pair<const char*, double>{"Undercut", 3.0}, {"Surgical Guide", 2.5}}) {
    SCOPED_TRACE(name);
    auto* result = dynamic_cast<TImplant*>(collection->FindItemByName(name));
    ASSERT_NE(result, nullptr);
    vtkImageData* shell = result->GetImplantMesh()->GetShellVolume();
    ASSERT_NE(shell, nullptr);
    double world[3];
    turn->TransformPoint(centre, world);
    int compared = 0;
    for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
      double q[3], p[3];
      shell->GetPoint(i, q);
      turn->GetInverse()->TransformPoint(q, p);
      if (std::abs(p[0] - centre[0]) > 3.5 || std::abs(p[1] - centre[1]) > 3.5 || std::abs(p[2] - centre[2]) > 3.5)
        continue;
      ++compared;
      const double distance = std::hypot(q[0] - world[0], q[1] - world[1], q[2] - world[2]) - radius;
      EXPECT_NEAR(shell->GetPointData()->GetScalars()->GetTuple1(i), distance, 0.3) << i;
    }
    EXPECT_GT(compared, 200);
  }
  const TImplant::TVolumeExtras& extras =
      dynamic_cast<TImplant*>(collection->FindItemByName("Undercut"))->GetVolumeExtras();
  EXPECT_TRUE(extras.hasBlockOut);
  EXPECT_DOUBLE_EQ(extras.retention, 0.4);
  delete frmmainform;
}

// The tray step's undercut (flipped intensities, as the undercut tool makes it) handed back on
// Next through a turned frame, saved with the planning project and read back from it, comes back
// as it went: the ball where it was and nothing but empty voxels where the resampled grid reaches
// past the old one.  Filling those rows with material made the reopened undercut a box.
TEST(PlannerSceneBridge, ATurnedTrayUndercutReadBackFromTheProjectHasNoSolidFaces) {
  vltest::App();
  auto host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  auto* bridge = dynamic_cast<TPlannerSceneBridge*>(cad.GetPlannerScene());
  ASSERT_NE(bridge, nullptr);
  TPolyObjectVTK* scan =
      frmmainform->AddPolyDataObject(Box(10, 10, 6, 8, 8, 4), "Scan", Qt::white, nullptr, QString(), true);
  ASSERT_NE(scan, nullptr);
  vtkNew<vtkTransform> turn;
  turn->RotateZ(25);
  turn->RotateY(15);
  turn->Translate(1, 2, -1);
  const double centre[3] = {10, 10, 6}, radius = 3.0;
  TItem3DCollection* collection = frmmainform->GetItem3DCollection();
  for (const char* name : {"Tray Undercut", "Tray"}) {
    TPolyObjectVTK* mesh =
        frmmainform->AddPolyDataObject(Box(10, 10, 6, 8, 8, 4), name, Qt::white, nullptr, QString(), true);
    ASSERT_NE(mesh, nullptr);
    mesh->outerOffset = 0;
    mesh->SetShellVolume(ShellBall(centre, radius));
    bridge->SetItemPlacement(collection->FindItemByName(name), *turn->GetMatrix());
  }

  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 28), nullptr);
  cad.LoadGuideObjects(scan, true);
  xVolumeLabel* undercut = cad.FindVolumeLabelOfKind(26);
  ASSERT_NE(undercut, nullptr);
  ASSERT_TRUE(undercut->GetFlipIntensities());
  ASSERT_NE(cad.FindVolumeLabelOfKind(28), nullptr);
  cad.UpdateTray();
  EXPECT_TRUE(cad.AreGuideResultsExported());
  cad.StopModule();

  auto* result = dynamic_cast<TImplant*>(collection->FindItemByName("Tray Undercut"));
  ASSERT_NE(result, nullptr);
  CXml store;
  result->SaveToXML(&store, "OBJECT_1::");
  QByteArray bytes;
  ASSERT_EQ(store.SaveToData(bytes), 1);
  CXml reopened;
  ASSERT_EQ(reopened.LoadFromData(bytes), 0);
  TImplant loaded;
  loaded.LoadFromXML(&reopened, "OBJECT_1::");
  xPlannerGuideVolume voxels;
  ASSERT_TRUE(bridge->GetItemGuideVolume(&loaded, voxels));
  vtkImageData* grid = voxels.volume;
  // The grid reaches past the old one (the turn), so the rows outside it are there to look at.
  double world[3];
  turn->TransformPoint(centre, world);
  int within = 0, beyond = 0, material = 0;
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i) {
    double q[3], p[3];
    grid->GetPoint(i, q);
    turn->GetInverse()->TransformPoint(q, p);
    const double value = grid->GetPointData()->GetScalars()->GetTuple1(i);
    material += value > 0;
    bool inOldGrid = true;
    for (int k = 0; k < 3; ++k) inOldGrid = inOldGrid && std::abs(p[k] - centre[k]) < 3.9;
    if (inOldGrid) {
      ++within;
      EXPECT_NEAR(value, radius - std::hypot(q[0] - world[0], q[1] - world[1], q[2] - world[2]), 0.3) << i;
    } else {
      ++beyond;
      ASSERT_LT(value, 0) << "voxel " << i << " past the old grid holds material";
    }
  }
  EXPECT_GT(within, 300);
  EXPECT_GT(beyond, 100);
  // About the ball's volume is material, not a grid's faces.
  const double* step = grid->GetSpacing();
  const double ball = 4.0 / 3.0 * M_PI * std::pow(radius, 3);
  EXPECT_NEAR(material * step[0] * step[1] * step[2], ball, 0.25 * ball);

  // Loaded into the module again and edited (its mask applied, as the volume tools do), the
  // undercut stays the ball: its mask past the old grid adds nothing there.
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 28), nullptr);
  cad.LoadGuideObjects(scan, true);
  xVolumeLabel* again = cad.FindVolumeLabelOfKind(26);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->GetVoxelCount(), grid->GetNumberOfPoints());
  again->ApplyVolumeMask();
  int kept = 0;
  for (vtkIdType i = 0; i < again->GetVoxelCount(); ++i) kept += again->GetVolumeValues()[i] >= 0;
  // The mask (the voxels' nearest copy) may round the ball out a little; a filled face would
  // add the more than thousand voxels past the old grid.
  EXPECT_GE(kept, material);
  EXPECT_LT(kept, 2 * material);
  cad.StopModule();
  delete frmmainform;
}

// The object tree's "Export To Planner" through the main window's bridge: the rows' meshes become
// one enabled planning object "Setup/Waxup" in planner coordinates; a second export replaces it,
// so one is left.
TEST(PlannerSceneBridge, ASecondExportToThePlannerLeavesOneSetupWaxup) {
  vltest::App();
  auto host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_NE(cad.StartModule(nullptr, frmmainform, 40), nullptr);
  TObjectsTreeListWidget* panel = cad.GetObjectsTreePanel();
  ASSERT_NE(panel, nullptr);
  panel->window()->show();
  panel->show();
  TTreeListWidget* tree = panel->GetTreeList();
  xDocument* document = cad.GetDocument();
  document->AddObject(std::make_shared<xMeshLabel>("Waxup", 75, document->NextObjectId(), Box(0, 0, 0, 2, 2, 2), false),
                      false);
  document->AddObject(std::make_shared<xMeshLabel>("Model", 0, document->NextObjectId(), Box(6, 0, 0, 2, 2, 2), false),
                      false);
  ASSERT_EQ(tree->GetGroupRowCount(), 1);
  vtkNew<vtkTransform> toPlanner;
  ASSERT_TRUE(cad.MakePlannerToCADTransform(toPlanner, true));
  double expected[3];
  toPlanner->TransformPoint(std::array<double, 3>{{-1, -1, -1}}.data(), expected);

  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const auto waxups = [items] {
    std::vector<TObject3D*> found;
    for (int i = 0; i < items->GetCount(); ++i)
      if (!items->GetItem(i)->IsDeleted() && items->GetItem(i)->GetName() == "Setup/Waxup") found.push_back(items->GetItem(i));
    return found;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    tree->SetContextRow(tree->GetGroupRow(0));
    tree->ExportToPlanner();
    ASSERT_EQ(waxups().size(), 1u);
    TPolyObjectVTK* mesh = frmmainform->FindObjectMesh("Setup/Waxup");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetPolyData()->GetNumberOfPolys(), 24);
    double bounds[6];
    mesh->GetPolyData()->GetBounds(bounds);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(bounds[2 * k], expected[k], 1e-3) << k;
  }
  cad.StopModule();
  delete frmmainform;
}
