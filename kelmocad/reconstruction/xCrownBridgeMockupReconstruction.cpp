/*
 * Keeps the placed teeth as a map from tooth id to document object id (CrownId) and looks the
 * meshes up in the document when they are asked for. Most of the blockout and landmark work is
 * handed to free functions that take this object. Placement fills the map first, the update after
 * it works on the same map, and the modelation crowns follow, so that order has to hold. Saving
 * and loading put the blockout keys beside those of the base class.
 */
#include "xCrownBridgeMockupReconstruction.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xLandmarkBlockout.h"
#include "xLandmarkTeethPlacement.h"
#include "xMeshLabel.h"
#include "xToothMeshes.h"

xCrownBridgeMockupReconstruction::xCrownBridgeMockupReconstruction(const QString& element, int kind)
    : xCrownBridgeReconstruction(element, kind), xBlockoutReconstruction(false) {
  // The model is looked up at each call: it may leave the document or change jaw meanwhile.
  BindBlockoutToDocument(*this, [this] { return FindObjectByType(0, -1); });
}

std::map<int, xMeshLabel*> xCrownBridgeMockupReconstruction::GetJawMeshes() const {
  // With a blockout model the map has exactly one entry, keyed 1 for the upper jaw and 0
  // otherwise; the landmark teeth are consulted only without one.
  if (xMeshLabel* blockout = FindBlockoutModel(*this)) return {{blockout->IsMaxilla() ? 1 : 0, blockout}};
  return JawModelsOf(*this, GetLandmarkTeeth());
}

// Only the map changes here: a negative id drops the tooth's entry, and the object it named is not
// removed from the document by this call.
void xCrownBridgeMockupReconstruction::SetToothMesh(const xToothInfo& tooth, int objectId) {
  if (objectId < 0)
    CrownId.erase(tooth.GetId());
  else
    CrownId[tooth.GetId()] = objectId;
}

xMeshLabel* xCrownBridgeMockupReconstruction::GetToothMesh(const xToothInfo& tooth) const {
  const auto found = CrownId.find(tooth.GetId());
  xDocument* document = GetDocument();
  return found == CrownId.end() || !document ? nullptr : document->FindMeshLabelById(found->second);
}

QMap<int, int> xCrownBridgeMockupReconstruction::GetToothObjectIds() const {
  QMap<int, int> ids;
  for (const auto& entry : CrownId) ids.insert(entry.first, entry.second);
  return ids;
}

void xCrownBridgeMockupReconstruction::CreateBlockoutModel() { AddBlockoutModel(*this); }

// The leading :: is needed: inside the class the plain name finds this member, which takes no
// argument, and hides the free function.
void xCrownBridgeMockupReconstruction::DeleteBlockoutModel() { ::DeleteBlockoutModel(*this); }

void xCrownBridgeMockupReconstruction::PlaceLibraryTeeth(bool) {
  // The placement keeps what it made by tooth; the crowns are those teeth from now on.
  xToothMeshes placed;
  PlaceWaxupTeeth(*this, placed, FindObjectByType(0, -1));
  // Entries are overwritten tooth by tooth; a tooth that got no mesh this time keeps whatever
  // entry it had.
  for (const auto& entry : placed.GetToothMeshIds()) CrownId[entry.first] = entry.second;
}

void xCrownBridgeMockupReconstruction::UpdateCrownsAfterPlacement() { UpdateToothMeshesAfterPlacement(*this, CrownId); }

void xCrownBridgeMockupReconstruction::InitializeModelationCrowns() { UpdateMergedCrowns(); }

xMeshLabel* xCrownBridgeMockupReconstruction::GetAreaObject(const QString& area) const {
  if (area == QLatin1String("OcclusalArea")) return FindObjectByType(1, -1);
  xMeshLabel* blockout = FindBlockoutModel(*this);
  if (area == QLatin1String("PonticArea")) {
    // The gingiva wins over the blockout model when both exist; with neither the answer is null,
    // as it is for an unknown area name.
    xMeshLabel* gingiva = FindObjectByType(15, -1);
    return gingiva ? gingiva : blockout;
  }
  if (area == QLatin1String("ApproximalArea")) return blockout;
  return nullptr;
}

QDomElement xCrownBridgeMockupReconstruction::WriteData(QDomDocument& doc, QDomElement& parent,
                                                         xSaveProject* project) {
  // The base class creates the element, so it has to run before the blockout keys can be added to
  // it.
  QDomElement element = xCrownBridgeReconstruction::WriteData(doc, parent, project);
  WriteBlockoutData(doc, element);
  return element;
}

bool xCrownBridgeMockupReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  // Blockout keys are tried first; when one is recognised, ok is the result and the base class
  // never sees the element.
  if (bool ok = true; ReadBlockoutKey(element, ok)) return ok;
  return xCrownBridgeReconstruction::ReadData(element, project);
}
