// TObject3D: the view list, redraw requests, interactive quality and colour.

#include "TObject3D.h"

#include "TImageType.h"
#include "TInfoBox.h"
#include "TInfoGraph.h"
#include "TModalRunner.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"

#include <QColorDialog>

#include <algorithm>

TPresenterWindow* TObject3D::WindowOf(TWidget2D* widget) {
  // Only the direct parent is examined; a widget nested deeper, or placed in another kind of
  // parent, gives null.
  return widget ? qobject_cast<TPresenterWindow*>(widget->parentWidget()) : nullptr;
}

void TObject3D::AddView(TPresenterWindow* window) {
  if (!window || HasView(window)) return;
  views.emplace_back(window);
}

int TObject3D::ClearViews() {
  views.clear();
  return -1;
}

std::vector<TPresenterWindow*> TObject3D::GetViews() const {
  std::vector<TPresenterWindow*> live;
  // Entries are guarded pointers that turn null when their window is destroyed. They stay in the
  // list and are skipped here, so callers can use the result without null checks.
  for (const QPointer<TPresenterWindow>& view : views) {
    if (view) live.push_back(view.data());
  }
  return live;
}

bool TObject3D::HasView(const TPresenterWindow* window) const {
  // Without this test a null argument would match the entry of a destroyed window.
  if (!window) return false;
  return std::any_of(views.begin(), views.end(),
                     [window](const QPointer<TPresenterWindow>& v) { return v.data() == window; });
}

TWidget2D* TObject3D::GetViewWidget(int imageType) const {
  for (TPresenterWindow* view : GetViews()) {
    if (view->GetImageType() == imageType) return view->GetWidget2D();
  }
  return nullptr;
}

void TObject3D::RedrawViews() { PlannerServices().Draw(nullptr); }

// With a widget, only the window around it renders, visible or not; with null, each visible view
// does.
void TObject3D::Refresh(TWidget2D* widget, int mode) {
  if (widget) {
    if (TPresenterWindow* window = WindowOf(widget)) window->Render(mode, widget, 0);
    return;
  }
  for (TPresenterWindow* view : GetViews()) {
    if (view->isVisible()) view->Render(mode, nullptr, 0);
  }
}

void TObject3D::UpdateViewWidgets() {
  for (TPresenterWindow* view : GetViews()) {
    if (view->isVisible() && view->GetImageType() != IMAGE_3D) view->UpdateWidgets();
  }
}

void TObject3D::SetLowResolution(int value) {
  lowResolution = value;
  for (TPresenterWindow* view : GetViews()) view->SetLowResolution(value != 0);
}

// Starting a running timer restarts its countdown, so repeated calls keep postponing the timeout.
void TObject3D::StartTimer() { timer.start(kHighResDelayMs); }

void TObject3D::HighResTimeOut() {
  // Stopping first keeps the timer from firing again, and low resolution is switched off before
  // any view renders. 3D windows are skipped in the loop because their render is requested
  // separately below it.
  timer.stop();
  SetLowResolution(0);
  for (TPresenterWindow* view : GetViews()) {
    if (view->GetImageType() == IMAGE_3D) continue;
    TWidget2D* widget = view->GetWidget2D();
    if (widget && widget->GetProviderImageType() != 0) view->RenderFullQuality();
  }
  PlannerServices().Request3DPresenterRender();
  Refresh(nullptr, 0);
}

// Recolours the info graph too when there is one, but leaves redrawing the 2D views to the caller,
// as ChooseColor does with Draw(nullptr).
void TObject3D::SetColor(const QColor& colour) {
  color = colour;
  if (tInfo && tInfo->GetGraph()) tInfo->GetGraph()->SetLineColor(colour);
  PlannerServices().RequestRenderWindowRender();
}

void TObject3D::OnDialogColorChanged(const QColor& colour) {
  SetColor(colour);
  PlannerServices().Draw(nullptr);
}

void TObject3D::ChooseColor() {
  // The dialog applies each colour to the object while the user browses, so the starting colour is
  // copied first and set again on cancel.
  const QColor kept = GetColor();
  QColorDialog dialog;
  connect(&dialog, &QColorDialog::currentColorChanged, this, &TObject3D::OnDialogColorChanged);
  dialog.setCurrentColor(kept);
  if (TModalRunner::ExecDialog(dialog) == QDialog::Accepted) {
    SetColor(dialog.currentColor());
  } else {
    SetColor(kept);
  }
  PlannerServices().Draw(nullptr);
}
