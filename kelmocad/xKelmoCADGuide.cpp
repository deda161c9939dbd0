// xKelmoCAD: the guide and tray workflow's side of the module: the planner scene loaded into the
// document, and the operations on all document objects of one kind.
//
// Meshes come over in the guide frame (see xPlannerExchange.h): G after the planner actor
// matrix, baked into the copied points, so that the export's inverse returns planner
// coordinates.  Every object made here is tagged with the planner item ("KelmoObject") and its
// mesh ("KelmoPolyObject") that it stands for; the mirroring follows the tags.

#include "xKelmoCAD.h"

#include "IxPlannerScene.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xDocumentUndo.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xMeshLabel.h"
#include "xObservable.h"
#include "xPinLabel.h"
#include "xSelectUndercutSourceWidget.h"
#include "xTrayMadeWith.h"
#include "xMeshRotations.h"
#include "xPrimitiveMeshes.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshMerging.h"
#include "GlobalSettings.h"
#include "xPlannerExchange.h"
#include "xUndoManager.h"
#include "xVisualObjectProperty.h"
#include "xVolumeLabel.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int kModelKind = 0;
constexpr int kGuideUndercutKind = 25;
constexpr int kTrayUndercutKind = 26;
constexpr int kSurgicalGuideKind = 27;
constexpr int kTrayKind = 28;
// The planner item types loaded as models: scans, surfaces and imported objects.
constexpr int kModelTypes[] = {29, 32, 33};
constexpr int kPlannerObjectType = 33;
// Implants and fixation pins become pin labels.
constexpr int kPlannerImplantType = 8;
constexpr int kPlannerPinType = 31;
constexpr int kSupportKind = 34;
constexpr int kSleeveKind = 35;
constexpr int kUpperExtrusionKind = 37;
constexpr int kLowerExtrusionKind = 38;
constexpr int kCenterlineKind = 43;
// The prosthetic parts of a pin label, each with its own looks.
constexpr std::pair<xPlannerPart, int> kPinParts[] = {{xPlannerPart::Abutment, 36},
                                                      {xPlannerPart::ScanAbutment, 42},
                                                      {xPlannerPart::SecondaryScanAbutment, 39},
                                                      {xPlannerPart::SecondaryAbutment, 40},
                                                      {xPlannerPart::Analog, 41}};

void Tag(xVisualObject& object, const xPlannerSceneItem& source) {
  object.SetProperty("KelmoObject", QVariant::fromValue(static_cast<void*>(source.item)));
  object.SetProperty("KelmoPolyObject", QVariant::fromValue(static_cast<void*>(source.mesh)));
}

void TakeLooks(xVisualObject& object, const xPlannerSceneItem& source) {
  object.SetColor({float(source.color[0]), float(source.color[1]), float(source.color[2]), 1.0f});
  object.SetOpacity(source.opacityPercent / 100.0);
  object.SetVisible(source.visible);
}

// The planner mesh copied into the guide frame; null when it has no points or cells.
vtkSmartPointer<vtkPolyData> InGuideFrame(const xPlannerSceneItem& source, double h, const double o[3]) {
  if (!source.polyData || source.polyData->GetNumberOfPoints() == 0 || source.polyData->GetNumberOfCells() == 0)
    return nullptr;
  vtkNew<vtkTransform> frame;
  MakeGuideFrame(frame, source.actorMatrix, h, o, false);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(source.polyData);
  filter->SetTransform(frame);
  // Double points, so that the export's inverse gives the planner coordinates back unrounded.
  filter->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
  filter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(filter->GetOutput());
  return out;
}

// The planner mesh triangulated and copied into the guide frame; null when it has no points or
// cells.
vtkSmartPointer<vtkPolyData> TrianglesInGuideFrame(const xPlannerSceneItem& source, double h, const double o[3]) {
  vtkSmartPointer<vtkPolyData> mesh = InGuideFrame(source, h, o);
  if (!mesh) return nullptr;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(mesh);
  triangles->Update();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh->GetNumberOfCells() > 0 ? mesh : nullptr;
}

// A centerline tube made ready for a sub-label: triangles with point and cell normals (consistently
// oriented, no splitting) and coincident points welded; null without points or cells.
vtkSmartPointer<vtkPolyData> PreparedTube(vtkPolyData* tube) {
  if (!tube || tube->GetNumberOfPoints() == 0 || tube->GetNumberOfCells() == 0) return nullptr;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(tube);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOn();
  normals->AutoOrientNormalsOn();
  normals->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  MergeCoincidentPoints(normals->GetOutput(), out, false);
  return out->GetNumberOfCells() > 0 ? out : nullptr;
}

// The item's two centerline tubes merged into one mesh in the guide frame (placed by the second
// tube's planner placement); null unless both tubes have triangles.
vtkSmartPointer<vtkPolyData> CenterlineInGuideFrame(const std::vector<xPlannerSceneItem>& tubes, double h,
                                                    const double o[3]) {
  if (tubes.size() != 2) return nullptr;
  vtkSmartPointer<vtkPolyData> first = PreparedTube(tubes[0].polyData);
  vtkSmartPointer<vtkPolyData> second = PreparedTube(tubes[1].polyData);
  if (!first || !second) return nullptr;
  vtkNew<vtkPolyData> merged;
  std::vector<vtkPolyData*> both{first, second};
  AppendMeshes(both, merged, false, false, true);
  if (merged->GetNumberOfCells() == 0) return nullptr;
  // Through the filter, so that the normals turn with the points.
  vtkNew<vtkTransform> frame;
  MakeGuideFrame(frame, tubes[1].actorMatrix, h, o, false);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputData(merged);
  placed->SetTransform(frame);
  placed->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
  placed->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(placed->GetOutput());
  return out;
}

// The support diameter of a pin or an implant from the guide settings (millimetres).
double SupportDiameter(bool pin) {
  return pin ? ReadSettingDouble(QStringLiteral("Guides"), QStringLiteral("PIN_SLEEVE_SUPPORT_DIAMETER"), 5.0)
             : ReadSettingDouble(QStringLiteral("Guides"), QStringLiteral("IMPLANT_SLEEVE_SUPPORT_DIAMETER"), 10.0);
}

// The implant or pin with its parts as a pin label in the guide frame; null without mesh.
std::shared_ptr<xPinLabel> PinFromPlanner(IxPlannerScene& scene, const xPlannerSceneItem& item, int id, double h,
                                          const double o[3]) {
  vtkSmartPointer<vtkPolyData> mesh = TrianglesInGuideFrame(item, h, o);
  if (!mesh) return nullptr;
  auto pin = std::make_shared<xPinLabel>(item.name, xPinLabel::kKind, id, mesh);
  Tag(*pin, item);
  TakeLooks(*pin, item);
  pin->SetPin(item.type == kPlannerPinType);
  pin->SetSupportDiameter(SupportDiameter(pin->IsPin()));
  const auto addPart = [&](xPlannerPart part, int kind, bool hidden) -> xVisualLabel* {
    xPlannerSceneItem source = scene.GetItemPart(item.item, part);
    vtkSmartPointer<vtkPolyData> partMesh = TrianglesInGuideFrame(source, h, o);
    if (!partMesh) return nullptr;
    if (source.hasSupport) {
      // The support in the guide frame: the point through G, the direction through its scale.
      vtkNew<vtkTransform> frame;
      MakeGuideFrame(frame, nullptr, h, o, false);
      std::array<double, 3> position{}, axis{};
      frame->TransformPoint(source.supportPoint.data(), position.data());
      const double length = vtkMath::Norm(source.supportDirection.data());
      for (int k = 0; k < 3; ++k)
        axis[k] = length > 0 ? source.supportDirection[k] / length : source.supportDirection[k];
      pin->SetPosition(position);
      pin->SetAxis(axis);
      pin->SetLength(2 * source.supportLengthMm);
    }
    xVisualLabel* sub = pin->GetOrCreateSubLabel(kind, partMesh);
    // The guide parts stand for the implant; the other parts for their own meshes.
    if (hidden) source.mesh = item.mesh;
    source.item = item.item;
    Tag(*sub, source);
    TakeLooks(*sub, source);
    if (hidden) sub->SetVisible(false);
    return sub;
  };
  addPart(xPlannerPart::Sleeve, kSleeveKind, false);
  addPart(xPlannerPart::SleeveSupport, kSupportKind, true);
  addPart(xPlannerPart::UpperExtrusion, kUpperExtrusionKind, true);
  addPart(xPlannerPart::LowerExtrusion, kLowerExtrusionKind, true);
  for (const auto& [part, kind] : kPinParts) addPart(part, kind, false);
  // The centerline, in the implant's colour, with the item's opacity and the centerline's
  // visibility as the planner showed them.
  const std::vector<xPlannerSceneItem> tubes = scene.GetItemCenterline(item.item);
  if (vtkSmartPointer<vtkPolyData> centerline = CenterlineInGuideFrame(tubes, h, o)) {
    xVisualLabel* sub = pin->GetOrCreateSubLabel(kCenterlineKind, centerline);
    // The tubes come and go with the centerline: like the guide parts it stands for the implant.
    xPlannerSceneItem tag;
    tag.item = item.item;
    tag.mesh = item.mesh;
    Tag(*sub, tag);
    sub->SetColor({float(item.color[0]), float(item.color[1]), float(item.color[2]), 1.0f});
    sub->SetOpacity(tubes[1].opacityPercent / 100.0);
    sub->SetVisible(tubes[1].visible);
  }
  return pin;
}

// The block-out settings onto the label: its retention and insertion direction (the guide frame
// only scales and shifts, so the planner's direction holds in CAD coordinates).
void TakeBlockOut(xVisualObject& label, const xPlannerBlockOut& settings) {
  label.SetRetention(settings.retention);
  label.SetUndercutDir(settings.undercutDir.data());
}

// The planner item's voxels, where its guide tools made some, into the label: the grid placed by
// the guide frame after the item's placement, the mask first reset to the volume and then given
// the planner's values, and the block-out settings they were made with.  Answers those settings
// (none when the planner knows none).  An outline stored with the voxels comes out in CAD
// coordinates, for the label to hold once it is in the document.
std::optional<xPlannerBlockOut> TakeVoxels(const IxPlannerScene& scene, const xPlannerSceneItem& item,
                                           xVolumeLabel& label, double h, const double o[3],
                                           std::vector<std::array<double, 3>>& outline, bool& outlineClosed) {
  xPlannerGuideVolume voxels;
  if (!scene.GetItemGuideVolume(item.item, voxels) || !voxels.volume || !label.SetVolumeFrom(voxels.volume))
    return std::nullopt;
  if (voxels.blockOut) TakeBlockOut(label, *voxels.blockOut);
  if (voxels.trayValues) NoteTrayMadeWith(label, *voxels.trayValues);
  vtkNew<vtkTransform> frame;
  MakeGuideFrame(frame, item.actorMatrix, h, o, false);
  // The planner's grid counts in its own units (h millimetres each).  The tools work in the
  // label's own frame with millimetre values (a tray's offset and thickness, the holder's sizes),
  // so the grid is put in millimetres and the label's placement takes the rest of the frame: the
  // volume lies where it did and a tray made on it is as thick as the one made on the first
  // block-out.  The voxels' values are millimetres already, as the CAD side made them.
  double origin[3], spacing[3];
  label.GetOrigin(origin);
  label.GetSpacing(spacing);
  for (int k = 0; k < 3; ++k) {
    origin[k] *= h;
    spacing[k] *= h;
  }
  label.GetVolume()->SetOrigin(origin);
  label.GetVolume()->SetSpacing(spacing);
  vtkNew<vtkTransform> placement;
  placement->PostMultiply();
  placement->Scale(1.0 / h, 1.0 / h, 1.0 / h);
  placement->Concatenate(frame->GetMatrix());
  label.SetTransform(placement->GetMatrix());
  outline = voxels.outline;
  outlineClosed = voxels.outlineClosed;
  for (std::array<double, 3>& p : outline) frame->TransformPoint(p.data(), p.data());
  label.ResetVolumeMask(0);
  double* mask = label.GetMaskValues();
  if (mask && vtkIdType(voxels.mask.size()) == label.GetVoxelCount())
    std::copy(voxels.mask.begin(), voxels.mask.end(), mask);
  label.UpdatePipeline();
  return voxels.blockOut;
}

// Adds without undo and announces the addition, as a load does for each object, with the
// planner's jaw on the object and its sub-labels.
void Append(xDocument& document, const std::shared_ptr<xVisualObject>& object, bool maxilla) {
  object->SetMaxilla(maxilla);
  if (auto* pin = dynamic_cast<xPinLabel*>(object.get()))
    for (const auto& sub : pin->GetSubLabels()) sub->SetMaxilla(maxilla);
  document.AddObject(object, false);
}

}  // namespace

void xKelmoCAD::LoadGuideObjects(TPolyObjectVTK* modelMesh, bool tray) {
  double h = 0, o[3] = {0, 0, 0};
  // Without a running module, a planner scene and a volume nothing is loaded, and so nothing of
  // the planner's may be deleted when the module stops.
  if (!IsCreated() || !plannerScene || !plannerScene->GetVolumeFrame(h, o) || !(h > 0)) return;
  guideResultsExported = false;
  loadedResults.clear();
  trayMode = tray;
  const bool suppressed = objectsMirrorSuppressed;
  objectsMirrorSuppressed = true;
  Log(QStringLiteral("LoadGuideObjects Start ") + QString::number(tray ? 1 : 0));

  const bool maxilla = plannerScene->IsMaxilla();
  document->SetActiveJaw(maxilla ? 1 : 0);
  const QString undercutName = PlannerNameOfGuideKind(tray ? kTrayUndercutKind : kGuideUndercutKind);
  const QString guideName = PlannerNameOfGuideKind(tray ? kTrayKind : kSurgicalGuideKind);
  const std::vector<xPlannerSceneItem> items = plannerScene->GetItems();
  xVisualObject* selected = nullptr;

  for (const xPlannerSceneItem& item : items) {
    if (item.type == kPlannerImplantType || item.type == kPlannerPinType) {
      if (auto pin = PinFromPlanner(*plannerScene, item, document->NextObjectId(), h, o)) Append(*document, pin, maxilla);
      continue;
    }
    if (std::find(std::begin(kModelTypes), std::end(kModelTypes), item.type) == std::end(kModelTypes)) continue;
    if (item.name == undercutName || item.name == guideName) continue;
    vtkSmartPointer<vtkPolyData> mesh = InGuideFrame(item, h, o);
    if (!mesh) continue;
    auto label = std::make_shared<xMeshLabel>(QStringLiteral("Model"), kModelKind, document->NextObjectId(), mesh, true);
    Tag(*label, item);
    TakeLooks(*label, item);
    // A guide or tray kept from an earlier round (or one of the other workflow) is no scan: it
    // stays out of sight and out of reach of the picks, so that it neither covers the scan nor
    // becomes the new block-out's source.  The planner's item keeps its own visibility.
    const bool earlier = IsPlannerGuideResultName(item.name);
    if (earlier) xSelectUndercutSourceWidget::MarkEarlierResult(*label);
    Append(*document, label, maxilla);
    if (item.mesh && item.mesh == modelMesh && !earlier) selected = label.get();
  }

  // The undercut first, then the guide, both named "Surgical Guide" as the workflow knows them.
  const std::pair<QString, int> volumes[] = {
      {undercutName, tray ? kTrayUndercutKind : kGuideUndercutKind},
      {guideName, tray ? kTrayKind : kSurgicalGuideKind}};
  for (const auto& [name, kind] : volumes) {
    const auto found = std::find_if(items.begin(), items.end(), [&, name = name](const xPlannerSceneItem& item) {
      return item.type == kPlannerObjectType && item.name == name;
    });
    if (found == items.end()) continue;
    const bool guide = kind == kSurgicalGuideKind || kind == kTrayKind;
    Log(guide ? QStringLiteral(" - Load Surgical Guide -> Start") : QStringLiteral(" - Load Undercut -> Start"));
    auto label = std::make_shared<xVolumeLabel>(QStringLiteral("Surgical Guide"), kind, document->NextObjectId());
    // The undercut tool makes its volumes with flipped intensities (its mask adds to the volume
    // rather than limiting it; the material lies above 0 as in the guide), and a loaded undercut
    // works as the tool's own does.
    label->SetFlipIntensities(!guide);
    std::vector<std::array<double, 3>> outline;
    bool outlineClosed = false;
    const std::optional<xPlannerBlockOut> blockOut =
        TakeVoxels(*plannerScene, *found, *label, h, o, outline, outlineClosed);
    Tag(*label, *found);
    label->SetColor({float(found->color[0]), float(found->color[1]), float(found->color[2]), 1.0f});
    label->SetVisible(true);
    label->SetOpacity(1.0);
    label->UpdateActor();
    // A volume made for one jaw keeps it; one without settings takes the current jaw.
    Append(*document, label, blockOut ? blockOut->maxilla : maxilla);
    // The block-out the last run's outline was drawn on comes back with that outline, so that a
    // deleted tray or guide can be drawn again as it was (the planner item is the same one).
    // A block-out of an earlier session (a reopened project) brings the outline stored with it.
    if (!guide && heldContourItem && heldContourItem.data() == plannerScene->GetItemObject(found->item))
      xDrawSurgicalGuideWidget::GiveHeldContourTo(label.get());
    else if (!guide && !outline.empty())
      xDrawSurgicalGuideWidget::HoldContourFor(label.get(), outline, outlineClosed);
    loadedResults.push_back(found->item);
    selected = label.get();
    Log(guide ? QStringLiteral(" - Load Surgical Guide -> End") : QStringLiteral(" - Load Undercut -> End"));
  }
  if (selected) document->SetSelection({selected}, nullptr, false);
  heldContourItem = nullptr;

  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(true, nullptr);
  Log(QStringLiteral("LoadGuideObjects End"));
  objectsMirrorSuppressed = suppressed;
}

void xKelmoCAD::NoteHeldContourItem() {
  heldContourItem = nullptr;
  xVolumeLabel* volume = xDrawSurgicalGuideWidget::HeldContourVolume();
  if (!volume || !plannerScene) return;
  // A block-out handed back stands for the item it became; one loaded and not handed back again
  // for the item it was loaded from.
  const QVariant handedBack = volume->GetProperty("HandedBackAs");
  const QVariant loadedFrom = volume->GetProperty("KelmoObject");
  auto* item = static_cast<TObject3D*>((handedBack.isValid() ? handedBack : loadedFrom).value<void*>());
  heldContourItem = plannerScene->GetItemObject(item);
}

// ---- objects of a kind -----------------------------------------------------------------------

xVolumeLabel* xKelmoCAD::FindVolumeLabelOfKind(int kind) const {
  const std::vector<xVolumeLabel*> labels = document->GetVolumeLabelsOfKind(kind);
  return labels.empty() ? nullptr : labels.front();
}

void xKelmoCAD::SetTrayRegionsDisplay(bool on) {
  if (!IsCreated()) return;
  auto* undercut = dynamic_cast<xVolumeLabel*>(document->FindFirstObjectOfKind(kTrayUndercutKind));
  if (!undercut) return;
  if (on) undercut->ShowOffsetRegions(); else undercut->HideOffsetRegions();
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

std::optional<std::pair<double, double>> xKelmoCAD::SetUndercutThicknessDisplay(bool on) {
  if (!IsCreated()) return std::nullopt;
  const auto& objects = document->GetObjects();
  const auto found = std::find_if(objects.begin(), objects.end(), [](const auto& object) {
    return object && (object->GetKind() == kGuideUndercutKind || object->GetKind() == kTrayUndercutKind);
  });
  auto* undercut = found == objects.end() ? nullptr : dynamic_cast<xVolumeLabel*>(found->get());
  if (!undercut) return std::nullopt;
  const QVariant modelId = undercut->GetProperty("ModelId");
  xMeshLabel* model = modelId.isValid() ? document->FindMeshLabelById(modelId.toInt()) : nullptr;
  if (!model) return std::nullopt;
  undercut->SetThicknessTarget(objects[size_t(document->IndexOfObject(model))], on, 2.0);
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
  return undercut->GetThicknessRange();
}

bool xKelmoCAD::HasObjectOfKind(int kind) const { return document->FindFirstObjectOfKind(kind) != nullptr; }

void xKelmoCAD::DeleteObjectsOfKinds(const std::vector<int>& kinds) {
  if (!IsCreated()) return;
  std::vector<xVisualObject*> doomed;
  for (const auto& object : document->GetObjects())
    if (object && std::find(kinds.begin(), kinds.end(), object->GetKind()) != kinds.end()) doomed.push_back(object.get());
  if (doomed.empty()) return;
  xUndoManager* undo = GetUndoManager();
  for (xVisualObject* object : doomed) {
    // Records about the object, and the steps that added or deleted it, would bring it back.
    if (undo) {
      undo->RemoveUndoOf(object);
      while (xUndoData* record = xDocument::FindAddObjectUndo(document.get(), object)) undo->RemoveRecord(record, false);
      while (xUndoData* record = xDocument::FindDeleteObjectUndo(document.get(), object))
        undo->RemoveRecord(record, false);
    }
    // Announces the removal (objects changed, removed, with its id) and keeps the rest selected.
    document->DeleteObject(object, false);
  }
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void xKelmoCAD::SelectObjectsOfKind(int kind) {
  if (!IsCreated()) return;
  xDocument::ObjectSelection selection = document->GetSelection();
  for (const auto& object : document->GetObjects()) {
    if (!object || object->GetKind() != kind || xSelectUndercutSourceWidget::IsEarlierResult(*object)) continue;
    selection.erase(std::remove(selection.begin(), selection.end(), object.get()), selection.end());
    selection.push_back(object.get());
  }
  document->SetSelection(selection, nullptr, false);
}

namespace {

void AnnounceProperty(xVisualObject* object, TVisualObjectProperty property, QObject* source) {
  if (xDocumentState* state = GetDocumentState()) state->FireObjectPropertyChanged(nullptr, object, int(property));
  xDocument* document = GetDocument();
  if (xObservable* notifier = document ? document->GetObservable() : nullptr)
    emit notifier->NotifyObjectPropertyChanged(property, object, source);
}

}  // namespace

void xKelmoCAD::ShowObjectsOfKind(int kind) {
  if (!IsCreated()) return;
  for (const auto& object : document->GetObjects()) {
    if (!object || object->GetKind() != kind || xSelectUndercutSourceWidget::IsEarlierResult(*object)) continue;
    object->SetVisible(true);
    AnnounceProperty(object.get(), kPropertyVisible, nullptr);
  }
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

void xKelmoCAD::SetKindVisible(int kind, bool visible) {
  if (!IsCreated()) return;
  for (const auto& object : document->GetObjects()) {
    if (!object) continue;
    if (object->GetKind() == kind) {
      object->SetVisible(visible);
    } else if (auto* pin = dynamic_cast<xPinLabel*>(object.get())) {
      if (xVisualLabel* sub = pin->GetSubLabel(kind)) sub->SetVisible(visible);
    }
  }
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

void xKelmoCAD::SetKindVisibility(int kind, bool visible, bool restrictToSelection) {
  if (!IsCreated()) return;
  const xDocument::ObjectSelection& selection = document->GetSelection();
  for (const auto& object : document->GetObjects()) {
    if (!object) continue;
    xVisualObject* target = object.get();
    if (object->GetKind() != kind) {
      auto* pin = dynamic_cast<xPinLabel*>(target);
      target = pin ? pin->GetSubLabel(kind) : nullptr;
    }
    if (!target || target->IsVisible() == visible) continue;
    if (restrictToSelection && std::find(selection.begin(), selection.end(), object.get()) != selection.end())
      continue;
    target->SetVisible(visible);
    AnnounceProperty(target, kPropertyVisible, nullptr);
  }
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

// ---- sleeves ---------------------------------------------------------------------------------

std::vector<xSleeveExtrusion> xKelmoCAD::SleeveExtrusionsOfPins() const {
  std::vector<xSleeveExtrusion> out;
  for (const auto& object : document->GetObjects()) {
    const auto* pin = dynamic_cast<const xPinLabel*>(object.get());
    const xVisualLabel* upper = pin ? pin->GetSubLabel(kUpperExtrusionKind) : nullptr;
    const xVisualLabel* lower = pin ? pin->GetSubLabel(kLowerExtrusionKind) : nullptr;
    if (upper && lower) out.push_back({lower->GetMesh(), upper->GetMesh()});
  }
  return out;
}

void xKelmoCAD::RebuildSleeveSupport(xPinLabel* pin) {
  if (!pin) return;
  const double d = pin->GetSupportDiameter(), s = pin->GetLength();
  vtkNew<vtkPolyData> support;
  const float centre[3] = {0.f, 0.f, float(s / 4)};
  MakeCylinderMesh(support, centre, float(d / 2), float(s / 2), 500, 0);
  vtkNew<vtkTransform> place;
  place->PostMultiply();
  const double up[3] = {0, 0, 1};
  RotationBetweenVectors(up, pin->GetAxis().data(), place);
  place->Translate(pin->GetPosition().data());
  TransformMesh(support, place, false);
  pin->GetOrCreateSubLabel(kSupportKind, support);
}

void xKelmoCAD::SetSleeveSupportDiameters(bool pins) {
  if (!IsCreated()) return;
  for (const auto& object : document->GetObjects()) {
    auto* pin = dynamic_cast<xPinLabel*>(object.get());
    if (!pin) continue;
    pin->SetSupportDiameter(SupportDiameter(pin->IsPin()));
    if (pin->IsPin() == pins) RebuildSleeveSupport(pin);
  }
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

void xKelmoCAD::OnSleeveOffsetChanged() {
  double h = 0, o[3] = {0, 0, 0};
  if (!IsCreated() || !plannerScene || !plannerScene->GetVolumeFrame(h, o) || !(h > 0)) return;
  for (const auto& object : document->GetObjects()) {
    auto* pin = dynamic_cast<xPinLabel*>(object.get());
    auto* item = pin ? static_cast<TObject3D*>(pin->GetProperty("KelmoObject").value<void*>()) : nullptr;
    if (!item) continue;
    for (const auto& [part, kind] : {std::pair{xPlannerPart::UpperExtrusion, kUpperExtrusionKind},
                                     std::pair{xPlannerPart::LowerExtrusion, kLowerExtrusionKind}}) {
      xVisualLabel* sub = pin->GetSubLabel(kind);
      vtkSmartPointer<vtkPolyData> mesh = sub ? TrianglesInGuideFrame(plannerScene->GetItemPart(item, part), h, o) : nullptr;
      if (mesh) sub->SetMesh(mesh);
    }
  }
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}
