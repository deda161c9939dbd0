// TfrmMainForm: what the 3D views ask of the main window around the CAD tools: the scans held to
// the 3D window's thin slab and the screen labels placed before each render.
#include "TfrmMainForm.h"

#include "T3DMeasurement.h"
#include "T3DMeasurementActors.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPolyObjectVTK.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TRenderWindow.h"
#include "TViewMarker.h"
#include "TWidget3D.h"

#include <cmath>

namespace {

constexpr int kSurfaceSubType = 33;
// The far side of a scan's slab lies this much deeper than the slab, so that the surface where
// it meets the far plane is not cut flush with the volume.
constexpr double kScanSlabDepthMm = 0.4;

// The registration markers' labels of a 3D widget sit at screen positions: they follow the camera.
void PlaceMarkerLabels(TWidget3D* view) {
  if (!view) return;
  for (int i = 0; i < view->MarkerCount(); ++i) {
    TViewMarker* marker = view->GetMarker(i);
    if (marker && marker->GetVisible()) marker->Refresh();
  }
}

TWidget3D* WidgetOf(TPresenterWindow* window) {
  return window ? qobject_cast<TWidget3D*>(window->GetWidget3D()) : nullptr;
}

}  // namespace

void TfrmMainForm::ClipScansToSlab() {
  if (!tItem3DCollection || !tLayoutManager) return;
  TRenderWindow* window = tLayoutManager->GetRenderWindow(true);
  const bool slab = window && window->HasThinSlab();
  double n[3] = {0, 0, 0}, front[3] = {0, 0, 0}, back[3] = {0, 0, 0};
  if (slab) {
    // The far plane's normal and origin, and the near plane's origin: the slab is
    // n.back <= n.x <= n.front.
    window->GetSlabPlanes(n, front, back);
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0) {
      const double depth = MmToModel(kScanSlabDepthMm) / length;
      for (int i = 0; i < 3; ++i) front[i] += depth * n[i];
    }
  }
  for (int i = 0; i < tItem3DCollection->GetCount(); ++i) {
    TObject3D* object = tItem3DCollection->GetItem(i);
    if (!object || object->GetSubType() != kSurfaceSubType || !object->IsVisible()) continue;
    auto* scan = dynamic_cast<TImplant*>(object);
    TPolyObjectVTK* mesh = scan ? scan->GetImplantMesh() : nullptr;
    if (!mesh) continue;
    mesh->SetSlabClipping(slab, n, front, back);
  }
}

void TfrmMainForm::UpdateImplantSlabClipping() { ClipScansToSlab(); }

void TfrmMainForm::OnRenderStart(TRenderWindow* window) { UpdateScreenLabels(window); }

void TfrmMainForm::UpdateScreenLabels(TRenderWindow* window) {
  if (!tLayoutManager || !window) return;
  // This runs as the render starts: what moves here is drawn by that render, so nothing here
  // asks for another one (which would render without end).
  if (window == tLayoutManager->GetRenderWindow(true)) {
    if (T3DMeasurement* measurement = Get3DMeasurement()) measurement->GetActors()->UpdateView();
    PlaceMarkerLabels(view3D_);
    return;
  }
  for (TPresenterWindow* other : {tLayoutManager->matchingView, tLayoutManager->registrationView}) {
    TWidget3D* view = WidgetOf(other);
    if (view && static_cast<TRenderWindow*>(view->GetPresenter()) == window) {
      PlaceMarkerLabels(view);
      return;
    }
  }
}
