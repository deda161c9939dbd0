/*
 * Answers the CAD module's questions about the planner's scene and carries out its changes,
 * reading the main window's volume and item collection afresh at each call. Work on an implant
 * starts with a cast to TImplant, and a failed cast gives an empty answer or no change. Guide
 * parts and centerline tubes are switched on for an answer, deep-copied into mutable members and
 * put back, so the copies last until the next such request. Guide voxels pass through Reflected in
 * both directions, which converts between the two sign conventions. Install and Uninstall tie the
 * bridge to one window.
 */
#include "TPlannerSceneBridge.h"

#include "TLayoutManager.h"

#include "TSimpleLogger.h"
#include "RunCarveBoolean.h"
#include "PlannerGlobals.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TCurveVTK.h"
#include "TImplant.h"
#include "TGuideVTK.h"
#include "TImplantVTK.h"
#include "ImplantMath.h"
#include "TObjectType.h"
#include "TItem3DCollection.h"
#include "TRawData.h"
#include "TVLSettingsSlider.h"
#include "TfrmMainForm.h"
#include "xKelmoCAD.h"

#include <vtkActor.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkShortArray.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The item type the guide workflow sorts by: placed meshes (scans, guides, imported objects) and
// fixation pins are kind 8 items told apart by their sub kind; everything else by its kind.
int ExchangeType(TImplant& item) {
  const int kind = item.GetType();
  if (kind != _IMPLANT) return kind;
  const int sub = item.GetSubType();
  // Any other sub kind collapses to _IMPLANT, so the module does not see the finer sub kinds of
  // implants.
  return sub == _MESH_OBJECT || sub == _FIXATION_PIN ? sub : int(_IMPLANT);
}

// The item's data as the module reads it, from one of its mesh objects.
void Describe(xPlannerSceneItem& out, TImplant* item, TPolyObjectVTK* mesh) {
  // Hands on what the mesh returns without copying it. A caller whose mesh is about to be rebuilt
  // must replace polyData and actorMatrix with copies, as GetGuidePart and GetItemCenterline do.
  out.item = item;
  out.mesh = mesh;
  out.type = ExchangeType(*item);
  out.name = item->GetName();
  out.polyData = mesh->GetPolyData();
  // A mesh without an actor leaves the matrix null, so a reader must test it before use.
  out.actorMatrix = mesh->GetActor() ? mesh->GetActor()->GetMatrix() : nullptr;
  mesh->GetColor(out.color[0], out.color[1], out.color[2]);
  out.opacityPercent = mesh->GetOpacityPercent();
  out.visible = mesh->IsVisible() != 0;
}

// The mode the implant builds its guide part in for a guide part; 0 for the other parts.
int GuidePartMode(xPlannerPart part) {
  // The 0 doubles as the test for "not a guide part" in GetItemPart, so a real mode must not be 0.
  switch (part) {
    case xPlannerPart::SleeveSupport: return 1;
    case xPlannerPart::UpperExtrusion: return 7;
    case xPlannerPart::LowerExtrusion: return 8;
    default: return 0;
  }
}

// The implant's part slot; -1 for the guide parts, which the implant builds one mode at a time
// (see TPlannerSceneBridge::GetGuidePart).
int PartSlot(TImplant& item, xPlannerPart part) {
  switch (part) {
    case xPlannerPart::Abutment: return TImplant::kAbutment;
    case xPlannerPart::SecondaryAbutment: return TImplant::kSecondaryAbutment;
    case xPlannerPart::ScanAbutment: return TImplant::kScanAbutment;
    case xPlannerPart::SecondaryScanAbutment: return TImplant::kHealingCap;
    case xPlannerPart::Analog: return TImplant::kAnalog;
    case xPlannerPart::Sleeve:
      // The same part name leads to two slots: a fixation pin keeps its sleeve in kSleeve, other
      // items in kSleeveShape.
      return item.GetSubType() == _FIXATION_PIN ? int(TImplant::kSleeve) : int(TImplant::kSleeveShape);
    case xPlannerPart::SleeveSupport:
    case xPlannerPart::UpperExtrusion:
    case xPlannerPart::LowerExtrusion:
      return -1;
  }
  // The switch has no default, so a compiler can warn when a new part is left out; a value outside
  // the enumerators ends here as "no slot".
  return -1;
}

}  // namespace

TPlannerSceneBridge::TPlannerSceneBridge(TfrmMainForm* mainWindow_) : QObject(mainWindow_), mainWindow(mainWindow_) {}

void TPlannerSceneBridge::Install(TfrmMainForm* mainWindow) {
  // The bridge gets the window as its QObject parent, which ends its life with the window;
  // Uninstall has to run before that, or the module would keep a dangling pointer.
  xKelmoCAD::Instance().SetPlannerScene(new TPlannerSceneBridge(mainWindow));
}

void TPlannerSceneBridge::Uninstall(TfrmMainForm* mainWindow) {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  auto* bridge = dynamic_cast<TPlannerSceneBridge*>(cad.GetPlannerScene());
  // The cast gives null for no scene or a scene of another class, and the window test leaves a
  // bridge of another window in place. The bridge is only taken out here, not deleted.
  if (bridge && bridge->mainWindow == mainWindow) cad.SetPlannerScene(nullptr);
}

bool TPlannerSceneBridge::GetVolumeFrame(double& minSpacing, double offset[3]) const {
  const TRawData* raw = mainWindow->RawData();
  if (!raw || !raw->GetOffset()) return false;
  minSpacing = raw->GetMinSpacing();
  for (int i = 0; i < 3; ++i) offset[i] = raw->GetOffset()[i];
  // The outputs are already written at this point, so a caller must go by the result: a spacing of
  // 0 or less gives false with the values filled in.
  return minSpacing > 0;
}

bool TPlannerSceneBridge::GetSliceVolume(xPlannerSliceVolume& out) const {
  const TRawData* raw = mainWindow->RawData();
  // Planning on an object alone, the volume is a placeholder voxel: no CT to show.
  if (VolumeMode == kVolumeModeNoVolume) return false;
  if (!raw || !raw->GetVoxelBuffer() || raw->GetVoxelCount() <= 0 || !raw->GetOffset()) return false;
  // The image's size comes from GetDims and the number of scalars from GetVoxelCount; the two must
  // agree for each point of the image to have its voxel.
  const int* dims = raw->GetDims();
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(dims[0], dims[1], dims[2]);
  image->SetSpacing(raw->GetSpacing()[0], raw->GetSpacing()[1], raw->GetSpacing()[2]);
  image->SetOrigin(raw->GetOffset()[0], raw->GetOffset()[1], raw->GetOffset()[2]);
  auto values = vtkSmartPointer<vtkShortArray>::New();
  values->SetName("ImageScalars");
  const vtkIdType count = raw->GetVoxelCount();
  values->SetNumberOfValues(count);
  // The voxels are copied so that the image does not depend on the raw buffer's lifetime. Its
  // origin and spacing place it in world coordinates, the same ones the curve samples are
  // converted to below.
  std::copy_n(raw->GetVoxelBuffer(), count, values->GetPointer(0));
  image->GetPointData()->SetScalars(values);
  out.image = image;
  out.window = raw->GetWindowWidth();
  out.level = raw->GetWindowLevelValue();
  // Clearing first matters when the caller reuses the structure. No collection or no curve leaves
  // the curve empty, and the volume is still handed over with true.
  out.curve.clear();
  const TItem3DCollection* items = mainWindow->GetItem3DCollection();
  const TCurveSource* curve = items ? items->GetCurrentCPRSource() : nullptr;
  for (int i = 0; curve && i < curve->GetSampleCount(); ++i) {
    std::array<double, 3> world;
    raw->ModelToWorld(curve->GetSamplePoints()[i].data(), world.data());
    out.curve.push_back(world);
  }
  return true;
}

bool TPlannerSceneBridge::IsMaxilla() const {
  TItem3DCollection* items = mainWindow->GetItem3DCollection();
  const TCPRCurve* curve = items ? items->GetCurrentCPR() : nullptr;
  // Only a current curve with jaw -1 counts as maxilla; without a curve the answer is false, the
  // same as for any other jaw value.
  return curve && curve->GetJaw() == -1;
}

std::vector<xPlannerSceneItem> TPlannerSceneBridge::GetItems() const {
  std::vector<xPlannerSceneItem> out;
  TItem3DCollection* items = mainWindow->GetItem3DCollection();
  for (int i = 0; items && i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    // Deleted items can still sit in the collection, so they are passed over here, as are items
    // that are not a TImplant or have no mesh. Positions in the answer therefore need not match
    // collection indexes.
    TImplantVTK* mesh = implant && !implant->IsDeleted() ? implant->GetImplantMesh() : nullptr;
    if (!mesh) continue;
    xPlannerSceneItem item;
    Describe(item, implant, mesh);
    out.push_back(item);
  }
  return out;
}

QObject* TPlannerSceneBridge::GetItemObject(TObject3D* item) const {
  // Only an item the collection holds is touched: the pointer may be a stale tag.
  TItem3DCollection* items = mainWindow->GetItem3DCollection();
  for (int i = 0; item && items && i < items->GetCount(); ++i)
    if (items->GetItem(i) == item) return item;
  return nullptr;
}

xPlannerSceneItem TPlannerSceneBridge::GetItemPart(TObject3D* item, xPlannerPart part) const {
  xPlannerSceneItem out;
  auto* implant = dynamic_cast<TImplant*>(item);
  // Guide parts must branch off before the slot lookup, since PartSlot gives -1 for them and the
  // answer would come out empty.
  if (implant && !implant->IsDeleted() && GuidePartMode(part) != 0) return GetGuidePart(*implant, GuidePartMode(part));
  const int slot = implant && !implant->IsDeleted() ? PartSlot(*implant, part) : -1;
  // An empty slot leaves the answer as constructed, so the caller sees an item without a mesh.
  TPolyObjectVTK* mesh = slot >= 0 ? implant->GetPart(slot) : nullptr;
  if (mesh) Describe(out, implant, mesh);
  return out;
}

xPlannerSceneItem TPlannerSceneBridge::GetGuidePart(TImplant& implant, int mode) const {
  xPlannerSceneItem out;
  // The implant's own guide part as it is now, to be put back afterwards.
  TPolyObjectVTK* own = implant.GetGuideObject();
  // The state is read before the build because the build may replace the object that own points
  // to; own is not used after it.
  const bool had = own != nullptr;
  const bool shown = had && own->IsVisible() != 0;
  const int ownMode = implant.GetGuidePartMode();

  // Built for the answer, not shown by the user: the CAD side is not told (the main window's
  // changes do not cross).
  implant.UpdateGuidePart(1, mode, mainWindow);
  TPolyObjectVTK* built = implant.GetGuideObject();
  vtkPolyData* data = built ? built->GetPolyData() : nullptr;
  // A part without points or cells counts as not built: the answer stays empty, but the restore
  // below still runs.
  if (data && data->GetNumberOfPoints() > 0 && data->GetNumberOfCells() > 0) {
    Describe(out, &implant, built);
    // The part is replaced by the restore below: the answer holds copies.
    guidePartData = vtkSmartPointer<vtkPolyData>::New();
    guidePartData->DeepCopy(data);
    // The member keeps the copy alive after the return. The next successful guide part request
    // replaces it, so a caller who needs two parts at once must copy the first.
    out.polyData = guidePartData;
    if (out.actorMatrix) {
      guidePartMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
      guidePartMatrix->DeepCopy(out.actorMatrix);
      out.actorMatrix = guidePartMatrix;
    }
    // A guide part stands for its implant.
    out.mesh = implant.GetImplantMesh();
    auto* guide = dynamic_cast<TGuideVTK*>(built);
    double centre[3], direction[3], end[3];
    // Only the sleeve support has an axis to report. When the points cannot be had, hasSupport is
    // left unset and the geometry is still returned.
    if (mode == 1 && guide && guide->GetSupportPoints(centre, direction, end)) {
      out.hasSupport = true;
      for (int k = 0; k < 3; ++k) {
        out.supportPoint[k] = centre[k];
        out.supportDirection[k] = direction[k];
      }
      out.supportLengthMm = implantmath::ModelToMm(guide->GetSupportLength());
    }
  }

  // Has to come after the copies, as it replaces the part they were taken from. For example, with
  // an own hidden part of mode 7 and a request for mode 8, the implant builds 8, the answer copies
  // it, and this call builds 7 again.
  implant.UpdateGuidePart(had ? 1 : 0, ownMode, mainWindow);
  // The rebuild is asked for with 1, so a part that was hidden before has to be hidden again. The
  // object is fetched anew because it is not the one seen at the start.
  if (had && !shown)
    if (TPolyObjectVTK* back = implant.GetGuideObject()) back->SetVisible(0);
  return out;
}

std::vector<xPlannerSceneItem> TPlannerSceneBridge::GetItemCenterline(TObject3D* item) const {
  std::vector<xPlannerSceneItem> out;
  auto* implant = dynamic_cast<TImplant*>(item);
  if (!implant || implant->IsDeleted() || !implant->GetImplantMesh()) return out;
  // Read before the switch below, which overwrites it; both the restore and the visible flag of
  // the answer rest on this value.
  const int wasVisible = implant->IsCenterlineVisible();
  implant->SetCenterlineVisible(1, mainWindow);
  // Drops the copies of the last answer. The early return above comes first, so a request for an
  // unsuitable item leaves them as they are.
  centerlineData.clear();
  centerlineMatrices.clear();
  for (int which = 0; which < 2; ++which) {
    TCurveVTK* tube = implant->GetCenterlineObject(which);
    vtkPolyData* data = tube ? tube->GetPolyData() : nullptr;
    // A missing or empty tube ends the loop rather than returning: the centerline must still be
    // put back, and the count test at the end then empties the answer.
    if (!data || data->GetNumberOfPoints() == 0) break;
    xPlannerSceneItem part;
    Describe(part, implant, tube);
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(data);
    centerlineData.push_back(copy);
    part.polyData = copy;
    if (part.actorMatrix) {
      auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
      matrix->DeepCopy(part.actorMatrix);
      centerlineMatrices.push_back(matrix);
      part.actorMatrix = matrix;
    }
    // The tubes come and go with the centerline: the item stands for them.
    part.mesh = nullptr;
    // Describe saw a tube that was switched on for this answer; the flag saved beforehand tells
    // what the user really sees.
    part.visible = wasVisible != 0;
    part.opacityPercent = implant->GetOpacity();
    out.push_back(part);
  }
  implant->SetCenterlineVisible(wasVisible, mainWindow);
  // Both tubes or none: a caller can index 0 and 1 after testing for an empty answer.
  if (out.size() != 2) out.clear();
  return out;
}

namespace {

// The image with double voxels v -> offset - v (the scalars of the copy are a new double array).
vtkSmartPointer<vtkImageData> Reflected(vtkImageData* image, double offset) {
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  // Null tells both callers that there is nothing to convert: no image, no scalars, no points, or
  // more than one value a point.
  if (!scalars || scalars->GetNumberOfComponents() != 1 || image->GetNumberOfPoints() == 0) return nullptr;
  auto out = vtkSmartPointer<vtkImageData>::New();
  // Takes over dimensions, spacing and origin but no scalars, so the source image stays untouched.
  out->CopyStructure(image);
  auto values = vtkSmartPointer<vtkDoubleArray>::New();
  values->SetNumberOfTuples(image->GetNumberOfPoints());
  // With an offset of 2, the surface level 2 becomes 0 and a distance of 0.5 inside the material
  // becomes 1.5. Taken back with offset 0, the 1.5 becomes -1.5, still material as it lies below
  // the new outer offset 0.
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i) values->SetValue(i, offset - scalars->GetTuple1(i));
  out->GetPointData()->SetScalars(values);
  return out;
}

}  // namespace

bool TPlannerSceneBridge::GetItemGuideVolume(TObject3D* item, xPlannerGuideVolume& out) const {
  auto* implant = dynamic_cast<TImplant*>(item);
  TImplantVTK* mesh = implant && !implant->IsDeleted() ? implant->GetImplantMesh() : nullptr;
  // The outer offset is what moves the surface to level 0 for the module; the inner offset has no
  // part in the conversion.
  vtkSmartPointer<vtkImageData> voxels = mesh ? Reflected(mesh->GetShellVolume(), mesh->outerOffset) : nullptr;
  if (!voxels) return false;
  out.volume = voxels;
  const std::vector<double>& mask = implant->GetVolumeExtras().protectionMask;
  // A mask is only usable with one value for each voxel; one of another length is handed over as
  // empty.
  out.mask = vtkIdType(mask.size()) == voxels->GetNumberOfPoints() ? mask : std::vector<double>{};
  const TImplant::TVolumeExtras& extras = implant->GetVolumeExtras();
  // Reset first so that settings from an earlier item do not linger in a reused structure; the
  // tray values and the outline are treated the same way.
  out.blockOut.reset();
  if (extras.hasBlockOut) out.blockOut = xPlannerBlockOut{extras.blockOutMaxilla, extras.retention, extras.undercutDirection};
  out.trayValues.reset();
  if (extras.hasTrayValues)
    out.trayValues = xPlannerTrayValues{extras.trayValues[0], extras.trayValues[1], extras.trayValues[2]};
  out.outline.clear();
  // The outline is stored flat, three numbers to a point. An incomplete last triple is dropped: 7
  // numbers give 2 points.
  for (size_t i = 0; i + 2 < extras.outline.size(); i += 3)
    out.outline.push_back({extras.outline[i], extras.outline[i + 1], extras.outline[i + 2]});
  out.outlineClosed = extras.outlineClosed;
  return true;
}

void TPlannerSceneBridge::SetItemPlacement(TObject3D* item, const vtkMatrix4x4& placement) {
  auto* implant = dynamic_cast<TImplant*>(item);
  TImplantVTK* mesh = implant && !implant->IsDeleted() ? implant->GetImplantMesh() : nullptr;
  vtkActor* actor = mesh ? mesh->GetActor() : nullptr;
  if (!actor) return;
  // The whole placement is the user matrix; the actor's own parts stay neutral.
  actor->SetOrigin(0, 0, 0);
  actor->SetPosition(0, 0, 0);
  actor->SetOrientation(0, 0, 0);
  actor->SetScale(1, 1, 1);
  // The actor holds on to the matrix it is given, not to its values; a matrix of its own keeps
  // later changes to the caller's from moving the mesh.
  vtkNew<vtkMatrix4x4> copy;
  copy->DeepCopy(&placement);
  actor->SetUserMatrix(copy);
  // Follows the new matrix, so that the slice cut is prepared for the mesh where it now stands.
  mesh->PrepareSliceCut();
}

void TPlannerSceneBridge::SetItemGuideVolume(TObject3D* item, const xPlannerGuideVolume& voxels) {
  auto* implant = dynamic_cast<TImplant*>(item);
  TImplantVTK* mesh = implant && !implant->IsDeleted() ? implant->GetImplantMesh() : nullptr;
  // Converted before anything is changed: without usable voxels the item keeps its old volume,
  // offsets and settings.
  vtkSmartPointer<vtkImageData> distances = mesh ? Reflected(voxels.volume, 0) : nullptr;
  if (!distances) return;
  // The offsets must be 0 to match the converted voxels, whose surface lies at level 0. A kept
  // outer offset of 2 would put the surface at the wrong level, and GetItemGuideVolume would add
  // it again.
  mesh->innerOffset = 0;
  mesh->outerOffset = 0;
  mesh->normalsFlipped = false;
  mesh->SetShellVolume(distances);
  TImplant::TVolumeExtras& extras = implant->GetVolumeExtras();
  extras.protectionMask = vtkIdType(voxels.mask.size()) == distances->GetNumberOfPoints() ? voxels.mask : std::vector<double>{};
  extras.hasBlockOut = voxels.blockOut.has_value();
  // Absent settings are written as defaults instead of being skipped, so nothing of the previous
  // volume's settings survives behind a false hasBlockOut; the tray values below follow the same
  // rule.
  const xPlannerBlockOut settings = voxels.blockOut.value_or(xPlannerBlockOut{});
  extras.blockOutMaxilla = settings.maxilla;
  extras.retention = settings.retention;
  extras.undercutDirection = settings.undercutDir;
  extras.hasTrayValues = voxels.trayValues.has_value();
  const xPlannerTrayValues tray = voxels.trayValues.value_or(xPlannerTrayValues{});
  extras.trayValues = {tray.mainOffset, tray.thickness, tray.individualOffset};
  extras.outline.clear();
  // Flattens the points into x, y, z runs, the layout GetItemGuideVolume reads back in threes.
  for (const std::array<double, 3>& p : voxels.outline) extras.outline.insert(extras.outline.end(), p.begin(), p.end());
  extras.outlineClosed = voxels.outlineClosed;
}

bool TPlannerSceneBridge::GetItemRegistration(TObject3D* item, double matrix[16]) const {
  auto* implant = dynamic_cast<TImplant*>(item);
  const vtkMatrix4x4* registration = implant ? implant->GetRegistrationMatrix() : nullptr;
  if (!registration) return false;
  // VTK stores the matrix row by row, so a translation sits at 3, 7 and 11. On false the caller's
  // array is left as it was.
  for (int i = 0; i < 16; ++i) matrix[i] = registration->GetData()[i];
  return true;
}

void TPlannerSceneBridge::SetItemPartVisible(TObject3D* item, xPlannerPart part, bool visible) {
  auto* implant = dynamic_cast<TImplant*>(item);
  if (!implant || implant->IsDeleted()) return;
  const int on = visible ? 1 : 0;
  switch (part) {
    case xPlannerPart::Sleeve: implant->SetSleeveVisible(on, mainWindow); break;
    case xPlannerPart::Abutment: implant->SetAbutmentVisible(on, mainWindow); break;
    case xPlannerPart::SecondaryAbutment: implant->SetSecondaryAbutmentVisible(on, mainWindow); break;
    case xPlannerPart::ScanAbutment: implant->SetScanAbutmentVisible(on, mainWindow); break;
    case xPlannerPart::SecondaryScanAbutment: implant->SetHealingCapVisible(on, mainWindow); break;
    case xPlannerPart::Analog: implant->SetAnalogVisible(on, mainWindow); break;
    // The guide parts have no switch here: a request for one is ignored without notice.
    // SetItemPartOpacity does the same.
    default: break;
  }
}

void TPlannerSceneBridge::SetItemPartOpacity(TObject3D* item, xPlannerPart part, int percent) {
  auto* implant = dynamic_cast<TImplant*>(item);
  if (!implant || implant->IsDeleted()) return;
  switch (part) {
    case xPlannerPart::Sleeve: implant->SetSleeveOpacity(percent, mainWindow); break;
    case xPlannerPart::Abutment: implant->SetAbutmentOpacity(percent, mainWindow); break;
    case xPlannerPart::SecondaryAbutment: implant->SetSecondaryAbutmentOpacity(percent, mainWindow); break;
    case xPlannerPart::ScanAbutment: implant->SetScanAbutmentOpacity(percent, mainWindow); break;
    // The module's secondary scan abutment is the implant's healing cap, matching the slot in
    // PartSlot and the case in SetItemPartVisible; the three must change together.
    case xPlannerPart::SecondaryScanAbutment: implant->SetHealingCapOpacity(percent, mainWindow); break;
    case xPlannerPart::Analog: implant->SetAnalogOpacity(percent, mainWindow); break;
    default: break;
  }
}

void TPlannerSceneBridge::SetItemCenterlineVisible(TObject3D* item, bool visible) {
  auto* implant = dynamic_cast<TImplant*>(item);
  if (implant && !implant->IsDeleted()) implant->SetCenterlineVisible(visible ? 1 : 0, mainWindow);
}

void TPlannerSceneBridge::SetImplantOpacity(TObject3D* item, int percent) {
  auto* implant = dynamic_cast<TImplant*>(item);
  if (implant && !implant->IsDeleted()) implant->SetOpacity(percent, mainWindow);
}

void TPlannerSceneBridge::DeleteItems(const QString& name) {
  if (TItem3DCollection* items = mainWindow->GetItem3DCollection()) items->DeleteItem(name, 1);
}

void TPlannerSceneBridge::SetItemVisible(TObject3D* item, bool visible) {
  if (!item) return;
  // The item's own flag is set for any kind of object; the mesh follows only for a TImplant that
  // has one.
  item->SetVisible(visible ? 1 : 0);
  auto* implant = dynamic_cast<TImplant*>(item);
  if (TImplantVTK* mesh = implant ? implant->GetImplantMesh() : nullptr) mesh->SetVisible(visible ? 1 : 0, mainWindow);
}

void TPlannerSceneBridge::SetItemOpacity(TObject3D* item, int percent) {
  auto* implant = dynamic_cast<TImplant*>(item);
  if (TImplantVTK* mesh = implant ? implant->GetImplantMesh() : nullptr) mesh->SetOpacityPercent(percent, mainWindow);
}

void TPlannerSceneBridge::RefreshItemLists() { mainWindow->OnChangeItemCount(0); }

void TPlannerSceneBridge::SetLayoutType(int type, bool keepFullScreen, bool wizardStep) {
  if (mainWindow->tLayoutManager) mainWindow->tLayoutManager->SetLayoutType(type, keepFullScreen, wizardStep);
}

void TPlannerSceneBridge::ShowOpenedProject(const QString& name) { mainWindow->ShowOpenedProject(name); }

bool TPlannerSceneBridge::ReplacePlanningMesh(const QString& name, vtkPolyData* plannerMesh,
                                              const std::array<double, 3>& color) {
  TItem3DCollection* items = mainWindow->GetItem3DCollection();
  if (!items || !plannerMesh) return false;
  // Collected before the new item is added, since that one bears the same name and would otherwise
  // be deleted with the rest.
  std::vector<TObject3D*> older;
  for (int i = 0; i < items->GetCount(); ++i)
    if (TObject3D* item = items->GetItem(i); item && !item->IsDeleted() && item->GetName() == name) older.push_back(item);
  const QColor colour = QColor::fromRgbF(color[0], color[1], color[2]);
  // A failed add returns before any deletion, so the older items stay and the plan is not left
  // without a mesh.
  if (!mainWindow->AddPolyDataObject(plannerMesh, name, colour, nullptr, QString(), true)) return false;
  // The index is looked up for each item in turn, because a deletion can move the items behind it.
  for (TObject3D* item : older) items->DeleteItemIndex(items->IndexOf(item), 1);
  mainWindow->OnChangeItemCount(0);
  return true;
}

bool TPlannerSceneBridge::RunMeshBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int operation,
                                         const QString& title) {
  const BooleanResult outcome = RunCarveBoolean(a, b, result, nullptr, operation, true, title.toStdString(),
                                                false, false, nullptr, true);
  // The title serves as the prefix of the log line, which is how a failure can be matched to its
  // operation.
  if (!outcome.ok) GlobalLog(title + QStringLiteral(": ") + QString::fromStdString(outcome.message));
  return outcome.ok;
}

xPlannerSceneItem TPlannerSceneBridge::AddResultItem(const QString& name, vtkPolyData* plannerMesh,
                                                     const std::array<double, 3>& color, bool visible,
                                                     int opacityPercent) {
  xPlannerSceneItem out;
  const QColor colour = QColor::fromRgbF(color[0], color[1], color[2]);
  TPolyObjectVTK* mesh = mainWindow->AddPolyDataObject(plannerMesh, name, colour, nullptr, QString(), visible);
  TItem3DCollection* items = mainWindow->GetItem3DCollection();
  // The add returns the mesh, while the answer also needs the item, so the collection is searched
  // for the implant that owns this mesh. Without a mesh the loop does not run and the answer stays
  // empty.
  for (int i = 0; mesh && items && i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    if (!implant || implant->GetImplantMesh() != mesh) continue;
    mesh->SetOpacityPercent(opacityPercent, mainWindow);
    implant->SetEnabled(0);
    out.item = implant;
    out.mesh = mesh;
    out.type = ExchangeType(*implant);
    out.name = name;
    out.polyData = mesh->GetPolyData();
  }
  return out;
}
