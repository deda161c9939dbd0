/*
 * Gates the inherited cursor cross by the layout on screen. The drawing and mouse overrides ask
 * for the current layout on every call and forward to TCoordinateSystem only in layout 15, so no
 * stored flag has to be kept in step. ConnectToViews decides separately which panes are
 * registered.
 */
#include "TWizardControl.h"

#include "IndicatorViews.h"
#include "TImageType.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"

TWizardControl::TWizardControl() { TWizardControl::Reset(); }

TWizardControl::~TWizardControl() = default;

void TWizardControl::Reset() {
  // The base reset must run first, because the kind and name set below replace the values it
  // leaves.
  TCoordinateSystem::Reset();
  type = _WIZARD_CONTROL;
  name = "WizardControl";
}

bool TWizardControl::InPanoramicStep() { return indicators::CurrentLayoutType() == kLayoutPanoramicStep; }

void TWizardControl::ConnectToViews() {
  TPlannerServices& services = PlannerServices();
  if (!services.HasLayoutManager()) return;
  const int layout = services.GetLayoutType();
  // Leaving before ClearViews keeps the existing registrations when another layout is showing.
  if (layout != kLayoutPanoramicStep && layout != kLayoutEditCurveStep) return;
  ClearViews();
  SetLayoutType(layout);
  if (layout == kLayoutPanoramicStep) {
    for (int type : {AXIAL, CORONAL, SAGITTAL}) AddView(services.GetPresenterWindow(type, 0));
    return;
  }
  // In layout 16 the panes are registered, yet InPanoramicStep is false there, so the cross stays
  // undrawn and mouse handlers return 0.
  TPresenterWindow* axial = services.GetPresenterWindow(AXIAL, 0);
  AddView(axial);
  AddView(services.GetPresenterWindow(CPR, 0));
  if (axial) axial->UpdateViews(0, nullptr);
}

bool TWizardControl::IsActiveIn(TWidget2D* view) {
  return InPanoramicStep() && TCoordinateSystem::IsActiveIn(view);
}

void TWizardControl::Draw(TWidget2D* widget, TPresenterWindow* window) {
  if (InPanoramicStep()) TCoordinateSystem::Draw(widget, window);
}

void TWizardControl::ShowStatusText(int) {}

int TWizardControl::MousePress(QMouseEvent* event, TWidget2D* widget) {
  return InPanoramicStep() ? TCoordinateSystem::MousePress(event, widget) : 0;
}

int TWizardControl::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  return InPanoramicStep() ? TCoordinateSystem::MouseMove(event, widget) : 0;
}

int TWizardControl::MouseUp(QMouseEvent* event, TWidget2D* widget) {
  return InPanoramicStep() ? TCoordinateSystem::MouseUp(event, widget) : 0;
}

int TWizardControl::MouseWheel(QWheelEvent* event, TWidget2D* widget) {
  return InPanoramicStep() ? TCoordinateSystem::MouseWheel(event, widget) : 0;
}
