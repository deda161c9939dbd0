#include "xDocumentState.h"

#include "xCADRuntime.h"
#include "xViewLayout.h"

void xDocumentState::UpdateViewsAndNotifyScene() {
  if (xViewLayout* layout = GetViewLayout()) layout->UpdateViews(false, nullptr);
  FireViewsUpdated(nullptr);
}

void xDocumentState::RenderAndNotifyScene() {
  if (xViewLayout* layout = GetViewLayout()) layout->RenderViews(nullptr);
  FireViewsRendered(nullptr);
}
