#include "xOverpressReconstruction.h"

#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>

namespace {

constexpr int kOverpressKind = 21;

void SwitchToNoTool() {
  if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
}

}  // namespace

xOverpressReconstruction::xOverpressReconstruction()
    : xCrownBridgeReconstruction(QStringLiteral("OverpressReconstruction"), kOverpressKind) {}

xOverpressReconstruction::xOverpressReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeReconstruction(QStringLiteral("OverpressReconstruction"), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

std::vector<xMeshLabel*> xOverpressReconstruction::GetOverpressCrowns() const {
  std::vector<xMeshLabel*> crowns;
  for (const auto& entry : CrownId)
    if (xMeshLabel* crown = FindDocumentMesh(entry.second)) crowns.push_back(crown);
  return crowns;
}

bool xOverpressReconstruction::CanGoNext(QString& message, int) {
  message.clear();
  if (wizardStep == 0) {
    if (!GetBlockoutSurface()) {
      message = QCoreApplication::translate("xOverpressReconstruction", "Blockout surface has to be created first.");
      return false;
    }
    if (GetOverpressCrowns().empty()) {
      message = QCoreApplication::translate("xOverpressReconstruction", "Crowns have to be initialized first.");
      return false;
    }
    return true;
  }
  return wizardStep == 1;
}

void xOverpressReconstruction::NextStep(int option) {
  QString message;
  if (!CanGoNext(message, option)) return;
  SwitchToNoTool();
  if (wizardStep == 0) {
    wizardStep = 1;
    if (xMeshLabel* model = GetModel())
      if (std::shared_ptr<xMeshLabel> blockoutModel = CreateBlockoutModel(model)) AddObjectAndSelect(blockoutModel);
    RemoveBlockoutSurface();
    // Going back to the blockout puts the crowns back as they are now.
    for (xMeshLabel* crown : GetOverpressCrowns()) crown->StoreRestorePoint();
    ResetAreaMasks();
  } else {
    wizardStep = 2;
    // The modelled crowns become the framework's bridges, which the freeform step finishes.
    MergeTouchingCrownsOf(CrownId, true);
    for (xMeshLabel* bridge : GetMergedBridges()) bridge->SetColor({168 / 255.0f, 205 / 255.0f, 62 / 255.0f, 1.0f}, false);
  }
  UpdateDisplay(0, -1);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

void xOverpressReconstruction::PreviousStep() {
  if (!CanGoBack()) return;
  SwitchToNoTool();
  if (wizardStep == 1) {
    wizardStep = 0;
    RemoveBlockoutSurface();
    if (FindDocumentMesh(BlockoutModelId)) DeleteObject(BlockoutModelId);
    BlockoutModelId = -1;
    for (xMeshLabel* crown : GetOverpressCrowns()) crown->RevertToRestorePoint();
    ClearAreaScalars();
  } else {
    wizardStep = 1;
    for (std::int32_t id : BridgeMergedIds)
      if (FindDocumentMesh(id)) DeleteObject(id);
    BridgeMergedIds.clear();
  }
  UpdateDisplay(0, -1);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

void xOverpressReconstruction::ApplyStepVisibility(int) {
  // The owner hands its own step in; the overpress shows by the step it stands at.
  if (wizardStep < 0 || wizardStep > 2) return;
  const int step = wizardStep;
  SetObjectOpacityVisibility(FindObjectByType(1, -1), 1, step == 1);
  if (xVisualObject* gingiva = FindObjectByType(15, -1)) SetObjectOpacityVisibility(gingiva, step == 0 ? 1 : 0.5, step == 1);
  SetObjectOpacityVisibility(FindObjectByType(0, -1), 1, step == 0);
  SetObjectOpacityVisibility(GetBlockoutSurface(), 1, step == 0);
  if (step != 0) SetObjectOpacityVisibility(FindDocumentMesh(BlockoutModelId), 1, step == 1);
  for (xMeshLabel* crown : GetOverpressCrowns()) SetObjectOpacityVisibility(crown, 1, step == 1);
  if (step == 2)
    for (xMeshLabel* bridge : GetMergedBridges()) SetObjectOpacityVisibility(bridge, 1, true);
}

xMeshLabel* xOverpressReconstruction::GetAreaObject(const QString& area) const {
  xMeshLabel* blockoutModel = FindDocumentMesh(BlockoutModelId);
  if (area == QLatin1String("OcclusalArea")) return FindObjectByType(1, -1);
  if (area == QLatin1String("PonticArea")) {
    if (xMeshLabel* gingiva = FindObjectByType(15, -1)) return gingiva;
    return blockoutModel;
  }
  if (area == QLatin1String("ApproximalArea")) return blockoutModel;
  return nullptr;
}

xMeshLabel* xOverpressReconstruction::GetModel() { return FindObjectByType(0, -1); }

xVolumeLabel* xOverpressReconstruction::GetBlockoutSurface() {
  xDocument* document = GetDocument();
  return document ? document->FindVolumeLabelById(BlockoutSurfaceId) : nullptr;
}

void xOverpressReconstruction::AddBlockoutSurface(const xBlockoutParameters& params) {
  // A second surface would otherwise stay in the document with no record knowing it.
  RemoveBlockoutSurface();
  if (std::shared_ptr<xVolumeLabel> surface = CreateBlockoutSurface(params, nullptr, nullptr))
    AddObjectAndSelect(surface);
}

void xOverpressReconstruction::RemoveBlockoutSurface() {
  if (GetBlockoutSurface()) DeleteObject(BlockoutSurfaceId);
  BlockoutSurfaceId = -1;
}

std::vector<xMeshLabel*> xOverpressReconstruction::GetMergedBridges() const {
  std::vector<xMeshLabel*> bridges;
  for (std::int32_t id : BridgeMergedIds)
    if (xMeshLabel* bridge = FindDocumentMesh(id)) bridges.push_back(bridge);
  return bridges;
}

std::vector<xMeshLabel*> xOverpressReconstruction::GetStepCrowns() const {
  return wizardStep == 2 ? GetMergedBridges() : GetOverpressCrowns();
}

std::vector<xMeshLabel*> xOverpressReconstruction::GetResultMeshes() {
  if (!BridgeMergedIds.empty()) return GetMergedBridges();
  std::vector<xMeshLabel*> crowns;
  for (const auto& tooth : GetTeeth()) {
    const auto found = CrownId.find(tooth->GetId());
    if (found == CrownId.end()) continue;
    if (xMeshLabel* crown = FindDocumentMesh(found->second)) crowns.push_back(crown);
  }
  return crowns;
}

xMeshLabel* xOverpressReconstruction::GetBaseMesh() const { return FindDocumentMesh(BlockoutModelId); }

xReconstruction::ObjectList xOverpressReconstruction::GetFreeformObjects() {
  const std::vector<xMeshLabel*> crowns = GetStepCrowns();
  return ObjectList(crowns.begin(), crowns.end());
}

xObjectsGroup::Entries xOverpressReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  for (const auto& tooth : GetTeeth()) {
    const auto found = CrownId.find(tooth->GetId());
    if (found == CrownId.end()) continue;
    xObjectsGroup::Objects objects;
    AppendObjectById(objects, found->second, 0);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName() + QStringLiteral(" - Overpress"), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  AppendObjectById(created, BlockoutSurfaceId, 0);
  AppendObjectById(created, BlockoutModelId, 0);
  for (std::int32_t id : BridgeMergedIds) AppendObjectById(created, id, 1);
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xOverpressReconstruction", "Created - Overpress"), std::move(created)});
  return groups;
}

std::shared_ptr<xContactPairs> xOverpressReconstruction::GetContactPairs() {
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(1, -1);
  for (xMeshLabel* crown : GetStepCrowns()) pairs->AddPair(crown, antagonist);
  return pairs;
}

void xOverpressReconstruction::UpdateContacts() {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 1);
}

QDomElement xOverpressReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xCrownBridgeReconstruction::WriteData(doc, parent, project);
  WriteBlockoutData(doc, element);
  return element;
}

bool xOverpressReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  bool ok = true;
  if (ReadBlockoutKey(element, ok)) return ok;
  if (element.tagName() != QLatin1String("Type")) return xCrownBridgeReconstruction::ReadData(element, project);
  std::int32_t value = 0;
  if (!ReadValues(element, &value, 1, 4) || value != kOverpressKind) {
    if (xCADLog* log = GetCADLog())
      log->Write("OverpressReconstruction: unknown reconstruction Type " + std::to_string(value));
    return false;
  }
  SetKind(value);
  return true;
}

void xOverpressReconstruction::ClearObjects() {
  RemoveBlockoutSurface();
  if (FindDocumentMesh(BlockoutModelId)) DeleteObject(BlockoutModelId);
  BlockoutModelId = -1;
  // Only ids this record was given for itself: the surface is a copy of the model, never the
  // owner's model, which is not among its imported objects.
  if (xMeshLabel* surface = FindObjectByType(0, -1)) {
    const int id = surface->GetId();
    DeleteObject(id);
    objectIds.erase(std::remove(objectIds.begin(), objectIds.end(), id), objectIds.end());
  }
  DeleteObjectsOfMap(CrownId);
  DeleteObjectsOfMap(CrownMergedId);
}
