#pragma once
// xDocumentState: the process-wide companion of the CAD document.  It owns the document's four
// event sources (objects, reconstructions, active jaw, scene) and the view refresh operations
// that every CAD change calls afterwards.
//
// @warning GUI thread only.

#include "xDocumentStateSources.h"

class xDocumentState : public xObjectsChangeEventSource,
                       public xReconstructionsChangeEventSource,
                       public xActiveJawEventSource,
                       public xSceneEventSource {
 public:
  // Updates every view of the layout (no camera reset), then tells the scene listeners.
  void UpdateViewsAndNotifyScene();
  // Renders every view, then tells the scene listeners.
  void RenderAndNotifyScene();
};
