// What the inlay/onlay record answers the bottoms tool, the freeform and area tools and the
// object tree.  The cavity bottoms stand where the crown-and-bridge record has its crown bottoms;
// ids that no longer resolve are left out everywhere.
#include "xInlayOnlayReconstruction.h"

#include "xCADRuntime.h"
#include "xCavityBottom.h"
#include "xDocument.h"
#include "xToothInfo.h"

#include <vtkPolyData.h>

namespace {

xVisualObject* Find(int id) {
  xDocument* document = GetDocument();
  return document && id >= 0 ? document->FindObject(id) : nullptr;
}

// An id that resolves to nothing adds no entry, so the lists built with this hold no null pointers
// but may be shorter than the id lists they come from.
void AppendFound(xReconstruction::ObjectList& objects, int id) {
  if (xVisualObject* object = Find(id)) objects.push_back(object);
}

}  // namespace

// The pointers are borrowed from the cavity bottoms and are not to be kept once those are cleared.
// This list, GetMarginBorderMeshes and GetBottomMeshFrames follow the same map, so equal indices
// mean the same bottom.
std::vector<vtkPolyData*> xInlayOnlayReconstruction::GetBottomMeshes() const {
  std::vector<vtkPolyData*> meshes;
  for (const auto& entry : GetCavityBottoms()) meshes.push_back(entry.second->GetBottomCoreMesh());
  return meshes;
}

std::vector<vtkPolyData*> xInlayOnlayReconstruction::GetMarginBorderMeshes() const {
  std::vector<vtkPolyData*> meshes;
  for (const auto& entry : GetCavityBottoms()) meshes.push_back(entry.second->GetBorderBandMesh());
  return meshes;
}

// One null per bottom: no frame is supplied, but the list keeps the length of GetBottomMeshes.
std::vector<vtkLinearTransform*> xInlayOnlayReconstruction::GetBottomMeshFrames() const {
  return std::vector<vtkLinearTransform*>(GetCavityBottoms().size(), nullptr);
}

std::vector<vtkSmartPointer<vtkPolyData>> xInlayOnlayReconstruction::GetBuiltBottomMeshes() const {
  std::vector<vtkSmartPointer<vtkPolyData>> meshes;
  for (const auto& entry : GetCrownBottoms()) {
    auto surface = vtkSmartPointer<vtkPolyData>::New();
    entry.second->BuildSurface(surface);
    // Bottoms that build no points or no polygons are dropped, so an index here need not match one
    // in GetBottomMeshes.
    if (surface->GetNumberOfPoints() > 0 && surface->GetNumberOfPolys() > 0) meshes.push_back(surface);
  }
  return meshes;
}

xReconstruction::ObjectList xInlayOnlayReconstruction::GetFreeformObjects() {
  ObjectList objects;
  // The wizard step picks which stage's results can be shaped: at step 5 the merged bridges, at
  // step 7 or 10 the unit bridges. A step not listed gives an empty list.
  switch (GetWizardStep()) {
    case 4:
      for (const auto& entry : CrownMergedId) AppendFound(objects, entry.second);
      break;
    case 5:
      for (std::int32_t id : BridgeMergedIds) AppendFound(objects, id);
      break;
    case 7:
    case 10:
      for (std::int32_t id : UnitBridgeIds) AppendFound(objects, id);
      break;
    case 11:
      for (const auto& entry : CrownShrinks)
        if (entry.second) AppendFound(objects, entry.second->ShrinkedId);
      break;
    default: break;
  }
  return objects;
}

void xInlayOnlayReconstruction::CleanAreaMesh(const QString& area, vtkPolyData* out, float offset) {
  (void)offset;
  // The offset has no effect on the result, and a null out is ignored.
  if (out) GetAreaMesh(area, out);
}

xObjectsGroup::Entries xInlayOnlayReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  AppendToothAndCreatedGroups(groups, false);
  return groups;
}
