/*
 * Remembers which views hold the actor, so repeated show or update events add it once and the
 * destructor removes it only where it still is.
 */
#include "xViewProps.h"

#include "xRenderProperty.h"
#include "xViewWidget.h"

#include <vtkProp.h>

#include <algorithm>

xViewProps::xViewProps(vtkProp* shown) : prop(shown) {}

xViewProps::~xViewProps() {
  for (xViewWidget* view : views) view->RemoveProp(prop);
}

void xViewProps::OnViewEvent(xViewWidget* view, int code, int layer) {
  if (!view || view->GetKind() != 0) return;
  const auto it = std::find(views.begin(), views.end(), view);
  if (code == xRenderProperty::kViewShown || code == xRenderProperty::kViewUpdated) {
    if (it == views.end()) {
      view->AddProp(prop, layer);
      views.push_back(view);
    }
  } else if (it != views.end()) {
    if (code == xRenderProperty::kViewHidden) view->RemoveProp(prop);
    // Without the hidden code the view is just forgotten, so the destructor will not call a
    // destroyed one.
    views.erase(it);
  }
}
