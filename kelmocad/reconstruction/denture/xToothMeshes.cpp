#include "xToothMeshes.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

void xToothMeshes::SetToothMesh(const xToothInfo& tooth, int objectId) {
  if (objectId < 0)
    objectIds.erase(tooth.GetId());
  else
    objectIds[tooth.GetId()] = objectId;
}

xMeshLabel* xToothMeshes::GetToothMesh(const xToothInfo& tooth) const {
  const auto found = objectIds.find(tooth.GetId());
  xDocument* document = GetDocument();
  if (found == objectIds.end() || !document) return nullptr;
  return dynamic_cast<xMeshLabel*>(document->FindObject(found->second));
}
