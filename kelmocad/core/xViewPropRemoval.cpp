/*
 * Hands geometry a removal function that looks up the layout at each call, so no layout pointer is
 * kept.
 */
#include "xViewPropRemoval.h"

#include "xCADRuntime.h"
#include "xPolyLineInterpolation.h"
#include "xViewLayout.h"

bool RemovePropFromDocumentViews(vtkProp* prop) {
  xViewLayout* layout = GetViewLayout();
  return layout && prop && layout->RemovePropFromAllViews(prop);
}

void InstallViewPropRemoval() {
  xPolyLineInterpolation::SetActorRemoval([](vtkProp* prop) { RemovePropFromDocumentViews(prop); });
}
