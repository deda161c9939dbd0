/*
 * Maps tooth ids to document object ids; setting, lookup, deletion and the XML record all work on
 * that one map, never on stored mesh pointers.
 */
#include "xToothMeshes.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKeyedIds.h"
#include "xMeshLabel.h"
#include "xReconstruction.h"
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
  // The cast also gives null when the id belongs to an object that is not a mesh label.
  return dynamic_cast<xMeshLabel*>(document->FindObject(found->second));
}

void xToothMeshes::DeleteToothMeshes() { xReconstruction::DeleteObjectsOfMap(objectIds); }

void xToothMeshes::WriteToothMeshes(QDomDocument& doc, QDomElement& element) const {
  WriteKeyedIds(doc, element, QStringLiteral("CrownIds"), QStringLiteral("CrownId"), objectIds);
}

bool xToothMeshes::ReadToothMeshKey(const QDomElement& element, bool& ok) {
  // For other tags ok keeps the caller's value, so read it only after a true return.
  if (element.tagName() != QLatin1String("CrownId")) return false;
  ok = ReadKeyedId(element, objectIds);
  return true;
}
