#include "xBarConstructionWidget.h"

#include "x3DMeshRepresentation.h"
#include "xBarUndo.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xEditCrossSectionWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xReconstructionParam.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xParamChange.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
  if (xIBar* bar = GetBar()) {
    // The panel shows the bar's own flags; the switches reshape it at once.
    p->SmoothTransition.value = bar->GetSmoothTransition();
    p->RoundedEnd.value = bar->GetRoundedEnd();
  }
  p->SmoothTransition.OnChanged = [this](bool value, bool) {
    if (xIBar* bar = GetBar()) bar->SetSmoothTransition(value);
    Refresh();
  };
  p->RoundedEnd.OnChanged = [this](bool value, bool) {
    if (xIBar* bar = GetBar()) bar->SetRoundedEnd(value);
    Refresh();
  };
  const xColor c = GetDefaultObjectColor(kBarKind);
  const float color[4] = {c.r, c.g, c.b, 1.0f};
  representation = std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(barMesh.Get()), color, 1.0f,
                                                           nullptr, false, 0.0f);
  // After a bar undo or redo the view shows the bar as it was restored.
  if (xIBar* bar = GetBar()) bar->OnRestored = [this] { Refresh(); };
  BuildContextMenu();
  SetMode(0);
  Refresh();
}

xBarConstructionWidget::~xBarConstructionWidget() {
  if (xIBar* bar = GetBar()) bar->OnRestored = nullptr;
  delete contextMenu.data();
}

void xBarConstructionWidget::BuildContextMenu() {
  xDocument* document = GetDocument();
  contextMenu = new QMenu(document ? document->GetParentWidget() : nullptr);
  QMenu* menu = contextMenu.data();
  QObject::connect(menu->addAction(QObject::tr("Edit Cross-Section")), &QAction::triggered, menu,
                   [this] { OnEditCrossSection(); });
  menu->addSeparator();
  QObject::connect(menu->addAction(QObject::tr("Load From File")), &QAction::triggered, menu, [this] { OnLoadFromFile(); });
  QObject::connect(menu->addAction(QObject::tr("Load From Library")), &QAction::triggered, menu,
                   [this] { OnLoadFromLibrary(); });
  QObject::connect(menu->addAction(QObject::tr("Save To Library")), &QAction::triggered, menu,
                   [this] { OnSaveToLibrary(); });
  menu->addSeparator();
  QObject::connect(menu->addAction(QObject::tr("Apply To All")), &QAction::triggered, menu, [this] { OnApplyToAll(); });
  QObject::connect(menu->addAction(QObject::tr("Copy")), &QAction::triggered, menu, [this] { OnCopy(); });
  pasteAction = menu->addAction(QObject::tr("Paste"));
  pasteAction->setVisible(false);
  QObject::connect(pasteAction, &QAction::triggered, menu, [this] { OnPaste(); });
}

int xBarConstructionWidget::PickControlPoint(int x, int y, xViewWidget* view) const {
  xIBar* bar = GetBar();
  if (!bar || !view || bar->ControlPoints.empty()) return -1;
  const auto pixelDistance = [x, y, view](const double world[3]) {
    double display[3];
    view->WorldToDisplay(world, display);
    return std::hypot(display[0] - x, display[1] - y);
  };
  int nearest = -1;
  double best = kPickPixels;
  for (size_t i = 0; i < bar->ControlPoints.size(); ++i) {
    const auto& c = bar->ControlPoints[i];
    const double world[3] = {c[0], c[1], c[2]};
    const double d = pixelDistance(world);
    if (d <= best) best = d, nearest = int(i);
  }
  if (nearest >= 0) return nearest;
  // On the bar's curve: the control point nearest to the place clicked.
  vtkNew<vtkPoints> path;
  bar->SamplePath(path);
  double hit[3] = {0, 0, 0};
  bool onCurve = false;
  for (vtkIdType k = 0; k < path->GetNumberOfPoints(); ++k) {
    double p[3];
    path->GetPoint(k, p);
    const double d = pixelDistance(p);
    if (d <= best) best = d, onCurve = true, std::copy(p, p + 3, hit);
  }
  if (!onCurve) return -1;
  double closest = std::numeric_limits<double>::max();
  for (size_t i = 0; i < bar->ControlPoints.size(); ++i) {
    const auto& c = bar->ControlPoints[i];
    const double d = std::hypot(c[0] - hit[0], c[1] - hit[1], c[2] - hit[2]);
    if (d < closest) closest = d, nearest = int(i);
  }
  return nearest;
}

bool xBarConstructionWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  if (crossSectionEditor) return crossSectionEditor->OnRightButtonDown(x, y, modifiers, view);
  return false;
}

bool xBarConstructionWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  if (crossSectionEditor) return crossSectionEditor->OnRightButtonUp(x, y, modifiers, view);
  menuPointIndex = PickControlPoint(x, y, view);
  if (menuPointIndex < 0) return false;
  if (contextMenu) contextMenu->popup(QCursor::pos());
  return true;
}

void xBarConstructionWidget::CallAndReset(const CrossSectionCallback& callback) {
  if (callback && menuPointIndex >= 0) callback(menuPointIndex);
  menuPointIndex = -1;
}

void xBarConstructionWidget::OnEditCrossSection() { CallAndReset(editCallback); }
void xBarConstructionWidget::OnLoadFromFile() { CallAndReset(fileCallback); }
void xBarConstructionWidget::OnLoadFromLibrary() { CallAndReset(libraryCallback); }
void xBarConstructionWidget::OnSaveToLibrary() { CallAndReset(saveCallback); }

void xBarConstructionWidget::RecordBarUndo(xIBar& bar) const {
  if (xUndoManager* undo = GetUndoManager()) undo->AddUndoGroup(&bar, bar.CreateUndo().release(), "Bar Construction", 2);
}

void xBarConstructionWidget::OnApplyToAll() {
  xIBar* bar = GetBar();
  const int index = menuPointIndex;
  menuPointIndex = -1;
  if (!bar || index < 0 || index >= int(bar->ControlPoints.size())) return;
  RecordBarUndo(*bar);
  bar->SetCrossSectionForAll(bar->GetCrossSection(index));
  Refresh();
}

void xBarConstructionWidget::OnCopy() {
  xIBar* bar = GetBar();
  const int index = menuPointIndex;
  menuPointIndex = -1;
  if (!bar || index < 0 || index >= int(bar->ControlPoints.size())) return;
  copiedCrossSection = std::make_unique<xParametricCrossSection>(bar->GetCrossSection(index));
  if (contextMenu) pasteAction->setVisible(true);
}

void xBarConstructionWidget::OnPaste() {
  xIBar* bar = GetBar();
  const int index = menuPointIndex;
  menuPointIndex = -1;
  if (copiedCrossSection && bar && index >= 0 && index < int(bar->ControlPoints.size())) {
    RecordBarUndo(*bar);
    bar->SetCrossSection(index, *copiedCrossSection);
    Refresh();
  }
  // One copy serves one paste.
  copiedCrossSection.reset();
  if (contextMenu) pasteAction->setVisible(false);
}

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

xIBar* xBarConstructionWidget::GetBar() const { return owner ? owner->GetBar() : nullptr; }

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
  xIBar* bar = GetBar();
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
  RecordBarUndo(*bar);
  bar->SetCrossSectionForAll(next);
  Refresh();
  return true;
}

void xBarConstructionWidget::Refresh() {
  barMesh->Initialize();
  // The bar rebuilt its mesh with the change that led here.
  if (xIBar* bar = GetBar()) barMesh->DeepCopy(bar->GetBarPolyData());
  barMesh->Modified();
  Render();
}
