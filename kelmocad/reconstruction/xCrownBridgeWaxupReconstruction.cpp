/*
 * Turns one merged waxup into a stitched crown mesh and, when asked, into the starting object of
 * an overpress follow-up. The two ids WaxupMergedId and WaxupShrinkedId are the shared state:
 * meshes are looked up through them on demand, and the display, contact, freeform and group
 * queries answer from them and wizardStep. StitchWaxup reads the merged mesh and fills the second
 * id; InitializeOverpressWaxup needs the result held by WaxupShrink and builds OverpressWaxup, to
 * which the display and contact methods then defer. WriteData and ReadData carry both ids, the
 * initial mesh, the shrink and the follow-up through the project file.
 */
#include "xCrownBridgeWaxupReconstruction.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"
#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xAbutmentParametric.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xEmergencyProfile.h"
#include "xInputMode.h"
#include "xLineSelection.h"
#include "xLoadProject.h"
#include "xLoopSurfaces.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xOverpressWaxupReconstruction.h"
#include "xPointSequences.h"
#include "xProjectElements.h"
#include "xRunWithProgress.h"
#include "xToothInfo.h"
#include "xWaxupShrink.h"
#include "xWaxupStitcher.h"

#include <QCoreApplication>
#include <QStringList>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace {

// Two numbering schemes meet here: 6 and 22 are passed as reconstruction types to constructors,
// while 8 and 12 are set as kinds on mesh labels.
constexpr int kWaxupKind = 6;
constexpr int kOverpressWaxupKind = 22;
constexpr int kStitchedKind = 8;
constexpr int kWaxupObjectKind = 12;

// Fixes the translation context to the class name so that the free functions of this namespace
// find their texts under the same context as the members. Pass n for texts holding %n; the default
// -1 leaves plural handling off.
QString Tr(const char* text, const char* disambiguation = nullptr, int n = -1) {
  return QCoreApplication::translate("xCrownBridgeWaxupReconstruction", text, disambiguation, n);
}

// Does nothing when there is no CAD log, so callers need no check of their own.
void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeWaxupReconstruction: " + text).toStdString());
}

// Runs the task behind the progress dialog titled `title`, or directly; false when it threw.
bool Run(const std::function<void()>& task, const char* title, bool dialog) {
  // Without the dialog the task runs inline and an exception from it passes straight to the
  // caller; a false return comes from the dialog branch alone.
  if (!dialog) {
    task();
    return true;
  }
  bool failed = false;
  // The title is translated for the dialog, while the log line below keeps the source text, so log
  // entries read the same in every language.
  RunTaskWithProgressDialog(task, Tr(title), &failed);
  if (failed) Log(QStringLiteral("\"%1\" failed; nothing was changed").arg(QString::fromLatin1(title)));
  return !failed;
}

// The teeth whose minimal thickness the stitch could not add, told once the job is done: the
// stitched waxup goes on without it there.
void ReportMinimalThicknessFailures(const std::map<int, std::string>& failures,
                                    const xReconstructionRecord::Teeth& teeth) {
  if (failures.empty()) return;
  QStringList lines;
  // The log gets the raw id and message for support, the user gets the FDI name and the message
  // passed through UserTextOfBooleanMessage. The lines are gathered first so that several failing
  // teeth give one message box.
  for (const auto& [id, message] : failures) {
    Log(QStringLiteral("the minimal thickness of tooth %1 could not be added: %2")
            .arg(QString::number(id), QString::fromStdString(message)));
    // The plain id stands in as the name when no tooth of the record has this id, so the failure
    // is still reported.
    QString name = QString::number(id);
    for (const auto& tooth : teeth)
      if (tooth && tooth->GetId() == id) name = tooth->GetFDIName();
    lines << QStringLiteral("%1: %2").arg(name, QString::fromStdString(UserTextOfBooleanMessage(message)));
  }
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Minimal thickness"),
                    Tr("The minimal thickness could not be added; the waxup was left without it under these teeth:\n%1")
                        .arg(lines.join(QLatin1Char('\n'))));
}

}  // namespace

void xCrownBridgeWaxupReconstruction::ReportCrossingCrowns(const std::vector<int>& crossing) const {
  if (crossing.empty()) return;
  const auto& teeth = GetTeeth();
  QStringList names;
  for (const int id : crossing) {
    QString name = QString::number(id);
    for (const auto& tooth : teeth)
      if (tooth && tooth->GetId() == id) name = tooth->GetFDIName();
    names << name;
  }
  const QString text =
      Tr("The stitched crown of %1 crosses itself where the waxup meets the crown bottoms.\n"
         "The screw channels and the minimal thickness can not be cut from it. Go back to \"Modelation\", "
         "bring the waxup's lower edge down to the margin line and merge again.")
          .arg(names.join(QStringLiteral(", ")));
  Log(QStringLiteral("told: ") + text);
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Crown and bridge waxup"), text);
}

void xCrownBridgeWaxupReconstruction::ReportLeftOutTeeth(const std::map<int, std::string>& leftOut,
                                                         int droppedPieces) const {
  // Either cause is enough to report: an empty leftOut with two dropped pieces still shows the
  // first sentence, and a negative count is treated like zero.
  if (leftOut.empty() && droppedPieces <= 0) return;
  QStringList lines;
  for (const auto& [id, reason] : leftOut) {
    QString name = QString::number(id);
    for (const auto& tooth : GetTeeth())
      if (tooth && tooth->GetId() == id) name = tooth->GetFDIName();
    // The reason is looked up as a translation key at run time; a reason without a translation
    // appears as it was given.
    lines << QStringLiteral("%1: %2").arg(name, Tr(reason.c_str()));
  }
  QString text;
  // Qt replaces %n with droppedPieces and picks the plural form, which is why the count goes in as
  // the third argument and not through arg().
  if (droppedPieces > 0)
    text = Tr("The waxup's pieces were made one surface and only its largest piece was kept: %n piece(s) of the "
              "waxup were dropped.",
              "", droppedPieces);
  if (!lines.empty()) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += Tr("These teeth have no crown of their own from the waxup:\n%1").arg(lines.join(QLatin1Char('\n')));
  }
  Log(QStringLiteral("told: ") + text);
  vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Crown and bridge waxup"), text);
}

// The mesh is allocated at construction, here and in the other constructors, because ReadData
// fills the existing object and WriteData passes it on without a null test.
xCrownBridgeWaxupReconstruction::xCrownBridgeWaxupReconstruction()
    : xCrownBridgeReconstruction(QStringLiteral("CrownBridgeWaxupReconstruction"), kWaxupKind),
      InitialWaxupMesh(vtkSmartPointer<vtkPolyData>::New()) {}

// The base receives the fixed element name, which identifies the record; the caller's name and
// library guid are set afterwards as separate fields.
xCrownBridgeWaxupReconstruction::xCrownBridgeWaxupReconstruction(QString name_, QString guid, int type_)
    : xCrownBridgeReconstruction(QStringLiteral("CrownBridgeWaxupReconstruction"), type_),
      InitialWaxupMesh(vtkSmartPointer<vtkPolyData>::New()) {
  name = std::move(name_);
  teethLibraryGuid = std::move(guid);
}

xCrownBridgeWaxupReconstruction::xCrownBridgeWaxupReconstruction(QString elementName, int type_)
    : xCrownBridgeReconstruction(std::move(elementName), type_), InitialWaxupMesh(vtkSmartPointer<vtkPolyData>::New()) {}

xCrownBridgeWaxupReconstruction::~xCrownBridgeWaxupReconstruction() = default;

// The pointers are borrowed from CrownBottoms and stay valid only while its entries do. Null
// entries are skipped, so users of this map can dereference its values.
std::map<int, xReconstructionBottom*> xCrownBridgeWaxupReconstruction::GetBottoms() const {
  std::map<int, xReconstructionBottom*> bottoms;
  for (const auto& entry : CrownBottoms)
    if (entry.second) bottoms[entry.first] = entry.second.get();
  return bottoms;
}

// Resolved by id on each call instead of being cached, so a deleted object shows up as null and
// callers must test for it.
xMeshLabel* xCrownBridgeWaxupReconstruction::GetWaxupMerged() const { return FindDocumentMesh(WaxupMergedId); }

xMeshLabel* xCrownBridgeWaxupReconstruction::GetWaxupShrinked() const { return FindDocumentMesh(WaxupShrinkedId); }

bool xCrownBridgeWaxupReconstruction::AreCrownsMerged() { return GetWaxupMerged() != nullptr; }

bool xCrownBridgeWaxupReconstruction::CanProceedWithOverpress() {
  return !OverpressWaxup && wizardStep == 6 && GetWaxupShrinked() != nullptr;
}

std::vector<xMeshLabel*> xCrownBridgeWaxupReconstruction::GetResultMeshes() {
  std::vector<xMeshLabel*> results;
  if (xMeshLabel* stitched = GetWaxupShrinked()) results.push_back(stitched);
  return results;
}

void xCrownBridgeWaxupReconstruction::UpdateDisplay(int mode, int step) {
  // A negative step stands for the current one; a step of 0 or more lets a caller show another
  // step without moving the wizard.
  if (step < 0) step = wizardStep;
  PrepareStepDisplay(mode, true);
  if (OverpressWaxup) {
    OverpressWaxup->ApplyStepVisibility(step);
    // On the follow-up's final step the type 0 object and this record's own stitched waxup are
    // shown too. This runs after ApplyStepVisibility so that its settings for the step do not
    // override it.
    if (OverpressWaxup->IsFinalStep()) {
      SetObjectOpacityVisibility(FindObjectByType(0, -1), 1, true);
      SetObjectOpacityVisibilityById(WaxupShrinkedId, 1, true);
    }
  } else {
    ApplyStepVisibility(step);
  }
  NotifyStepDisplay(mode);
}

void xCrownBridgeWaxupReconstruction::UpdateContacts() {
  if (OverpressWaxup) {
    OverpressWaxup->UpdateContacts();
    return;
  }
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  // The pairs are handed over at each update, but the display is switched on at step 3 alone. At
  // step 4, for example, the source is the stitched waxup and the antagonist while the contacts
  // stay disabled.
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, wizardStep == 3);
}

// Builds a fresh set from the current step. Step 3 pairs the merged waxup and steps 4 and 6 the
// stitched one; at other steps, or when the mesh is missing, the set is empty but not null.
std::shared_ptr<xContactPairs> xCrownBridgeWaxupReconstruction::GetContactPairs() {
  if (OverpressWaxup) return OverpressWaxup->GetContactPairs();
  auto pairs = std::make_shared<xContactPairs>();
  xVisualObject* antagonist = FindObjectByType(1, -1);
  if (wizardStep == 3) {
    if (xMeshLabel* merged = GetWaxupMerged()) pairs->AddPair(merged, antagonist);
  } else if (wizardStep == 4 || wizardStep == 6) {
    if (xMeshLabel* stitched = GetWaxupShrinked()) pairs->AddPair(stitched, antagonist);
  }
  return pairs;
}

// What may be sculpted follows the step: the merged waxup at 3, the stitched one at 4, 6 and 13,
// the abutment meshes at 11. Elsewhere the list is empty.
xReconstruction::ObjectList xCrownBridgeWaxupReconstruction::GetFreeformObjects() {
  if (OverpressWaxup) return OverpressWaxup->GetFreeformObjects();
  ObjectList objects;
  if (wizardStep == 3) {
    if (xMeshLabel* merged = GetWaxupMerged()) objects.push_back(merged);
  } else if (wizardStep == 4 || wizardStep == 6 || wizardStep == 13) {
    if (xMeshLabel* stitched = GetWaxupShrinked()) objects.push_back(stitched);
  } else if (wizardStep == 11) {
    for (const auto& entry : Abutments)
      if (entry.second)
        if (xMeshLabel* mesh = entry.second->GetAbutmentMesh()) objects.push_back(mesh);
  }
  return objects;
}

xReconstruction::ObjectList xCrownBridgeWaxupReconstruction::GetInsertDirectionObjects() {
  ObjectList objects;
  if (wizardStep == 1) {
    for (xMeshLabel* label : GetBottomLabels()) objects.push_back(label);
  } else if (wizardStep == 9) {
    for (xMeshLabel* label : GetMinimalThicknessMeshes()) objects.push_back(label);
  } else if (wizardStep == 14) {
    if (xMeshLabel* first = GetFirstResultMesh()) objects.push_back(first);
  }
  return objects;
}

int xCrownBridgeWaxupReconstruction::GetActiveAreaType() const {
  // The whole condition before the question mark selects 15: step 7 with such an object gives 15,
  // step 7 without one gives 0, and so does step 6 with one.
  return (wizardStep == 7 || wizardStep == 8) && FindObjectByType(15, -1) ? 15 : 0;
}

// At most one mesh is appended, and out is not cleared first, so a caller can collect from several
// sources.
void xCrownBridgeWaxupReconstruction::GetCrownMeshes(ObjectList& out, int /*kind*/) {
  if (xMeshLabel* result = GetWaxupShrinked())
    out.push_back(result);
  else if (xMeshLabel* merged = GetWaxupMerged())
    out.push_back(merged);
}

xObjectsGroup::Entries xCrownBridgeWaxupReconstruction::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  // Each tooth's bottom objects and abutment under its FDI name.
  for (const auto& tooth : GetTeeth()) {
    // Starts empty for each tooth; a tooth with no bottom objects and no abutment gets no group,
    // which keeps empty headings out of the list.
    xObjectsGroup::Objects objects;
    const int id = tooth->GetId();
    if (const xCrownBottom* bottom = GetCrownBottom(id)) {
      AppendObjectById(objects, bottom->CreatedId, 0);
      AppendObjectById(objects, bottom->MinimalThicknessId, 0);
      if (bottom->EmergencyProfile) AppendObjectById(objects, bottom->EmergencyProfile->GetCreatedId(), 0);
    }
    const auto abutment = Abutments.find(id);
    if (abutment != Abutments.end() && abutment->second) AppendObjectById(objects, abutment->second->GetObjectId(), 0);
    if (!objects.empty()) groups.push_back({tooth->GetFDIName(), std::move(objects)});
  }
  xObjectsGroup::Objects created;
  AppendObjectById(created, WaxupMergedId, 0);
  AppendObjectById(created, WaxupShrinkedId, 0);
  if (!created.empty()) groups.push_back({Tr("Created"), std::move(created)});
  if (OverpressWaxup) AppendGroups(groups, OverpressWaxup->GetObjectGroups());
  return groups;
}

void xCrownBridgeWaxupReconstruction::DeleteWaxupMerged() {
  if (GetWaxupMerged()) DeleteObject(WaxupMergedId);
  // Reset even when the object was already gone. HasResult tests the ids and not the objects, so a
  // stale id would keep reporting a result.
  WaxupMergedId = -1;
}

void xCrownBridgeWaxupReconstruction::DeleteWaxupShrinked() {
  if (GetWaxupShrinked()) DeleteObject(WaxupShrinkedId);
  WaxupShrinkedId = -1;
}

// Works on a separate mesh and replaces the earlier result only after the new one is known to hold
// polygons, so a failed or empty run leaves the previous stitched waxup and its id in place.
bool xCrownBridgeWaxupReconstruction::StitchWaxup(bool anticipateMinimalThickness, bool protectBottoms, bool stitch,
                                                  bool progressDialog, std::string* shellFailure) {
  xDocument* document = GetDocument();
  xMeshLabel* merged = GetWaxupMerged();
  if (!document || !merged) {
    Log(QStringLiteral("no merged waxup: nothing to stitch"));
    return false;
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  if (stitch) {
    const std::map<int, xReconstructionBottom*> bottoms = GetBottoms();
    std::map<int, std::string> thicknessFailures, leftOut;
    std::vector<int> crossing;
    if (!Run(
            [&] {
              // The stitcher lives only inside the task, so its findings are copied to the outer
              // variables before it goes. They are reported after Run returns, outside the
              // progress dialog.
              xWaxupStitcher stitcher(merged, bottoms);
              stitcher.CutAtBottoms(mesh, anticipateMinimalThickness);
              thicknessFailures = stitcher.MinimalThicknessFailures;
              leftOut = stitcher.LeftOutBottoms;
              crossing = stitcher.CrossingTeeth;
              if (shellFailure) *shellFailure = stitcher.ShellFailure;
            },
            QT_TRANSLATE_NOOP("xCrownBridgeWaxupReconstruction", "Waxup Stitch"), progressDialog))
      return false;
    ReportLeftOutTeeth(leftOut, 0);
    ReportCrossingCrowns(crossing);
    ReportMinimalThicknessFailures(thicknessFailures, GetTeeth());
  } else {
    // Without stitching, the merged waxup is taken in world coordinates and no teeth are reported.
    merged->GetWorldMesh(mesh);
  }
  if (mesh->GetNumberOfPolys() == 0) {
    Log(QStringLiteral("the stitched waxup came out empty; the step is not taken"));
    return false;
  }
  // Stepping back keeps no stitched waxup, but a repeated stitch must not leave one unowned.
  DeleteWaxupShrinked();
  // Copying the merged label carries over its other properties; the id, mesh, name, kind, color,
  // opacity and visibility are then set for the new object.
  auto label = std::make_shared<xMeshLabel>(*merged, document->NextObjectId());
  label->SetMesh(mesh, true);
  label->SetName(GetName());
  label->SetKind(kStitchedKind);
  label->ResetColor(false);
  label->SetOpacity(1.0);
  label->SetVisible(true);
  // A bottom without a created mesh is passed over. The others build their surface, and label
  // points near it are protected with a tolerance of 1e-4, so this has to follow SetMesh.
  if (protectBottoms)
    for (const auto& entry : GetBottoms())
      if (entry.second->GetCreatedMesh()) {
        vtkNew<vtkPolyData> surface;
        entry.second->BuildSurface(surface);
        label->ProtectNearMesh(surface, true, 1e-4);
      }
  WaxupShrinkedId = label->GetId();
  AddObjectAndSelect(label);
  return true;
}

// Order matters: the preconditions are tested first, then the surface is made, then the closed
// mesh, and an existing follow-up is removed only once its replacement's object is ready. A
// failure at any earlier point leaves the old follow-up standing.
bool xCrownBridgeWaxupReconstruction::InitializeOverpressWaxup() {
  xDocument* document = GetDocument();
  // The overpress starts from the shrunk waxup: the result the shrink made at step 5.
  xMeshLabel* source = WaxupShrink ? FindDocumentMesh(WaxupShrink->ShrinkedId) : nullptr;
  const std::map<int, xReconstructionBottom*> bottoms = GetBottoms();
  if (!document || !source || bottoms.empty()) {
    Log(QStringLiteral("no shrunk waxup or no bottoms: no overpress waxup"));
    return false;
  }
  const int surfaceId = InitializeOverpressSurface({source});
  if (surfaceId == -1) return false;
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  // A deep copy, because the loop below rewrites this mesh and the shrunk waxup must keep its open
  // rims.
  mesh->DeepCopy(source->GetMesh());
  if (!Run(
          [&] {
            // Each rim left open over a bottom is closed, the patch facing the rim's own side.
            for (const auto& entry : bottoms) {
              // The rims are extracted again in each pass since the previous pass replaced the
              // mesh with its capped form. When no boundary is left, the remaining bottoms have
              // nothing to close and the loop ends.
              vtkNew<vtkPolyData> rims;
              ExtractBoundaryLoops(mesh, rims);
              if (rims->GetNumberOfLines() == 0) break;
              vtkNew<vtkPolyData> rim;
              entry.second->BuildMesh(rim);
              if (rim->GetNumberOfPoints() == 0) continue;
              double p[3];
              // The first point of the bottom's own mesh is the seed that picks, among the open
              // rims, the one belonging to this bottom. An empty bottom mesh offers no seed and is
              // skipped.
              rim->GetPoint(0, p);
              const float first[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
              KeepLineNearestPoint(rims, first);
              vtkNew<vtkPoints> loop;
              vtkNew<vtkIdList> ids;
              rims->GetLines()->InitTraversal();
              // Takes the first remaining line cell; its point ids give the rim in order, which
              // the fill needs. Without a cell this bottom is left as it is.
              if (!rims->GetLines()->GetNextCell(ids)) continue;
              for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) loop->InsertNextPoint(rims->GetPoint(ids->GetId(i)));
              OpenPointLoop(loop);
              vtkNew<vtkPolyData> cap;
              FillLoopToCentroid(loop, cap, 5);
              std::vector<vtkPolyData*> parts{mesh, cap};
              vtkNew<vtkPolyData> closed;
              AppendMeshes(parts, closed, false, false, false);
              vtkNew<vtkPolyData> oriented;
              MakeOrientationConsistent(closed, oriented, true);
              // The result goes back into mesh because the next pass and the new label both read
              // it, while closed and oriented are released at the end of this pass.
              mesh->DeepCopy(oriented);
            }
          },
          QT_TRANSLATE_NOOP("xCrownBridgeWaxupReconstruction", "Initialize Waxup"), true)) {
    // The surface was already added to the document, so it has to be taken out here or it would
    // remain without an owner.
    DeleteObject(surfaceId);
    return false;
  }
  auto waxup = std::make_shared<xMeshLabel>(*source, document->NextObjectId());
  waxup->SetKind(kWaxupObjectKind);
  waxup->SetMesh(mesh, false);
  AddObjectAndSelect(waxup);
  // Assigning a new pointer alone would destroy the old follow-up without ClearObjects, leaving
  // its objects behind; hence the explicit removal first.
  if (OverpressWaxup) RemoveOverpressWaxup();
  OverpressWaxup = std::make_unique<xOverpressWaxupReconstruction>(GetName(), GetTeethLibraryGuid(), kOverpressWaxupKind);
  OverpressWaxup->AddTeeth(CopyTeeth());
  // The follow-up treats the closed waxup as its merged waxup, so it starts from this id and not
  // from the record's own WaxupMergedId, which stays unchanged.
  OverpressWaxup->WaxupMergedId = waxup->GetId();
  OverpressWaxup->AddObjectId(surfaceId);
  if (const xMeshLabel* antagonist = FindObjectByType(1, -1)) OverpressWaxup->AddObjectId(antagonist->GetId());
  return true;
}

void xCrownBridgeWaxupReconstruction::RemoveOverpressWaxup() {
  if (!OverpressWaxup) return;
  // Must come before the reset, since the follow-up itself knows which objects belong to it.
  OverpressWaxup->ClearObjects();
  OverpressWaxup.reset();
}

QDomElement xCrownBridgeWaxupReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  // The follow-up is written after the waxup's own keys, not inside the crown-and-bridge part.
  QDomElement element = xCrownBridgeReconstruction::WriteData(doc, parent, project);
  WriteArray32(doc, element, QStringLiteral("WaxupMergedId"), &WaxupMergedId, 1);
  WriteArray32(doc, element, QStringLiteral("WaxupShrinkedId"), &WaxupShrinkedId, 1);
  WritePolyDataElement(doc, element, QStringLiteral("InitialWaxupMesh"), InitialWaxupMesh, project);
  // The optional parts are written only when they exist, and ReadData creates them on meeting
  // their element, so a missing element leaves the pointer as it was.
  if (WaxupShrink) WaxupShrink->WriteData(doc, element, project);
  if (OverpressWaxup) OverpressWaxup->WriteData(doc, element, project);
  return element;
}

// Handles one child element per call, chosen by tag name. The names must match those used in
// WriteData; a tag not known here goes to the base class, whose answer is returned.
bool xCrownBridgeWaxupReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("WaxupMergedId")) return ReadValues(element, &WaxupMergedId, 1, 4);
  if (tag == QLatin1String("WaxupShrinkedId")) return ReadValues(element, &WaxupShrinkedId, 1, 4);
  // Reading the mesh needs the project, so a null project gives false here instead of a call
  // through it.
  if (tag == QLatin1String("InitialWaxupMesh")) return project && project->ReadPolyDataAt(element, InitialWaxupMesh);
  if (tag == QLatin1String("WaxupShrink")) {
    // A new object replaces any shrink held before, so values from an earlier read cannot mix with
    // those of this element.
    WaxupShrink = std::make_unique<xWaxupShrink>();
    return ReadChildren(WaxupShrink.get(), element, project, true);
  }
  if (tag == QLatin1String("OverpressWaxupReconstruction")) {
    OverpressWaxup = std::make_unique<xOverpressWaxupReconstruction>();
    return ReadChildren(OverpressWaxup.get(), element, project, false);
  }
  return xCrownBridgeReconstruction::ReadData(element, project);
}
