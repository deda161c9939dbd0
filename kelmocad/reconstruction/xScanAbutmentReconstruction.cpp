/*
 * Makes and keeps the implant parts, support bottoms and emergence profiles of a reconstruction,
 * one set per tooth, and saves and loads them with the project. CreateImplantParts puts the parts
 * of registered teeth in the document and records their ids; BuildSupportBottoms turns each
 * support found through those ids into an entry of SupportBottoms, and the profile, pillar, mesh
 * and checking methods work on those entries. The maps are keyed by tooth Id, which is the tooth's
 * place in the sorted list, so sorting changed teeth after the maps are filled would attach
 * entries to other teeth. Document objects are remembered by id, with -1 for none.
 */
#include "xScanAbutmentReconstruction.h"

#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCurveAxialRise.h"
#include "xCurveSupportGap.h"
#include "xDocument.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xImplantLibraryEntry.h"
#include "xKeyedIds.h"
#include "xLoopTurnBack.h"
#include "xMarkerRegistration.h"
#include "xPillar.h"
#include "xRunWithProgress.h"
#include "xSupportCover.h"
#include "xToothInfo.h"

#include <QCoreApplication>

#include <cmath>
#include <optional>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

// Without a log the text is dropped, so callers need no check of their own.
void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("ScanAbutmentReconstruction: " + text).toStdString());
}

// How much more than the minimal thickness a raised crown covers its support by.
constexpr double kSupportCoverMargin = 0.1;

// Pairs an XML key with the member map it belongs to. Saving, loading and deleting all loop over
// this table, so a map added here takes part in all three.
struct IdMap {
  const char* key;
  std::map<int, int> xScanAbutmentReconstruction::*ids;
};
// In the order they are written.
const IdMap kIdMaps[] = {{"MarkerId", &xScanAbutmentReconstruction::MarkerId},
                         {"ImplantId", &xScanAbutmentReconstruction::ImplantId},
                         {"SupportId", &xScanAbutmentReconstruction::SupportId},
                         {"ScrewId", &xScanAbutmentReconstruction::ScrewId}};

// Gives -1 for a tooth without an entry. It uses find rather than operator[], which would add an
// id of 0 for each tooth asked about.
int Lookup(const std::map<int, int>& ids, int tooth) {
  const auto found = ids.find(tooth);
  return found == ids.end() ? -1 : found->second;
}

}  // namespace

// Defined here, where the owned types are complete, since destroying a unique_ptr needs the full
// type.
xScanAbutmentReconstruction::~xScanAbutmentReconstruction() = default;

// The bottom stays owned by SupportBottoms: the pointer dangles once ClearSupportBottoms or
// BuildSupportBottoms has run.
xSupportBottom* xScanAbutmentReconstruction::GetSupportBottom(const xToothInfo* tooth) const {
  if (!tooth) return nullptr;
  const auto found = SupportBottoms.find(tooth->GetId());
  return found == SupportBottoms.end() ? nullptr : found->second.get();
}

std::vector<xSupportBottom*> xScanAbutmentReconstruction::GetSupportBottoms() const {
  std::vector<xSupportBottom*> bottoms;
  for (const auto& entry : SupportBottoms)
    if (entry.second) bottoms.push_back(entry.second.get());
  return bottoms;
}

// Every listed tooth gets the same record; null teeth and teeth without a bottom are passed over.
void xScanAbutmentReconstruction::ApplySupportBottomParameters(const std::vector<xToothInfo*>& teeth,
                                                               const xSupportBottomParameters& record) {
  for (const xToothInfo* tooth : teeth)
    if (xSupportBottom* bottom = GetSupportBottom(tooth)) bottom->Apply(record);
}

// Pontics need no marker, so a list of pontics alone counts as registered, while an empty list
// does not.
bool xScanAbutmentReconstruction::AreMarkersRegistered() const {
  if (GetTeeth().empty()) return false;
  for (const auto& tooth : GetTeeth())
    if (!tooth->IsPontic() && !tooth->IsMarkerRegistered()) return false;
  return true;
}

// The ids of the made objects go with the entries, so DeleteSupportBottomMeshes has to run first
// if those objects are to be removed.
void xScanAbutmentReconstruction::ClearSupportBottoms() { SupportBottoms.clear(); }

// True means that at least one bottom made its object, not that all did;
// TeethWithoutSupportBottomObject tells which are missing. Ids from an earlier run are
// overwritten, so DeleteSupportBottomMeshes must come before a second run, or the earlier objects
// can no longer be found through it.
bool xScanAbutmentReconstruction::CreateSupportBottomMeshes(bool withMinimalThickness) {
  std::vector<std::shared_ptr<xVisualObject>> made;
  for (const auto& entry : SupportBottoms) {
    if (!entry.second) continue;
    auto labels = entry.second->CreateBottomLabels(withMinimalThickness);
    // A bottom without its main label gets no minimal thickness object either, and its ids stay as
    // they were.
    if (!labels.first) continue;
    entry.second->CreatedId = labels.first->GetId();
    made.push_back(labels.first);
    if (withMinimalThickness && labels.second) {
      entry.second->MinimalThicknessId = labels.second->GetId();
      made.push_back(labels.second);
    }
  }
  if (made.empty()) {
    Log(QStringLiteral("no support bottom made its object"));
    return false;
  }
  AddObjectsAndSelect(made);
  return true;
}

void xScanAbutmentReconstruction::DeleteSupportBottomMeshes() {
  for (const auto& entry : SupportBottoms) {
    if (!entry.second) continue;
    DeleteObject(entry.second->CreatedId);
    DeleteObject(entry.second->MinimalThicknessId);
    // Back to -1 so that TeethWithoutSupportBottomObject counts the bottom as not made and a later
    // call does not use an old id.
    entry.second->CreatedId = -1;
    entry.second->MinimalThicknessId = -1;
  }
}

// Reports only teeth that have a bottom whose object is missing. A tooth without a bottom, such as
// one without a support, is not listed.
QStringList xScanAbutmentReconstruction::TeethWithoutSupportBottomObject() const {
  QStringList names;
  for (const auto& tooth : GetTeeth()) {
    const auto bottom = SupportBottoms.find(tooth->GetId());
    if (bottom != SupportBottoms.end() && bottom->second && bottom->second->CreatedId < 0)
      names << tooth->GetFDIName();
  }
  return names;
}

// All or nothing: an empty string means success, any other result is the message to show. The
// result of CreateSupportBottomMeshes is not used because it is true even for partial success: if
// two of three bottoms are made, it returns true, the third tooth is named here and the two made
// objects are deleted again.
QString xScanAbutmentReconstruction::MakeSupportBottomObjectsOrWhyNot() {
  CreateSupportBottomMeshes(true);
  const QStringList missing = TeethWithoutSupportBottomObject();
  if (missing.isEmpty()) return {};
  DeleteSupportBottomMeshes();
  return QCoreApplication::translate("xScanAbutmentReconstruction",
                                     "No support bottom could be made for %1: the tooth needs a crown and a support "
                                     "whose top rim is open.")
      .arg(missing.join(QStringLiteral(", ")));
}

// A tooth whose support or crown is not in the document cannot be judged and is left out, so an
// empty list does not prove that every support is covered. The limit is each bottom's own minimal
// thickness, without the margin that PlaceLibraryTeeth adds.
QStringList xScanAbutmentReconstruction::TeethWithUncoveredSupport() const {
  QStringList names;
  for (const auto& tooth : GetTeeth()) {
    const auto entry = SupportBottoms.find(tooth->GetId());
    if (entry == SupportBottoms.end() || !entry->second) continue;
    const xSupportBottom& bottom = *entry->second;
    const xMeshLabel* support = bottom.GetSupport();
    const xMeshLabel* crown = FindDocumentMesh(bottom.CrownId);
    if (support && crown && !CrownCoversSupportTop(*crown, *support, bottom.GetParameters().MinimalThickness))
      names << tooth->GetFDIName();
  }
  return names;
}

namespace {

// The centre of the ring round the support's top that an emergence profile rises from: the ring
// is closed (its last point repeats the first), so the centre is that of its other points.  False
// for a ring of fewer than three points.
bool FootRingCentre(vtkPoints* ring, double centre[3]) {
  centre[0] = centre[1] = centre[2] = 0.0;
  // Counting the repeated point would pull the centre towards it. A ring stored as A, B, C, A has
  // four points, so count is 3 and each of A, B and C adds a third of itself. On failure the
  // centre stays at the origin and must not be used.
  const vtkIdType count = ring->GetNumberOfPoints() - 1;
  if (count < 2) return false;
  for (vtkIdType i = 0; i < count; ++i) {
    double p[3];
    ring->GetPoint(i, p);
    for (int k = 0; k < 3; ++k) centre[k] += p[k] / double(count);
  }
  return true;
}

}  // namespace

namespace {

// Calls `check` with each tooth's support, emergence line (three points or more) and implant axis.
template <class Teeth, class Bottoms, class Check>
void ForEachEmergenceLine(const Teeth& teeth, const Bottoms& bottoms, Check check) {
  // A tooth that lacks a bottom, profile, support or long enough line is skipped silently, so the
  // checks built on this say nothing about it. Teeth come in the reconstruction's order, and so do
  // the results.
  for (const auto& tooth : teeth) {
    const auto entry = bottoms.find(tooth->GetId());
    if (entry == bottoms.end() || !entry->second || !entry->second->EmergencyProfile) continue;
    const xSupportBottom& bottom = *entry->second;
    const xMeshLabel* support = bottom.GetSupport();
    vtkPoints* line = bottom.EmergencyProfile->GetTopPoints();
    if (!support || line->GetNumberOfPoints() < 3) continue;
    double axis[3];
    // For supports made by CreateImplantParts this is the implant axis, stored there as the
    // undercut direction.
    support->GetUndercutDir(axis);
    check(*tooth, bottom, *support, line, axis);
  }
}

}  // namespace

QStringList xScanAbutmentReconstruction::TeethWithEmergenceLineTurningBack() const {
  QStringList names;
  // The order in the condition matters: the centre is valid only after FootRingCentre has returned
  // true. A turn of exactly the limit is still accepted.
  ForEachEmergenceLine(GetTeeth(), SupportBottoms,
                       [&names](const auto& tooth, const xSupportBottom& bottom, const xMeshLabel&, vtkPoints* line,
                                const double axis[3]) {
                         double centre[3];
                         if (FootRingCentre(bottom.EmergencyProfile->GetBottomPoints(), centre) &&
                             LoopTurnBackDegrees(line, centre, axis) > kEmergenceTurnBackDegrees)
                           names << tooth.GetFDIName();
                       });
  return names;
}

std::vector<xScanAbutmentReconstruction::EmergenceLineOnSupport>
xScanAbutmentReconstruction::TeethWithEmergenceLineOnSupport() const {
  std::vector<EmergenceLineOnSupport> teeth;
  ForEachEmergenceLine(GetTeeth(), SupportBottoms,
                       [&teeth](const auto& tooth, const xSupportBottom& bottom, const xMeshLabel& support,
                                vtkPoints* line, const double axis[3]) {
                         double centre[3];
                         if (!support.GetMesh() || support.GetMesh()->GetNumberOfPoints() == 0 ||
                             !FootRingCentre(bottom.EmergencyProfile->GetBottomPoints(), centre))
                           return;
                         vtkNew<vtkPoints> supportPoints;
                         // The mesh is stored in the label's own coordinates, so its points go
                         // through the label's transform before they are compared with the line.
                         support.GetTransform()->TransformPoints(support.GetMesh()->GetPoints(), supportPoints);
                         const CurveSupportGap gap = MeasureCurveSupportGap(line, supportPoints, centre, axis);
                         const double clearance = double(bottom.GetParameters().MinimalThickness);
                         // The last value is the radius the line would need there: with a support
                         // radius of 2.0 and a minimal thickness of 0.5 it is 2.5. A gap equal to
                         // the thickness is enough.
                         if (gap.gap < clearance)
                           teeth.push_back({tooth.GetFDIName(), gap.nearestRadius, gap.supportRadius + clearance});
                       });
  return teeth;
}

// Each name comes with its measured rise, so that a caller can show the amount; a rise equal to
// the limit is not reported.
std::vector<std::pair<QString, double>> xScanAbutmentReconstruction::TeethWithEmergenceLineClimbing() const {
  std::vector<std::pair<QString, double>> teeth;
  ForEachEmergenceLine(GetTeeth(), SupportBottoms,
                       [&teeth](const auto& tooth, const xSupportBottom&, const xMeshLabel&, vtkPoints* line,
                                const double axis[3]) {
                         const double rise = CurveAxialRise(line, axis);
                         if (rise > kEmergenceClimbLimit) teeth.push_back({tooth.GetFDIName(), rise});
                       });
  return teeth;
}

void xScanAbutmentReconstruction::PlaceLibraryTeeth(bool raise) {
  // The base class places the crowns first; the lift below starts from their resulting transforms.
  xBarCustomAbutmentReconstruction::PlaceLibraryTeeth(raise);
  if (!raise) return;
  for (const auto& entry : GetCrownBottoms()) {
    const xMeshLabel* created = entry.second ? entry.second->GetCreatedMesh() : nullptr;
    // One bottom with a non-empty mesh is enough to skip the lift for the whole reconstruction,
    // not just for that tooth.
    if (created && created->GetMesh()->GetNumberOfPoints() > 0) return;  // the lift was taken from the bottoms
  }
  // Without it the crown's centre sits 1 mm over the implant, and a taller support comes through.
  const double clearance = xSupportBottomParameters{}.MinimalThickness + kSupportCoverMargin;
  for (const auto& tooth : GetTeeth()) {
    xMeshLabel* crown = FindDocumentMesh(Lookup(CrownId, tooth->GetId()));
    const xMeshLabel* support = FindDocumentMesh(Lookup(SupportId, tooth->GetId()));
    if (!crown || !support) continue;
    const std::optional<double> lift = SupportCoverLift(*crown, *support, clearance);
    if (!lift) {
      Log(QStringLiteral("the crown of %1 is not over its support; it is left where it was placed")
              .arg(tooth->GetFDIName()));
      continue;
    }
    // Crowns are only ever raised: one that already has the clearance keeps its place instead of
    // being lowered.
    if (*lift <= 0.0) continue;
    double axis[3];
    SupportAxisInWorld(*support, axis);
    vtkNew<vtkTransform> raised;
    // Post-multiplying applies the translation after the crown's present transform, so it runs
    // along the world axis. Pre-multiplied, it would be turned and scaled by that transform. With
    // a lift of 0.4 and an axis of (0, 0, 1) the crown moves 0.4 up world z and keeps its
    // rotation.
    raised->PostMultiply();
    raised->SetMatrix(crown->GetTransform()->GetMatrix());
    raised->Translate(*lift * axis[0], *lift * axis[1], *lift * axis[2]);
    crown->SetTransform(raised->GetMatrix());
    Log(QStringLiteral("the crown of %1 raised %2 mm over its support").arg(tooth->GetFDIName()).arg(*lift, 0, 'f', 3));
  }
}

// Discards the present profiles, and with them any editing, before each bottom makes a new one.
void xScanAbutmentReconstruction::ResetBottoms() {
  ClearEmergencyProfiles();
  for (const auto& entry : SupportBottoms)
    if (entry.second) entry.second->CreateEmergencyProfile();
}

void xScanAbutmentReconstruction::ClearEmergencyProfiles() {
  for (const auto& entry : SupportBottoms)
    if (entry.second) entry.second->ResetEmergencyProfile();
}

// The object id is read from the profile itself, so this has to run while the profile still
// exists.
void xScanAbutmentReconstruction::DeleteEmergencyProfileObjects() {
  for (const auto& entry : SupportBottoms) {
    if (!entry.second || !entry.second->EmergencyProfile) continue;
    DeleteObject(entry.second->EmergencyProfile->GetCreatedId());
    entry.second->EmergencyProfile->SetCreatedId(-1);
  }
}

// Returns true when at least one profile gave an object. The labels are made inside the progress
// task, but ids are stored and objects added only after it has succeeded, so a failed task leaves
// neither behind.
bool xScanAbutmentReconstruction::CreateEmergencyProfiles() {
  std::vector<std::pair<xSupportBottom*, std::shared_ptr<xMeshLabel>>> items;
  for (const auto& entry : SupportBottoms)
    if (entry.second && entry.second->EmergencyProfile) items.emplace_back(entry.second.get(), nullptr);
  if (items.empty()) {
    Log(QStringLiteral("no emergency profile to make an object of"));
    return false;
  }
  bool failed = false;
  RunTaskWithProgressDialog(
      [&items] {
        for (auto& item : items) item.second = item.first->CreateEmergencyProfileLabel();
      },
      QCoreApplication::translate("xScanAbutmentReconstruction", "Create Emergency Profiles"), &failed);
  if (failed) {
    Log(QStringLiteral("\"Create Emergency Profiles\" failed; nothing was changed"));
    return false;
  }
  std::vector<std::shared_ptr<xVisualObject>> made;
  for (auto& item : items) {
    // A profile that gave no label keeps the id it had.
    if (!item.second) continue;
    item.first->EmergencyProfile->SetCreatedId(item.second->GetId());
    made.push_back(item.second);
  }
  if (made.empty()) return false;
  AddObjectsAndSelect(made);
  return true;
}

std::vector<xEmergencyProfile*> xScanAbutmentReconstruction::GetEmergencyProfiles() const {
  std::vector<xEmergencyProfile*> profiles;
  for (const auto& entry : SupportBottoms)
    if (entry.second && entry.second->EmergencyProfile) profiles.push_back(entry.second->EmergencyProfile.get());
  return profiles;
}

// An entry of Pillars is replaced only when a new pillar was made; otherwise the tooth's earlier
// one stays.
void xScanAbutmentReconstruction::CreateSupportPillars() {
  for (const auto& entry : SupportBottoms)
    if (entry.second)
      if (std::shared_ptr<xPillar> pillar = entry.second->CreatePillar()) Pillars[entry.first] = std::move(pillar);
}

void xScanAbutmentReconstruction::ClearSupportBottomMergeMeshes() {
  for (const auto& entry : SupportBottoms)
    if (entry.second) entry.second->ClearMergeMeshes();
}

// Offers the bottoms through their base type, under the same tooth Ids; ownership stays with
// SupportBottoms.
std::map<int, xReconstructionBottom*> xScanAbutmentReconstruction::GetBottoms() const {
  std::map<int, xReconstructionBottom*> bottoms;
  for (const auto& entry : SupportBottoms)
    if (entry.second) bottoms[entry.first] = entry.second.get();
  return bottoms;
}

// Works from each tooth's marker registration: without a library entry there, the tooth gets no
// parts. Ids already in the maps are overwritten, so DeleteImplantParts belongs before a repeated
// call.
void xScanAbutmentReconstruction::CreateImplantParts() {
  xDocument* document = GetDocument();
  if (!document) return;
  std::vector<std::shared_ptr<xVisualObject>> made;
  for (const auto& tooth : GetTeeth()) {
    if (tooth->GetType() != 0) continue;
    xMarkerRegistration* registration = tooth->GetMarkerRegistration();
    const xImplantLibraryEntry* entry = registration->GetLibraryEntry();
    if (!entry) continue;
    vtkMatrix4x4* matrix = registration->GetTransform()->GetMatrix();
    // The implant axis: the registration's normal mapping of +z.
    vtkNew<vtkMatrix4x4> normals;
    // The inverse transpose keeps a normal perpendicular to its surface even when the matrix
    // scales unevenly; for a pure rotation it gives the same result as the matrix itself.
    vtkMatrix4x4::Invert(matrix, normals);
    normals->Transpose();
    // Transposing puts the translation into the bottom row, so it reaches only axis[3], which the
    // length and the division below ignore. A turn of 90 degrees about x, for example, takes +z to
    // (0, -1, 0).
    double axis[4] = {0, 0, 1, 0};
    normals->MultiplyPoint(axis, axis);
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (length > 0)
      for (int i = 0; i < 3; ++i) axis[i] /= length;
    // All parts of a tooth share the registration's matrix and the axis, which keeps them aligned
    // with each other. The id is recorded under the tooth at once, but the object enters the
    // document with the others after the loop.
    const auto Part = [&](int kind, vtkPolyData* mesh, std::map<int, int>& ids) {
      auto part = std::make_shared<xMeshLabel>(tooth->GetFDIName(), kind, document->NextObjectId(), mesh, false);
      part->SetTransform(matrix);
      part->SetPontic(false);
      part->SetMaxilla(tooth->IsMaxilla());
      part->SetRepresentation(kRepresentationFlat, false);
      part->SetUndercutDir(axis);
      ids[tooth->GetId()] = part->GetId();
      made.push_back(part);
    };
    Part(14, registration->GetMarkerMesh(), MarkerId);
    vtkNew<vtkPolyData> mesh;
    if (entry->HasImplantFile() && entry->LoadImplantMesh(mesh)) Part(22, mesh, ImplantId);
    vtkNew<vtkPolyData> screw;
    if (entry->HasScrewFile() && entry->LoadScrewMesh(screw)) Part(18, screw, ScrewId);
    vtkNew<vtkPolyData> support;
    // If the support has no file or does not load, SupportId gets no new entry. A tooth without
    // any entry there is skipped by BuildSupportBottoms.
    if (entry->HasSupportFile() && entry->LoadSupportMesh(support)) Part(65, support, SupportId);
  }
  AddObjectsAndSelect(made);
}

// Crowns are not in the table and so are not deleted here.
void xScanAbutmentReconstruction::DeleteImplantParts() {
  for (const IdMap& map : kIdMaps) DeleteObjectsOfMap(this->*map.ids);
}

// Needs the support objects in the document, so CreateImplantParts or loading comes first. Earlier
// bottoms are dropped along with their parameters and profiles.
void xScanAbutmentReconstruction::BuildSupportBottoms(bool enableSupportBorder) {
  SupportBottoms.clear();
  for (const auto& tooth : GetTeeth()) {
    const xMeshLabel* support = FindDocumentMesh(Lookup(SupportId, tooth->GetId()));
    if (!support) continue;
    auto bottom = std::make_unique<xSupportBottom>(support, tooth.get(), enableSupportBorder);
    // The crown id is copied now: a crown made or replaced later is not noticed until the bottom's
    // CrownId is set again. Without a crown the bottom keeps its initial value.
    if (const int crown = Lookup(CrownId, tooth->GetId()); crown >= 0) bottom->CrownId = crown;
    SupportBottoms[tooth->GetId()] = std::move(bottom);
  }
}

QDomElement xScanAbutmentReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xBarCustomAbutmentReconstruction::WriteData(doc, parent, project);
  // The plural names the list and the singular its entries, such as "MarkerIds" holding
  // "MarkerId"; ReadData matches the singular.
  for (const IdMap& map : kIdMaps)
    WriteKeyedIds(doc, element, QString::fromLatin1(map.key) + 's', QString::fromLatin1(map.key), this->*map.ids);
  if (!SupportBottoms.empty()) {
    QDomElement list = doc.createElement(QStringLiteral("SupportBottoms"));
    list.setAttribute(QStringLiteral("Count"), int(SupportBottoms.size()));
    element.appendChild(list);
    for (const auto& entry : SupportBottoms) {
      if (!entry.second) continue;
      QDomElement bottom = entry.second->WriteData(doc, list, project);
      // The tooth Id is added from outside the bottom's own data; ReadData needs it to find the
      // tooth again.
      bottom.setAttribute(QStringLiteral("Key"), entry.first);
    }
  }
  return element;
}

// Handles one element per call. The list elements, such as "MarkerIds" and "SupportBottoms", match
// nothing here and go to the base class, which descends into what it does not know and so brings
// their entries back to this method.
bool xScanAbutmentReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  for (const IdMap& map : kIdMaps)
    if (tag == QLatin1String(map.key)) return ReadKeyedId(element, this->*map.ids);
  if (tag == QLatin1String("SupportBottom")) {
    int key = -1;
    if (!ReadToothKey(element, key)) return true;  // left out, and logged
    // The teeth must have been read by now; they are, because the shared record with "TeethInfo"
    // is written ahead of the bottoms.
    xToothInfo* tooth = FindToothById(key);
    if (!tooth) {
      // No later step may use a bottom without its tooth: it is left out.
      Log(QStringLiteral("\"SupportBottom\" \"Key\" %1 names no tooth; the bottom is left out").arg(key));
      return true;
    }
    auto bottom = std::make_unique<xSupportBottom>(tooth);
    // A failure here fails the reading, and the half-read bottom is discarded, since it is stored
    // only afterwards. If two elements have the same key, the later one replaces the earlier.
    if (!ReadChildren(bottom.get(), element, project, true)) return false;
    SupportBottoms[key] = std::move(bottom);
    return true;
  }
  return xBarCustomAbutmentReconstruction::ReadData(element, project);
}
