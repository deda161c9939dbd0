// The tool constructors that read their parameters or may end the tool at once.
#include "xTransformAllObjectsWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xObject.h"

namespace {

void EndAtOnce() {
  if (xInputMode* mode = GetInputMode()) mode->RequestToolEnd();
}

}  // namespace

xTransformAllObjectsWidget::xTransformAllObjectsWidget() : xWidget(false) {
  xDocument* document = GetDocument();
  if (!document || document->GetObjects().empty()) EndAtOnce();
}
