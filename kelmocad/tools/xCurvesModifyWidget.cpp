/*
 * Routes pointer events to one of several embedded curve widgets through a shared hit record. A
 * move with the left button up refills the record from the widgets' hit tests, and the widget it
 * names as owner gets that move. A press freezes the record until the release, so one widget
 * receives the whole gesture. Camera and view events go to all the widgets instead.
 */
#include "xCurvesModifyWidget.h"

#include "xCurveWidget.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xPicker.h"

#include <vtkPolyData.h>

#include <QObject>

xCurvesModifyWidget::xCurvesModifyWidget(const std::vector<xMeshLabel*>& labels, const std::vector<vtkPolyData*>& curves)
    : xWidget(true) {
  // Surplus entries of the longer list are ignored: three labels with two curves give two widgets.
  const size_t count = std::min(labels.size(), curves.size());
  for (size_t i = 0; i < count; ++i) {
    xMeshLabel* label = labels[i];
    auto& picker = labelPickers[label];
    picker = std::make_unique<xPicker>();
    picker->AddActor(label->GetActor(), label);
    auto widget = std::make_shared<xCurveWidget>(label->GetActor(), label, curves[i], nullptr, QString(), false,
                                                 false, false);
    vtkPolyData* target = curves[i];
    widget->SetCurveChanged([target](vtkPolyData* points) { CopyMesh(points, target, false, false); });
    curveMeshes.push_back(target);
    curveWidgets.push_back(std::move(widget));
  }
}

xCurvesModifyWidget::~xCurvesModifyWidget() {
  // The widgets are shared, so one held elsewhere can outlive this tool; without its callback it
  // no longer writes into the caller's mesh.
  for (const auto& widget : curveWidgets) widget->SetCurveChanged({});
  curveWidgets.clear();
  labelPickers.clear();
}

xCurveWidget* xCurvesModifyWidget::Owner() {
  for (const auto& widget : curveWidgets)
    if (GetHitRecord().owner == widget.get()) return widget.get();
  return nullptr;
}

bool xCurvesModifyWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                                      xWidgetHit*) {
  xWidgetHit& record = GetHitRecord();
  if (!leftPressed) {
    // Without the reset, a nearer hit from an earlier pointer position could keep the ownership.
    record.Reset();
    for (const auto& widget : curveWidgets) widget->HitTest(x, y, modifiers, view, &record);
  }
  xCurveWidget* owner = Owner();
  // The election's point is the pointer's only while it is fresh; during a drag the owner picks
  // the pointer itself (on its own surface), or a stroke would repeat the press point.
  return owner && owner->OnMouseMove(x, y, previousX, previousY, modifiers, view, leftPressed ? nullptr : &record);
}

bool xCurvesModifyWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  xCurveWidget* owner = Owner();
  return owner && owner->OnLeftButtonDown(x, y, modifiers, view);
}

bool xCurvesModifyWidget::OnLeftButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = false;
  if (xCurveWidget* owner = Owner()) owner->OnLeftButtonUp(x, y, modifiers, view);
  return false;
}

bool xCurvesModifyWidget::OnCameraInteraction(xViewWidget* view) {
  bool cancelled = false;
  // The call stands left of the || so that each widget gets the event; the other way round, the
  // first cancel would skip the rest.
  for (const auto& widget : curveWidgets) cancelled = widget->OnCameraInteraction(view) || cancelled;
  return cancelled;
}

QString xCurvesModifyWidget::GetTitle() const { return QObject::tr("Curves Modify"); }

void xCurvesModifyWidget::OnViewEvent(xViewWidget* view, int code) {
  for (const auto& widget : curveWidgets) widget->OnViewEvent(view, code);
}
