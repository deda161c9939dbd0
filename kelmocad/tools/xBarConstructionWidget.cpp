#include "xBarConstructionWidget.h"

#include "x3DMeshRepresentation.h"
#include "xBarUndo.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocumentState.h"
#include "xEditCrossSectionWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xParamChange.h"

#include <vtkPolyData.h>

#include <algorithm>

namespace {

constexpr int kBarKind = 56;

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xBarConstructionWidget::xBarConstructionWidget(xObject* params) : xWidget(true) {
  // Only an address as the step panels write it; any other value names no reconstruction.
  owner = vl::cad::AddressFromParam<xIBarReconstruction>(params, "Reconstruction");
  xBarConstructionParams* p = barConstructionParams.get();
  p->Free.OnInvoke = [this] { SetMode(0); };
  p->Vertical.OnInvoke = [this] { SetMode(1); };
  p->Horizontal.OnInvoke = [this] { SetMode(2); };
  p->All.OnInvoke = [this] { SetMode(3); };
  if (xBar<xPillar>* bar = GetBar()) {
    // The panel shows the bar's own flags; the switches reshape it at once.
    p->SmoothTransition.value = bar->GetSmoothTransition();
    p->RoundedEnd.value = bar->GetRoundedEnd();
  }
  p->SmoothTransition.OnChanged = [this](bool value, bool) {
    if (xBar<xPillar>* bar = GetBar()) bar->SetSmoothTransition(value);
    Refresh();
  };
  p->RoundedEnd.OnChanged = [this](bool value, bool) {
    if (xBar<xPillar>* bar = GetBar()) bar->SetRoundedEnd(value);
    Refresh();
  };
  const xColor c = GetDefaultObjectColor(kBarKind);
  const float color[4] = {c.r, c.g, c.b, 1.0f};
  representation = std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(barMesh.Get()), color, 1.0f,
                                                           nullptr, false, 0.0f);
  SetMode(0);
  Refresh();
}

xBarConstructionWidget::~xBarConstructionWidget() = default;

void xBarConstructionWidget::OnViewEvent(xViewWidget* view, int code) {
  if (crossSectionEditor) {
    crossSectionEditor->OnViewEvent(view, code);
    return;
  }
  representation->OnViewEvent(view, code);
}

std::shared_ptr<xEditCrossSectionWidget>& xBarConstructionWidget::OpenCrossSectionEditor(
    xParametricCrossSection*& section) {
  // The old editor leaves its view before the new one takes it over.
  crossSectionEditor.reset();
  crossSectionEditor = std::make_shared<xEditCrossSectionWidget>(section);
  // A cross-section view that is already shown takes the editor at once.
  if (xViewLayout* layout = GetViewLayout())
    if (xViewWidget* view = layout->GetView(xEditCrossSectionWidget::kViewKind)) {
      crossSectionEditor->OnViewEvent(view, kViewUpdated);
      view->UpdateView(false);
    }
  return crossSectionEditor;
}

void xBarConstructionWidget::CloseCrossSectionEditor() { crossSectionEditor.reset(); }

std::vector<std::shared_ptr<xWidget>> xBarConstructionWidget::GetSubTools() const {
  if (crossSectionEditor) return {crossSectionEditor};
  return {};
}

xBar<xPillar>* xBarConstructionWidget::GetBar() const { return owner ? owner->GetBar() : nullptr; }

void xBarConstructionWidget::SetMode(int newMode) {
  mode = newMode;
  xBarConstructionParams* p = barConstructionParams.get();
  using P = xBarConstructionParams;
  // In the order the panel lists them; one signal for each state that changed.  Modes: 0 free,
  // 1 vertical, 2 horizontal, 3 all; another leaves all four off.
  const xActionParam* active = mode == 0 ? &p->Free : mode == 1 ? &p->Vertical : mode == 2 ? &p->Horizontal
                               : mode == 3 ? &p->All : nullptr;
  xChangeMode(*p, {{&p->Vertical, &P::NotifyVerticalStateChanged}, {&p->Horizontal, &P::NotifyHorizontalStateChanged},
                   {&p->Free, &P::NotifyFreeStateChanged}, {&p->All, &P::NotifyAllStateChanged}},
              active);
}

bool xBarConstructionWidget::SetCrossSection(const xParametricCrossSection& section) {
  xBar<xPillar>* bar = GetBar();
  // An open drawing has no inside to sweep.
  if (!bar || !section.IsClosed()) return false;
  xParametricCrossSection next(section);
  // A custom outline is turned by the jaw the bar stands on.
  next.SetMaxilla(bar->Maxilla);
  next.Update();
  const auto& sections = bar->GetCrossSections();
  if (!sections.empty() && std::all_of(sections.begin(), sections.end(), [&next](const auto& s) {
        return next.IsEquivalentTo(*s);
      }))
    return false;
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(this, new xBarUndo(owner, [this] { Refresh(); }), "Cross-Section Changed", 1);
  bar->SetCrossSectionForAll(next);
  Refresh();
  return true;
}

void xBarConstructionWidget::Refresh() {
  barMesh->Initialize();
  // The bar rebuilt its mesh with the change that led here.
  if (xBar<xPillar>* bar = GetBar()) barMesh->DeepCopy(bar->GetBarPolyData());
  barMesh->Modified();
  Render();
}
