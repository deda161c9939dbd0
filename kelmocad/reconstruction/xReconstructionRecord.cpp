/*
 * Holds what the reconstructions have in common: the teeth, the ids of imported objects, the teeth
 * chain and the wizard state, with their saving and loading. The teeth list is the shared state
 * that most methods read; AddTeeth sorts it along the arch and numbers it, and the jaw, span and
 * chain methods lean on that order. Free functions look the teeth up in the tooth library, and
 * FitLibraryTeethTransform uses them to lay the library's arch onto the patient's. WriteBase and
 * ReadData mirror each other tag by tag.
 */
#include "xReconstructionRecord.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xMeshRotations.h"
#include "xProjectElements.h"
#include "xTeethLibraries.h"
#include "xToothLibraryLabel.h"

#include <vtkMath.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

// Lengths and angles up to this count as zero in FitLibraryTeethTransform, which keeps its scale
// from dividing by a vanishing distance.
const float kEpsilon = 1.1920929e-7f;

}  // namespace

// The base record has no next step: it refuses with an empty message.
bool xReconstructionRecord::CanGoNext(QString& message, int) {
  message.clear();
  return false;
}

// A negative step stands for the record's current wizardStep. Visibility is applied between the
// prepare and notify calls, so the notification goes out with the step's visibility already set.
void xReconstructionRecord::UpdateDisplay(int mode, int step) {
  PrepareStepDisplay(mode, true);
  ApplyStepVisibility(step < 0 ? wizardStep : step);
  NotifyStepDisplay(mode);
}

// The step is ignored at this level: each imported object is handed back its own opacity, so that
// value is kept.
void xReconstructionRecord::ApplyStepVisibility(int) {
  for (xVisualObject* object : GetImportedObjects()) SetObjectOpacityVisibility(object, object->GetOpacity(), true);
}

xObjectsGroup::Entries xReconstructionRecord::GetObjectGroups() const {
  xObjectsGroup::Entries groups;
  AppendImportedGroup(groups, 0);
  return groups;
}

// Does nothing without a document or when its contact object is of another type. The pairs come
// from GetContactPairs, which at this level returns an empty set.
void xReconstructionRecord::UpdateContacts() {
  xDocument* document = GetDocument();
  auto* contact = document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
  if (!contact) return;
  contact->SetContactSource(GetContactPairs(), false);
  contact->SetEnabled(nullptr, false);
}

std::shared_ptr<xContactPairs> xReconstructionRecord::GetContactPairs() { return std::make_shared<xContactPairs>(); }

// Takes ownership of the teeth and drops null entries, which the other methods would dereference.
// The sort renumbers the whole list, so Ids of teeth already held can change, and anything keyed
// by the old Ids must be rebuilt.
void xReconstructionRecord::AddTeeth(Teeth teeth) {
  for (auto& tooth : teeth)
    if (tooth) teethInfo.push_back(std::move(tooth));
  SortTeeth();
}

void xReconstructionRecord::SortTeeth() {
  // Stable, so teeth sharing an arch index keep the order they were added in: indexes 5, 2, 5
  // become 2, 5, 5 with Ids 0, 1, 2, the first 5 still ahead of the second.
  std::stable_sort(teethInfo.begin(), teethInfo.end(),
                   [](const auto& a, const auto& b) { return a->GetArchIndex() < b->GetArchIndex(); });
  for (size_t i = 0; i < teethInfo.size(); ++i) teethInfo[i]->SetId(static_cast<int>(i));
}

xToothInfo* xReconstructionRecord::FindToothById(int id) const {
  for (const auto& tooth : teethInfo)
    if (tooth->GetId() == id) return tooth.get();
  return nullptr;
}

// The first tooth decides for the whole record: 1 for the upper jaw, 0 for the lower, -1 without
// teeth.
int xReconstructionRecord::GetJaw() const {
  if (teethInfo.empty()) return -1;
  return teethInfo.front()->IsMaxilla() ? 1 : 0;
}

std::vector<xToothInfo*> xReconstructionRecord::GetTeethOfJaw(int jaw) const {
  std::vector<xToothInfo*> teeth;
  for (const auto& tooth : teethInfo)
    if ((tooth->IsMaxilla() ? 1 : 0) == jaw) teeth.push_back(tooth.get());
  return teeth;
}

// A jaw without teeth gets no key, so look it up with find rather than expect both. The pointers
// still belong to teethInfo.
std::map<int, std::vector<xToothInfo*>> xReconstructionRecord::GroupTeethByJaw() const {
  std::map<int, std::vector<xToothInfo*>> jaws;
  for (const auto& tooth : teethInfo) jaws[tooth->IsMaxilla() ? 1 : 0].push_back(tooth.get());
  return jaws;
}

xReconstructionRecord::Teeth xReconstructionRecord::CopyTeeth() const {
  Teeth copies;
  for (const auto& tooth : teethInfo) copies.push_back(std::make_unique<xToothInfo>(*tooth));
  return copies;
}

// Copies the teeth from the first arch index to the last, so teethInfo must be sorted. Teeth at 3
// and 5 give 3, 4, 5 with fillGaps, the 4 being made up with the first tooth's library, and 3, 5
// without it. Where two teeth share an index, the first one is copied and the other left out.
xReconstructionRecord::Teeth xReconstructionRecord::GetTeethSpan(bool fillGaps) const {
  Teeth span;
  if (teethInfo.empty()) return span;
  const int first = teethInfo.front()->GetArchIndex(), last = teethInfo.back()->GetArchIndex();
  for (int position = first; position <= last; ++position) {
    const auto found = std::find_if(teethInfo.begin(), teethInfo.end(),
                                    [position](const auto& t) { return t->GetArchIndex() == position; });
    if (found != teethInfo.end())
      span.push_back(std::make_unique<xToothInfo>(**found));
    else if (fillGaps)
      span.push_back(std::make_unique<xToothInfo>(position, teethInfo.front()->GetLibraryGuid(), 1));
  }
  return span;
}

// Pontics are not asked for a margin, so a record of pontics alone answers true, while one without
// teeth answers false.
bool xReconstructionRecord::AreMarginLinesDefined(int index) const {
  if (teethInfo.empty()) return false;
  for (const auto& tooth : teethInfo)
    if (!tooth->IsPontic() && !tooth->HasMarginMesh(index)) return false;
  return true;
}

bool xReconstructionRecord::AreMarginLinesDrawn(int index) const {
  if (teethInfo.empty()) return false;
  for (const auto& tooth : teethInfo)
    if (!tooth->IsPontic() && !tooth->HasDrawnMarginMesh(index)) return false;
  return true;
}

void xReconstructionRecord::RemoveMarginLineOfAllTeeth(int index) {
  for (const auto& tooth : teethInfo) tooth->RemoveMarginLine(index);
}

// Replaces and destroys any earlier chain, so pointers from a previous call must not be kept. The
// record keeps ownership of the new one.
xTeethChain* xReconstructionRecord::CreateTeethChain() {
  teethChain = std::make_unique<xTeethChain>();
  return teethChain.get();
}

// Walks the teeth backwards, so in a sorted record the highest arch index enters the chain first.
// crownIds maps a tooth Id to its crown's object id and must stem from the current numbering.
void xReconstructionRecord::RebuildTeethChainOf(const std::map<int, int>& crownIds) {
  xTeethChain* chain = CreateTeethChain();
  // A tooth without a crown is left out: an entry made up here would name object 0.
  for (auto tooth = teethInfo.rbegin(); tooth != teethInfo.rend(); ++tooth) {
    const auto crown = crownIds.find((*tooth)->GetId());
    if (crown != crownIds.end()) chain->AddId(crown->second, (*tooth)->IsMaxilla() ? 1 : 0);
  }
  // The frame is updated once, after the last id is in.
  chain->UpdateFrame();
}

// Returns the first imported mesh label of this kind; jaw is 1 for upper, 0 for lower and -1 for
// either. Null when none matches.
xMeshLabel* xReconstructionRecord::FindObjectByType(int kind, int jaw) const {
  for (xVisualObject* object : GetImportedObjects()) {
    auto* label = dynamic_cast<xMeshLabel*>(object);
    if (label && label->GetKind() == kind && (jaw == -1 || (label->IsMaxilla() ? 1 : 0) == jaw)) return label;
  }
  return nullptr;
}

xTeethLibrary* FindReconstructionLibrary(const xReconstructionRecord& reconstruction) {
  const xTeethLibraries* registry = GetTeethDatabase();
  return registry ? registry->GetLibrary(reconstruction.GetTeethLibraryGuid()) : nullptr;
}

// Null for a null tooth, an absent registry or an unknown library, so callers need a single check.
xToothLibrary* FindLibraryTooth(const xReconstructionRecord& reconstruction, const xToothInfo* tooth) {
  xTeethLibrary* library = tooth ? FindReconstructionLibrary(reconstruction) : nullptr;
  return library ? library->GetTooth(tooth->GetNumber(), tooth->GetQuadrant(), false) : nullptr;
}

// Teeth the library lacks are skipped, so an entry's position need not match the tooth's index;
// use the tooth pointer stored with it. That pointer refers to a tooth the reconstruction owns.
std::vector<xLibraryToothLabel> MakeLibraryToothLabels(const xReconstructionRecord& reconstruction, bool ponticShapes) {
  std::vector<xLibraryToothLabel> labels;
  for (const auto& tooth : reconstruction.GetTeeth())
    if (const xToothLibrary* library = FindLibraryTooth(reconstruction, tooth.get()))
      labels.push_back({tooth.get(), CreateToothMeshLabel(*library, ponticShapes || tooth->IsPontic())});
  return labels;
}

// Carries the library centre of the first tooth with a margin line onto its patient position, and
// that of the last such tooth onto its own by turning and scaling. With centres (0,0,0) and
// (10,0,0) and positions (5,5,0) and (5,25,0), the turn is 90 degrees, the scale 2 and the final
// shift (5,5,0). With one such tooth it only shifts; with none the transform stays untouched.
void xReconstructionRecord::FitLibraryTeethTransform(vtkTransform* transform, int marginIndex) const {
  const xToothInfo* first = nullptr;
  const xToothInfo* last = nullptr;
  for (const auto& tooth : teethInfo)
    if (tooth->IsMarginLineDefined(marginIndex)) {
      if (!first) first = tooth.get();
      last = tooth.get();
    }
  if (!transform || !first) return;
  auto PatientAndLibrary = [this](const xToothInfo* tooth, double p[3], double l[3]) {
    const Vec3f position = tooth->GetPosition(0);
    // A tooth missing from the library keeps the origin as its library centre.
    for (int k = 0; k < 3; ++k) p[k] = position[static_cast<size_t>(k)], l[k] = 0;
    if (const xToothLibrary* library = FindLibraryTooth(*this, tooth)) library->GetToothWorldCenter(l);
  };
  double p1[3], l1[3], p2[3], l2[3];
  PatientAndLibrary(first, p1, l1);
  // Each step now applies after those before it. The transform is not reset, so whatever it
  // already holds acts first.
  transform->PostMultiply();
  transform->Translate(-l1[0], -l1[1], -l1[2]);
  if (first != last) {
    PatientAndLibrary(last, p2, l2);
    double u[3], v[3], axis[3];
    vtkMath::Subtract(l2, l1, u);
    vtkMath::Subtract(p2, p1, v);
    const double nu = vtkMath::Norm(u), nv = vtkMath::Norm(v);
    // The turn about the vertical comes first: the shortest turn of u onto v alone would tip the
    // crowns over (or, with u and v opposite, not turn them at all) when the arch runs the other
    // way round than the library's.  What is left is a tilt about a level axis.
    const double level = std::hypot(u[0], u[1]) * std::hypot(v[0], v[1]);
    // Zero when either span is vertical: it then has no heading to turn.
    if (level > 1e-12) {
      const double yaw = std::atan2(u[0] * v[1] - u[1] * v[0], u[0] * v[0] + u[1] * v[1]);
      transform->RotateZ(vtkMath::DegreesFromRadians(yaw));
      const double c = std::cos(yaw), s = std::sin(yaw);
      // u follows the turn just added, so that the tilt below is measured from where the library
      // span now lies and the yaw is not counted twice.
      const double turned[3] = {c * u[0] - s * u[1], s * u[0] + c * u[1], u[2]};
      std::copy(turned, turned + 3, u);
    }
    vtkMath::Cross(u, v, axis);
    // Parallel spans give a zero axis, which can be neither normalized nor turned about; the tilt
    // is then skipped.
    if (vtkMath::Norm(axis) > 0) vtkMath::Normalize(axis);
    const double angle = vtkMath::AngleBetweenVectors(u, v);
    if (angle > kEpsilon && vtkMath::Norm(axis) > 0) transform->RotateWXYZ(vtkMath::DegreesFromRadians(angle), axis);
    const double scale = nu > kEpsilon && nv > kEpsilon ? nv / nu : 1.0;
    if (scale != 1.0) transform->Scale(scale, scale, scale);
  }
  // The first tooth's centre has sat at the origin through turn and scale, so this shift alone
  // puts it on its patient position.
  transform->Translate(p1);
}

// One upper tooth is enough to make the record upper; without teeth it counts as lower. Objects of
// kind 1 get the opposite jaw.
void xReconstructionRecord::AssignJawToImportedObjects() const {
  if (objectIds.empty()) return;
  const bool upper = std::any_of(teethInfo.begin(), teethInfo.end(), [](const auto& t) { return t->IsMaxilla(); });
  for (xVisualObject* object : GetImportedObjects()) object->SetMaxilla(object->GetKind() == 1 ? !upper : upper);
}

// Gives each imported mesh the signed principal axis nearest to the vertical, down for an upper
// jaw and up for a lower one. The jaw flag is read here, so AssignJawToImportedObjects has to run
// first where it is used.
void xReconstructionRecord::InitUndercutDirections() const {
  for (xVisualObject* object : GetImportedObjects()) {
    auto* label = dynamic_cast<xMeshLabel*>(object);
    if (!label) continue;
    const double target[3] = {0, 0, label->IsMaxilla() ? -1.0 : 1.0};
    vtkNew<vtkTransform> align;
    double bounds[6];
    AlignToPrincipalAxes(label->GetMesh(), align, bounds, 0, false);
    double best[3] = {0, 0, 1}, bestAngle = 1e9;
    for (int axis = 0; axis < 3; ++axis) {
      double d[3] = {0, 0, 0};
      d[axis] = 1;
      align->TransformVector(d, d);
      label->GetTransform()->TransformVector(d, d);
      // An axis has no sign of its own, so both ends compete: one lying 160 degrees off the target
      // wins through its opposite at 20.
      for (double sign : {1.0, -1.0}) {
        const double candidate[3] = {sign * d[0], sign * d[1], sign * d[2]};
        const double angle = vtkMath::AngleBetweenVectors(candidate, target);
        if (angle < bestAngle) {
          bestAngle = angle;
          std::copy(candidate, candidate + 3, best);
        }
      }
    }
    label->SetUndercutDir(best);
  }
}

// Appends the element to parent and returns it, so a caller can add children of its own. An empty
// teeth list or an absent chain writes no element.
QDomElement xReconstructionRecord::WriteBase(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(elementName);
  parent.appendChild(element);
  WriteChildElement(doc, element, QStringLiteral("Name"), name);
  WriteChildElement(doc, element, QStringLiteral("TeethLibraryGUID"), teethLibraryGuid);
  WriteArray32(doc, element, QStringLiteral("Type"), &type, 1);
  WriteArray32(doc, element, QStringLiteral("WizardStep"), &wizardStep, 1);
  WriteArray32(doc, element, QStringLiteral("ObjectIds"), objectIds.data(), static_cast<int>(objectIds.size()));
  WriteArray32(doc, element, QStringLiteral("StitchingOffset"), &stitchingOffset, 1);
  if (!teethInfo.empty()) {
    QDomElement teeth = WriteCountElement(doc, element, QStringLiteral("TeethInfo"), static_cast<int>(teethInfo.size()));
    for (const auto& tooth : teethInfo) tooth->WriteData(doc, teeth, project);
  }
  if (teethChain) teethChain->WriteData(doc, element, project);
  return element;
}

QDomElement xReconstructionRecord::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  return WriteBase(doc, parent, project);
}

// Takes one child element at a time and returns false when its value cannot be read.
bool xReconstructionRecord::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("Name")) return ReadElementText(element, name);
  if (tag == QLatin1String("TeethLibraryGUID")) return ReadElementText(element, teethLibraryGuid);
  if (tag == QLatin1String("Type") || tag == QLatin1String("Kind")) {
    // Read into a local first, so a refused value leaves type as it was.
    std::int32_t value = 0;
    if (!ReadValues(element, &value, 1, 4)) return false;
    // The kinds run 0-20; another value would pick no wizard, colour or name.
    if (value < 0 || value > 20) {
      Log(elementName.toStdString() + ": unknown reconstruction Type " + std::to_string(value));
      return false;
    }
    type = value;
    return true;
  }
  if (tag == QLatin1String("WizardStep")) return ReadValues(element, &wizardStep, 1, 4);
  if (tag == QLatin1String("StitchingOffset")) return ReadValues(element, &stitchingOffset, 1, 4);
  if (tag == QLatin1String("ObjectIds")) return ReadIntArray(element, objectIds);
  if (tag == QLatin1String("ToothInfo")) {
    auto tooth = std::make_unique<xToothInfo>();
    if (!ReadChildren(tooth.get(), element, project, false)) return false;
    // Teeth are appended in file order without sorting or renumbering.
    teethInfo.push_back(std::move(tooth));
    return true;
  }
  if (tag == QLatin1String("TeethChain")) return CreateTeethChain()->ReadData(element, project);
  // Other tags are opened and their children read into this same record; TeethInfo, which has no
  // case above, takes this way.
  return ReadChildren(this, element, project, false);
}
