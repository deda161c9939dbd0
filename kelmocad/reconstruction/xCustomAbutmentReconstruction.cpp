// The custom-abutment reconstruction's step machine, display, groups and record; the hand-over to
// the crowns-on-abutments child is in xCustomAbutmentReconstructionChild.cpp.
#include "xCustomAbutmentReconstruction.h"

#include "xAbutmentParametric.h"
#include "xAbutmentShrink.h"
#include "xCADRuntime.h"
#include "xContactPairs.h"
#include "xCrownBridgeAbutmentReconstruction.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xStepTransitions.h"

#include <QCoreApplication>

#include <utility>

namespace {

void RefreshViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

}  // namespace

xCustomAbutmentReconstruction::xCustomAbutmentReconstruction()
    : xWaxupBridgeReconstruction(QStringLiteral("CustomAbutmentReconstruction")) {}

xCustomAbutmentReconstruction::xCustomAbutmentReconstruction(QString elementName)
    : xWaxupBridgeReconstruction(std::move(elementName)) {}

xCustomAbutmentReconstruction::~xCustomAbutmentReconstruction() = default;

std::vector<xMeshLabel*> xCustomAbutmentReconstruction::GetAbutmentMeshes() const {
  std::vector<xMeshLabel*> meshes;
  for (const auto& entry : Abutments)
    if (xMeshLabel* mesh = entry.second ? entry.second->GetAbutmentMesh() : nullptr) meshes.push_back(mesh);
  return meshes;
}

xReconstruction::ObjectList xCustomAbutmentReconstruction::GetFreeformObjects() {
  if (delegate) return delegate->GetFreeformObjects();
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::GetFreeformObjects();
  ObjectList objects;
  if (wizardStep == kAbutmentFreeformStep)
    for (xMeshLabel* mesh : GetAbutmentMeshes()) objects.push_back(mesh);
  return objects;
}

bool xCustomAbutmentReconstruction::HasResult() { return delegate ? delegate->HasResult() : xWaxupBridgeReconstruction::HasResult(); }

std::shared_ptr<xMeshLabel> xCustomAbutmentReconstruction::GetResultMesh() {
  return delegate ? delegate->GetResultMesh() : xWaxupBridgeReconstruction::GetResultMesh();
}

bool xCustomAbutmentReconstruction::CanGoNext(QString& message, int option) {
  if (delegate) return delegate->CanGoNext(message, option);
  if (!HasOwnWorkflow()) return xWaxupBridgeReconstruction::CanGoNext(message, option);
  message.clear();
  if (wizardStep < kAbutmentFreeformStep) {
    if (!GetAbutmentMeshes().empty()) return true;
    message = QCoreApplication::translate("xCustomAbutmentReconstruction", "Abutments have to be defined first.");
    return false;
  }
  // Step 19 goes on only through its child; a project stored there without one stays.
  return wizardStep == kAbutmentFreeformStep;
}

bool xCustomAbutmentReconstruction::IsFinalStep() {
  if (delegate) return delegate->IsFinalStep();
  return HasOwnWorkflow() ? false : xWaxupBridgeReconstruction::IsFinalStep();
}

bool xCustomAbutmentReconstruction::CanGoBack() {
  if (!HasOwnWorkflow() && !delegate) return xWaxupBridgeReconstruction::CanGoBack();
  return delegate != nullptr || wizardStep != 0;
}

void xCustomAbutmentReconstruction::NextStep(int option) {
  if (delegate) {
    delegate->NextStep(option);
    return;
  }
  if (!HasOwnWorkflow()) return;
  SwitchCADToolOff();
  if (wizardStep < kAbutmentFreeformStep) {
    if (!GetAbutmentMeshes().empty()) wizardStep = kAbutmentFreeformStep;
  } else if (wizardStep == kAbutmentFreeformStep) {
    CreateAbutmentCrownsChild();
    wizardStep = kCrownsStep;
  }
  UpdateDisplay(0, -1);
  RefreshViews();
}

void xCustomAbutmentReconstruction::PreviousStep() {
  if (delegate && delegate->CanGoBack()) {
    delegate->PreviousStep();
    return;
  }
  if (!HasOwnWorkflow() && !delegate) return;
  SwitchCADToolOff();
  if (delegate || wizardStep == kCrownsStep) {
    DeleteAbutmentCrownsChild();
    wizardStep = kAbutmentFreeformStep;
  } else {
    // The steps before the abutments' freeform (and after it, without a child) are not built yet:
    // their way back is the first step, which deletes nothing.
    wizardStep = 0;
  }
  UpdateDisplay(0, -1);
  RefreshViews();
}

void xCustomAbutmentReconstruction::UpdateDisplay(int mode, int step) {
  if (!delegate) {
    xWaxupBridgeReconstruction::UpdateDisplay(mode, step);
    return;
  }
  PrepareStepDisplay(mode, true);
  delegate->ApplyStepVisibility(step < 0 ? delegate->GetWizardStep() : step);
  // The crowns are designed on the abutments: these stay in sight at every step of the child.
  for (xMeshLabel* mesh : GetAbutmentMeshes()) SetObjectOpacityVisibility(mesh, 1.0, true);
  NotifyStepDisplay(mode);
}

void xCustomAbutmentReconstruction::ApplyStepVisibility(int step) {
  if (delegate) {
    delegate->ApplyStepVisibility(step);
    return;
  }
  xWaxupBridgeReconstruction::ApplyStepVisibility(step);
  if (HasOwnWorkflow() && step == kAbutmentFreeformStep)
    for (xMeshLabel* mesh : GetAbutmentMeshes()) SetObjectOpacityVisibility(mesh, 1.0, true);
}

xObjectsGroup::Entries xCustomAbutmentReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  for (const auto& tooth : GetTeeth()) {
    const auto abutment = Abutments.find(tooth->GetId());
    if (abutment == Abutments.end() || !abutment->second) continue;
    xObjectsGroup::Objects objects;
    AppendObjectById(objects, abutment->second->GetObjectId(), 0);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), std::move(objects)});
  }
  if (delegate) AppendGroups(groups, delegate->GetObjectGroups());
  return groups;
}

void xCustomAbutmentReconstruction::UpdateContacts() {
  if (delegate)
    delegate->UpdateContacts();
  else
    xWaxupBridgeReconstruction::UpdateContacts();
}

std::shared_ptr<xContactPairs> xCustomAbutmentReconstruction::GetContactPairs() {
  return delegate ? delegate->GetContactPairs() : xWaxupBridgeReconstruction::GetContactPairs();
}

bool xCustomAbutmentReconstruction::CanFinishWork() { return delegate ? delegate->CanFinishWork() : false; }

bool xCustomAbutmentReconstruction::CanProceedWithConnectors() {
  return delegate ? delegate->CanProceedWithConnectors() : false;
}

xReconstruction::ObjectList xCustomAbutmentReconstruction::GetInsertDirectionObjects(int boneType) {
  return delegate ? delegate->GetInsertDirectionObjects(boneType) : xWaxupBridgeReconstruction::GetInsertDirectionObjects(boneType);
}

bool xCustomAbutmentReconstruction::ShowUndercutPreview() { return delegate ? delegate->ShowUndercutPreview() : false; }

void xCustomAbutmentReconstruction::DeleteAbutmentCrownsChild() { delegate.reset(); }

std::vector<xAbutmentShrink*> xCustomAbutmentReconstruction::GetAbutmentShrinks() const {
  std::vector<xAbutmentShrink*> list;
  for (const auto& entry : AbutmentShrinks) list.push_back(entry.second.get());
  return list;
}

QDomElement xCustomAbutmentReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xWaxupBridgeReconstruction::WriteData(doc, parent, project);
  if (!AbutmentShrinks.empty()) {
    QDomElement holder = doc.createElement(QStringLiteral("AbutmentShrinks"));
    element.appendChild(holder);
    holder.setAttribute(QStringLiteral("Count"), int(AbutmentShrinks.size()));
    for (const auto& [tooth, shrink] : AbutmentShrinks)
      shrink->WriteData(doc, holder, project).setAttribute(QStringLiteral("Key"), tooth);
  }
  if (delegate) delegate->WriteData(doc, element, project);
  return element;
}

bool xCustomAbutmentReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  // The child's keys are its own: descending into its element would overwrite this record's.
  if (element.tagName() == QLatin1String("CrownBridgeAbutmentReconstruction")) {
    auto child = std::make_unique<xCrownBridgeAbutmentReconstruction>();
    if (!ReadChildren(child.get(), element, project, true)) return false;
    delegate = std::move(child);
    return true;
  }
  if (element.tagName() == QLatin1String("AbutmentShrinks")) return ReadChildren(this, element, project, false);
  if (element.tagName() == QLatin1String("AbutmentShrink")) {
    bool numeric = false;
    int tooth = element.attribute(QStringLiteral("Key")).toInt(&numeric);
    if (!numeric) tooth = 0;
    const std::map<int, xPillar*> pillars = GetPillarsByTooth();
    const auto found = pillars.find(tooth);
    auto shrink = std::make_shared<xAbutmentShrink>(nullptr, found == pillars.end() ? nullptr : found->second);
    if (!ReadChildren(shrink.get(), element, project, true)) return false;
    AbutmentShrinks[tooth] = std::move(shrink);
    return true;
  }
  return xWaxupBridgeReconstruction::ReadData(element, project);
}
