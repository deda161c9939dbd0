/*
 * Panel that shows a set of clipping planes while it is visible. Showing it picks the CAD module's
 * set once that module is created and the planner's set otherwise, attaches it and adds a plane;
 * hiding or destroying it detaches the set again.
 */
#include "TSectionalViewWidget.h"

#include "TVLButton.h"
#include "xCADRuntime.h"
#include "xClippingPlanes.h"
#include "xKelmoCAD.h"

#include <QCoreApplication>
#include <QShowEvent>

TSectionalViewWidget::TSectionalViewWidget(QWidget* parentView) : QWidget(parentView) {
  BuildForm(this);
  xKelmoCAD::Instance().xKelmoCADModulEventSource::AddListener(this);
}

TSectionalViewWidget::~TSectionalViewWidget() {
  // Pairs with AddListener in the constructor, so the module singleton keeps no pointer to a
  // destroyed widget.
  xKelmoCAD::Instance().xKelmoCADModulEventSource::RemoveListener(this);
  DetachClippingPlanes();
}

void TSectionalViewWidget::FinishSetup() {
  GetCloseButton()->SetIcon(QStringLiteral("/close-window.png"), false);
  GetMinMaxButton()->SetIcon(QStringLiteral("/treeview-arrow-down.png"), false);
  GetAddButton()->hide();
  GetRemoveAllButton()->hide();
  GetMinMaxButton()->hide();
  connect(GetCloseButton(), &QAbstractButton::clicked, this, &TSectionalViewWidget::CloseSectionalView);
}

void TSectionalViewWidget::SetPlanes(xClippingPlanes* planes, vtkRenderer* renderer) {
  DetachClippingPlanes();
  plannerPlanes = planes;
  plannerRenderer = renderer;
  // A visible panel gets no new show event, so the handler is run by hand to attach the new set.
  if (isVisible()) showEvent(nullptr);
}

// The first plane of the attached set, or null without a set or planes.
xClippingPlane* TSectionalViewWidget::Plane() const {
  xClippingPlanes* planes = GetClippingPlanes();
  return planes && planes->GetPlaneCount() ? planes->GetPlanes().front() : nullptr;
}

// Only asks to be closed; hiding is left to whoever handles the signal.
void TSectionalViewWidget::CloseSectionalView() { emit closeRequested(); }

void TSectionalViewWidget::showEvent(QShowEvent* event) {
  // The event is null when called from SetPlanes, and the base handler must not receive that.
  if (event) QWidget::showEvent(event);
  DetachClippingPlanes();
  // The leading :: selects the global function rather than the member of the same name, which
  // returns the attached set.
  xClippingPlanes* planes = xKelmoCAD::Instance().IsCreated() ? ::GetClippingPlanes() : plannerPlanes;
  // The planner's set gets the 3D view's renderer when it has none.
  if (planes == plannerPlanes && planes && plannerRenderer && !planes->GetRenderer())
    planes->SetRenderer(plannerRenderer);
  if (!planes) return;
  SetClippingPlanes(planes);
  // Each showing starts with one fresh plane; a set without renderer refuses it.
  planes->AddPlane();
}

void TSectionalViewWidget::hideEvent(QHideEvent* event) {
  DetachClippingPlanes();
  QWidget::hideEvent(event);
}

void TSectionalViewWidget::SetPanelHeight(int height) { setGeometry(x(), y(), width(), height); }
