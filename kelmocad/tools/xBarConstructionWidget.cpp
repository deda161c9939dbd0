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
#include "x3DPointsRepresentation.h"
#include "xMeshLabel.h"
#include "xSplineOnPlaneWidget.h"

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
// The bar is drawn see-through so that its control points and curve show inside it.
constexpr float kBarOpacity = 0.5f;
// The control-point editor's size: spheres of 0.5 mm, a curve tube of 0.1 mm.
constexpr double kEditorScale = 1.0;

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

}  // namespace

xBarConstructionWidget::xBarConstructionWidget(xObject* params) : xWidget(true) {
  // Only an address as the step panels write it; any other value names no reconstruction.
  owner = vl::cad::AddressFromParam<xIBarReconstruction>(params, "Reconstruction");
  // After a bar undo or redo the editor holds the restored points, none highlighted, and the
  // view shows the restored bar.
  if (xIBar* bar = GetBar())
    bar->OnRestored = [this] {
      PullControlPoints();
      editor->ClearSelection();
      Refresh();
    };
  BuildContextMenu();
  BuildControlPointEditor();
  const xColor c = GetDefaultObjectColor(kBarKind);
  const float color[4] = {c.r, c.g, c.b, kBarOpacity};
  representation = std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(barMesh.Get()), color,
                                                           kBarOpacity, nullptr, false, 0.0f);
  xBarConstructionParams* p = barConstructionParams.get();
  if (xIBar* bar = GetBar()) {
    // The panel shows the bar's own flags; the switches reshape it at once.
    p->SmoothTransition.value = bar->GetSmoothTransition();
    p->RoundedEnd.value = bar->GetRoundedEnd();
  }
  p->SmoothTransition.OnChanged = [this](bool value, bool) {
    if (xIBar* bar = GetBar()) bar->SetSmoothTransition(value);
    // The editor's curve is the one the bar is swept along.
    barSpline->SetSplineType(value ? 1 : 0);
    Refresh();
  };
  p->RoundedEnd.OnChanged = [this](bool value, bool) {
    if (xIBar* bar = GetBar()) bar->SetRoundedEnd(value);
    Refresh();
  };
  p->Free.OnInvoke = [this] { SetEditMode(0); };
  p->Vertical.OnInvoke = [this] { SetEditMode(1); };
  p->Horizontal.OnInvoke = [this] { SetEditMode(2); };
  p->All.OnInvoke = [this] { SetEditMode(3); };
  SetEditMode(editor->GetConstraintMode());
  Refresh();
}

xBarConstructionWidget::~xBarConstructionWidget() {
  if (xIBar* bar = GetBar()) {
    bar->OnRestored = nullptr;
    for (const auto& attachment : bar->Attachments)
      if (attachment && attachment->GetMeshLabel()) attachment->GetMeshLabel()->LeaveViews();
  }
  editor.reset();
  delete contextMenu.data();
}

void xBarConstructionWidget::BuildControlPointEditor() {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  controlPointMesh->SetPoints(points);
  barSpline->SetPoints(points);
  barSpline->ClosedOff();
  barSpline->ParameterizeByLengthOn();
  if (xIBar* bar = GetBar()) barSpline->SetSplineType(bar->GetSmoothTransition() ? 1 : 0);
  PullControlPoints();
  // The bar's undo records carry the points: the editor records none of its own.
  editor = std::make_shared<xSplineOnPlaneWidget>(controlPointMesh, barSpline, kEditorScale, false);
  if (xIBar* bar = GetBar()) editor->SetAxis(bar->Axis.data());
  editor->mayRemove = [this] {
    const xIBar* bar = GetBar();
    return bar && bar->HasMoreThanInitialPoints();
  };
  editor->remove = [this](vtkIdType index) {
    if (xIBar* bar = GetBar()) bar->RemoveControlPoint(int(index));
    PullControlPoints();
    pendingChanged = true;
  };
  editor->insert = [this](vtkIdType index, const double position[3]) {
    if (xIBar* bar = GetBar())
      bar->InsertControlPoint(int(index), {{float(position[0]), float(position[1]), float(position[2])}});
    PullControlPoints();
    pendingChanged = true;
  };
  // The bar's ends come from its supports: nothing is added past them.
  editor->mayAdd = [] { return false; };
  editor->onLeftPress = [this](int, int, int) { EditStarted(); };
  editor->onDragEnd = [this](int, int, int) { EditFinished(); };
  editor->onRightClick = [this](vtkIdType index) {
    menuPointIndex = int(index);
    if (menuPointIndex != -1 && contextMenu) contextMenu->popup(QCursor::pos());
  };
  editor->onPointsChanged = [this] { PushControlPoints(); };
}

void xBarConstructionWidget::PullControlPoints() {
  vtkPoints* points = controlPointMesh->GetPoints();
  const xIBar* bar = GetBar();
  const vtkIdType n = bar ? vtkIdType(bar->ControlPoints.size()) : 0;
  points->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) points->SetPoint(i, bar->ControlPoints[size_t(i)].data());
  points->Modified();
  controlPointMesh->Modified();
  barSpline->Modified();
}

void xBarConstructionWidget::PushControlPoints() {
  xIBar* bar = GetBar();
  vtkPoints* points = controlPointMesh->GetPoints();
  // Only moves come this way with a count of their own; insertions and deletions went through
  // the bar first, so the two counts differ only when the bar was replaced under the tool.
  if (!bar || size_t(points->GetNumberOfPoints()) != bar->ControlPoints.size()) {
    PullControlPoints();
    Refresh();
    return;
  }
  for (size_t i = 0; i < bar->ControlPoints.size(); ++i) {
    double p[3];
    points->GetPoint(vtkIdType(i), p);
    const xIBar::Point moved{{float(p[0]), float(p[1]), float(p[2])}};
    if (moved != bar->ControlPoints[i]) pendingChanged = true;
    bar->ControlPoints[i] = moved;
  }
  bar->MarkModified();
  Refresh();
}

void xBarConstructionWidget::ShowBar() {
  PullControlPoints();
  editor->ClearSelection();
  Refresh();
}

void xBarConstructionWidget::EditStarted() {
  xIBar* bar = GetBar();
  pendingBarUndo = bar ? bar->CreateUndo() : nullptr;
  pendingChanged = false;
}

void xBarConstructionWidget::EditFinished() {
  xIBar* bar = GetBar();
  // A press that changed nothing keeps its snapshot until the next press replaces it.
  if (!bar || !pendingBarUndo || !pendingChanged) return;
  if (xUndoManager* undo = GetUndoManager()) undo->AddUndoGroup(bar, pendingBarUndo.release(), "Bar Construction", 2);
  pendingBarUndo.reset();
  pendingChanged = false;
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

bool xBarConstructionWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                         xWidgetHit* hit) {
  if (crossSectionEditor) return crossSectionEditor->OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
  // The camera's own motion and a disabled tool leave the points alone.
  if (!IsEnabled() || IsCameraInteracting()) return false;
  return editor->OnMouseMove(x, y, previousX, previousY, modifiers, view, hit);
}

bool xBarConstructionWidget::OnRightButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  if (crossSectionEditor) return crossSectionEditor->OnRightButtonUp(x, y, modifiers, view);
  rightPressed = false;
  // The editor opens the menu on the control point under the pointer (its right-click hook).
  if (editor->OnRightButtonUp(x, y, modifiers, view)) return menuPointIndex >= 0;
  // On the bar's curve, or near a point the pick missed: the nearest control point.
  if (modifiers != 0 || IsCameraInteracting()) return false;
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
  editor->OnViewEvent(view, code);
  representation->OnViewEvent(view, code);
  // The attachments are the bar's own labels, no document objects: the tool shows them.
  if (xIBar* bar = GetBar())
    for (const auto& attachment : bar->Attachments)
      if (attachment && attachment->GetMeshLabel()) attachment->GetMeshLabel()->OnViewEvent(view, code);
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
  // The cross-section editor takes all input while it is open; the control-point editor gets the
  // rest (it consumes only what it handles: moves and the left and right buttons).
  if (crossSectionEditor) return {crossSectionEditor};
  return {editor};
}

xIBar* xBarConstructionWidget::GetBar() const { return owner ? owner->GetBar() : nullptr; }

int xBarConstructionWidget::GetMode() const { return editor->GetConstraintMode(); }

void xBarConstructionWidget::SetEditMode(int mode) {
  editor->SetConstraintMode(mode);
  xBarConstructionParams* p = barConstructionParams.get();
  using P = xBarConstructionParams;
  // One signal for each state that changed.  Modes: 0 free, 1 vertical (along the bar's axis),
  // 2 horizontal (across it), 3 all points; another leaves all four off.
  const xActionParam* active = mode == 0 ? &p->Free : mode == 1 ? &p->Vertical : mode == 2 ? &p->Horizontal
                               : mode == 3 ? &p->All : nullptr;
  xChangeMode(*p, {{&p->Free, &P::NotifyFreeStateChanged}, {&p->Vertical, &P::NotifyVerticalStateChanged},
                   {&p->Horizontal, &P::NotifyHorizontalStateChanged}, {&p->All, &P::NotifyAllStateChanged}},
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
