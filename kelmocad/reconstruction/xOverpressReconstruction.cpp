#include "xOverpressReconstruction.h"

#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xMeshLabel.h"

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
  if (wizardStep == 0 && GetOverpressCrowns().empty()) {
    message = QCoreApplication::translate("xOverpressReconstruction", "Crowns have to be initialized first.");
    return false;
  }
  return wizardStep == 0;
}

void xOverpressReconstruction::NextStep(int option) {
  QString message;
  if (!CanGoNext(message, option)) return;
  SwitchToNoTool();
  wizardStep = 1;
  UpdateDisplay(0, -1);
}

void xOverpressReconstruction::PreviousStep() {
  if (!CanGoBack()) return;
  SwitchToNoTool();
  wizardStep = 0;
  UpdateDisplay(0, -1);
}

void xOverpressReconstruction::ApplyStepVisibility(int) {
  // The owner hands its own step in; the overpress shows by the step it stands at.
  xVisualObject* surface = FindObjectByType(0, -1);
  xVisualObject* antagonist = FindObjectByType(1, -1);
  SetObjectOpacityVisibility(surface, 1, true);
  SetObjectOpacityVisibility(antagonist, 1, wizardStep == 1);
  for (xMeshLabel* crown : GetOverpressCrowns()) SetObjectOpacityVisibility(crown, 1, true);
}

xReconstruction::ObjectList xOverpressReconstruction::GetFreeformObjects() {
  const std::vector<xMeshLabel*> crowns = GetOverpressCrowns();
  return ObjectList(crowns.begin(), crowns.end());
}

std::shared_ptr<xContactPairs> xOverpressReconstruction::GetContactPairs() {
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(1, -1);
  for (xMeshLabel* crown : GetOverpressCrowns()) pairs->AddPair(crown, antagonist);
  return pairs;
}

void xOverpressReconstruction::UpdateContacts() {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 1);
}

bool xOverpressReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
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

void xOverpressReconstruction::CleanUp() {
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
