#include "xPickWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xObjectMenu.h"
#include "xViewWidget.h"
#include "xVisualObject.h"

#include <QCursor>
#include <QMenu>

#include <vtkCellPicker.h>
#include <vtkProp.h>
#include <vtkRenderer.h>

#include <algorithm>

xPickWidget::xPickWidget() : xWidget(false), picker(vtkSmartPointer<vtkCellPicker>::New()) {
  picker->SetTolerance(0.0005);
  if (xDocumentState* state = GetDocumentState()) static_cast<xObjectsChangeEventSource*>(state)->AddListener(this);
  if (xInputMode* mode = GetInputMode()) {
    static_cast<xViewEnterSource*>(mode)->AddListener(this);
    static_cast<xModeChangeSource*>(mode)->AddListener(this);
  }
}

xPickWidget::~xPickWidget() {
  if (xDocumentState* state = GetDocumentState()) static_cast<xObjectsChangeEventSource*>(state)->RemoveListener(this);
  if (xInputMode* mode = GetInputMode()) {
    static_cast<xViewEnterSource*>(mode)->RemoveListener(this);
    static_cast<xModeChangeSource*>(mode)->RemoveListener(this);
  }
}

void xPickWidget::AddToPickList(vtkProp* prop) {
  if (!prop || IsInPickList(prop)) return;
  pickList.push_back(prop);
  picker->AddPickList(prop);
}

void xPickWidget::RemoveFromPickList(vtkProp* prop) {
  if (!IsInPickList(prop)) return;
  pickList.erase(std::remove(pickList.begin(), pickList.end(), prop), pickList.end());
  picker->DeletePickList(prop);
  if (pickedProp == prop) pickedProp = nullptr;
}

bool xPickWidget::IsInPickList(vtkProp* prop) const {
  return std::find(pickList.begin(), pickList.end(), prop) != pickList.end();
}

void xPickWidget::PickAt(int x, int y, xViewWidget* view) {
  pickedProp = nullptr;
  if (!view) return;
  picker->SetPickFromList(pickList.empty() ? 0 : 1);
  if (picker->Pick(x, y, 0.0, view->GetRenderer())) {
    pickedProp = picker->GetViewProp();
    picker->GetPickPosition(position);
    return;
  }
  // Nothing under the position: the world point on the focal plane.
  const double display[3] = {double(x), double(y), 0.0};
  view->DisplayToWorld(display, position);
}

void xPickWidget::PickPoint(int x, int y, double out[3], xViewWidget* view) {
  PickAt(x, y, view);
  std::copy(position, position + 3, out);
}

void xPickWidget::GetPickPosition(double out[3]) const { std::copy(position, position + 3, out); }

bool xPickWidget::OnRightButtonDown(int x, int y, int, xViewWidget*) {
  rightDownX = x;
  rightDownY = y;
  return false;
}

bool xPickWidget::OnRightButtonUp(int x, int y, int, xViewWidget* view) {
  // A right drag turns the camera; only a click asks for the menu.
  if (x != rightDownX || y != rightDownY || !view) return false;
  PickAt(x, y, view);
  xDocument* document = GetDocument();
  if (!pickedProp || !document) return false;
  const auto& objects = document->GetObjects();
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] && objects[i]->HoldsProp(pickedProp)) return OpenObjectMenu(int(i), QCursor::pos());
  return false;
}

bool xPickWidget::OpenObjectMenu(int position, const QPoint& screenPosition) {
  xDocument* document = GetDocument();
  xDocumentState* state = GetDocumentState();
  if (!document || !state) return false;
  QMenu menu;
  if (!FillObjectMenu(menu, document->GetMode(), state)) return false;
  state->SetTarget(position);
  // A menu closed without a choice leaves no target behind for a later command.
  if (!menu.exec(screenPosition)) state->SetTarget(-1);
  return true;
}

void GetEventPickPosition(const xPickWidget* widget, double out[3]) {
  if (widget) widget->GetPickPosition(out);
}
