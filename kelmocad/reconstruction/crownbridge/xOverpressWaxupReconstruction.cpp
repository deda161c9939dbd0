#include "xOverpressWaxupReconstruction.h"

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

constexpr int kOverpressWaxupKind = 22;

QString Tr(const char* text) { return QCoreApplication::translate("xOverpressWaxupReconstruction", text); }

void SwitchToNoTool() {
  if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

}  // namespace

xOverpressWaxupReconstruction::xOverpressWaxupReconstruction()
    : xCrownBridgeWaxupReconstruction(QStringLiteral("OverpressWaxupReconstruction"), kOverpressWaxupKind) {}

xOverpressWaxupReconstruction::xOverpressWaxupReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeWaxupReconstruction(QStringLiteral("OverpressWaxupReconstruction"), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

std::vector<xMeshLabel*> xOverpressWaxupReconstruction::GetStepWaxups() const {
  std::vector<xMeshLabel*> waxups;
  xMeshLabel* waxup = wizardStep == 1 ? GetWaxupMerged() : wizardStep == 2 ? GetWaxupShrinked() : nullptr;
  if (waxup) waxups.push_back(waxup);
  return waxups;
}

bool xOverpressWaxupReconstruction::CanGoNext(QString& message, int) {
  message.clear();
  if (wizardStep == 0) {
    if (!GetBlockoutSurface()) {
      message = Tr("Blockout surface has to be created first.");
      return false;
    }
    return true;
  }
  return wizardStep == 1;
}

void xOverpressWaxupReconstruction::NextStep(int option) {
  QString message;
  if (!CanGoNext(message, option)) return;
  SwitchToNoTool();
  if (wizardStep == 0) {
    wizardStep = 1;
    if (xMeshLabel* model = GetModel())
      if (std::shared_ptr<xMeshLabel> blockoutModel = CreateBlockoutModel(model)) AddObjectAndSelect(blockoutModel);
    RemoveBlockoutSurface();
    // Going back to the blockout puts the waxup back as it is now.
    if (xMeshLabel* waxup = GetWaxupMerged()) waxup->StoreRestorePoint();
    ResetAreaMasks();
  } else {
    wizardStep = 2;
    // The modelled waxup closed over the bottoms as they stand: neither thickness nor protection.
    StitchWaxup(false, false, false, true);
    if (xMeshLabel* stitched = GetWaxupShrinked())
      stitched->SetColor({168 / 255.0f, 205 / 255.0f, 62 / 255.0f, 1.0f}, false);
  }
  UpdateDisplay(0, -1);
  UpdateViews();
}

void xOverpressWaxupReconstruction::PreviousStep() {
  if (!CanGoBack()) return;
  SwitchToNoTool();
  if (wizardStep == 1) {
    wizardStep = 0;
    RemoveBlockoutSurface();
    if (FindDocumentMesh(BlockoutModelId)) DeleteObject(BlockoutModelId);
    BlockoutModelId = -1;
    if (xMeshLabel* waxup = GetWaxupMerged()) waxup->RevertToRestorePoint();
    ClearAreaScalars();
  } else {
    wizardStep = 1;
    DeleteWaxupShrinked();
  }
  UpdateDisplay(0, -1);
  UpdateViews();
}

void xOverpressWaxupReconstruction::UpdateDisplay(int mode, int step) {
  PrepareStepDisplay(mode, true);
  ApplyStepVisibility(step < 0 ? wizardStep : step);
  NotifyStepDisplay(mode);
}

void xOverpressWaxupReconstruction::ApplyStepVisibility(int) {
  // The owner hands its own step in; the follow-up shows by the step it stands at.
  if (wizardStep < 0 || wizardStep > 2) return;
  const int step = wizardStep;
  SetObjectOpacityVisibility(FindObjectByType(1, -1), 1, step == 1);
  if (xVisualObject* gingiva = FindObjectByType(15, -1)) SetObjectOpacityVisibility(gingiva, step == 0 ? 1 : 0.5, step == 1);
  SetObjectOpacityVisibility(FindObjectByType(0, -1), 1, step == 0);
  SetObjectOpacityVisibility(GetBlockoutSurface(), 1, step == 0);
  if (step != 0) SetObjectOpacityVisibility(FindDocumentMesh(BlockoutModelId), 1, step == 1);
  SetObjectOpacityVisibility(GetWaxupMerged(), 1, step == 1);
  if (step == 2) SetObjectOpacityVisibility(GetWaxupShrinked(), 1, true);
}

xMeshLabel* xOverpressWaxupReconstruction::GetAreaObject(const QString& area) const {
  xMeshLabel* blockoutModel = FindDocumentMesh(BlockoutModelId);
  if (area == QLatin1String("OcclusalArea")) return FindObjectByType(1, -1);
  if (area == QLatin1String("PonticArea")) {
    if (xMeshLabel* gingiva = FindObjectByType(15, -1)) return gingiva;
    return blockoutModel;
  }
  if (area == QLatin1String("ApproximalArea")) return blockoutModel;
  return nullptr;
}

xMeshLabel* xOverpressWaxupReconstruction::GetModel() { return FindObjectByType(0, -1); }

xVolumeLabel* xOverpressWaxupReconstruction::GetBlockoutSurface() {
  xDocument* document = GetDocument();
  return document ? document->FindVolumeLabelById(BlockoutSurfaceId) : nullptr;
}

void xOverpressWaxupReconstruction::AddBlockoutSurface(const xBlockoutParameters& params) {
  // A second surface would otherwise stay in the document with no record knowing it.
  RemoveBlockoutSurface();
  if (std::shared_ptr<xVolumeLabel> surface = CreateBlockoutSurface(params, nullptr, nullptr))
    AddObjectAndSelect(surface);
}

void xOverpressWaxupReconstruction::RemoveBlockoutSurface() {
  if (GetBlockoutSurface()) DeleteObject(BlockoutSurfaceId);
  BlockoutSurfaceId = -1;
}

xMeshLabel* xOverpressWaxupReconstruction::GetBaseMesh() const { return FindDocumentMesh(BlockoutModelId); }

xReconstruction::ObjectList xOverpressWaxupReconstruction::GetFreeformObjects() {
  const std::vector<xMeshLabel*> waxups = GetStepWaxups();
  return ObjectList(waxups.begin(), waxups.end());
}

xObjectsGroup::Entries xOverpressWaxupReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  xObjectsGroup::Objects created;
  AppendObjectById(created, BlockoutSurfaceId, 0);
  AppendObjectById(created, BlockoutModelId, 0);
  AppendObjectById(created, WaxupMergedId, 0);
  AppendObjectById(created, WaxupShrinkedId, 0);
  if (!created.empty()) groups.push_back({Tr("Created - Overpress"), std::move(created)});
  return groups;
}

std::shared_ptr<xContactPairs> xOverpressWaxupReconstruction::GetContactPairs() {
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(1, -1);
  for (xMeshLabel* waxup : GetStepWaxups()) pairs->AddPair(waxup, antagonist);
  return pairs;
}

void xOverpressWaxupReconstruction::UpdateContacts() {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 1);
}

QDomElement xOverpressWaxupReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xCrownBridgeWaxupReconstruction::WriteData(doc, parent, project);
  WriteBlockoutData(doc, element);
  return element;
}

bool xOverpressWaxupReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  bool ok = true;
  if (ReadBlockoutKey(element, ok)) return ok;
  if (element.tagName() != QLatin1String("Type")) return xCrownBridgeWaxupReconstruction::ReadData(element, project);
  std::int32_t value = 0;
  if (!ReadValues(element, &value, 1, 4) || value != kOverpressWaxupKind) {
    if (xCADLog* log = GetCADLog())
      log->Write("OverpressWaxupReconstruction: unknown reconstruction Type " + std::to_string(value));
    return false;
  }
  SetKind(value);
  return true;
}

void xOverpressWaxupReconstruction::ClearObjects() {
  RemoveBlockoutSurface();
  if (FindDocumentMesh(BlockoutModelId)) DeleteObject(BlockoutModelId);
  BlockoutModelId = -1;
  // Only ids this record was given for itself: the surface is a copy of the model.
  if (xMeshLabel* surface = FindObjectByType(0, -1)) {
    const int id = surface->GetId();
    DeleteObject(id);
    objectIds.erase(std::remove(objectIds.begin(), objectIds.end(), id), objectIds.end());
  }
  DeleteWaxupShrinked();
  if (GetWaxupMerged()) DeleteObject(WaxupMergedId);
}
