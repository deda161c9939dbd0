/*
 * Supplies the steps of the shared overpress workflow with one waxup: the merged mesh is modelled
 * in step 1, and stitching it on the way to step 2 yields the shrinked one. The base's NextStep
 * and PreviousStep drive these overrides, and wizardStep decides which mesh counts as current.
 */
#include "xOverpressWaxupReconstruction.h"

#include "xMeshLabel.h"

namespace {

constexpr int kOverpressWaxupKind = 22;

// Turns a null mesh into an empty list, so the base's loops can dereference each entry unchecked.
std::vector<xMeshLabel*> Present(xMeshLabel* mesh) {
  return mesh ? std::vector<xMeshLabel*>{mesh} : std::vector<xMeshLabel*>{};
}

}  // namespace

// Fixes the expected kind at 22: ReadData refuses a record whose Type is, say, 21.
xOverpressWaxupReconstruction::xOverpressWaxupReconstruction()
    : xOverpressFollowUp(QStringLiteral("OverpressWaxupReconstruction"), kOverpressWaxupKind) {}

xOverpressWaxupReconstruction::xOverpressWaxupReconstruction(QString name_, QString guid, int type_)
    : xOverpressFollowUp(QStringLiteral("OverpressWaxupReconstruction"), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

std::vector<xMeshLabel*> xOverpressWaxupReconstruction::GetStepMeshes() const {
  // Step 0 gives an empty list, hence no contact pairs and no freeform objects.
  return Present(wizardStep == 1 ? GetWaxupMerged() : wizardStep == 2 ? GetWaxupShrinked() : nullptr);
}

std::vector<xMeshLabel*> xOverpressWaxupReconstruction::GetModelledMeshes() const { return Present(GetWaxupMerged()); }

std::vector<xMeshLabel*> xOverpressWaxupReconstruction::GetFinishedMeshes() const {
  return Present(GetWaxupShrinked());
}

void xOverpressWaxupReconstruction::FinishModelation() {
  // The modelled waxup closed over the bottoms as they stand: neither thickness nor protection.
  StitchWaxup(false, false, false, true);
}

void xOverpressWaxupReconstruction::UpdateDisplay(int mode, int step) {
  PrepareStepDisplay(mode, true);
  // The inherited ApplyStepVisibility ignores this argument and goes by wizardStep.
  ApplyStepVisibility(step < 0 ? wizardStep : step);
  NotifyStepDisplay(mode);
}

xObjectsGroup::Entries xOverpressWaxupReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  xObjectsGroup::Objects created;
  AppendObjectById(created, BlockoutSurfaceId, 0);
  AppendObjectById(created, BlockoutModelId, 0);
  AppendObjectById(created, WaxupMergedId, 0);
  AppendObjectById(created, WaxupShrinkedId, 0);
  if (!created.empty()) groups.push_back({Translate("Created - Overpress"), std::move(created)});
  return groups;
}

// ClearObjects calls this last, after the blockout objects and the overpress surface are gone.
void xOverpressWaxupReconstruction::ClearModelledObjects() {
  DeleteWaxupShrinked();
  if (GetWaxupMerged()) DeleteObject(WaxupMergedId);
}
