// The tool constructors that read their parameters or may end the tool at once.
#include "xCrownBridgeCutIntersectionsWidget.h"
#include "xMeshCutByBrushWidget.h"
#include "xTransformAllObjectsWidget.h"
#include "xVolumeAddHandleWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xObject.h"
#include "xVolumeLabel.h"

namespace {

void EndAtOnce() {
  if (xInputMode* mode = GetInputMode()) mode->RequestToolEnd();
}

}  // namespace

xTransformAllObjectsWidget::xTransformAllObjectsWidget() : xWidget(false) {
  xDocument* document = GetDocument();
  if (!document || document->GetObjects().empty()) EndAtOnce();
}

xVolumeAddHandleWidget::xVolumeAddHandleWidget(bool undo) : xWidget(undo), flag(variant) {
  xDocument* document = GetDocument();
  bool any = false;
  if (document)
    for (xVisualObject* object : document->GetSelection()) any = any || dynamic_cast<xVolumeLabel*>(object);
  if (!any) EndAtOnce();
}

xCrownBridgeCutIntersectionsWidget::xCrownBridgeCutIntersectionsWidget(xObject* params) : xWidget(false) {
  if (!params || !params->GetProperty("Reconstruction").value<QObject*>()) EndAtOnce();
}

xMeshCutByBrushWidget::xMeshCutByBrushWidget(xObject* params, bool undo) : xWidget(undo) {
  if (params) offset = params->GetProperty("Offset").toBool();
}
