#include "xUnitBridgePlan.h"

#include "RunCarveBoolean.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xCrownConnector.h"
#include "xMeshLabel.h"

#include <QObject>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>

namespace {

xMeshLabel* FindLabel(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindMeshLabelById(id) : nullptr;
}

// result := result united with the mesh; false (outcome set) when the union failed.
bool Unite(vtkPolyData* result, vtkPolyData* mesh, BooleanResult& outcome) {
  if (!mesh || mesh->GetNumberOfPolys() == 0) return true;
  if (result->GetNumberOfPolys() == 0) {
    result->DeepCopy(mesh);
    return true;
  }
  outcome = RunCarveBoolean(result, mesh, result, nullptr, 0, true, QObject::tr("Create unit bridge").toStdString(),
                            false, false, nullptr, true);
  return outcome.ok;
}

bool UniteCrown(vtkPolyData* result, const xMeshLabel* crown, BooleanResult& outcome) {
  if (!crown) return true;
  vtkNew<vtkPolyData> world;
  crown->GetWorldMesh(world);
  return Unite(result, world, outcome);
}

}  // namespace

xUnitBridgePlan::xUnitBridgePlan(const std::vector<xCrownConnector*>& list) : connectors(list) {
  int unit = -1;
  for (xCrownConnector* connector : connectors) {
    if (!connector) continue;
    if (!connector->IsEnabled()) {
      ++unit;
      continue;
    }
    if (unit == -1) unit = 0;
    units[unit].push_back(connector);
  }
}

std::vector<xMeshLabel*> xUnitBridgePlan::GetSingleCrowns() const {
  std::vector<int> inBridges, seen;
  for (const auto& unit : units)
    for (const xCrownConnector* connector : unit.second) {
      inBridges.push_back(connector->LeftId);
      inBridges.push_back(connector->RightId);
    }
  const auto contains = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  std::vector<xMeshLabel*> singles;
  for (const xCrownConnector* connector : connectors) {
    if (!connector) continue;
    for (int id : {connector->LeftId, connector->RightId}) {
      if (id < 0 || contains(inBridges, id) || contains(seen, id)) continue;
      seen.push_back(id);
      if (xMeshLabel* crown = FindLabel(id)) singles.push_back(crown);
    }
  }
  return singles;
}

QString xUnitBridgePlan::CreateUnitBridge(const Unit& bridge, vtkPolyData* out, BooleanResult& outcome) {
  outcome = BooleanResult{true, {}};
  out->Initialize();
  if (bridge.empty()) return {};
  const xMeshLabel* first = bridge.front()->GetLeftCrown();
  const xMeshLabel* last = bridge.back()->GetRightCrown();
  const QString name = (first ? first->GetName() : QString()) + "-" + (last ? last->GetName() : QString());
  if (!UniteCrown(out, first, outcome)) return name;
  for (const xCrownConnector* connector : bridge) {
    vtkNew<vtkPolyData> bar;
    connector->BuildConnectionMesh(bar);
    if (!Unite(out, bar, outcome) || !UniteCrown(out, connector->GetRightCrown(), outcome)) return name;
  }
  return name;
}
