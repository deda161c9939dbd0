/*
 * Runs the parent crown-and-bridge wizard under a shorter step numbering. wizardStep normally
 * holds the own number; AsCrownBridge swaps in the parent's number, raises asCrownBridge, runs a
 * parent method and turns the resulting step back into an own one. While the flag is up, the step
 * questions, UpdateContacts, GetContactPairs and ApplyStepVisibility hand straight on to the
 * parent, so that no number is translated twice. The moves between own steps 1 and 2 are done here
 * without the parent, and an existing Overpress comes first in CanGoNext, IsFinalStep and
 * NextStep, and in PreviousStep while it can go back.
 */
#include "xCrownBridgeAbutmentReconstruction.h"

#include "xCADRuntime.h"
#include "xContactPairs.h"
#include "xCrownBottom.h"
#include "xCrownShrink.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xOverpressReconstruction.h"
#include "xToothInfo.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace {

// The index is the own step and the value the parent's: own step 6 stands for 8, own step 10 for
// 17, and the parent's 3 and 12 to 16 have no entry. No value occurs twice, so the two conversions
// below undo each other.
constexpr std::array<int, 15> kCrownBridgeSteps = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 17, 18, 19, 20, 21};

void RefreshViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

}  // namespace

// Gives -1 below 0 and above 14, which AsCrownBridge takes as the sign not to run its body at all.
int xCrownBridgeAbutmentReconstruction::ToCrownBridgeStep(int step) {
  return step >= 0 && step < static_cast<int>(kCrownBridgeSteps.size()) ? kCrownBridgeSteps[size_t(step)] : -1;
}

int xCrownBridgeAbutmentReconstruction::FromCrownBridgeStep(int step) {
  for (size_t i = 0; i < kCrownBridgeSteps.size(); ++i)
    if (kCrownBridgeSteps[i] == step) return static_cast<int>(i);
  return -1;
}

xCrownBridgeAbutmentReconstruction::xCrownBridgeAbutmentReconstruction()
    : xCrownBridgeReconstruction(QStringLiteral("CrownBridgeAbutmentReconstruction"), kKind) {}

xCrownBridgeAbutmentReconstruction::xCrownBridgeAbutmentReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeReconstruction(QStringLiteral("CrownBridgeAbutmentReconstruction"), type_) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

template <class Body>
void xCrownBridgeAbutmentReconstruction::AsCrownBridge(Body body) {
  // Kept for a body that ends on a parent step outside the table. From own step 3 the body runs at
  // 5: if it ends at 6 the own step becomes 4, if it ends at 12 there is no entry and the step
  // stays 3.
  const int own = wizardStep;
  const int step = ToCrownBridgeStep(own);
  if (step < 0) return;
  wizardStep = step;
  // Raised only after wizardStep holds the parent's number, and lowered before it is turned back,
  // so the flag tells the overrides which numbering they are reading.
  asCrownBridge = true;
  body();
  asCrownBridge = false;
  const int back = FromCrownBridgeStep(wizardStep);
  wizardStep = back >= 0 ? back : own;
}

// The flag test matters because a second translation would pick a wrong step: own 6 is 8 for the
// parent, and 8 read again as an own step would become 10.
template <class Answer, class Body>
Answer xCrownBridgeAbutmentReconstruction::AnswerAsCrownBridge(Answer fallback, Body body) {
  // The crown-and-bridge operations ask these questions themselves: they are in its numbering then.
  if (asCrownBridge) return body();
  // At a step outside the table the body is not run, and the fallback is what the caller gets.
  Answer answer = std::move(fallback);
  AsCrownBridge([&] { answer = body(); });
  return answer;
}

xReconstruction::ObjectList xCrownBridgeAbutmentReconstruction::GetFreeformObjects() {
  return AnswerAsCrownBridge(ObjectList{}, [this] { return xCrownBridgeReconstruction::GetFreeformObjects(); });
}

xReconstruction::ObjectList xCrownBridgeAbutmentReconstruction::GetInsertDirectionObjects() {
  return AnswerAsCrownBridge(ObjectList{}, [this] { return xCrownBridgeReconstruction::GetInsertDirectionObjects(); });
}

bool xCrownBridgeAbutmentReconstruction::ShowUndercutPreview() {
  return AnswerAsCrownBridge(false, [this] { return xCrownBridgeReconstruction::ShowUndercutPreview(); });
}

bool xCrownBridgeAbutmentReconstruction::IsInsertDirectionStep() {
  return AnswerAsCrownBridge(false, [this] { return xCrownBridgeReconstruction::IsInsertDirectionStep(); });
}

bool xCrownBridgeAbutmentReconstruction::CanProceedWithConnectors() {
  return AnswerAsCrownBridge(false, [this] { return xCrownBridgeReconstruction::CanProceedWithConnectors(); });
}

bool xCrownBridgeAbutmentReconstruction::CanProceedWithOverpress() {
  return AnswerAsCrownBridge(false, [this] { return xCrownBridgeReconstruction::CanProceedWithOverpress(); });
}

bool xCrownBridgeAbutmentReconstruction::ShowsMergePanel() {
  return AnswerAsCrownBridge(false, [this] { return xCrownBridgeReconstruction::ShowsMergePanel(); });
}

void xCrownBridgeAbutmentReconstruction::UpdateContacts() {
  if (asCrownBridge) {
    xCrownBridgeReconstruction::UpdateContacts();
    return;
  }
  AsCrownBridge([this] { xCrownBridgeReconstruction::UpdateContacts(); });
}

bool xCrownBridgeAbutmentReconstruction::CanGoNext(QString& message, int option) {
  message.clear();
  if (Overpress) return Overpress->CanGoNext(message, option);
  // Checked in the own numbering before the parent is asked, so this message wins over whatever
  // the parent would say at its step 8.
  if (wizardStep == 6 && !AreShrinksDone()) {
    message = QCoreApplication::translate("xCrownBridgeAbutmentReconstruction", "Shrinked crowns have to be defined first.");
    return false;
  }
  // Step 14 has a parent number, 21, so the parent would be asked without this line. With no
  // Overpress to go on with, the answer is no, and the message stays empty.
  if (wizardStep >= 14) return false;
  bool answer = false;
  AsCrownBridge([&] { answer = xCrownBridgeReconstruction::CanGoNext(message, option); });
  return answer;
}

// These are own step numbers, compared without translation; they stand for the parent's 10, 11 and
// 18.
bool xCrownBridgeAbutmentReconstruction::IsFinalStep() {
  if (Overpress) return Overpress->IsFinalStep();
  return wizardStep == 8 || wizardStep == 9 || wizardStep == 11;
}

bool xCrownBridgeAbutmentReconstruction::CanFinishWork() {
  return AnswerAsCrownBridge(false, [this] { return xCrownBridgeReconstruction::CanFinishWork(); });
}

void xCrownBridgeAbutmentReconstruction::NextStep(int option) {
  if (Overpress) {
    Overpress->NextStep(option);
    return;
  }
  // Goes from the parent's 2 to its 4 in one move. The parent's 3 has no own number, so the work
  // of leaving the bottoms is done here and the step set directly.
  if (wizardStep == 1) {
    // The bottoms stand on abutments: no teeth are placed from the library here.
    if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
    CreateCrownBottoms();
    ResetAreaMasks();
    ClearBottomMergeMeshes();
    wizardStep = 2;
    UpdateDisplay(0, -1);
    RefreshViews();
    return;
  }
  AsCrownBridge([&] { xCrownBridgeReconstruction::NextStep(option); });
  // Called outside AsCrownBridge, when wizardStep is an own number again and the flag is down.
  UpdateDisplay(0, -1);
}

void xCrownBridgeAbutmentReconstruction::PreviousStep() {
  // An Overpress that cannot go back does not block the way: control falls through to the own
  // steps below.
  if (Overpress && Overpress->CanGoBack()) {
    Overpress->PreviousStep();
    return;
  }
  // The counterpart of the branch for step 1 in NextStep: merged crowns, merge meshes, area
  // scalars and the bottoms' objects are removed before the step falls back to 1, so going forward
  // again starts from fresh bottoms.
  if (wizardStep == 2) {
    if (xInputMode* mode = GetInputMode()) mode->SetTool(0);
    DeleteMergedCrowns();
    ClearBottomMergeMeshes();
    ClearAreaScalars();
    DeleteCrownBottomObjects();
    wizardStep = 1;
    UpdateDisplay(0, -1);
    RefreshViews();
    return;
  }
  AsCrownBridge([&] { xCrownBridgeReconstruction::PreviousStep(); });
  UpdateDisplay(0, -1);
}

void xCrownBridgeAbutmentReconstruction::ApplyStepVisibility(int step) {
  // The argument follows the flag too: with it up, step is a parent number and must not be looked
  // up in the own table below.
  if (asCrownBridge) {
    xCrownBridgeReconstruction::ApplyStepVisibility(step);
    return;
  }
  // Step 14 belongs to the overpress follow-up; a step past the chain shows nothing new.
  if (step < 0 || step > 13) return;
  const auto SetObject = [](xVisualObject* object, double opacity, bool visible) {
    if (object) SetObjectOpacityVisibility(object, opacity, visible);
  };
  const auto Set = [](int id, double opacity, bool visible) { SetObjectOpacityVisibilityById(id, opacity, visible); };
  // The model is shown at every step; the antagonist and gingiva only at the modelation.
  const bool modelation = step == 2;
  SetObject(FindObjectByType(0, -1), 1, true);
  SetObject(FindObjectByType(1, -1), 1, modelation);
  SetObject(FindObjectByType(15, -1), modelation ? 0.5 : 1, modelation);
  if (step <= 1) return;
  SetObjectsOpacityVisibility(CrownId, 1, false);
  const bool bottomsShown = step == 2 || step == 6;
  for (const auto& entry : CrownBottoms)
    if (entry.second) {
      Set(entry.second->CreatedId, 1, bottomsShown);
      Set(entry.second->MinimalThicknessId, 0.5, bottomsShown);
    }
  SetObjectsOpacityVisibility(CrownMergedId, 1, step == 2 || step == 4);
  const bool shrinkStep = (step >= 6 && step <= 9) || step == 13;
  if (shrinkStep)
    for (const auto& entry : CrownShrinks)
      if (entry.second) {
        Set(entry.second->CrownShrinkId, 1, step == 6);
        // At step 6 the shrunk crown is not touched and keeps its earlier visibility; it is shown
        // at 7 and 9 and hidden at 8 and 13.
        if (step != 6) Set(entry.second->ShrinkedId, 1, step == 7 || step == 9);
      }
  // Steps 0 and 1 have returned above, so unit bridges are shown at 3, 5, 8 and 10 to 13, and
  // merged bridges at the same steps except 8 and 13. Neither list is hidden at the others.
  if (step == 8 || step == 13 || (!shrinkStep && step != 2 && step != 4)) SetIdListOpacityVisibility(UnitBridgeIds, 1, true);
  if (!shrinkStep && step != 2 && step != 4) SetIdListOpacityVisibility(BridgeMergedIds, 1, true);
}

std::shared_ptr<xContactPairs> xCrownBridgeAbutmentReconstruction::GetContactPairs() {
  if (asCrownBridge || Overpress) return xCrownBridgeReconstruction::GetContactPairs();
  std::shared_ptr<xContactPairs> pairs;
  AsCrownBridge([&] { pairs = xCrownBridgeReconstruction::GetContactPairs(); });
  // No pairs come back at a step outside the table; an empty set stands in for null, so this path
  // gives callers an object to use.
  return pairs ? pairs : std::make_shared<xContactPairs>();
}

xObjectsGroup::Entries xCrownBridgeAbutmentReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  // The bottoms are borrowed pointers and may be null. A tooth that yields no objects gets no
  // group.
  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  for (const auto& tooth : GetTeeth()) {
    const int id = tooth->GetId();
    xObjectsGroup::Objects objects;
    if (const auto bottom = bottoms.find(id); bottom != bottoms.end() && bottom->second) bottom->second->AppendMeshes(objects);
    if (const auto merged = CrownMergedId.find(id); merged != CrownMergedId.end()) AppendObjectById(objects, merged->second, 0);
    if (const auto shrink = CrownShrinks.find(id); shrink != CrownShrinks.end() && shrink->second) {
      AppendObjectById(objects, shrink->second->CrownShrinkId, 0);
      AppendObjectById(objects, shrink->second->ShrinkedId, 0);
    }
    if (!objects.empty()) groups.push_back({tooth->GetFDIName() + QStringLiteral(" - C & B"), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  for (std::int32_t id : BridgeMergedIds) AppendObjectById(created, id, 1);
  for (std::int32_t id : UnitBridgeIds) AppendObjectById(created, id, 1);
  if (!created.empty())
    groups.push_back({QCoreApplication::translate("xCrownBridgeAbutmentReconstruction", "Created - C & B"), std::move(created)});
  // The follow-up's groups go last, after the teeth and the created bridges.
  if (Overpress)
    for (xObjectsGroup::Entry& group : Overpress->GetObjectGroups()) groups.push_back(std::move(group));
  return groups;
}
