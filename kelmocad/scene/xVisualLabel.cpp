#include "xVisualLabel.h"

#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "xMeshNormals.h"
#include "xViewProps.h"

#include <vtkPointData.h>
#include <vtkPolyData.h>


xVisualLabel::xVisualLabel(QString name, int kind, int id, vtkPolyData* source, int renderFlags)
    : xVisualObject(std::move(name), kind, id, false, renderFlags), viewProps(std::make_unique<xViewProps>(actor)) {
  SetMesh(source);
}

xVisualLabel::~xVisualLabel() = default;

void xVisualLabel::SetMesh(vtkPolyData* source) {
  if (source)
    mesh->DeepCopy(source);
  else
    mesh->Initialize();
  // Shaded like the other surfaces: a mesh without normals gets them.
  if (mesh->GetNumberOfPolys() > 0 && !mesh->GetPointData()->GetNormals()) UpdateMeshNormals(mesh);
  mesh->Modified();
  for (auto& entry : Representations()) entry.second->SetUpdateMode(0);
}

bool xVisualLabel::WantsOutlineIn(const x2DViewWidget& view) const {
  const int flags = GetRenderMask();
  return (flags & kFlag2D) || ((flags & kFlagView3) && view.GetKind() == 3);
}

void xVisualLabel::OnViewEvent(xViewWidget* view, int code) {
  if (code == kViewShown || code == kViewUpdated) UpdateActor();
  auto& outlines = Representations();
  // A view tells of its end from its base destructor, when it is no slice view any more: the
  // outline is released by the view's address before it could reach the view again.
  if (code == kViewDestroyed && outlines.erase(view) > 0) return;
  if (auto* slice = dynamic_cast<x2DViewWidget*>(view)) {
    auto it = outlines.find(view);
    if (it == outlines.end()) {
      if (code == kViewDestroyed || !WantsOutlineIn(*slice)) return;
      it = outlines.emplace(view, x2DRepresentation::ForObject(slice, *this)).first;
    }
    static_cast<x2DRepresentation*>(it->second.get())->OnViewEvent(code, IsRenderOverlay());
    return;
  }
  if (!(GetRenderMask() & kFlag3D) && (code == kViewShown || code == kViewUpdated)) return;
  viewProps->OnViewEvent(view, code, IsRenderOverlay() ? 1 : 0);
}

void xVisualLabel::SetComputeContacts(bool on, bool renderNow) {
  StoreComputeContacts(on);
  if (renderNow) RenderNow();
}

void xVisualLabel::LeaveViews() {
  viewProps = std::make_unique<xViewProps>(actor);
  xVisualObject::LeaveViews();
}

x2DRepresentation* xVisualLabel::Get2DRepresentation(const xViewWidget* view) const {
  const auto it = Representations().find(view);
  // Every outline the label keeps is one it made in OnViewEvent.
  return it == Representations().end() ? nullptr : static_cast<x2DRepresentation*>(it->second.get());
}
