// xKelmoCAD: bringing planner objects into a reconstruction's document - a ready CAD object, the
// planned implants with their prosthetic parts, and the planner's teeth as one waxup.
//
// The labels are copies: nothing here shares mesh data with the planner.  Implant parts keep
// their planner points and carry the planner-to-CAD frame (A, then h*p + o) as their transform;
// the waxup's teeth are brought into CAD coordinates and merged, and the merged label is expressed
// in the teeth's average frame.

#include "xKelmoCAD.h"

#include "GlobalSettings.h"
#include "IxPlannerScene.h"
#include "xAddMeshLabelsWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xImplantReconstruction.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xPlannerExchange.h"
#include "xUndoManager.h"
#include "xVisualObjectProperty.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>

namespace {

constexpr int kImplantKind = 51;
constexpr int kAbutmentKind = 52;
constexpr int kSecondaryAbutmentKind = 64;
constexpr int kSecondaryScanAbutmentKind = 78;
constexpr int kScanAbutmentKind = 79;
constexpr int kWaxupKind = 75;
constexpr int kPlannerImplantType = 8;
constexpr int kPlannerToothType = 32;

bool HasMesh(const xPlannerSceneItem& source) {
  return source.polyData && source.polyData->GetNumberOfPoints() > 0 && source.polyData->GetNumberOfCells() > 0;
}

// The planner item's name as the reconstruction shows it: FDI numbering when the planner counts
// teeth the US way.
QString ImportedName(const QString& name) {
  const bool us = ReadSettingInt(QStringLiteral("MainSettings"), QStringLiteral("UseUSToothMap"), 0) != 0;
  return us ? UsToFdiToothName(name) : name;
}

// The transform that takes the planner mesh's points into the CAD frame: its actor matrix, then T.
void PlacedFrame(vtkTransform* out, const xPlannerSceneItem& source, vtkTransform* plannerToCAD) {
  out->Identity();
  out->PostMultiply();
  if (source.actorMatrix) out->Concatenate(source.actorMatrix);
  out->Concatenate(plannerToCAD->GetMatrix());
}

// Moves the object to the end of the selection.
void AppendToSelection(xDocument::ObjectSelection& selection, xVisualObject* object) {
  selection.erase(std::remove(selection.begin(), selection.end(), object), selection.end());
  selection.push_back(object);
}

// Opens or closes the import's undo group when the import is undoable.
void BeginUndo(bool withUndo, const char* name) {
  if (xUndoManager* undo = withUndo ? GetUndoManager() : nullptr) undo->BeginGroup(name, 1);
}
void EndUndo(bool withUndo) {
  if (xUndoManager* undo = withUndo ? GetUndoManager() : nullptr) undo->EndGroup();
}

void UpdateViews(bool wasEmpty) {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(wasEmpty, nullptr);
}

}  // namespace

bool xKelmoCAD::MakePlannerToCADTransform(vtkTransform* transform, bool invert) const {
  double h = 0, o[3] = {0, 0, 0};
  if (!transform || !plannerScene || !plannerScene->GetVolumeFrame(h, o) || !(h > 0)) return false;
  ::MakePlannerToCADTransform(transform, h, o, invert);
  return true;
}

std::shared_ptr<xMeshLabel> xKelmoCAD::MeshLabelFromPlannerMesh(const xPlannerSceneItem& source, const QString& name,
                                                                int kind) const {
  if (!HasMesh(source)) return nullptr;
  vtkNew<vtkTransform> plannerToCAD;
  if (!MakePlannerToCADTransform(plannerToCAD, false)) return nullptr;
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(source.polyData);
  triangles->Update();
  vtkPolyData* mesh = triangles->GetOutput();
  if (mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfCells() == 0) return nullptr;
  vtkNew<vtkTransform> frame;
  PlacedFrame(frame, source, plannerToCAD);
  auto label = std::make_shared<xMeshLabel>(name, kind, document->NextObjectId(), mesh, false);
  label->SetTransform(frame->GetMatrix());
  // The planner reads a scan file at the coordinates CAD reads it at, so the data behind the
  // object is in the world's frame, whatever local frame the planner's mesh has.
  vtkNew<vtkMatrix4x4> world;
  label->SetSourceFrame(world);
  label->SetColor({float(source.color[0]), float(source.color[1]), float(source.color[2]), 1.0f});
  label->SetMaxilla(plannerScene->IsMaxilla());
  return label;
}

std::shared_ptr<xMeshLabel> xKelmoCAD::CreateMeshLabelFromPlannerObject(TObject3D* item, int kind) const {
  if (!item || !plannerScene || !document) return nullptr;
  const std::vector<xPlannerSceneItem> items = plannerScene->GetItems();
  const auto found = std::find_if(items.begin(), items.end(), [item](const xPlannerSceneItem& i) { return i.item == item; });
  if (found == items.end()) return nullptr;
  std::shared_ptr<xMeshLabel> label = MeshLabelFromPlannerMesh(*found, found->name, kind);
  double registration[16];
  if (!label || !plannerScene->GetItemRegistration(item, registration)) return label;
  // E = T Q^-1 T^-1: back to the planner frame, the registration undone there, into CAD again.
  vtkNew<vtkTransform> plannerToCAD, cadToPlanner;
  MakePlannerToCADTransform(plannerToCAD, false);
  MakePlannerToCADTransform(cadToPlanner, true);
  vtkNew<vtkMatrix4x4> undo;
  vtkMatrix4x4::Invert(registration, *undo->Element);
  vtkNew<vtkTransform> exportTransform;
  exportTransform->PostMultiply();
  exportTransform->Concatenate(cadToPlanner);
  exportTransform->Concatenate(undo);
  exportTransform->Concatenate(plannerToCAD);
  label->SetExportTransform(exportTransform);
  // A matched object stands where the matching moved its data: a file in the same frame as that
  // data belongs there too.
  vtkNew<vtkMatrix4x4> matched;
  vtkMatrix4x4::Invert(exportTransform->GetMatrix(), matched);
  label->SetSourceFrame(matched);
  return label;
}

void xKelmoCAD::ImportObject(std::shared_ptr<xVisualObject> object, bool direct, bool withUndo) {
  if (!IsCreated() || !object) return;
  SetTool(0);
  // The placing tool lets the user put a mesh object where it belongs; it adds it then.  Other
  // objects have no mesh to place by and are added at once.
  if (auto mesh = direct ? nullptr : std::dynamic_pointer_cast<xMeshLabel>(object)) {
    SetTool(23);
    if (auto* placing = dynamic_cast<xAddMeshLabelsWidget*>(GetActiveToolWidget())) placing->SetObjects({mesh});
    return;
  }
  const bool wasEmpty = document->GetObjects().empty();
  BeginUndo(withUndo, "Import Object");
  xDocument::ObjectSelection selection = document->GetSelection();
  xVisualObject* added = object.get();
  document->AddObject(std::move(object), withUndo);
  AppendToSelection(selection, added);
  document->SetSelection(selection, nullptr, withUndo);
  EndUndo(withUndo);
  UpdateViews(wasEmpty);
}

void xKelmoCAD::ImportImplants(bool withUndo) {
  if (!IsCreated()) return;
  if (document->HasMeshLabelOfKind(kImplantKind)) {
    if (document->ask) document->ask(QObject::tr("Implants have already been imported!"), QObject::tr("Error"), false);
    return;
  }
  vtkNew<vtkTransform> plannerToCAD;
  if (!plannerScene || !MakePlannerToCADTransform(plannerToCAD, false)) return;

  const bool wasEmpty = document->GetObjects().empty();
  const bool maxilla = plannerScene->IsMaxilla();
  BeginUndo(withUndo, "Import Implants");
  xDocument::ObjectSelection selection = document->GetSelection();
  const auto addPart = [&](const xPlannerSceneItem& part, const QString& name, int kind) {
    if (!HasMesh(part)) return false;
    vtkNew<vtkTransform> frame;
    PlacedFrame(frame, part, plannerToCAD);
    auto label = std::make_shared<xMeshLabel>(name, kind, document->NextObjectId(), part.polyData, false);
    label->SetTransform(frame->GetMatrix());
    label->SetRepresentation(kRepresentationFlat);
    label->SetMaxilla(maxilla);
    xVisualObject* added = label.get();
    document->AddObject(std::move(label), withUndo);
    AppendToSelection(selection, added);
    return true;
  };
  int implants = 0;
  int numbered = 0;
  for (const xPlannerSceneItem& item : plannerScene->GetItems()) {
    if (item.type != kPlannerImplantType || !HasMesh(item)) continue;
    const QString name = ImportedName(item.name);
    addPart(item, name, kImplantKind);
    ++implants;
    if (xImplantReconstruction::ToothOfImplantName(name)) ++numbered;
    addPart(plannerScene->GetItemPart(item.item, xPlannerPart::Abutment), name, kAbutmentKind);
    addPart(plannerScene->GetItemPart(item.item, xPlannerPart::SecondaryAbutment), name, kSecondaryAbutmentKind);
    if (!addPart(plannerScene->GetItemPart(item.item, xPlannerPart::SecondaryScanAbutment), name,
                 kSecondaryScanAbutmentKind))
      addPart(plannerScene->GetItemPart(item.item, xPlannerPart::ScanAbutment), name, kScanAbutmentKind);
  }
  document->SetSelection(selection, nullptr, withUndo);
  EndUndo(withUndo);
  UpdateViews(wasEmpty);
  // A reconstruction links its teeth to the implants by their tooth numbers: with none of them
  // numbered, every tooth would be a pontic unless the user chooses the implants' teeth.
  if (implants > 0 && numbered == 0 && document->ask)
    document->ask(QObject::tr("None of the imported implants has a tooth number, so none of them can be linked to a "
                              "tooth by itself. Choose the tooth of each implant when adding the reconstruction."),
                  QObject::tr("Warning"), false);
}

void xKelmoCAD::ImportTeethAsWaxup(bool withUndo) {
  if (!IsCreated()) return;
  vtkNew<vtkTransform> plannerToCAD;
  if (!plannerScene || !MakePlannerToCADTransform(plannerToCAD, false)) return;

  QStringList names;
  std::vector<vtkSmartPointer<vtkPolyData>> teeth;
  std::vector<vtkSmartPointer<vtkTransform>> frames;
  for (const xPlannerSceneItem& item : plannerScene->GetItems()) {
    if (item.type != kPlannerToothType || !HasMesh(item)) continue;
    names << ImportedName(item.name);
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(item.polyData);
    // The tooth's frame: the rotation of its placement, centred on the placed tooth.
    auto frame = vtkSmartPointer<vtkTransform>::New();
    PlacedFrame(frame, item, plannerToCAD);
    double centre[3];
    RecentreMeshUnderTransform(mesh, centre, frame);
    teeth.push_back(mesh);
    frames.push_back(frame);
  }
  if (teeth.empty()) return;
  // The average frame reads each tooth in its own frame; then the teeth go to CAD coordinates.
  std::vector<vtkPolyData*> meshes;
  std::vector<vtkTransform*> toothFrames;
  for (size_t i = 0; i < teeth.size(); ++i) {
    meshes.push_back(teeth[i]);
    toothFrames.push_back(frames[i]);
  }
  vtkNew<vtkTransform> average;
  AverageFrameOfMeshes(meshes, toothFrames, average);
  for (size_t i = 0; i < teeth.size(); ++i) {
    TransformMesh(teeth[i], frames[i], false);
    meshes.push_back(teeth[i]);
  }
  vtkNew<vtkPolyData> merged;
  AppendMeshes(meshes, merged, false, false, false);
  if (merged->GetNumberOfPoints() == 0) return;

  const bool wasEmpty = document->GetObjects().empty();
  QString name = names.size() == 1 ? names.front() : names.front() + QStringLiteral(" - ") + names.back();
  name += QStringLiteral(" - Waxup");
  auto label = std::make_shared<xMeshLabel>(name, kWaxupKind, document->NextObjectId(), merged, false);
  label->SetLocalFrame(average, nullptr);
  label->SetMaxilla(plannerScene->IsMaxilla());
  BeginUndo(withUndo, "Import Teeth As Waxup");
  xDocument::ObjectSelection selection = document->GetSelection();
  xVisualObject* added = label.get();
  document->AddObject(std::move(label), withUndo);
  AppendToSelection(selection, added);
  document->SetSelection(selection, nullptr, withUndo);
  EndUndo(withUndo);
  UpdateViews(wasEmpty);
}
