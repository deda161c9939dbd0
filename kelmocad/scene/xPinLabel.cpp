#include "xPinLabel.h"

#include <vtkPolyData.h>

xMeshLabel* xPinLabel::SetSubLabel(int kind, vtkPolyData* mesh) {
  if (xMeshLabel* existing = GetSubLabel(kind)) {
    if (mesh) existing->SetMesh(mesh, false);
    return existing;
  }
  subLabels.push_back(std::make_shared<xMeshLabel>(QStringLiteral("SubLabel"), kind, -1, mesh, false));
  return subLabels.back().get();
}

xMeshLabel* xPinLabel::GetSubLabel(int kind) const {
  for (const auto& label : subLabels)
    if (label->GetKind() == kind) return label.get();
  return nullptr;
}

void xPinLabel::SetPickable(bool on, bool renderNow) {
  xMeshLabel::SetPickable(on, false);
  for (const auto& label : subLabels) label->SetPickable(on, false);
  if (renderNow) RenderNow();
}

void xPinLabel::SetLocked(bool on, bool renderNow) {
  xMeshLabel::SetLocked(on, false);
  for (const auto& label : subLabels) label->SetLocked(on, false);
  if (renderNow) RenderNow();
}

void xPinLabel::SetComputeContacts(bool on, bool renderNow) {
  xMeshLabel::SetComputeContacts(on, false);
  for (const auto& label : subLabels) label->SetComputeContacts(on, false);
  if (renderNow) RenderNow();
}

void xPinLabel::UpdateRenderLayer() {
  xMeshLabel::UpdateRenderLayer();
  for (const auto& label : subLabels) label->UpdateRenderLayer();
}

void xPinLabel::SetRenderOverlay(bool on) {
  if (on == IsRenderOverlay()) return;
  xMeshLabel::SetRenderOverlay(on);
  for (const auto& label : subLabels) label->SetRenderOverlay(on);
}

void xPinLabel::SetTransform(const vtkMatrix4x4* matrix) {
  xMeshLabel::SetTransform(matrix);
  for (const auto& label : subLabels) label->SetTransform(matrix);
}

void xPinLabel::OnViewEvent(xViewWidget* view, int code) {
  xMeshLabel::OnViewEvent(view, code);
  for (const auto& label : subLabels) label->OnViewEvent(view, code);
}

void xPinLabel::OnSelect(bool selected) {
  xMeshLabel::OnSelect(selected);
  for (const auto& label : subLabels) label->OnSelect(selected);
}

void xPinLabel::LeaveViews() {
  xMeshLabel::LeaveViews();
  for (const auto& label : subLabels) label->LeaveViews();
}
