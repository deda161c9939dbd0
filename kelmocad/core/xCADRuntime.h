#pragma once
// The process-wide objects of the CAD runtime, reached through free accessors.  Each returns null
// outside the lifetime of its object, and every caller tests for null.  The accessors ending in
// Slot return the address of the process-wide pointer, so that the part that builds the runtime
// can create the object there (and clear it when the object goes).
//
// @warning GUI thread only (the log is also written from worker threads, but created and deleted
// on the GUI thread).

class x3DViewWidget;
class xCADLog;
class xCrossSectionsDatabase;
class xGpuSupport;
class xTeethLibraries;
class xClippingPlanes;
class xDocument;
class xDocumentState;
class xInputMode;
class xUndoManager;
class xViewLayout;
class xAnimator;
class xMPRData;
class xResliceData;

xDocument* GetDocument();
xDocument** GetDocumentSlot();
xDocumentState* GetDocumentState();
xDocumentState** GetDocumentStateSlot();
xInputMode* GetInputMode();
xInputMode** GetInputModeSlot();
xUndoManager* GetUndoManager();
xUndoManager** GetUndoManagerSlot();
xCADLog* GetCADLog();
xCADLog** GetCADLogSlot();
xClippingPlanes* GetClippingPlanes();
xClippingPlanes** GetClippingPlanesSlot();
xViewLayout* GetViewLayout();
xViewLayout** GetViewLayoutSlot();

// The slice views' records and the camera animator.  The document's Create makes the animator;
// the module's start (xKelmoCAD) fills the MPR state and the reslice data from the planner's CT
// and panoramic curve before the views are made; the document's Destroy deletes all three and
// clears their slots.
xAnimator* GetAnimator();
xAnimator** GetAnimatorSlot();
xResliceData* GetResliceData();
xResliceData** GetResliceDataSlot();
xMPRData* GetMPRData();
xMPRData** GetVolumePropSlot();
// The databases and flags xDocument makes: the GPU flag lives as long as the document, the teeth
// libraries and the cross-section database from xDocument::Create to xDocument::Destroy.
xGpuSupport* GetGpuSupport();
xGpuSupport** GetGpuSupportSlot();
xTeethLibraries* GetTeethDatabase();
xTeethLibraries** GetTeethDatabaseSlot();
xCrossSectionsDatabase* GetCrossSectionsDatabase();
xCrossSectionsDatabase** GetCrossSectionsDatabaseSlot();
// The 3D view (id 0) of the document's layout; null without document, layout or view.
x3DViewWidget* GetDocument3DView();
