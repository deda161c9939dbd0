#include "xBottomSurface.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xEmergencyProfile.h"
#include "xLoopStitcher.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xPrimitiveMeshes.h"
#include "xReconstructionBottom.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

xMeshLabel* FindDocumentMesh(int id) {
  xDocument* document = GetDocument();
  return document && id >= 0 ? dynamic_cast<xMeshLabel*>(document->FindObject(id)) : nullptr;
}

bool BuildBottomSurface(const xReconstructionBottom& bottom, vtkPolyData* out) {
  const xMeshLabel* created = FindDocumentMesh(bottom.CreatedId);
  if (!created || !out) return false;
  vtkNew<vtkPolyData> surface;
  created->GetWorldMesh(surface);
  FlipTriangles(surface);
  vtkNew<vtkPolyData> profile;
  if (bottom.EmergencyProfile)
    if (const xMeshLabel* label = bottom.EmergencyProfile->GetMeshLabel()) label->GetWorldMesh(profile);
  std::vector<vtkPolyData*> parts{surface, profile};
  vtkNew<vtkPolyData> joined;
  AppendMeshes(parts, joined, false, false, false);
  out->DeepCopy(joined);
  return true;
}

bool BuildBottomBorder(const xReconstructionBottom& bottom, vtkPolyData* out) {
  vtkNew<vtkPolyData> surface;
  if (!out || !BuildBottomSurface(bottom, surface)) return false;
  vtkNew<vtkPoints> rim;
  xLoopStitcher::LongestRim(surface, rim);
  if (rim->GetNumberOfPoints() < 3) return false;
  vtkNew<vtkPolyData> polygon;
  polygon->SetPoints(rim);
  SetLinesFromPoints(polygon, true);
  out->DeepCopy(polygon);
  return true;
}
