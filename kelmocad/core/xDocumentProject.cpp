/*
 * Writes the document as project XML and reads it back, using makers that build objects and
 * reconstructions from element names. Saving runs from xDocument::SaveProject through
 * WriteProjectFiles and WriteXml to WriteData, where objects and reconstructions add their own
 * elements. Loading parses the XML and passes its elements to ReadData, which dispatches on the
 * tag and descends into containers. Makers have to be registered before a load, since an element
 * without one is taken for a container. Reading fills the live document directly, so LoadProject
 * sets the old content aside first and puts it back on failure.
 */
#include "xDocumentProject.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xLoadProject.h"
#include "xReconstruction.h"
#include "xRunWithProgress.h"
#include "xSaveProject.h"
#include "xViewLayout.h"
#include "xWidgetData.h"
#include "x3DViewWidget.h"
#include "xVisualObject.h"

#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <map>

namespace {

// The map is built on the first call, so a maker registered during static initialisation finds it
// ready whatever order the translation units start in.
QHash<QString, xVisualObjectMaker>& ObjectMakers() {
  static QHash<QString, xVisualObjectMaker> makers;
  return makers;
}

QHash<QString, xReconstructionMaker>& ReconstructionMakers() {
  static QHash<QString, xReconstructionMaker> makers;
  return makers;
}

// Null when the document, the layout, the 3D view or its renderer is absent. WriteData then leaves
// out "View3D", and ReadCamera refuses its element.
vtkCamera* ActiveCamera() {
  if (!GetDocument()) return nullptr;
  xViewLayout* layout = GetViewLayout();
  x3DViewWidget* view = layout ? layout->Get3DView() : nullptr;
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  return renderer ? renderer->GetActiveCamera() : nullptr;
}

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

void LogProblem(const QString& text) {
  GlobalLog(text);
  Log(text.toStdString());
}

// The camera's six values, so that a failed load can put them back.
struct CameraState {
  double focal[3], position[3], up[3], angle, distance, scale;
  // The points are copied into the struct's own arrays, so camera moves made while a project is
  // read do not reach them.
  void Take(vtkCamera* camera) {
    camera->GetFocalPoint(focal);
    camera->GetPosition(position);
    camera->GetViewUp(up);
    angle = camera->GetViewAngle();
    distance = camera->GetDistance();
    scale = camera->GetParallelScale();
  }
  void Give(vtkCamera* camera) const {
    camera->SetFocalPoint(focal);
    camera->SetPosition(position);
    camera->SetViewUp(up);
    camera->SetViewAngle(angle);
    // SetDistance moves the focal point along the view direction, so it has to follow both points.
    // As the distance was taken together with them, the focal point ends where it was.
    camera->SetDistance(distance);
    camera->SetParallelScale(scale);
  }
};

// Qt keeps an element's attributes in a hash salted per process, so the same project saved by two
// runs of the program would list them in different orders.  While it exists, the hashes made
// (those of the document being written) take a fixed seed, so a project reopened and saved
// again is the same file; afterwards the seed is random again for every later hash, and the
// hashes made before keep their own seed.
class DeterministicAttributeOrder {
 public:
  DeterministicAttributeOrder() { qSetGlobalQHashSeed(0); }
  ~DeterministicAttributeOrder() { qSetGlobalQHashSeed(-1); }
  DeterministicAttributeOrder(const DeterministicAttributeOrder&) = delete;
  DeterministicAttributeOrder& operator=(const DeterministicAttributeOrder&) = delete;
};

}  // namespace

void RegisterVisualObjectMaker(const QString& tagName, xVisualObjectMaker maker) {
  ObjectMakers().insert(tagName, std::move(maker));
}

void RegisterReconstructionMaker(const QString& tagName, xReconstructionMaker maker) {
  ReconstructionMakers().insert(tagName, std::move(maker));
}

std::unique_ptr<xReconstruction> MakeRegisteredReconstruction(const QString& tagName) {
  // For an unknown name value() gives an empty std::function, which tests false; ReadData relies
  // on the same to tell registered elements from containers.
  const xReconstructionMaker maker = ReconstructionMakers().value(tagName);
  return maker ? maker() : nullptr;
}

// Elements are written in the order reading needs: a selection follows the list it refers to,
// because ReadData resolves ids and indices against what has been read so far. The return value is
// the parent itself, as the document has no element of its own here.
QDomElement xDocumentProject::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  const std::int32_t mode = document.GetMode();
  WriteArray32(doc, parent, QStringLiteral("Mode"), &mode, 1);

  if (vtkCamera* camera = ActiveCamera()) {
    QDomElement view = doc.createElement(QStringLiteral("View3D"));
    parent.appendChild(view);
    WriteArray64(doc, view, QStringLiteral("FocalPoint"), camera->GetFocalPoint(), 3);
    WriteArray64(doc, view, QStringLiteral("Position"), camera->GetPosition(), 3);
    WriteArray64(doc, view, QStringLiteral("ViewUp"), camera->GetViewUp(), 3);
    const double angle = camera->GetViewAngle(), distance = camera->GetDistance(),
                 scale = camera->GetParallelScale();
    WriteArray64(doc, view, QStringLiteral("ViewAngle"), &angle, 1);
    WriteArray64(doc, view, QStringLiteral("Distance"), &distance, 1);
    WriteArray64(doc, view, QStringLiteral("ParallelScale"), &scale, 1);
  }

  const auto& objects = document.GetObjects();
  Log("xDocument::WriteData Start " + std::to_string(objects.size()));
  if (!objects.empty()) {
    QDomElement list = doc.createElement(QStringLiteral("VisualObjects"));
    list.setAttribute(QStringLiteral("Count"), QString::number(objects.size()));
    parent.appendChild(list);
    for (const auto& object : objects)
      if (object) object->WriteData(doc, list, project);
    const auto& selection = document.GetSelection();
    Log("mSelection.GetSelection().size() " + std::to_string(selection.size()));
    if (!selection.empty()) {
      std::vector<std::int32_t> ids;
      // A null entry is written as -1. On reading, an id for which no object is found is passed
      // over.
      for (const xVisualObject* object : selection) ids.push_back(object ? object->GetId() : -1);
      WriteArray32(doc, list, QStringLiteral("SelectedVisualObjects"), ids.data(), static_cast<int>(ids.size()));
    }
  }
  Log("xDocument::WriteData End " + std::to_string(objects.size()));

  const auto& reconstructions = document.GetReconstructions();
  if (!reconstructions.empty()) {
    QDomElement list = doc.createElement(QStringLiteral("Reconstructions"));
    list.setAttribute(QStringLiteral("Count"), QString::number(reconstructions.size()));
    parent.appendChild(list);
    for (const auto& reconstruction : reconstructions)
      if (auto* record = dynamic_cast<xSerialize*>(reconstruction.get())) record->WriteData(doc, list, project);
    const auto& selection = document.GetReconstructionSelection();
    if (!selection.empty()) {
      // Reconstructions are selected by their index in the list, not by id: with the first and
      // third of three selected, 0 and 2 are written. A pointer that is not in the list becomes
      // -1, which ReadData skips.
      std::vector<std::int32_t> indices;
      for (const xReconstruction* selected : selection) {
        const auto found = std::find_if(reconstructions.begin(), reconstructions.end(),
                                        [selected](const auto& r) { return r.get() == selected; });
        indices.push_back(found == reconstructions.end() ? -1
                                                         : static_cast<std::int32_t>(found - reconstructions.begin()));
      }
      WriteArray32(doc, list, QStringLiteral("SelectedReconstructions"), indices.data(),
                   static_cast<int>(indices.size()));
    }
  }

  if (xInputMode* inputMode = GetInputMode()) inputMode->WriteData(doc, parent, project);
  return parent;
}

QByteArray xDocumentProject::WriteXml(xSaveProject* project) {
  // Has to be declared before the QDomDocument and stay alive through WriteData, because an
  // attribute hash takes its seed when it is made.
  const DeterministicAttributeOrder order;
  QDomDocument doc;
  doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                  QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
  QDomElement root = doc.createElement(QStringLiteral("Varnolith"));
  doc.appendChild(root);
  // Nineteen characters hold the ten of the date, the "T" and the eight of the time, so whatever
  // follows the seconds is cut off.
  root.setAttribute(QStringLiteral("Timestamp"), QDateTime::currentDateTime().toString(Qt::ISODate).left(19));
  root.setAttribute(QStringLiteral("Version"), QStringLiteral("1.0.0"));
  WriteData(doc, root, project);
  return doc.toByteArray(1);
}

// The XML has to be built first: while it is written, objects append their binary records to the
// project, and WriteDataFile needs them complete. CommitFiles comes last, once both writes have
// succeeded, so an earlier failure returns before the old pair is touched.
bool xDocumentProject::WriteProjectFiles(xSaveProject* project) {
  const QByteArray xml = WriteXml(project);
  if (!project->WriteProjectFile(xml)) {
    LogProblem("Saving the CAD project: can not write " + project->ProjectFilePath());
    return false;
  }
  if (!project->WriteDataFile()) {
    LogProblem("Saving the CAD project: can not write " + project->DataFilePath());
    return false;
  }
  if (!project->CommitFiles()) {
    LogProblem("Saving the CAD project: can not replace " + project->ProjectFilePath());
    return false;
  }
  return true;
}

// Each value goes straight to the live camera, which is why LoadProject takes a CameraState
// beforehand. Elements apply in file order, and WriteData puts "Distance" after the points because
// setting it moves the focal point.
bool xDocumentProject::ReadCamera(const QDomElement& element) {
  vtkCamera* camera = ActiveCamera();
  if (!camera) return false;
  const QString tag = element.tagName();
  double v[3];
  // Points and the up vector have three values, the other tags one, which then sits in v[0]. The
  // final else below can only be "ParallelScale", as ReadData passes on just the six camera tags.
  const int count = tag == QLatin1String("FocalPoint") || tag == QLatin1String("Position") ||
                            tag == QLatin1String("ViewUp")
                        ? 3
                        : 1;
  if (!ReadValues(element, v, count, 8)) return false;
  if (tag == QLatin1String("FocalPoint")) camera->SetFocalPoint(v);
  else if (tag == QLatin1String("Position")) camera->SetPosition(v);
  else if (tag == QLatin1String("ViewUp")) camera->SetViewUp(v);
  else if (tag == QLatin1String("ViewAngle")) camera->SetViewAngle(v[0]);
  else if (tag == QLatin1String("Distance")) camera->SetDistance(v[0]);
  else camera->SetParallelScale(v[0]);
  return true;
}

// False means that a record could not be read, and LoadProject then gives up the whole load. Fixed
// tags are tested before the registered makers in both halves, and a tag that matches nothing is
// treated as a container, its children coming back to this method.
bool xDocumentProject::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("Mode")) {
    std::int32_t mode = 0;
    if (!ReadValues(element, &mode, 1, 4)) return false;
    document.SetMode(mode);
    return true;
  }
  static const QStringList cameraTags = {"FocalPoint", "Position", "ViewUp", "ViewAngle", "Distance",
                                         "ParallelScale"};
  if (cameraTags.contains(tag)) return ReadCamera(element);
  // Without an input mode there is nothing to receive the tool data, so the element counts as
  // unreadable.
  if (tag == QLatin1String("InputMode")) {
    xInputMode* inputMode = GetInputMode();
    return inputMode && ReadChildren(inputMode, element, project, false);
  }
  if (const xVisualObjectMaker maker = ObjectMakers().value(tag)) {
    std::shared_ptr<xVisualObject> object = maker();
    if (!object) return false;
    auto& objects = document.GetObjects();
    // The position is taken before the push, so it equals the index the object gets: with two
    // objects in the list, the new one has position 2.
    object->SetListPosition(static_cast<int>(objects.size()));
    // The object joins the list before its children are read. If they fail it is already there,
    // and LoadProject's failure path takes it out of the views and drops it.
    objects.push_back(object);
    return ReadChildren(object.get(), element, project, true);
  }
  if (tag == QLatin1String("SelectedVisualObjects")) {
    std::vector<std::int32_t> ids;
    if (!ReadIntArray(element, ids)) return false;
    auto& selection = document.GetSelection();
    for (const std::int32_t id : ids)
      if (xVisualObject* object = document.FindObject(id)) {
        // Removing the object before appending it keeps it in the selection once, at its last
        // place: ids 4, 7, 4 give 7, 4.
        selection.erase(std::remove(selection.begin(), selection.end(), object), selection.end());
        selection.push_back(object);
      }
    return true;
  }
  if (const xReconstructionMaker maker = ReconstructionMakers().value(tag)) {
    std::unique_ptr<xReconstruction> reconstruction = maker();
    // The raw pointer stays valid after the move below, since only ownership passes to the list.
    // The cast also gives null for a maker that returned nothing, so one test covers both cases.
    auto* record = dynamic_cast<xSerialize*>(reconstruction.get());
    if (!record) return false;
    document.GetReconstructions().push_back(std::move(reconstruction));
    return ReadChildren(record, element, project, true);
  }
  if (tag == QLatin1String("SelectedReconstructions")) {
    std::vector<std::int32_t> indices;
    if (!ReadIntArray(element, indices)) return false;
    const auto& reconstructions = document.GetReconstructions();
    auto& selection = document.GetReconstructionSelection();
    // Indices outside the list are skipped without failing the load: with three reconstructions, 2
    // is taken while -1 and 3 are not. The selection holds plain pointers; the list owns the
    // objects.
    for (const std::int32_t index : indices)
      if (index >= 0 && static_cast<size_t>(index) < reconstructions.size())
        selection.push_back(reconstructions[static_cast<size_t>(index)].get());
    return true;
  }
  // Any other element holds elements of its own (the root, "View3D", the lists).
  return ReadChildren(this, element, project, false);
}

// ---- xDocument's project files ------------------------------------------------------------------

bool xDocument::SaveProject(const QString& folder, const QString& name) {
  xSaveProject project(folder, name, GetMode());
  if (!project.CreateProjectFolder()) {
    LogProblem("Saving the CAD project: can not make the folder " + folder);
    return false;
  }
  bool written = false;
  bool failed = false;
  // The task writes to locals of this method by reference, so the call must not return before the
  // task has ended.
  RunTaskWithProgressDialog([this, &project, &written] { written = xDocumentProject(*this).WriteProjectFiles(&project); },
                            QCoreApplication::translate("xDocument", "Saving Data"), &failed);
  // Both flags have to be good before MarkSaved runs; a failed save must not make unsaved work
  // count as saved.
  if (!written || failed) return false;
  MarkSaved();
  return true;
}

// Works in two stages. Reading the files and parsing the XML leave the document alone, so a
// failure there changes nothing. After that the content is replaced, and each way out either
// restores the old content or finishes the replacement.
bool xDocument::LoadProject(const QString& folder, const QString& name) {
  xLoadProject project(folder, name, GetMode());
  if (!project.ReadProjectFiles()) {
    // A project with no CAD file (none saved yet, or a mode that has none) is no problem to report;
    // a file that is there but cannot be read is.
    if (QFileInfo::exists(xLoadSaveProject::ExistingPairPath(project.ProjectFilePath())))
      LogProblem("Opening the CAD project: can not read " + project.ProjectFilePath());
    return false;
  }
  QDomDocument doc;
  QString error;
  int line = 0, column = 0;
  if (!doc.setContent(project.GetProjectBytes(), &error, &line, &column)) {
    LogProblem(QStringLiteral("Opening the CAD project: %1 is broken at line %2, column %3: %4")
                   .arg(project.ProjectFilePath())
                   .arg(line)
                   .arg(column)
                   .arg(error));
    return false;
  }

  // The document as it was steps aside while the project is read, and comes back whole when the
  // project turns out broken, so that a failed open never leaves a half document that a later
  // save would write over the project.  Its undo history and tool do not come back: they refer
  // to the old objects, which a successful load frees, and a record undone in the new document
  // would act on whatever sits at its list positions.
  ReleaseHoldsOnObjects();
  ObjectList oldObjects;
  ObjectSelection oldSelection;
  ReconstructionList oldReconstructions;
  ReconstructionSelection oldReconstructionSelection;
  // Swapping hands over the lists without copying or destroying an object, so the plain pointers
  // in the old selections stay valid for a restore.
  oldObjects.swap(GetObjects());
  oldSelection.swap(GetSelection());
  oldReconstructions.swap(GetReconstructions());
  oldReconstructionSelection.swap(GetReconstructionSelection());
  const int oldMode = GetMode();
  CameraState camera{};
  vtkCamera* active = ActiveCamera();
  if (active) camera.Take(active);
  xInputMode* inputMode = GetInputMode();
  xInputMode::ToolDataMap oldToolData;
  if (inputMode) oldToolData = inputMode->TakeToolData();

  xDocumentProject reader(*this);
  bool ok = true;
  for (QDomElement element = doc.firstChildElement(); ok && !element.isNull(); element = element.nextSiblingElement())
    ok = reader.ReadData(element, &project);

  if (!ok) {
    LogProblem("Opening the CAD project: " + project.ProjectFilePath() + " holds a record that can not be read");
    for (const auto& object : GetObjects())
      if (object) object->LeaveViews();
    // After these swaps the half-read content sits in the old lists and is freed on return. Locals
    // are destroyed in reverse order of declaration, so the reconstructions go before the objects.
    GetSelection().swap(oldSelection);
    GetReconstructionSelection().swap(oldReconstructionSelection);
    GetObjects().swap(oldObjects);
    GetReconstructions().swap(oldReconstructions);
    SetMode(oldMode);
    if (active) camera.Give(active);
    if (inputMode) inputMode->RestoreToolData(std::move(oldToolData));
    if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
    return false;
  }

  // A load adds the project's tool data to the data of the tools it does not mention.
  if (inputMode) inputMode->MergeOlderToolData(std::move(oldToolData));
  for (const auto& object : oldObjects)
    if (object) object->LeaveViews();
  // Selections are emptied before what they point to is freed. The reconstructions go before the
  // contact pair set they share, and the objects last, as in Clear.
  oldSelection.clear();
  oldReconstructionSelection.clear();
  oldReconstructions.clear();
  ReleaseContactPairs();
  oldObjects.clear();
  // New objects get ids above those read.
  int largest = 0;
  const ObjectList& objects = GetObjects();
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]) {
      largest = std::max(largest, objects[i]->GetId());
      // A null entry still takes up a slot, so an object's position always equals its index in the
      // list.
      objects[i]->SetListPosition(static_cast<int>(i));
    }
  // Ids 3, 9 and 5 give 10 here; a project without objects gives 1.
  SetNextObjectId(largest + 1);
  if (xDocumentState* state = GetDocumentState()) {
    // Listeners are told only now, when the old objects are gone and ids and positions are final,
    // so they can query the document while handling the event.
    state->FireObjectsChanged(nullptr, kObjectsReplaced, -1);
    state->FireReconstructionsChanged(nullptr);
    state->UpdateViewsAndNotifyScene();
  }
  // The document is the stored project now; the replacement just told is no change of the user's.
  MarkSaved();
  return true;
}
