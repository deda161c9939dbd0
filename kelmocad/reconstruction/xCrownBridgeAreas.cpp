// The crown-and-bridge reconstruction's painted areas: which object each is painted on, its mask
// and the painted part of the object's surface.
#include "xCrownBridgeReconstruction.h"

#include "MessageSink.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xLineSelection.h"
#include "xMarginPathTracer.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshOffsetJob.h"
#include "xPointSequences.h"
#include "xQuietWarningsOutputWindow.h"
#include "xRunWithProgress.h"
#include "xScalarFieldCuts.h"

#include <QCoreApplication>
#include <QObject>

#include <vtkClipPolyData.h>
#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

// Keeps one 0/1 mask per named area in AreaScalars, one value per point of the object the area
// belongs to, and turns it into a world-space piece of that object's surface. GetAreaMesh gives
// the painted part, or the whole model when nothing usable is painted; CleanAreaMesh then trims
// pontic and approximal areas by their distance to the bottoms' rims and grows the borders. A mask
// is bound to its object by point count alone, so the masks have to be reset once the object's
// points change. The curvature tracer is made on first use and kept.
QString AreaName(int index) {
  switch (index) {
    case 0: return QStringLiteral("PonticArea");
    case 1: return QStringLiteral("OcclusalArea");
    default: return QStringLiteral("ApproximalArea");
  }
}

xMeshLabel* xCrownBridgeReconstruction::GetAreaObject(const QString& area) const {
  if (area == QLatin1String("PonticArea")) {
    // Type 15 is preferred and type 0 stands in when the document has none, so the object behind
    // PonticArea can change when a type 15 object comes or goes.
    xMeshLabel* gingiva = FindObjectByType(15, -1);
    return gingiva ? gingiva : FindObjectByType(0, -1);
  }
  if (area == QLatin1String("OcclusalArea")) return FindObjectByType(1, -1);
  if (area == QLatin1String("ApproximalArea")) return FindObjectByType(0, -1);
  return nullptr;
}

int xCrownBridgeReconstruction::GetActiveAreaType() const {
  // Steps 12 and 13 switch to type 15 only if such an object exists; otherwise the answer stays 0,
  // as in the other steps.
  return (wizardStep == 12 || wizardStep == 13) && FindObjectByType(15, -1) ? 15 : 0;
}

xMeshLabel* xCrownBridgeReconstruction::GetActiveAreaObject() const { return FindObjectByType(GetActiveAreaType(), -1); }

// Puts a new array in the map instead of clearing the old one, so a pointer taken from
// GetAreaScalars before the call no longer names the stored mask. With a count below 1 the mask
// has no tuples, which HasAreaSelection reads as nothing painted.
void xCrownBridgeReconstruction::ResetAreaMask(int pointCount, const QString& area) {
  auto mask = vtkSmartPointer<vtkUnsignedCharArray>::New();
  // GetAreaMesh selects the active scalars by this name, so the array must carry one.
  mask->SetName(area.toUtf8().constData());
  if (pointCount >= 1) {
    mask->SetNumberOfComponents(1);
    mask->SetNumberOfTuples(pointCount);
    mask->Fill(0);
  }
  AreaScalars[area] = mask;
}

void xCrownBridgeReconstruction::ResetAreaMasks() {
  // An area whose object is not found keeps the mask it had.
  for (const char* area : {"PonticArea", "ApproximalArea", "OcclusalArea"})
    if (const xMeshLabel* object = GetAreaObject(QString::fromLatin1(area)))
      ResetAreaMask(static_cast<int>(object->GetNumberOfPoints()), QString::fromLatin1(area));
}

// The map keeps ownership of the returned array; null means that no mask was ever set for the
// area.
vtkUnsignedCharArray* xCrownBridgeReconstruction::GetAreaScalars(const QString& area) const {
  const auto found = AreaScalars.find(area);
  return found == AreaScalars.end() ? nullptr : found->second.Get();
}

bool xCrownBridgeReconstruction::HasAreaSelection(const QString& area) const {
  const vtkUnsignedCharArray* mask = GetAreaScalars(area);
  if (!mask || mask->GetNumberOfTuples() < 1) return false;
  // Exactly 1 counts as painted; a mask holding other values alone is taken as unpainted.
  for (vtkIdType i = 0; i < mask->GetNumberOfValues(); ++i)
    if (mask->GetValue(i) == 1) return true;
  return false;
}

// out stays as it was if the area has no object. Otherwise it receives world coordinates,
// whichever of the branches below is taken.
void xCrownBridgeReconstruction::GetAreaMesh(const QString& area, vtkPolyData* out) const {
  const xMeshLabel* object = GetAreaObject(area);
  if (!object || !out) return;
  vtkNew<vtkPolyData> world;
  object->GetWorldMesh(world);
  if (!HasAreaSelection(area)) {
    out->DeepCopy(world);
    return;
  }
  vtkUnsignedCharArray* mask = GetAreaScalars(area);
  if (mask->GetNumberOfTuples() != world->GetNumberOfPoints()) {
    // The model was changed after the area was painted: the painting names no part of it any
    // more.  The user is told, and the whole model serves as if nothing had been painted.
    const QString text = QObject::tr("The painted %1 no longer fits its model (%2 painted points, %3 model points); "
                                     "the whole model is used.")
                             .arg(area)
                             .arg(mask->GetNumberOfTuples())
                             .arg(world->GetNumberOfPoints());
    if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeReconstruction: " + text).toStdString());
    vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Crown & bridge error"), text);
    out->DeepCopy(world);
    return;
  }
  // The mask is attached by reference, not copied; the length check above is what makes value i
  // belong to point i.
  world->GetPointData()->AddArray(mask);
  world->GetPointData()->SetActiveScalars(mask->GetName());
  // The filter's default clip value is 0 and it keeps what lies above. Between a painted 1 and an
  // unpainted 0 the cut falls on the unpainted point itself, so a triangle with a single painted
  // corner is kept whole.
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(world);
  clip->Update();
  CleanMesh(clip->GetOutput(), out, false, false, true, "Mesh Clean");
}

xMarginPathTracer* xCrownBridgeReconstruction::GetCurvature() {
  // The tracer belongs to the object that was active at the first successful call. Without an
  // active object nothing is stored, and a later call tries again.
  if (!curvature)
    if (xMeshLabel* object = GetActiveAreaObject()) curvature = std::make_unique<xMarginPathTracer>(*object);
  return curvature.get();
}

xMarginPathTracer* xCrownBridgeReconstruction::GetMarginLineDetection() {
  // Both conditions are checked first so that the dialog appears only when there is a tracer to
  // compute; otherwise the kept one, or null, is returned at once.
  if (!curvature && GetActiveAreaObject()) {
    // The curvature estimate warns about every badly shaped triangle of a scan; that means
    // nothing to the user and must not stop the step with a message box.
    const xQuietWarningsOutputWindow::Scope quiet;
    RunTaskWithProgressDialog([this] { GetCurvature(); },
                              QCoreApplication::translate("xCrownBridgeReconstruction", "Compute Curvature"));
  }
  return curvature.get();
}


void xCrownBridgeReconstruction::CleanAreaMesh(const QString& area, vtkPolyData* out, float offset) {
  if (!out) return;
  GetAreaMesh(area, out);
  // Other areas, such as OcclusalArea, come back just as GetAreaMesh gave them, without trimming
  // or closed borders.
  if (out->GetNumberOfPoints() > 0 && (area == QLatin1String("PonticArea") || area == QLatin1String("ApproximalArea")))
    OffsetAreaMesh(area, out, offset, false, true);
}

void xCrownBridgeReconstruction::OffsetAreaMesh(const QString& area, vtkPolyData* mesh, float offset, bool lower,
                                                bool closeBorders) {
  if (!mesh || !GetAreaObject(area)) return;
  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  // Without bottoms the mesh is left untouched, so this test has to come before the mesh is
  // cleared.
  if (bottoms.empty()) return;
  vtkNew<vtkPolyData> data;
  // mesh is input and output at once: the work goes on in this copy, and mesh is filled again at
  // either exit.
  data->DeepCopy(mesh);
  ClearMesh(mesh);
  vtkNew<vtkFloatArray> scalars;
  scalars->SetName("Scalars");
  float dir[3];
  GetCrownsInsertDirection(dir);
  // The clip height is signed by side. With offset 0.2 and stitchingOffset 0.05 the upper side
  // clips at 0.35, with its extra 0.1, and the lower side at -0.25.
  const float clip = (offset + stitchingOffset + (lower ? 0.0f : 0.1f)) * (lower ? -1.0f : 1.0f);
  bool accumulate = false;
  for (const auto& entry : bottoms) {
    vtkNew<vtkPolyData> polygon;
    entry.second->BuildMesh(polygon);
    // A bottom without a rim is skipped before accumulate is set, so the first rim that has points
    // starts the scalars afresh and later ones add to them.
    if (polygon->GetNumberOfPoints() == 0) continue;
    ComputePolygonDistanceScalars(data, polygon, scalars, dir, accumulate, clip, 0.1f);
    accumulate = true;
  }
  // Without any rim there is no distance to clip by: the mesh comes back as it was.
  if (accumulate && scalars->GetNumberOfTuples() == data->GetNumberOfPoints()) {
    data->GetPointData()->AddArray(scalars);
    data->GetPointData()->SetActiveScalars("Scalars");
    ClipMeshByScalars(data, data, nullptr, clip, false, lower);
  }
  if (!closeBorders) {
    CopyMesh(data, mesh, false, false);
    return;
  }
  // Every rim, given one winding about the direction, grows 5 mm against it in two layers.
  xMeshOffsetJob(data, dir, 5.0f, false, xMeshOffsetJob::AllLoops, 2).Run(false);
  // Computed after the borders have grown, so that the normals also cover the added layers.
  ComputeMeshNormals(data);
  CopyMesh(data, mesh, false, true);
}
