/*
 * Keeps cavity bottoms keyed by tooth Id and takes them through the inlay/onlay steps on top of
 * the crown-and-bridge record. CreateCavityBottoms fills the map, the later operations run over
 * it, and the document objects they make are remembered on the bottoms by id. PreprocessMeshes
 * finishes the surfaces with the given settings, and ApplyBottomParameters adds border bands to
 * those that have a surface, so it has to come after. The merging methods put these bottoms in
 * place of the ones the inherited merge passes in, and WriteData and ReadData store them under
 * their tooth Ids.
 */
#include "xInlayOnlayReconstruction.h"

#include "SmpForLaunch.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCavityBottom.h"
#include "xDocument.h"
#include "xKeyedIds.h"
#include "xMeshLabel.h"
#include "xProjectElements.h"
#include "xRunWithProgress.h"
#include "xToothInfo.h"
#include "xToothLibrary.h"

#include <QCoreApplication>

#include <vector>

namespace {

// Does nothing when there is no log.
void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("InlayOnlayReconstruction: " + text).toStdString());
}

// The jobs' results are not needed: every following step asks the bottoms what they hold.
void RunJob(const char* title, const std::function<void()>& task) {
  // A failure is only logged: RunJob returns nothing, so its callers carry on and must cope with
  // results that were not made.
  bool failed = false;
  RunTaskWithProgressDialog(task, QCoreApplication::translate("xInlayOnlayReconstruction", title), &failed);
  if (failed) Log(QStringLiteral("the job \"%1\" failed").arg(QLatin1String(title)));
}

// The keys are taken first, so that each task looks up only its own bottom.
template <typename Work>
void ForEachBottomInParallel(const xInlayOnlayReconstruction::CavityBottomMap& bottoms, Work work) {
  std::vector<xCavityBottom*> list;
  for (const auto& entry : bottoms) list.push_back(entry.second.get());
  if (list.empty()) return;
  // Each call handles the half-open range from begin to end. Calls may overlap in time, so work
  // must change nothing but the bottom it is given.
  SmpForLaunch(0, static_cast<std::int64_t>(list.size()), 1, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) work(*list[size_t(i)]);
  });
}

// Translates the crown bottom settings into the cavity bottom's own names: TightHeight becomes
// NoGapWidth, Offset becomes Gap and UndercutsUpTo becomes UndercutLimit. The border values are
// not carried here; ApplyBottomParameters passes them separately.
xCavityBottomParameters BottomParameters(const xCrownBottomParameters& s) {
  xCavityBottomParameters p;
  p.NoGapWidth = s.TightHeight;
  p.Gap = s.Offset;
  p.AnticipateMilling = s.ApplyTool;
  p.FlatTool = s.FlatTool ? 1 : 0;
  p.ToolDiameter = s.ToolDiameter;
  p.ToolRoundness = s.ToolRoundness;
  p.AllowUndercuts = s.AllowUndercuts;
  p.UndercutLimit = s.UndercutsUpTo;
  return p;
}

// Null when no library tooth is found for the tooth; the callers hand that null on to the bottom.
// The transform is not owned by the caller.
vtkLinearTransform* LibraryTransform(const xReconstructionRecord& reconstruction, const xToothInfo* tooth) {
  const xToothLibrary* library = FindLibraryTooth(reconstruction, tooth);
  return library ? library->GetTransformation() : nullptr;
}

}  // namespace

xInlayOnlayReconstruction::xInlayOnlayReconstruction()
    : xCrownBridgeReconstruction(QStringLiteral("InlayOnlayReconstruction"), 20) {}

// Defined where xCavityBottom is a complete type, which destroying the owned bottoms requires.
xInlayOnlayReconstruction::~xInlayOnlayReconstruction() = default;

void xInlayOnlayReconstruction::CreateCavityBottoms(int modelId) {
  // Clearing comes before the check, so a negative model id leaves the reconstruction without
  // cavity bottoms. Any pointer taken earlier from FindCavityBottom is invalid from here on.
  cavityBottoms.clear();
  if (modelId < 0) return;
  for (const auto& tooth : GetTeeth())
    if (tooth && !tooth->IsPontic())
      cavityBottoms[tooth->GetId()] = std::make_unique<xCavityBottom>(modelId, tooth.get());
}

void xInlayOnlayReconstruction::DeleteCavityBottoms() { cavityBottoms.clear(); }

// The bottom stays owned by the map; null when the tooth has none, as for a pontic that
// CreateCavityBottoms passed over.
xCavityBottom* xInlayOnlayReconstruction::FindCavityBottom(int toothId) const {
  const auto found = cavityBottoms.find(toothId);
  return found == cavityBottoms.end() ? nullptr : found->second.get();
}

void xInlayOnlayReconstruction::PreprocessCavities() {
  RunJob(QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Mesh Preprocessing"),
         [this] { ForEachBottomInParallel(cavityBottoms, [](xCavityBottom& bottom) { bottom.PrepareUndercut(); }); });
}

void xInlayOnlayReconstruction::CreateBottoms() {
  xDocument* document = GetDocument();
  if (!document) return;
  // Pairs each bottom with its new label, so that naming, id keeping and the shells can follow
  // after the job, outside the task. A null label stays in the list and is passed over by both
  // loops below.
  std::vector<std::pair<xCavityBottom*, std::shared_ptr<xMeshLabel>>> made;
  RunJob(QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Create Bottoms"), [this, &made] {
    for (const auto& entry : cavityBottoms) {
      xCavityBottom* bottom = entry.second.get();
      made.emplace_back(bottom, bottom->CreateBottomLabel(LibraryTransform(*this, bottom->GetTooth())));
    }
  });
  std::vector<std::shared_ptr<xVisualObject>> objects;
  for (auto& [bottom, label] : made) {
    const QString name = bottom->GetTooth() ? bottom->GetTooth()->GetFDIName() : QString();
    if (!label) {
      Log(QStringLiteral("CreateBottoms: no bottom surface for tooth %1").arg(name));
      continue;
    }
    label->SetName(name);
    // The bottom keeps only the document id; DeleteBottomObjects and AppendBottomObjects reach the
    // object through it.
    bottom->CreatedId = label->GetId();
    objects.push_back(label);
  }
  // The minimal-thickness shells are made on the calling thread, once every bottom exists.
  for (auto& [bottom, label] : made) {
    if (!label) continue;
    std::shared_ptr<xMeshLabel> shell =
        bottom->FinalizeMinimalThickness(LibraryTransform(*this, bottom->GetTooth()), MinimalThickness);
    // A missing shell is no error: the bottom's own label is still added.
    if (!shell) continue;
    bottom->MinimalThicknessId = shell->GetId();
    objects.push_back(shell);
  }
  // Bottoms and shells are added in one call, the bottoms first.
  AddObjectsAndSelect(objects);
}

void xInlayOnlayReconstruction::ReleaseCavityWorkMeshes() {
  for (const auto& entry : cavityBottoms) entry.second->ClearWorkMeshes();
}

void xInlayOnlayReconstruction::SegmentCrowns() {
  RunJob(QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Segment Crowns"),
         [this] { ForEachBottomInParallel(cavityBottoms, [](xCavityBottom& bottom) { bottom.SegmentCrown(); }); });
}

void xInlayOnlayReconstruction::RefineCrownPlacement() {
  // Unlike SegmentCrowns, this goes through the bottoms one after another within the job.
  RunJob(QT_TRANSLATE_NOOP("xInlayOnlayReconstruction", "Refine Crown Placement"), [this] {
    for (const auto& entry : cavityBottoms) entry.second->RefineCrownPlacement();
  });
}

void xInlayOnlayReconstruction::DeleteBottomObjects() {
  for (const auto& entry : cavityBottoms) {
    DeleteObject(entry.second->CreatedId);
    DeleteObject(entry.second->MinimalThicknessId);
    // Back to -1, the value for no object, so that the bottoms, which stay in the map, no longer
    // refer to what was deleted.
    entry.second->CreatedId = -1;
    entry.second->MinimalThicknessId = -1;
  }
}

bool xInlayOnlayReconstruction::AreCrownBottomsDone() {
  // Without this check an empty map would pass the loop and count as done.
  if (cavityBottoms.empty()) return false;
  for (const auto& entry : cavityBottoms)
    if (!entry.second->HasBottomMeshes()) return false;
  return true;
}

// The settings are translated once and applied to the bottoms in turn, on the calling thread and
// without a progress dialog.
void xInlayOnlayReconstruction::PreprocessMeshes(const xCrownBottomParameters& settings) {
  const xCavityBottomParameters parameters = BottomParameters(settings);
  for (const auto& entry : cavityBottoms) entry.second->FinalizeBottom(parameters);
}

void xInlayOnlayReconstruction::ApplyBottomParameters(const xCrownBottomParameters& settings) {
  xCavityBorderParameters border;
  border.HorizontalOffset = settings.HorizontalOffset;
  border.Angle = settings.Angle;
  border.AngledLength = settings.AngledLength;
  border.VerticalOffset = settings.VerticalOffset;
  // A bottom whose surface is not finished (its last run failed) gets no band on the border
  // left from an earlier run.
  for (const auto& entry : cavityBottoms)
    if (entry.second->GetBottomCoreMesh()->GetNumberOfPolys() > 0) entry.second->BuildBorderBand(border);
}

// True takes both a successful inherited merge and at least one merged crown id, so a run that
// leaves no merged crown reports false.
bool xInlayOnlayReconstruction::MergeCrowns(float preservationIndex) {
  // The crown-and-bridge merge on the cavity bottoms: it keeps the contacts off meanwhile, gives
  // a pontic a copy of its crown and brings the views up to date.
  return xCrownBridgeReconstruction::MergeCrowns(preservationIndex) && !CrownMergedId.empty();
}

// The map passed in is not used: the same work runs directly on the cavity bottoms, whose own type
// has PrepareCrownMerge. MakeMergedCrown later collects the result of each.
void xInlayOnlayReconstruction::BuildCrownMerges(const std::map<int, xReconstructionBottom*>& /*bottoms*/) {
  ForEachBottomInParallel(cavityBottoms, [this](xCavityBottom& bottom) {
    bottom.PrepareCrownMerge(PreservationIndex, ShrinkStitchingOffset, 0);
  });
}

std::shared_ptr<xMeshLabel> xInlayOnlayReconstruction::MakeMergedCrown(int toothId,
                                                                       xReconstructionBottom& /*bottom*/) {
  // The cavity bottom is looked up again by tooth Id because CreateMergedCrown is called on that
  // type. A tooth without one gives null.
  xCavityBottom* bottom = FindCavityBottom(toothId);
  std::shared_ptr<xMeshLabel> merged = bottom ? bottom->CreateMergedCrown() : nullptr;
  // A new merged crown is a copy of the cavity bottom's object and would take the look the user
  // left that in (hidden, see-through): it shows whole, as every merged crown does.
  if (merged) {
    merged->SetVisible(true);
    merged->SetOpacity(1.0);
  }
  return merged;
}

// Presents the cavity bottoms under their base type, by tooth Id. Teeth without a bottom are left
// out rather than mapped to null, so callers can use each pointer directly.
std::map<int, xReconstructionBottom*> xInlayOnlayReconstruction::GetCrownBottoms() const {
  std::map<int, xReconstructionBottom*> out;
  for (const auto& tooth : GetTeeth())
    if (xCavityBottom* bottom = FindCavityBottom(tooth->GetId())) out[tooth->GetId()] = bottom;
  return out;
}

xReconstruction::ObjectList xInlayOnlayReconstruction::GetInsertDirectionObjects() {
  ObjectList out;
  // Only wizard step 1 offers objects; at other steps the list is empty.
  if (GetWizardStep() != 1) return out;
  for (const auto& entry : cavityBottoms)
    if (xMeshLabel* label = entry.second->GetCavityLabel()) out.push_back(label);
  return out;
}

void xInlayOnlayReconstruction::AppendBottomObjects(xObjectsGroup::Objects& objects, int toothId) const {
  if (const xCavityBottom* bottom = FindCavityBottom(toothId)) {
    AppendObjectById(objects, bottom->CreatedId, 0);
    AppendObjectById(objects, bottom->MinimalThicknessId, 0);
    // The emergency profile is optional, so it is tested before its id is read.
    if (bottom->EmergencyProfile) AppendObjectById(objects, bottom->EmergencyProfile->GetCreatedId(), 0);
  }
}

QDomElement xInlayOnlayReconstruction::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = xCrownBridgeReconstruction::WriteData(doc, parent, project);
  // The list element is written only when there are bottoms. Each entry carries its tooth Id as
  // "Key", which ReadData needs to find the tooth again; tooth Id 3 gives Key="3".
  if (!cavityBottoms.empty()) {
    QDomElement list =
        WriteCountElement(doc, element, QStringLiteral("CavityBottoms"), static_cast<int>(cavityBottoms.size()));
    for (const auto& entry : cavityBottoms)
      entry.second->WriteData(doc, list, project).setAttribute(QStringLiteral("Key"), QString::number(entry.first));
  }
  return element;
}

bool xInlayOnlayReconstruction::ReadData(const QDomElement& element, xLoadProject* project) {
  if (element.tagName() == QLatin1String("CavityBottom")) {
    int key = -1;
    // A bottom without a tooth it belongs to has nothing to work on: it is skipped.
    if (!ReadToothKey(element, key)) return true;
    // The teeth must already be read by now, since a bottom is tied to its tooth when it is made.
    xToothInfo* tooth = FindToothById(key);
    if (!tooth) {
      Log(QStringLiteral("a cavity bottom for tooth Id %1, which the reconstruction does not have, is skipped").arg(key));
      return true;
    }
    auto bottom = std::make_unique<xCavityBottom>(tooth);
    // Returning false reports damaged data, whereas the skips above return true and let reading go
    // on. The bottom enters the map only after it has been read in full, and a repeated key
    // replaces the earlier one.
    if (!bottom->ReadData(element, project)) return false;
    cavityBottoms[key] = std::move(bottom);
    return true;
  }
  // Any element other than a single cavity bottom, the enclosing "CavityBottoms" list included, is
  // left to the crown-and-bridge reader.
  return xCrownBridgeReconstruction::ReadData(element, project);
}
