// xDocument: building and tearing down the CAD runtime around the document, and emptying it.

#include "xDocument.h"

#include "IxDocumentObserver.h"
#include "DataFolder.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xAnimator.h"
#include "xClippingPlanes.h"
#include "xCursorWidget.h"
#include "xCrossSectionsDatabase.h"
#include "xDocumentState.h"
#include "xGeometryLog.h"
#include "xInputMode.h"
#include "xMPRData.h"
#include "xObservable.h"
#include "xPropertyTable.h"
#include "xReconstruction.h"
#include "xResliceData.h"
#include "xRuntimeThreads.h"
#include "xTeethLibraries.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewPropRemoval.h"
#include "x3DViewWidget.h"
#include "xVisualObject.h"

#include <QCoreApplication>

namespace {

xDocument::ContactComputationMaker& ContactMaker() {
  static xDocument::ContactComputationMaker maker;
  return maker;
}

// Deletes what the slot holds and puts `object` there.
template <class T>
void Replace(T** slot, T* object) {
  delete *slot;
  *slot = object;
}

}  // namespace

void xDocument::SetContactComputationMaker(ContactComputationMaker maker) { ContactMaker() = std::move(maker); }

xViewLayout* xDocument::Create(QObject* observer, int layoutType, const ToolsInstaller& installTools) {
  const xRuntimeThreads threads(GetCADLog());
  // The geometry library's diagnostic lines (a parallel loop that waited for a scratch slot, the
  // sampling of a distance volume) go to the CAD log.
  SetGeometryLogger([](const std::string& line) {
    if (xCADLog* log = GetCADLog()) log->Write(line, false);
  });
  SetGeometryStampedLogger([](const std::string& line) {
    if (xCADLog* log = GetCADLog()) log->Write(line, true);
  });
  lastIssuedId = 0;
  // The runtime is this document's: it is the current one while the runtime lives, even when
  // another document took the slot (and dropped it) since this one was made.
  *GetDocumentSlot() = this;

  Replace(GetDocumentStateSlot(), new xDocumentState);
  Replace(GetInputModeSlot(), new xInputMode);
  Replace(GetUndoManagerSlot(), new xUndoManager);
  // The contact computation listens to the document state and the input mode made just before.
  contactComputation.reset();
  if (ContactMaker()) contactComputation = ContactMaker()();
  xPropertyTable::Build();

  const QString folder = QCoreApplication::applicationDirPath() + "/../Resources/database/";
  Replace(GetTeethDatabaseSlot(), new xTeethLibraries(folder));
  // The installation's resources may not be writable for the user, and the cross-sections are the
  // user's own designs: their library lives in the per-user data folder.
  Replace(GetCrossSectionsDatabaseSlot(), new xCrossSectionsDatabase(AppDataFolder() + "database/"));

  // The plane set exists before any view, since every view follows it from its first frame.
  Replace(GetClippingPlanesSlot(), new xClippingPlanes);

  // The tool factory and the permanent pick and cursor widgets live in the tool library above.
  if (installTools) installTools(*GetInputMode());
  // The slice views' indicator drags go through the cursor widget; presets animate the cameras.
  GetInputMode()->SetCursorWidget(std::make_unique<xCursorWidget>());
  Replace(GetAnimatorSlot(), new xAnimator);

  RegisterListeners(true);

  viewLayout.reset();
  *GetViewLayoutSlot() = nullptr;
  viewLayout = std::make_unique<xViewLayout>(layoutType, parentWidget);
  *GetViewLayoutSlot() = viewLayout.get();
  // Curve actors that geometry objects own leave these views when their objects go.
  InstallViewPropRemoval();

  observable = std::make_unique<xObservable>();
  if (x3DViewWidget* view = viewLayout->Get3DView()) GetClippingPlanes()->SetRenderer(view->GetRenderer());
  objects.reserve(1000);
  if (auto* listener = dynamic_cast<IxDocumentObserver*>(observer)) listener->ConnectNotifier(*observable);

  if (activeJaw != 0) {
    activeJaw = 0;
    GetDocumentState()->FireActiveJawChanged(nullptr);
  }
  // A fresh runtime holds nothing the user made yet.
  MarkSaved();
  Log("Create");
  return viewLayout.get();
}

void xDocument::RegisterListeners(bool add) {
  xInputMode* input = GetInputMode();
  xDocumentState* state = GetDocumentState();
  if (add) {
    if (input) input->xToolChangeEventSource::AddListener(this);
    if (input) input->xViewLayoutChangeSource::AddListener(this);
    if (state) state->xObjectsChangeEventSource::AddListener(this);
  } else {
    if (input) input->xToolChangeEventSource::RemoveListener(this);
    if (input) input->xViewLayoutChangeSource::RemoveListener(this);
    if (state) state->xObjectsChangeEventSource::RemoveListener(this);
  }
}

void xDocument::Destroy() {
  RegisterListeners(false);
  if (xInputMode* input = GetInputMode()) input->ReleaseTools();
  Clear();

  *GetViewLayoutSlot() = nullptr;
  viewLayout.reset();
  observable.reset();

  Replace<xAnimator>(GetAnimatorSlot(), nullptr);
  Replace<xResliceData>(GetResliceDataSlot(), nullptr);
  Replace<xMPRData>(GetVolumePropSlot(), nullptr);
  Replace<xClippingPlanes>(GetClippingPlanesSlot(), nullptr);
  contactComputation.reset();
  Replace<xUndoManager>(GetUndoManagerSlot(), nullptr);
  Replace<xInputMode>(GetInputModeSlot(), nullptr);
  Replace<xDocumentState>(GetDocumentStateSlot(), nullptr);
  xPropertyTable::Release();
  Replace<xTeethLibraries>(GetTeethDatabaseSlot(), nullptr);
  Replace<xCrossSectionsDatabase>(GetCrossSectionsDatabaseSlot(), nullptr);
  Log("Destroy");
}

void xDocument::ReleaseHoldsOnObjects() {
  if (xUndoManager* undo = GetUndoManager()) undo->Clear();
  if (xInputMode* input = GetInputMode()) input->SetTool(0);
}

void xDocument::ReleaseContactPairs() {
  if (contactComputation) contactComputation->ReleaseContactSource();
}

void xDocument::Clear() {
  ReleaseHoldsOnObjects();
  selection.clear();
  reconstructionSelection.clear();
  reconstructions.clear();
  // After the reconstructions, which share the pair set: it goes here, at once and colouring
  // nothing, rather than once per reconstruction that lets go of it.
  ReleaseContactPairs();
  for (const auto& object : objects)
    if (object) object->LeaveViews();
  objects.clear();
  lastIssuedId = 0;
}
