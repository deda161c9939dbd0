/*
 * Looks up the document objects a denture record holds by id, and takes back what later steps did
 * to its base. Labels are resolved afresh on each call, so callers test for null each time.
 * UpdateBaseMesh rebuilds the base's mesh from volume, while RemoveReducedCrowns restores it from
 * finalizedDenture; the first leaves finalizedDenture as it is.
 */
#include "xDenture.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

// Null for a negative id, without a document, or when the object found is no xMeshLabel, since the
// cast then fails.
xMeshLabel* FindLabel(int id) {
  if (id < 0) return nullptr;
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xMeshLabel*>(document->FindObject(id)) : nullptr;
}

}  // namespace

xDenture::xDenture()
    : baseContour(vtkSmartPointer<vtkPoints>::New()), finalizedDenture(vtkSmartPointer<xPolyData>::New()) {
  ResetVolumes();
}

xDenture::~xDenture() = default;

xMeshLabel* xDenture::GetDentureBase() const { return FindLabel(dentureBaseId); }
xMeshLabel* xDenture::GetDigitalWaxup() const { return FindLabel(digitalWaxupId); }
xMeshLabel* xDenture::GetDentureCoped() const { return FindLabel(dentureCopedId); }

// Replaces the objects instead of emptying them, so raw pointers taken earlier from GetVolume and
// its siblings may dangle. maxOffset keeps its value.
void xDenture::ResetVolumes() {
  volume = vtkSmartPointer<vtkImageData>::New();
  protection = vtkSmartPointer<vtkImageData>::New();
  volumeMask = vtkSmartPointer<vtkImageData>::New();
  volumeTransform = vtkSmartPointer<vtkTransform>::New();
}

std::vector<std::pair<xToothInfo*, xMeshLabel*>> xDenture::PlacedTeeth() const {
  std::vector<std::pair<xToothInfo*, xMeshLabel*>> placed;
  // Calling an unset std::function throws, hence the test before either provider is used.
  if (!HasProviders()) return placed;
  const QMap<int, int> objects = TeethObjectsProvider();
  for (xToothInfo* tooth : TeethProvider()) {
    if (!tooth) continue;
    // A tooth without an entry has no mesh (-1 names nothing; 0 could name a real object).
    xMeshLabel* label = FindLabel(objects.value(tooth->GetId(), -1));
    if (label && label->GetMesh() && label->GetMesh()->GetNumberOfPolys() > 0) placed.emplace_back(tooth, label);
  }
  return placed;
}

bool xDenture::UpdateBaseMesh() {
  xMeshLabel* base = GetDentureBase();
  // After ResetVolumes the volume has no points, so the label keeps its mesh.
  if (!base || !volume || volume->GetNumberOfPoints() == 0) return false;
  vtkNew<vtkPolyData> surface;
  if (!ExtractBaseMesh(volume, surface)) return false;
  base->SetMesh(surface, true);
  return true;
}

void xDenture::ClearTeethMarginLines() {
  if (!HasProviders()) return;
  for (xToothInfo* tooth : TeethProvider())
    if (tooth) tooth->RemoveMarginLine(0);
}

std::vector<xMeshLabel*> xDenture::RemoveReducedCrowns() {
  std::vector<xMeshLabel*> removed;
  // Leaving here keeps the ids and the saved mesh for a later call; without a document no id would
  // resolve, yet all would be cleared.
  if (!GetDocument()) return removed;
  for (auto it = reducedCrownIds.cbegin(); it != reducedCrownIds.cend(); ++it)
    if (xMeshLabel* crown = FindLabel(it.value())) removed.push_back(crown);
  if (xMeshLabel* coped = GetDentureCoped()) removed.push_back(coped);
  // The base as it was before the finish; a record never finished has nothing to give back.
  xMeshLabel* base = GetDentureBase();
  if (base && finalizedDenture->GetNumberOfPolys() > 0) base->SetMesh(finalizedDenture, true);
  reducedCrownIds.clear();
  dentureCopedId = -1;
  // Once emptied, a second call finds no polygons and leaves the base's mesh alone.
  finalizedDenture->Initialize();
  return removed;
}
