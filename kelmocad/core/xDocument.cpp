#include "xDocument.h"

#include "xCADKinds.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xGpuSupport.h"
#include "xInputMode.h"
#include "xObservable.h"
#include "xPropertyTable.h"
#include "xReconstruction.h"
#include "xTrayMeshes.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "x3DViewWidget.h"
#include "xVisualObject.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>

#include <algorithm>
#include <climits>
#include <mutex>

xDocument::xDocument(const QString& logFolder, QWidget* parent) : parentWidget(parent), modeName(CADModeName(0)) {
  selection.reserve(1000);
  reconstructionSelection.reserve(1000);
  if (!logFolder.isEmpty()) {
    QString folder = logFolder;
    if (!folder.endsWith('/')) folder += '/';
    delete *GetCADLogSlot();
    *GetCADLogSlot() = ownLog = new xCADLog(folder.toStdString());
    delete *GetGpuSupportSlot();
    *GetGpuSupportSlot() = ownGpuSupport = new xGpuSupport;
  }
  *GetDocumentSlot() = this;
  FillCADNameTables();
  Log("xDocument::xDocument");
}

xDocument::~xDocument() {
  // The module tears the runtime down first; a document going while it runs does it here, so no
  // process-wide slot is left pointing into it.
  if (IsRunning()) Destroy();
  Log("xDocument::~xDocument");
  // A document that took the slot for a while (a second one, made and dropped) takes nothing
  // of the log and GPU support another document made.
  if (ownGpuSupport && *GetGpuSupportSlot() == ownGpuSupport) {
    delete ownGpuSupport;
    *GetGpuSupportSlot() = nullptr;
  }
  if (ownLog && *GetCADLogSlot() == ownLog) {
    delete ownLog;
    *GetCADLogSlot() = nullptr;
  }
  if (*GetDocumentSlot() == this) *GetDocumentSlot() = nullptr;
  selection.clear();
  reconstructionSelection.clear();
  reconstructions.clear();
  objects.clear();
  observable.reset();
}

void xDocument::Log(const char* text) const {
  if (*GetDocumentSlot() != this) return;
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

xVisualObject* xDocument::FindObject(int id) const {
  if (id < 0) return nullptr;
  for (const auto& object : objects)
    if (object && object->GetId() == id) return object.get();
  return nullptr;
}

int xDocument::IndexOfObject(const xVisualObject* object) const {
  for (size_t i = 0; i < objects.size(); ++i)
    if (object && objects[i].get() == object) return int(i);
  return -1;
}

int xDocument::IndexOfObjectId(int id) const {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] && objects[i]->GetId() == id) return int(i);
  return -1;
}

int xDocument::NextObjectId() {
  // A job on a pool thread may draw ids while the GUI thread waits for it (the object list does
  // not change meanwhile): the lock keeps two callers from getting the same id.
  static std::mutex idMutex;
  const std::lock_guard<std::mutex> lock(idMutex);
  int largest = INT_MIN;
  for (const auto& object : objects)
    if (object) largest = std::max(largest, object->GetId());
  lastIssuedId = std::max(largest, lastIssuedId) + 1;
  return lastIssuedId;
}

void xDocument::CreateObservable() {
  if (!observable) observable = std::make_unique<xObservable>();
}

void xDocument::DestroyObservable() { observable.reset(); }

void xDocument::SetMode(int value) {
  if (value == mode) return;
  mode = value;
  modeName = CADModeName(value);
  if (xInputMode* input = GetInputMode()) input->FireModeChanged(nullptr);
}

bool xDocument::SetActiveJaw(int jaw) {
  if (jaw == activeJaw) return false;
  activeJaw = jaw;
  if (xDocumentState* state = GetDocumentState()) state->FireActiveJawChanged(nullptr);
  return true;
}

void xDocument::OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent kind, int) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]) objects[i]->SetListPosition(int(i));
  // An object made or dropped with undo is counted by the history as well; one without undo
  // (an import, a step that deletes for good) only here.  The whole-list notice only asks the
  // lists and views to catch up with what a step or an editor shows (and the load that follows
  // it with MarkSaved): a step entered anew from a reopened project told it too, and asked to
  // save what nobody had changed.
  if (kind != kObjectsReplaced) changedWithoutUndo = true;
}

bool xDocument::HasUnsavedChanges() const {
  if (!IsRunning()) return false;
  const xUndoManager* undo = GetUndoManager();
  return changedWithoutUndo || (undo && undo->GetChangeCount() != savedUndoChanges) ||
         WizardSteps() != savedWizardSteps;
}

void xDocument::MarkSaved() {
  changedWithoutUndo = false;
  const xUndoManager* undo = GetUndoManager();
  savedUndoChanges = undo ? undo->GetChangeCount() : 0;
  savedWizardSteps = WizardSteps();
}

std::vector<int> xDocument::WizardSteps() const {
  std::vector<int> steps;
  steps.reserve(reconstructions.size());
  for (const auto& reconstruction : reconstructions)
    steps.push_back(reconstruction ? reconstruction->GetWizardStep() : -1);
  return steps;
}

void xDocument::OnToolChangeFinished(IxToolChangeEvent*, int, int) {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
}

void xDocument::OnLayoutChanged(IxViewLayoutChangeEvent*, const int&, const int&) { AlignVolumeSlices(); }

bool xDocument::SetToolPropertyRange(int id, float value, float min, float max, float step) {
  xPropertyTable* table = GetPropertyTable();
  xRangeProperty<float>* property = table ? table->FindRange(id) : nullptr;
  if (!property) return false;
  property->SetDefault(value);
  property->SetMin(min);
  property->SetMax(max);
  property->SetStep(step);
  return true;
}

bool xDocument::SetTrayMesh(const QByteArray& stlBytes, int which) {
  vtkPolyData* mesh = GetTrayMesh(which);
  if (!mesh) return false;
  mesh->Initialize();
  if (stlBytes.isEmpty()) return true;
  // VTK's reader takes a file: the bytes go to a private temporary folder for the read.
  QTemporaryDir folder;
  if (!folder.isValid()) return true;
  const QString path = folder.filePath(QStringLiteral("tray.stl"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(stlBytes) != stlBytes.size()) return true;
  file.close();
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(path.toLocal8Bit().constData());
  reader->Update();
  if (reader->GetErrorCode() == 0) mesh->DeepCopy(reader->GetOutput());
  return true;
}

namespace {

vtkRenderer* MainRenderer3D() {
  x3DViewWidget* view = GetDocument3DView();
  return view ? view->GetRenderer() : nullptr;
}

}  // namespace

bool xDocument::SetCamera3D(vtkCamera* camera) {
  vtkRenderer* renderer = MainRenderer3D();
  if (!renderer || !camera) return false;
  renderer->GetActiveCamera()->DeepCopy(camera);
  renderer->ResetCamera();
  return true;
}

bool xDocument::ResetCamera3D(const double* bounds) {
  vtkRenderer* renderer = MainRenderer3D();
  if (!renderer) return false;
  if (bounds)
    renderer->ResetCamera(bounds);
  else
    renderer->ResetCamera();
  return true;
}
