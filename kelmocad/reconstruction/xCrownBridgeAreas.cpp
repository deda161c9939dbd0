// The crown-and-bridge reconstruction's painted areas: which object each is painted on, its mask
// and the painted part of the object's surface.
#include "xCrownBridgeReconstruction.h"

#include "xCurvaturePathFinder.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"

#include <vtkClipPolyData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

QString AreaName(int index) {
  switch (index) {
    case 0: return QStringLiteral("PonticArea");
    case 1: return QStringLiteral("OcclusalArea");
    default: return QStringLiteral("ApproximalArea");
  }
}

xMeshLabel* xCrownBridgeReconstruction::GetAreaObject(const QString& area) const {
  if (area == QLatin1String("PonticArea")) {
    xMeshLabel* gingiva = FindObjectByType(15, -1);
    return gingiva ? gingiva : FindObjectByType(0, -1);
  }
  if (area == QLatin1String("OcclusalArea")) return FindObjectByType(1, -1);
  if (area == QLatin1String("ApproximalArea")) return FindObjectByType(0, -1);
  return nullptr;
}

int xCrownBridgeReconstruction::GetActiveAreaType() const {
  return (wizardStep == 12 || wizardStep == 13) && FindObjectByType(15, -1) ? 15 : 0;
}

xMeshLabel* xCrownBridgeReconstruction::GetActiveAreaObject() const { return FindObjectByType(GetActiveAreaType(), -1); }

void xCrownBridgeReconstruction::ResetAreaMask(int pointCount, const QString& area) {
  auto mask = vtkSmartPointer<vtkUnsignedCharArray>::New();
  mask->SetName(area.toUtf8().constData());
  if (pointCount >= 1) {
    mask->SetNumberOfComponents(1);
    mask->SetNumberOfTuples(pointCount);
    mask->Fill(0);
  }
  AreaScalars[area] = mask;
}

void xCrownBridgeReconstruction::ResetAreaMasks() {
  for (const char* area : {"PonticArea", "ApproximalArea", "OcclusalArea"})
    if (const xMeshLabel* object = GetAreaObject(QString::fromLatin1(area)))
      ResetAreaMask(static_cast<int>(object->GetNumberOfPoints()), QString::fromLatin1(area));
}

vtkUnsignedCharArray* xCrownBridgeReconstruction::GetAreaScalars(const QString& area) const {
  const auto found = AreaScalars.find(area);
  return found == AreaScalars.end() ? nullptr : found->second.Get();
}

bool xCrownBridgeReconstruction::HasAreaSelection(const QString& area) const {
  const vtkUnsignedCharArray* mask = GetAreaScalars(area);
  if (!mask || mask->GetNumberOfTuples() < 1) return false;
  for (vtkIdType i = 0; i < mask->GetNumberOfValues(); ++i)
    if (mask->GetValue(i) == 1) return true;
  return false;
}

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
  // A mask of another length than the mesh names no part of it.
  if (mask->GetNumberOfTuples() != world->GetNumberOfPoints()) return;
  world->GetPointData()->AddArray(mask);
  world->GetPointData()->SetActiveScalars(mask->GetName());
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(world);
  clip->Update();
  CleanMesh(clip->GetOutput(), out, false, false, true, "Mesh Clean");
}

xCurvaturePathFinder* xCrownBridgeReconstruction::GetCurvature() {
  if (!curvature)
    if (const xMeshLabel* object = GetActiveAreaObject()) curvature = std::make_unique<xCurvaturePathFinder>(*object);
  return curvature.get();
}

