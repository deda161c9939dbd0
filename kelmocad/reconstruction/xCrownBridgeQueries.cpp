// The crown-and-bridge record's queries: the objects each step edits, the joined result, the
// insertion directions and the camera that looks at the result along its insertion direction.

#include "xAbutmentParametric.h"
#include "xCADRuntime.h"
#include "xCameraSetting.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xEmergencyProfile.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

xVisualObject* Find(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindObject(id) : nullptr;
}

void AddUndercutDir(const xVisualObject* object, double sum[3]) {
  if (!object) return;
  double dir[3];
  object->GetUndercutDir(dir);
  for (int i = 0; i < 3; ++i) sum[i] += dir[i];
}

// Normalises in place (a zero vector stays zero) and returns the length before.
float NormaliseInto(const double sum[3], float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(sum[i]);
  return vtkMath::Normalize(out);
}

}  // namespace

xReconstruction::ObjectList xCrownBridgeReconstruction::GetFreeformObjects() {
  std::vector<int> ids;
  auto FromList = [&ids](const std::vector<std::int32_t>& list) { ids.insert(ids.end(), list.begin(), list.end()); };
  switch (wizardStep) {
    case 4:
      for (const auto& entry : CrownMergedId) ids.push_back(entry.second);
      break;
    case 5: FromList(BridgeMergedIds); break;
    case 7: case 10: case 20: FromList(UnitBridgeIds); break;
    case 11:
      for (const auto& entry : CrownShrinks)
        if (entry.second) ids.push_back(entry.second->ShrinkedId);
      break;
    case 16:
      for (const auto& entry : Abutments)
        if (entry.second) ids.push_back(entry.second->GetObjectId());
      break;
    case 18:
      FromList(UnitBridgeIds);
      FromList(BridgeMergedIds);
      break;
    default: break;
  }
  ObjectList objects;
  for (int id : ids)
    if (xVisualObject* object = Find(id)) objects.push_back(object);
  return objects;
}

std::shared_ptr<xMeshLabel> xCrownBridgeReconstruction::GetResultMesh() {
  const std::vector<xMeshLabel*> results = GetResultMeshes();
  xDocument* document = GetDocument();
  if (results.empty() || !document) return nullptr;
  std::vector<vtkSmartPointer<vtkPolyData>> copies;
  std::vector<vtkPolyData*> meshes;
  for (const xMeshLabel* label : results) {
    auto world = vtkSmartPointer<vtkPolyData>::New();
    label->GetWorldMesh(world);
    copies.push_back(world);
    meshes.push_back(world);
  }
  vtkNew<vtkPolyData> joined;
  AppendMeshes(meshes, joined, false, false, false);
  auto result = std::make_shared<xMeshLabel>(*results[results.size() / 2], document->NextObjectId());
  result->SetName(GetName());
  result->SetMesh(joined, true);
  return result;
}

std::vector<xEmergencyProfile*> xCrownBridgeReconstruction::GetEmergencyProfiles() const {
  std::vector<xEmergencyProfile*> profiles;
  for (const auto& entry : CrownBottoms)
    if (entry.second && entry.second->EmergencyProfile) profiles.push_back(entry.second->EmergencyProfile.get());
  return profiles;
}

void xCrownBridgeReconstruction::GetCrownsInsertDirection(float out[3]) {
  double sum[3] = {0, 0, 0};
  if (!CrownBottoms.empty()) {
    for (const auto& entry : CrownBottoms)
      if (entry.second) AddUndercutDir(Find(entry.second->CreatedId), sum);
  } else {
    for (const auto& entry : CrownMergedId) AddUndercutDir(Find(entry.second), sum);
  }
  NormaliseInto(sum, out);
}

float xCrownBridgeReconstruction::GetPartsInsertDirection(float out[3]) {
  double sum[3] = {0, 0, 0};
  if (!Abutments.empty()) {
    for (const auto& entry : Abutments)
      if (entry.second) AddUndercutDir(Find(entry.second->GetObjectId()), sum);
  } else if (!CrownBottoms.empty()) {
    for (const auto& entry : CrownBottoms)
      if (entry.second) AddUndercutDir(Find(entry.second->CreatedId), sum);
  } else {
    // The other bottoms the crowns stand on: the support bottoms of the kinds on scan bodies.
    for (const auto& entry : GetCrownBottoms())
      if (entry.second) AddUndercutDir(Find(entry.second->CreatedId), sum);
  }
  return NormaliseInto(sum, out);
}

void xCrownBridgeReconstruction::GetResultCenter(float out[3]) {
  const std::vector<xMeshLabel*> results = GetResultMeshes();
  double sum[3] = {0, 0, 0};
  for (const xMeshLabel* label : results) {
    double centre[3];
    label->GetWorldCenterD(centre);
    for (int i = 0; i < 3; ++i) sum[i] += centre[i];
  }
  const double count = results.empty() ? 1.0 : static_cast<double>(results.size());
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(sum[i] / count);
}

xMeshLabel* xCrownBridgeReconstruction::GetFirstResultMesh() {
  const std::vector<xMeshLabel*> results = GetResultMeshes();
  return results.empty() ? nullptr : results.front();
}

void xCrownBridgeReconstruction::PrepareMillingDirection() {
  xMeshLabel* first = GetFirstResultMesh();
  if (!first) return;
  float dir[3];
  float centre[3];
  GetPartsInsertDirection(dir);
  GetResultCenter(centre);
  first->SetUndercutDirF(dir);
  first->SetUndercutOriginF(centre);
}

std::shared_ptr<xCameraSetting> xCrownBridgeReconstruction::ComputeMillingViewCamera(vtkRenderer* view) {
  xMeshLabel* first = GetFirstResultMesh();
  const std::vector<xMeshLabel*> results = GetResultMeshes();
  vtkCamera* camera = view ? view->GetActiveCamera() : nullptr;
  if (!first || results.empty() || !camera) return nullptr;

  double low[3];
  double high[3];
  std::fill(low, low + 3, std::numeric_limits<float>::max());
  std::fill(high, high + 3, std::numeric_limits<float>::lowest());
  double sum[3] = {0, 0, 0};
  for (const xMeshLabel* label : results) {
    double centre[3];
    label->GetWorldCenterD(centre);
    double bounds[6];
    label->GetMesh()->GetBounds(bounds);
    double extent[3] = {bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]};
    if (vtkTransform* transform = label->GetTransform()) transform->TransformVector(extent, extent);
    const double largestHalf = 0.5 * std::max({std::abs(extent[0]), std::abs(extent[1]), std::abs(extent[2])});
    const double h = 0.5 * largestHalf;
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], centre[i] - h);
      high[i] = std::max(high[i], centre[i] + h);
      sum[i] += centre[i];
    }
  }

  auto setting = std::make_shared<xCameraSetting>();
  double mean[3];
  double dir[3];
  first->GetUndercutDir(dir);
  for (int i = 0; i < 3; ++i) {
    mean[i] = sum[i] / static_cast<double>(results.size());
    dir[i] = -dir[i];
  }
  setting->ParallelScale = 0.55 * std::sqrt(vtkMath::Distance2BetweenPoints(low, high));
  setting->Distance = setting->ParallelScale / std::sin(camera->GetViewAngle() * 0.017453292519943295 * 0.5);

  double up[3] = {0, first->IsMaxilla() ? -1.0 : 1.0, 0};
  const double along = vtkMath::Dot(up, dir);
  for (int i = 0; i < 3; ++i) up[i] -= along * dir[i];
  vtkMath::Normalize(up);
  for (int i = 0; i < 3; ++i) {
    setting->ViewUp[i] = up[i];
    setting->Direction[i] = dir[i];
  }

  view->ComputeAspect();
  double aspect[2];
  view->GetAspect(aspect);
  if (aspect[0] < 1) setting->ParallelScale /= aspect[0];
  for (int i = 0; i < 3; ++i) setting->Position[i] = mean[i] - setting->Distance * setting->Direction[i];
  return setting;
}

void xCrownBridgeReconstruction::GetCrownMeshes(ObjectList& out, int kind) {
  if (UnitBridgeIds.empty() && BridgeMergedIds.empty()) {
    for (const auto& tooth : GetTeeth()) {
      const auto found = CrownMergedId.find(tooth->GetId());
      if (found == CrownMergedId.end()) continue;
      if ((kind == 0 && !tooth->IsPontic()) || (kind == 2 && tooth->IsPontic())) continue;
      if (xVisualObject* object = Find(found->second)) out.push_back(object);
    }
    return;
  }
  for (const auto* list : {&UnitBridgeIds, &BridgeMergedIds})
    for (std::int32_t id : *list)
      if (xVisualObject* object = Find(id)) out.push_back(object);
}

bool xCrownBridgeReconstruction::HasPonticWithoutResult() {
  if (!UnitBridgeIds.empty() || !BridgeMergedIds.empty()) return false;
  const auto& teeth = GetTeeth();
  return std::any_of(teeth.begin(), teeth.end(), [](const auto& tooth) { return tooth->IsPontic(); });
}

xReconstruction::ObjectList xCrownBridgeReconstruction::GetInsertDirectionObjects() {
  ObjectList objects;
  if (wizardStep == 1) {
    for (xMeshLabel* label : GetBottomLabels()) objects.push_back(label);
  } else if (wizardStep == 14) {
    for (xMeshLabel* label : GetMinimalThicknessMeshes()) objects.push_back(label);
  } else if (wizardStep == 19) {
    if (xMeshLabel* first = GetFirstResultMesh()) objects.push_back(first);
  }
  return objects;
}

std::map<int, xReconstructionBottom*> xCrownBridgeReconstruction::GetCrownBottoms() const {
  std::map<int, xReconstructionBottom*> bottoms;
  for (const auto& tooth : GetTeeth())
    if (xCrownBottom* bottom = GetCrownBottom(tooth->GetId())) bottoms[tooth->GetId()] = bottom;
  return bottoms;
}

std::vector<xCrownBottom*> xCrownBridgeReconstruction::GetCrownBottomList() const {
  std::vector<xCrownBottom*> bottoms;
  for (const auto& tooth : GetTeeth())
    if (xCrownBottom* bottom = GetCrownBottom(tooth->GetId())) bottoms.push_back(bottom);
  return bottoms;
}

std::vector<xMeshLabel*> xCrownBridgeReconstruction::GetMinimalThicknessMeshes() const {
  std::vector<xMeshLabel*> meshes;
  for (const xCrownBottom* bottom : GetCrownBottomList())
    if (auto* label = dynamic_cast<xMeshLabel*>(Find(bottom->MinimalThicknessId))) meshes.push_back(label);
  return meshes;
}

std::vector<xCrownShrink*> xCrownBridgeReconstruction::GetCrownShrinkList() const {
  std::vector<xCrownShrink*> shrinks;
  for (const auto& entry : CrownShrinks)
    if (entry.second) shrinks.push_back(entry.second.get());
  return shrinks;
}

xToothInfo* xCrownBridgeReconstruction::FindToothOfShrink(const xCrownShrink* shrink) const {
  for (const auto& [tooth, held] : CrownShrinks)
    if (shrink && held.get() == shrink) return FindToothById(tooth);
  return nullptr;
}

std::vector<xCrownConnector*> xCrownBridgeReconstruction::GetConnectors() const {
  std::vector<xCrownConnector*> connectors;
  for (const auto& connector : Connectors) connectors.push_back(connector.get());
  return connectors;
}

xVisualObject* xCrownBridgeReconstruction::GetCrownOfTooth(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const auto found = CrownId.find(tooth->GetId());
  return found == CrownId.end() ? nullptr : Find(found->second);
}

xMeshLabel* xCrownBridgeReconstruction::GetIntersectionLabel(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const auto found = IntersectionId.find(tooth->GetId());
  return found == IntersectionId.end() ? nullptr : dynamic_cast<xMeshLabel*>(Find(found->second));
}

xAbutmentParametric* xCrownBridgeReconstruction::GetAbutmentOfTooth(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const auto found = Abutments.find(tooth->GetId());
  return found == Abutments.end() ? nullptr : found->second.get();
}

bool xCrownBridgeReconstruction::HasNestedCrownShrink() const {
  return std::any_of(CrownShrinks.begin(), CrownShrinks.end(),
                     [](const auto& entry) { return entry.second && entry.second->Secondary; });
}

std::map<int, xCrownBridgeReconstruction::BottomEntry> xCrownBridgeReconstruction::GetBottomsByTooth() const {
  std::map<int, BottomEntry> bottoms;
  for (const auto& entry : CrownBottoms)
    bottoms[entry.first] = {entry.second ? entry.second->MergedId : -1, -1, entry.second.get()};
  return bottoms;
}

std::vector<vtkPolyData*> xCrownBridgeReconstruction::GetBottomMeshes() const {
  std::vector<vtkPolyData*> meshes;
  for (const auto& entry : CrownBottoms)
    if (entry.second) meshes.push_back(entry.second->GetCrownBottomMesh());
  return meshes;
}

std::vector<vtkPolyData*> xCrownBridgeReconstruction::GetMarginBorderMeshes() const {
  std::vector<vtkPolyData*> meshes;
  for (const auto& entry : CrownBottoms)
    if (entry.second) meshes.push_back(entry.second->GetMarginBorderMesh());
  return meshes;
}

std::vector<vtkLinearTransform*> xCrownBridgeReconstruction::GetBottomMeshFrames() const {
  std::vector<vtkLinearTransform*> frames;
  for (const auto& entry : CrownBottoms)
    if (entry.second) {
      const xMeshLabel* label = entry.second->GetBottomLabel();
      frames.push_back(label ? label->GetTransform() : nullptr);
    }
  return frames;
}

std::vector<xMeshLabel*> xCrownBridgeReconstruction::GetBottomLabels() const {
  std::vector<xMeshLabel*> labels;
  for (const xCrownBottom* bottom : GetCrownBottomList())
    if (xMeshLabel* label = bottom->GetBottomLabel()) labels.push_back(label);
  return labels;
}

std::vector<vtkPolyData*> xCrownBridgeReconstruction::GetCrownMergeMeshes() const {
  std::vector<vtkPolyData*> meshes;
  for (const auto& entry : CrownBottoms)
    if (entry.second) meshes.push_back(entry.second->CrownMergeMesh);
  return meshes;
}
