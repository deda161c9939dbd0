/*
 * Runs partial shrinking as a two-state machine over a borrowed list of shrinks, with `phase`
 * deciding what the panel shows, which widgets get input and what the main action does. Curve
 * editors supply the borders for the cuts, and each cut leaves a part in its shrink's `Secondary`.
 * `partialParts` then holds plain pointers to those parts for picking, drawing and undo clean-up,
 * so it has to be refilled or cleared whenever the parts are made or dropped. Going back seeds new
 * curve editors from the old parts before dropping them. Panel and view refreshes go through the
 * two small helpers below.
 */
#include "xCrownBridgePartialShrinkingWidget.h"

#include "MessageSink.h"
#include "xCADRuntime.h"
#include "xCrownBridgeShrinkAreaWidget.h"
#include "xCrownShrink.h"
#include "xCurveWidget.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xModelationSubTool.h"
#include "xObject.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xToothMessages.h"
#include "xUndoManager.h"

#include <vtkPolyData.h>

#include <QObject>

#include <string>
#include <utility>

namespace {

void ToolStateChanged() {
  if (xInputMode* mode = GetInputMode()) mode->FireToolStateChanged(nullptr);
}

void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

}  // namespace

xCrownBridgePartialShrinkingWidget::xCrownBridgePartialShrinkingWidget(const std::vector<xCrownShrink*>* list,
                                                                       std::vector<QString> names,
                                                                       std::vector<QString> refused)
    : xWidget(false),
      title(QObject::tr("Partial Shrinking")),
      shrinks(list),
      teeth(std::move(names)),
      refusals(std::move(refused)),
      picker(std::make_shared<xPicker>()) {
  // The crown objects are made visible and opaque before the phase is known; `UpdatePhase` at the
  // end sets the final opacity. One shrink with a root pillar is enough to set `pillar`, which
  // then offers the tube thickness for the whole list.
  for (xCrownShrink* shrink : *shrinks) {
    if (xMeshLabel* object = shrink->GetCrownShrinkMesh()) {
      object->SetVisible(true);
      object->SetOpacity(1.0);
    }
    pillar = pillar || shrink->GetRootPillar() != nullptr;
  }
  params->Shrink.OnInvoke = [this] { OnShrink(); };
  params->Back.OnInvoke = [this] { Back(); };
  // Area and modelation actions are toggles. The lambda reads the action's state before
  // `SetSubTool` rewrites it, so pressing the active one passes 0 and only closes the tool, while
  // pressing another switches to it directly.
  params->DefineNoShrinkArea.OnInvoke = [this] {
    SetSubTool(params->DefineNoShrinkArea.state ? 0 : kNoShrinkArea);
  };
  params->DefineCustomShrinkArea.OnInvoke = [this] {
    SetSubTool(params->DefineCustomShrinkArea.state ? 0 : kCustomShrinkArea);
  };
  for (int id : kModelationIds)
    ModelationAction(*modelationParams, id)->OnInvoke = [this, id] {
      SetSubTool(ModelationAction(*modelationParams, id)->state ? 0 : id);
    };
  // Partial parts are made and dropped for all shrinks at once: the last stands for all.
  if (!shrinks->empty() && shrinks->back()->Secondary) {
    phase = 1;
    FillPartialParts();
    // The panel is built afresh each time the step is entered: it starts from the values the
    // kept parts were shrunk with (0 included), so that Back or a reopened project shows them.
    if (const xCrownShrink* made = xCrownShrink::FirstShrunk(*shrinks)) {
      params->ShrinkValue.Set(made->ShrinkValue);
      params->CustomShrinkValue.Set(made->CustomShrinkValue);
      params->TubeThickness.Set(made->TubeThickness);
    }
  } else {
    MakeCurveEditors();
  }
  // No notification here: this only sets labels, visibility and opacity on the new widget.
  UpdatePhase(false);
}

xCrownBridgePartialShrinkingWidget::~xCrownBridgePartialShrinkingWidget() {
  // The sub-tool goes first, as it was built on the picker and the parts. The undo records and
  // view entries are then removed while `partialParts` still lists the parts. The parts themselves
  // stay with their shrinks, which is why a tool opened later on the same list can start in the
  // shrink phase.
  subTool.reset();
  RemoveSculptUndo();
  for (xCrownShrink* part : partialParts) part->GetShrinkResultLabel()->LeaveViews();
  partialParts.clear();
  curveEditors.clear();
}

// The pointers are borrowed from `Secondary` and dangle once `RemovePartialShrink` has run. Each
// result's actor is also registered with the picker, so that the sub-tools can hit it; `Back`
// unregisters it.
void xCrownBridgePartialShrinkingWidget::FillPartialParts() {
  partialParts.clear();
  for (xCrownShrink* shrink : *shrinks)
    if (shrink->Secondary) {
      partialParts.push_back(shrink->Secondary.get());
      xMeshLabel* result = shrink->Secondary->GetShrinkResultLabel();
      picker->AddActor(result->GetActor(), result);
    }
}

// Shrinks that are no pontic, or have no crown-shrink object, get no editor and so can't block
// "Proceed". Call this before the parts are removed, because the starting border is read from
// them.
void xCrownBridgePartialShrinkingWidget::MakeCurveEditors() {
  curveEditors.clear();
  for (xCrownShrink* shrink : *shrinks) {
    xMeshLabel* object = shrink->GetCrownShrinkMesh();
    if (!shrink->IsPontic() || !object) continue;
    // The border the last partial part was cut at, while that part is still there.
    vtkPolyData* start = shrink->Secondary ? shrink->Secondary->GetBoundaryPoints() : nullptr;
    // Fewer than three points can't enclose an area, so such a border is passed as null, just as
    // when there was no earlier part.
    if (start && start->GetNumberOfPoints() < 3) start = nullptr;
    curveEditors[shrink] =
        std::make_shared<xCurveWidget>(object->GetActor(), object, start, nullptr, QString(), false, true, false);
  }
}

xCurveWidget* xCrownBridgePartialShrinkingWidget::GetCurveEditor(const xCrownShrink* shrink) const {
  const auto it = curveEditors.find(shrink);
  return it == curveEditors.end() ? nullptr : it->second.get();
}

xWidget::ParameterList xCrownBridgePartialShrinkingWidget::GetParameterObjects() const {
  ParameterList list{{title, params.get()}};
  // The modelation group depends on the results, so the panel must be rebuilt after a shrink for
  // it to appear or vanish.
  if (phase == 1 && EveryPartHasResult()) list.emplace_back(QObject::tr("Modelation"), modelationParams.get());
  if (subTool)
    for (const auto& entry : subTool->GetParameterObjects()) list.push_back(entry);
  return list;
}

// Asks the listed shrinks themselves, not their `Secondary` parts. One shrink without a result
// hides modelation for all; an empty list counts as true.
bool xCrownBridgePartialShrinkingWidget::EveryPartHasResult() const {
  for (const xCrownShrink* shrink : *shrinks)
    if (!shrink->HasShrinkResult()) return false;
  return true;
}

void xCrownBridgePartialShrinkingWidget::RemoveSculptUndo() const {
  xUndoManager* undo = GetUndoManager();
  if (!undo) return;
  for (const xCrownShrink* part : partialParts) undo->RemoveUndoOf(part->GetShrinkResultLabel());
  for (const xCrownShrink* shrink : *shrinks) undo->RemoveUndoOf(shrink->GetShrinkResultLabel());
}

void xCrownBridgePartialShrinkingWidget::UpdatePhase(bool notify) {
  xCrownBridgePartialShrinkingParams& p = *params;
  const bool shrinking = phase == 1;
  for (xCrownShrink* shrink : *shrinks)
    if (xMeshLabel* object = shrink->GetCrownShrinkMesh()) {
      object->SetVisible(true);
      // In the shrink phase the crowns turn half transparent, so the partial parts remain visible
      // through them.
      object->SetOpacity(shrinking ? 0.5 : 1.0);
    }
  p.Shrink.label = shrinking ? QObject::tr("Shrink") : QObject::tr("Proceed");
  p.Back.visible = shrinking;
  p.ShrinkValue.visible = shrinking;
  p.DefineNoShrinkArea.visible = shrinking;
  p.DefineCustomShrinkArea.visible = shrinking;
  p.CustomShrinkValue.visible = shrinking;
  p.TubeThickness.visible = shrinking && pillar;
  if (!notify) return;
  ToolStateChanged();
  UpdateViews();
}

void xCrownBridgePartialShrinkingWidget::OnShrink() {
  if (phase == 0) {
    // All curves are checked before the first cut, so one open curve among several leaves every
    // shrink untouched.
    for (const auto& entry : curveEditors)
      if (!entry.second->IsClosed()) {
        vl::ShowOkMessage(vl::MessageKind::Critical, QObject::tr("Error"), QObject::tr("Define pontic a curve!"));
        return;
      }
    // The cuts run their own progress steps on this thread.
    for (xCrownShrink* shrink : *shrinks) {
      xCurveWidget* editor = GetCurveEditor(shrink);
      // A shrink without an editor is cut at its own boundary points instead of a drawn curve.
      shrink->CreatePartialShrink(editor ? editor->GetCurvePolyline() : shrink->GetBoundaryPoints());
    }
    // A curve that cut nothing leaves its shrink without a part: the phase waits for a better one.
    for (xCrownShrink* shrink : *shrinks)
      if (!shrink->Secondary) {
        // All or nothing: if the second of three shrinks gets no part, the other two lose theirs
        // as well. The phase stays 0 and the curve editors are kept, so the user can correct the
        // curves and proceed again.
        for (xCrownShrink* other : *shrinks) other->RemovePartialShrink();
        vl::ShowOkMessage(vl::MessageKind::Critical, QObject::tr("Error"), QObject::tr("Define pontic a curve!"));
        return;
      }
    FillPartialParts();
    phase = 1;
    curveEditors.clear();
    UpdatePhase(true);
    return;
  }
  // Sculpting steps recorded on the current results must leave the history before those results
  // are replaced, and the open sub-tool is closed for the same reason.
  RemoveSculptUndo();
  SetSubTool(0, false);
  // Every tooth's failure in one box, each line naming its tooth.
  xToothMessages messages;
  for (size_t i = 0; i < shrinks->size(); ++i) {
    xCrownShrink* shrink = (*shrinks)[i];
    // Both name and refusal lists may be shorter than the shrink list: a missing name becomes an
    // empty string, a missing refusal means the shrink may be made.
    const QString tooth = i < teeth.size() ? teeth[i] : QString();
    if (i < refusals.size() && !refusals[i].isEmpty()) {
      // A part of this crown would be shrunk from a crown that is not closed: nothing stays to pass for it.
      shrink->ResetShrinkResult();
      messages.Add(tooth, refusals[i]);
      continue;
    }
    if (!shrink->Secondary) continue;
    QString message;
    shrink->Secondary->Shrink(params->ShrinkValue.GetValue(), params->CustomShrinkValue.GetValue(),
                              params->TubeThickness.GetValue(), message);
    messages.Add(tooth, message);
  }
  messages.Show(QObject::tr("Warning"));
  // No tool is open any more; this call is for its notification, which rebuilds the panel with the
  // new results taken into account.
  SetSubTool(0, true);
}

void xCrownBridgePartialShrinkingWidget::Back() {
  if (phase != 1) return;
  phase = 0;
  // Every action state goes off with the sub-tool: after the next "Proceed" a first press of an
  // area or modelation action opens its tool again instead of closing one that is gone.
  SetSubTool(0, false);
  // Has to come before `RemovePartialShrink` below, since the new editors take their starting
  // curves from the parts' borders.
  MakeCurveEditors();
  for (xCrownShrink* part : partialParts) part->GetShrinkResultLabel()->LeaveViews();
  for (xCrownShrink* part : partialParts) picker->RemoveActor(part->GetShrinkResultLabel()->GetActor());
  partialParts.clear();
  RemoveSculptUndo();
  for (xCrownShrink* shrink : *shrinks) shrink->RemovePartialShrink();
  UpdatePhase(true);
}

void xCrownBridgePartialShrinkingWidget::ReleaseSubTool() {
  if (!subTool) return;
  // The panel lets go of the sub-tool's controls while their parameter objects still live.
  const std::shared_ptr<xWidget> old = std::move(subTool);
  subToolId = 0;
  // `subTool` is already null here, so a panel rebuilt by this call no longer lists the old
  // controls, while `old` keeps them alive until the function returns. This fires even when
  // `SetSubTool` was called with notify false.
  if (!old->GetParameterObjects().empty()) ToolStateChanged();
}

void xCrownBridgePartialShrinkingWidget::SetSubTool(int id, bool notify) {
  ReleaseSubTool();
  xModelationParams& m = *modelationParams;
  // Exactly the action matching the id ends up on; with id 0 they all go off.
  for (int modelation : kModelationIds) ModelationAction(m, modelation)->state = modelation == id;
  params->DefineNoShrinkArea.state = id == kNoShrinkArea;
  params->DefineCustomShrinkArea.state = id == kCustomShrinkArea;
  xObject bag;
  bag.SetProperty("Picker", vl::cad::AddressParam(picker.get()));
  if (id == kNoShrinkArea || id == kCustomShrinkArea) {
    // Maps the sub-tool id to the area type: 57 gives 1 (no shrink), 58 gives 2 (custom shrink).
    bag.SetProperty("AreaType", id - 56);
    bag.SetProperty("NumberOfShrinks", int(shrinks->size()));
    for (size_t i = 0; i < shrinks->size(); ++i) {
      const std::string name = "Shrink_" + std::to_string(i);
      // The bag carries a bare address under "Shrink_0", "Shrink_1" and so on. It is the address
      // of the `xBaseShrink` base, so it must be read back as that type.
      bag.SetProperty(name.c_str(), vl::cad::AddressParam(static_cast<xBaseShrink*>((*shrinks)[i]->Secondary.get())));
    }
    subTool = std::make_shared<xCrownBridgeShrinkAreaWidget>(&bag, false);
  } else {
    subTool = MakeModelationSubTool(id, &bag);
  }
  // When no tool was made, the id stays at the 0 that `ReleaseSubTool` left or that it already
  // had.
  if (subTool) subToolId = id;
  if (!notify) return;
  ToolStateChanged();
  UpdateViews();
}

// In the curve phase all editors take part in input at once; in the shrink phase at most the one
// open sub-tool does.
std::vector<std::shared_ptr<xWidget>> xCrownBridgePartialShrinkingWidget::GetSubTools() const {
  if (phase == 0) {
    std::vector<std::shared_ptr<xWidget>> editors;
    for (const auto& entry : curveEditors) editors.push_back(entry.second);
    return editors;
  }
  if (!subTool) return {};
  return {subTool};
}

// Needs no phase check: "Proceed" empties the curve editors and `Back` empties the parts, so the
// loops for the other phase have nothing to visit.
void xCrownBridgePartialShrinkingWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const auto& entry : curveEditors) entry.second->OnViewEvent(view, code);
  if (subTool) subTool->OnViewEvent(view, code);
  for (xCrownShrink* part : partialParts) part->GetShrinkResultLabel()->OnViewEvent(view, code);
}
