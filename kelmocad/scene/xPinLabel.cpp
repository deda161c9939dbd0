#include "xPinLabel.h"

#include <vtkPolyData.h>

xPinLabel::xPinLabel(QString name, int kind, int id, vtkPolyData* mesh, int renderFlags)
    : xVisualLabel(std::move(name), kind, id, mesh, renderFlags) {}

xPinLabel::~xPinLabel() {
  // The parts leave the views before the pin's own actor does.
  for (const auto& label : subLabels) label->LeaveViews();
  subLabels.clear();
}

xVisualLabel* xPinLabel::GetOrCreateSubLabel(int kind, vtkPolyData* mesh) {
  xVisualLabel* label = GetSubLabel(kind);
  if (!label) {
    subLabels.push_back(std::make_shared<xVisualLabel>(QStringLiteral("SubLabel"), kind, -1, nullptr,
                                                       kFlag3D | kFlag2D));
    label = subLabels.back().get();
  }
  label->SetMesh(mesh);
  return label;
}

xVisualLabel* xPinLabel::GetSubLabel(int kind) const {
  for (const auto& label : subLabels)
    if (label->GetKind() == kind) return label.get();
  return nullptr;
}

bool xPinLabel::WantsOutlineIn(const x2DViewWidget&) const { return GetRenderMask() & kFlag2D; }

void xPinLabel::SetPickable(bool on, bool renderNow) {
  xVisualObject::SetPickable(on, false);
  for (const auto& label : subLabels) label->SetPickable(on, false);
  if (renderNow) RenderNow();
}

void xPinLabel::SetLocked(bool on, bool renderNow) {
  xVisualObject::SetLocked(on, false);
  for (const auto& label : subLabels) label->SetLocked(on, false);
  if (renderNow) RenderNow();
}

void xPinLabel::SetComputeContacts(bool on, bool renderNow) {
  // The base stores the flag and announces code 5 while the pin is in the document.
  xVisualObject::SetComputeContacts(on, false);
  for (const auto& label : subLabels) label->SetComputeContacts(on, false);
  if (renderNow) RenderNow();
}

void xPinLabel::UpdateRenderLayer() {
  xVisualLabel::UpdateRenderLayer();
  for (const auto& label : subLabels) label->UpdateRenderLayer();
}

void xPinLabel::SetRenderOverlay(bool on) {
  if (on == IsRenderOverlay()) return;
  xVisualLabel::SetRenderOverlay(on);
  for (const auto& label : subLabels) label->SetRenderOverlay(on);
}

void xPinLabel::SetTransform(const vtkMatrix4x4* matrix) {
  xVisualLabel::SetTransform(matrix);
  for (const auto& label : subLabels) label->SetTransform(matrix);
}

void xPinLabel::OnViewEvent(xViewWidget* view, int code) {
  xVisualLabel::OnViewEvent(view, code);
  for (const auto& label : subLabels) label->OnViewEvent(view, code);
}

void xPinLabel::OnSelect(bool selected) {
  xVisualLabel::OnSelect(selected);
  for (const auto& label : subLabels) label->OnSelect(selected);
}

void xPinLabel::LeaveViews() {
  xVisualLabel::LeaveViews();
  for (const auto& label : subLabels) label->LeaveViews();
}

bool xPinLabel::HoldsProp(const vtkProp* prop) const {
  if (xVisualLabel::HoldsProp(prop)) return true;
  for (const auto& label : subLabels)
    if (label->HoldsProp(prop)) return true;
  return false;
}
