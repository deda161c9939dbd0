/*
 * Keeps one plain pointer per runtime object and offers a getter and a slot for each. Nothing here
 * creates or deletes an object: whoever stores a pointer through a slot must also put null back
 * when the object goes, because the getters cannot tell a stale pointer from a live one.
 */
#include "xCADRuntime.h"

#include "xDocument.h"
#include "xViewLayout.h"

namespace {

// These are null before any dynamic initialisation runs, so even a very early getter call returns
// null.
xDocument* document = nullptr;
xDocumentState* documentState = nullptr;
xInputMode* inputMode = nullptr;
xUndoManager* undoManager = nullptr;
xCADLog* cadLog = nullptr;
xClippingPlanes* clippingPlanes = nullptr;
xViewLayout* viewLayout = nullptr;
xAnimator* animator = nullptr;
xResliceData* resliceData = nullptr;
xMPRData* mprData = nullptr;
xGpuSupport* gpuSupport = nullptr;
xTeethLibraries* teethLibraries = nullptr;
xCrossSectionsDatabase* crossSections = nullptr;

}  // namespace

xDocument* GetDocument() { return document; }
xDocument** GetDocumentSlot() { return &document; }
xDocumentState* GetDocumentState() { return documentState; }
xDocumentState** GetDocumentStateSlot() { return &documentState; }
xInputMode* GetInputMode() { return inputMode; }
xInputMode** GetInputModeSlot() { return &inputMode; }
xUndoManager* GetUndoManager() { return undoManager; }
xUndoManager** GetUndoManagerSlot() { return &undoManager; }
xCADLog* GetCADLog() { return cadLog; }
xCADLog** GetCADLogSlot() { return &cadLog; }
xClippingPlanes* GetClippingPlanes() { return clippingPlanes; }
xClippingPlanes** GetClippingPlanesSlot() { return &clippingPlanes; }
xViewLayout* GetViewLayout() { return viewLayout; }
xViewLayout** GetViewLayoutSlot() { return &viewLayout; }
xAnimator* GetAnimator() { return animator; }
xAnimator** GetAnimatorSlot() { return &animator; }
xResliceData* GetResliceData() { return resliceData; }
xResliceData** GetResliceDataSlot() { return &resliceData; }
xMPRData* GetMPRData() { return mprData; }
// Despite its name this is the slot of the pointer GetMPRData returns; storing here changes what
// that getter gives.
xMPRData** GetVolumePropSlot() { return &mprData; }
xGpuSupport* GetGpuSupport() { return gpuSupport; }
xGpuSupport** GetGpuSupportSlot() { return &gpuSupport; }
xTeethLibraries* GetTeethDatabase() { return teethLibraries; }
xTeethLibraries** GetTeethDatabaseSlot() { return &teethLibraries; }
xCrossSectionsDatabase* GetCrossSectionsDatabase() { return crossSections; }
xCrossSectionsDatabase** GetCrossSectionsDatabaseSlot() { return &crossSections; }

// Takes the layout from the document, not from the pointer behind GetViewLayout, so setting that
// slot alone does not affect the result.
x3DViewWidget* GetDocument3DView() {
  xDocument* doc = GetDocument();
  xViewLayout* layout = doc ? doc->GetViewLayout() : nullptr;
  return layout ? layout->Get3DView() : nullptr;
}
