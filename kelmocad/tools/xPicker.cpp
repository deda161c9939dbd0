#include "xPicker.h"

#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCellPicker.h>
#include <vtkRenderer.h>

#include <algorithm>

xPicker::xPicker() : picker(vtkSmartPointer<vtkCellPicker>::New()) {
  picker->PickFromListOn();
  picker->SetTolerance(0.0005);
}

xPicker::~xPicker() = default;

void xPicker::AddActor(vtkActor* actor, xVisualObject* object) {
  if (!actor) return;
  entries.push_back({actor, object});
  picker->AddPickList(actor);
}

int xPicker::Pick(int x, int y, xViewWidget* view) {
  if (!view || entries.empty()) return -1;
  if (!picker->Pick(x, y, 0.0, view->GetRenderer())) return -1;
  vtkActor* hit = picker->GetActor();
  const auto it = std::find_if(entries.begin(), entries.end(), [hit](const Entry& e) { return e.actor == hit; });
  if (it == entries.end()) return -1;
  picker->GetPickPosition(position);
  return int(it - entries.begin());
}

void xPicker::GetPickPosition(double out[3]) const { std::copy(position, position + 3, out); }

xVisualObject* xPicker::GetObject(int index) const {
  return index >= 0 && index < int(entries.size()) ? entries[size_t(index)].object : nullptr;
}
