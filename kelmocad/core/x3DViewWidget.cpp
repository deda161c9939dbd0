#include "x3DViewWidget.h"

#include "xCADRuntime.h"
#include "xMPRData.h"

#include <vtkProp3D.h>

namespace {

// The CT volume display's prop while the MPR state holds one.
vtkProp3D* VolumeProp() {
  xMPRData* mpr = *GetVolumePropSlot();
  return mpr ? mpr->GetVolumeProp() : nullptr;
}

}  // namespace

x3DViewWidget::x3DViewWidget(int kind, QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : xViewWidget(kind, parent, flags, format) {
  if (kind != 0) return;
  if (vtkProp3D* prop = VolumeProp()) AddPropPlain(prop, 0);
}

x3DViewWidget::~x3DViewWidget() {
  if (GetKind() != 0) return;
  if (vtkProp3D* prop = VolumeProp()) RemoveProp(prop);
}
