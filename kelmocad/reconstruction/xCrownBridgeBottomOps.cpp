// Crown bottoms, library teeth and merged crowns: the set-up of the bottoms from the model and
// the margin lines, their document objects, the library crowns placed on them, the crown merge
// and the bottoms' finishing, each heavy part as a progress job with one item per bottom.
#include "xCrownBridgeReconstruction.h"

#include "MessageSink.h"
#include "SmpForLaunch.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xLambdaProgress.h"
#include "xMeshLabel.h"
#include "xRunWithProgress.h"
#include "xToothInfo.h"
#include "xToothLibrary.h"

#include <QCoreApplication>
#include <QStringList>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Takes the crown bottoms from the bare model to merged crowns: SetUpCrownBottoms fills the
// CrownBottoms map, CreateCrownBottoms turns its entries into document objects, PlaceLibraryTeeth
// sets crowns on them, PreprocessMeshes finishes their surfaces and MergeCrowns joins crown and
// bottom. The stages are linked by object ids kept in the bottoms and in the CrownId and
// CrownMergedId maps, and an id is looked up again when it is needed, since the object may be
// gone. Heavy work runs inside jobs, while document changes and messages follow after the job has
// returned.
void LogOps(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeReconstruction: " + text).toStdString());
}

// Every job of the workflow: no Cancel, a busy bar, the job deleted when the dialog returns.  A
// job that ended by an exception is logged; what it left undone shows in the bottoms' own checks
// (an unbuilt bottom keeps the step from going on).
void RunJob(const char* title, const std::function<void()>& task) {
  // The tasks capture locals of their callers by reference. That holds because the call below
  // returns only when the job is over.
  std::unique_ptr<xProgress> job = std::make_unique<xLambdaProgress>(task);
  // The failure is logged but not returned, so a caller has to judge the outcome by the meshes and
  // labels the job left behind.
  bool failed = false;
  RunWithProgressDialog(job, QCoreApplication::translate("xCrownBridgeReconstruction", title), false, true, &failed);
  if (failed) LogOps(QStringLiteral("the job \"%1\" failed").arg(QLatin1String(title)));
}

// Null without a document; callers test the result, because a stored id can outlive its object.
xMeshLabel* FindMeshLabel(int id) {
  xDocument* document = GetDocument();
  return document ? document->FindMeshLabelById(id) : nullptr;
}

xComputeContact* DocumentContacts() {
  xDocument* document = GetDocument();
  // The cast gives null when the document's contact object is of another class, and callers then
  // leave the contacts alone.
  return document ? dynamic_cast<xComputeContact*>(document->GetComputeContact()) : nullptr;
}

// The object's local z axis in the world.
void LocalAxisInWorld(const xVisualObject& object, double dir[3]) {
  dir[0] = dir[1] = 0.0;
  dir[2] = 1.0;
  // TransformVector leaves the translation out, so the result is a direction. Without a transform
  // it stays (0, 0, 1).
  if (vtkTransform* transform = object.GetTransform()) transform->TransformVector(dir, dir);
}

// A parallel loop needs positions, which a map cannot give. The keys come in the map's order, so
// key i can be matched with other vectors filled in the same loop order.
template <typename Map>
std::vector<int> KeysOf(const Map& map) {
  std::vector<int> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

// The surfaces of a bottom that a finishing pass rebuilds, copied, so that a failed pass can put
// them back.
class KeptBottom {
 public:
  explicit KeptBottom(const xCrownBottom& bottom) {
    const std::array<vtkPolyData*, 5> surfaces = Surfaces(bottom);
    // Deep copies, because the finishing pass rebuilds the originals.
    for (size_t i = 0; i < surfaces.size(); ++i) copies[i]->DeepCopy(surfaces[i]);
  }
  void PutBack(const xCrownBottom& bottom) const {
    const std::array<vtkPolyData*, 5> surfaces = Surfaces(bottom);
    // The content is copied back into the bottom's existing mesh objects, so pointers to them stay
    // valid.
    for (size_t i = 0; i < surfaces.size(); ++i) surfaces[i]->DeepCopy(copies[i]);
  }

 private:
  // The constructor and PutBack both pair surfaces with copies by position in this list; its
  // length and that of copies must change together.
  static std::array<vtkPolyData*, 5> Surfaces(const xCrownBottom& bottom) {
    return {bottom.GetCrownBottomMesh(), bottom.GetMarginBorderMesh(), bottom.GetClippedMeshBottom(),
            bottom.GetClippingPointsTop(), bottom.GetClippingPointsBottom()};
  }
  // A vtkSmartPointer starts as null, so the meshes have to exist before the constructor copies
  // into them.
  std::array<vtkSmartPointer<vtkPolyData>, 5> copies{
      {vtkSmartPointer<vtkPolyData>::New(), vtkSmartPointer<vtkPolyData>::New(), vtkSmartPointer<vtkPolyData>::New(),
       vtkSmartPointer<vtkPolyData>::New(), vtkSmartPointer<vtkPolyData>::New()}};
};

// The rest of a bottom's finishing pass once it is clipped: the cement gap on its top region, then
// the bottom mesh.  Null when the bottom is built, else why not, by the stage that failed (each
// stage leaves its output empty when it fails).
const char* FinishClippedBottom(xCrownBottom& bottom, const xCrownBottomParameters& settings) {
  // The checks follow the order of the stages, so the first empty output names the real cause and
  // not one of its consequences. The texts are only marked for translation here: the caller logs
  // them in English and translates them for the message.
  if (bottom.GetWorkMesh()->GetNumberOfPolys() == 0)
    return QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "it has no surface to build on");
  if (bottom.GetTopRegion()->GetNumberOfPolys() == 0)
    return QT_TRANSLATE_NOOP("xCrownBridgeReconstruction",
                             "all of it lies within the No Cement Gap height of its margin");
  // The gap replaces the top region, so the same mesh that was good before the call is tested
  // again after it.
  bottom.ApplyCementGap(settings);
  if (bottom.GetTopRegion()->GetNumberOfPolys() == 0)
    return QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "the cement gap could not be laid on its top");
  bottom.BuildCrownBottomMesh();
  if (bottom.GetCrownBottomMesh()->GetNumberOfPolys() == 0)
    return QT_TRANSLATE_NOOP("xCrownBridgeReconstruction",
                             "its top could not be joined to the band without cement gap along its margin");
  // The last test, since at this point the bottom mesh itself is known to have triangles.
  if (!bottom.IsBuilt()) return QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "its border band could not be built");
  return nullptr;
}

}  // namespace

bool xCrownBridgeReconstruction::SetUpCrownBottoms() {
  const xMeshLabel* model = GetActiveAreaObject();
  // Tested before the map is cleared, so a missing model leaves the earlier bottoms in place.
  if (!model) {
    LogOps(QStringLiteral("SetUpCrownBottoms: no model"));
    return false;
  }
  // The old bottoms are dropped here; raw pointers to them, as in a map from GetCrownBottoms, must
  // not be kept across this call. Pontic teeth get no entry.
  CrownBottoms.clear();
  for (const auto& tooth : GetTeeth())
    if (!tooth->IsPontic()) CrownBottoms[tooth->GetId()] = std::make_shared<xCrownBottom>(model, tooth.get(), stitchingOffset);

  // Done one bottom after another, the die being cut before the insertion direction is set up.
  RunJob("Mesh Preprocessing", [this] {
    for (const auto& entry : CrownBottoms) {
      entry.second->CutDieInsideMargin();
      entry.second->InitInsertDirection();
    }
  });
  for (const auto& entry : CrownBottoms) entry.second->BuildDieOffsetSurface();
  // Taken after the map is complete. The threads below read the map through at(), which never
  // inserts, and work on one bottom each.
  const std::vector<int> keys = KeysOf(CrownBottoms);
  RunJob("Mesh Postprocessing", [this, &keys] {
    // The grain of 1 lets a thread take a single bottom at a time, so one slow bottom does not
    // hold others back in its chunk.
    SmpForLaunch(0, static_cast<std::int64_t>(keys.size()), 1, [this, &keys](std::int64_t begin, std::int64_t end) {
      for (std::int64_t i = begin; i < end; ++i) CrownBottoms.at(keys[size_t(i)])->BuildInitialBottom();
    });
  });
  return true;
}

bool xCrownBridgeReconstruction::CreateCrownBottoms() {
  xDocument* document = GetDocument();
  if (!document) return false;
  // The job only makes the labels; they wait here until it has returned, and the document is
  // changed afterwards.
  std::vector<std::pair<xCrownBottom*, std::shared_ptr<xMeshLabel>>> made;
  RunJob("Create Crown Bottoms", [this, &made] {
    for (const auto& entry : CrownBottoms)
      if (xCrownBottom* bottom = entry.second.get())
        made.emplace_back(bottom, bottom->CreateBottomMesh(FindLibraryTooth(*this, bottom->GetTooth())));
  });

  xDocument::ObjectSelection selection = document->GetSelection();
  // Taking the object out before appending keeps it from being listed twice and moves it to the
  // end of the selection.
  auto Select = [&selection](xVisualObject* object) {
    selection.erase(std::remove(selection.begin(), selection.end(), object), selection.end());
    selection.push_back(object);
  };
  for (auto& [bottom, label] : made) {
    // A failed tooth is logged and passed over; its CreatedId is not touched and the other teeth
    // go on.
    if (!label) {
      LogOps(QStringLiteral("CreateCrownBottoms: no bottom surface for tooth %1")
                 .arg(bottom->GetTooth() ? bottom->GetTooth()->GetFDIName() : QString()));
      continue;
    }
    bottom->CreatedId = label->GetId();
    document->AddObject(label, false);
    Select(label.get());
  }
  // A second pass, so every bottom object has its CreatedId and its place in the document before
  // the first shell is made. A bottom that gives no shell is skipped.
  for (auto& entry : made) {
    std::shared_ptr<xMeshLabel> shell = entry.first->CreateMinimalThicknessMesh(MinimalThickness);
    if (!shell) continue;
    entry.first->MinimalThicknessId = shell->GetId();
    document->AddObject(shell, false);
    Select(shell.get());
  }
  // Set once, with the former selection first, then the bottoms, then the shells.
  document->SetSelection(selection, nullptr, true);
  return true;
}

void xCrownBridgeReconstruction::PlaceLibraryTeeth(bool raise) {
  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  std::vector<std::shared_ptr<xVisualObject>> crowns;
  // Gathers 0.7 of the height of the created bottoms along their local z, from which the common
  // lift is averaged.
  double sum = 0.0;
  for (const auto& [tooth, crown] : MakeLibraryToothLabels(*this, false)) {
    const auto bottom = bottoms.find(tooth->GetId());
    // A tooth without a bottom, such as a pontic, still gets its crown and its CrownId but adds
    // nothing to the lift.
    if (bottom != bottoms.end()) {
      bottom->second->CrownId = crown->GetId();
      if (const xMeshLabel* created = bottom->second->GetCreatedMesh()) {
        double dir[3];
        created->GetUndercutDir(dir);
        // The crown takes over the insertion direction of its bottom, so both are judged along the
        // same axis.
        crown->SetUndercutDir(dir);
        double bounds[6];
        created->GetMesh()->GetBounds(bounds);
        // The bounds of a mesh without points are no real extent and would spoil the sum.
        if (created->GetMesh()->GetNumberOfPoints() > 0) sum += 0.7 * (bounds[5] - bounds[4]);
      }
    }
    CrownId[tooth->GetId()] = crown->GetId();
    crowns.push_back(crown);
  }
  // Two bottoms 6 and 8 high give 4.2 + 5.6 = 9.8, so a lift of 4.9. A bottom without a created
  // mesh still counts in the divisor and lowers the average. Without bottoms nothing was added and
  // the lift is 0.
  const double lift = bottoms.empty() ? sum : sum / static_cast<double>(bottoms.size());

  vtkNew<vtkTransform> fit;
  // One fit for the whole set, so the crowns keep their places relative to each other.
  FitLibraryTeethTransform(fit, 0);
  for (const auto& object : crowns) {
    auto* crown = static_cast<xMeshLabel*>(object.get());
    vtkNew<vtkTransform> placed;
    // With PostMultiply the later steps act after the earlier ones: the crown's own matrix, then
    // the fit, then the lift along the world's z. In the default order the lift and the fit would
    // act before the crown's own placement.
    placed->PostMultiply();
    placed->SetMatrix(crown->GetTransform()->GetMatrix());
    placed->Concatenate(fit);
    // The sign turns with the jaw: crowns of the maxilla move down by the lift, the others up.
    if (raise) placed->Translate(0.0, 0.0, crown->IsMaxilla() ? -lift : lift);
    crown->SetTransform(placed->GetMatrix());
  }
  // Added last, so the crowns enter the document already in their final place.
  AddObjectsAndSelect(crowns);
}

void xCrownBridgeReconstruction::ResetCrownDirections() {
  for (const auto& entry : CrownId)
    if (xMeshLabel* crown = FindMeshLabel(entry.second)) {
      double dir[3];
      double centre[3];
      // The direction follows the crown's present local z axis and the origin its world centre, so
      // an insertion direction copied from the bottom by PlaceLibraryTeeth is replaced.
      LocalAxisInWorld(*crown, dir);
      crown->GetWorldCenterD(centre);
      crown->SetUndercutOrigin(centre);
      crown->SetUndercutDir(dir);
    }
}

void xCrownBridgeReconstruction::RefreshCrownFrames() {
  for (const auto& entry : CrownId)
    if (xMeshLabel* crown = FindMeshLabel(entry.second))
      if (crown->IsPontic()) {
        double dir[3];
        LocalAxisInWorld(*crown, dir);
        crown->SetUndercutDir(dir);
      }
  for (const auto& entry : GetCrownBottoms()) entry.second->AlignToCrown();
  // Comes last, once the directions and the bottoms have caught up with the moved crowns.
  RebuildTeethChain();
}

void xCrownBridgeReconstruction::RebuildTeethChain() { RebuildTeethChainOf(CrownId); }

void xCrownBridgeReconstruction::PreprocessMeshes(const xCrownBottomParameters& settings) {
  const std::vector<int> keys = KeysOf(CrownBottoms);
  // A pass that fails for one bottom must not take away the bottom it had: kept beforehand, it
  // is put back, and the user is told which tooth failed at which stage.
  std::vector<KeptBottom> kept;
  // kept[i] belongs to keys[i]; the failure branch below relies on both having the same order.
  kept.reserve(keys.size());
  for (int key : keys) kept.emplace_back(*CrownBottoms.at(key));
  RunJob("Mesh Preprocessing", [this, &keys, &settings] {
    // The parallel part stops at the clipping. The threads touch different bottoms, and the
    // remaining stages run in the plain loop below.
    SmpForLaunch(0, static_cast<std::int64_t>(keys.size()), 1, [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t p = begin; p < end; ++p) {
        xCrownBottom* bottom = CrownBottoms.at(keys[size_t(p)]).get();
        // The weights are computed on the bottom before it is clipped at the height of the band
        // without cement gap.
        bottom->ComputeWeights();
        bottom->ClipInitialBottom(settings.TightHeight);
      }
    });
  });
  QStringList failures;
  for (size_t i = 0; i < keys.size(); ++i) {
    xCrownBottom& bottom = *CrownBottoms.at(keys[i]);
    const char* why = FinishClippedBottom(bottom, settings);
    // Must come after FinishClippedBottom, which reads the work mesh and the top region. It runs
    // for failed bottoms as well, so their work meshes do not stay behind.
    bottom.ReleaseWorkMeshes();
    if (!why) continue;
    kept[i].PutBack(bottom);
    // A bottom without a tooth is named by its map key, so the message still points at something.
    const QString tooth = bottom.GetTooth() ? bottom.GetTooth()->GetFDIName() : QString::number(keys[i]);
    LogOps(QStringLiteral("PreprocessMeshes: tooth %1 failed: %2; its bottom was put back as it was")
               .arg(tooth, QLatin1String(why)));
    // Asked after the old surfaces are back, so it tells whether there was a finished bottom
    // before. On a first pass the copies were unfinished too, and the text says that the tooth has
    // none.
    const char* after = bottom.IsBuilt()
                            ? QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "The tooth keeps the bottom it had.")
                            : QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "The tooth has no crown bottom.");
    failures << QCoreApplication::translate("xCrownBridgeReconstruction",
                                            "The crown bottom of tooth %1 could not be made: %2. %3")
                    .arg(tooth, QCoreApplication::translate("xCrownBridgeReconstruction", why),
                         QCoreApplication::translate("xCrownBridgeReconstruction", after));
  }
  // The failures are gathered into one box, so several bad teeth do not stop the user several
  // times.
  if (!failures.isEmpty())
    vl::ShowOkMessage(vl::MessageKind::Warning,
                      QCoreApplication::translate("xCrownBridgeReconstruction", "Create Crown Bottoms"),
                      failures.join(QLatin1Char('\n')));
}

void xCrownBridgeReconstruction::ApplyBottomParameters(const xCrownBottomParameters& settings) {
  for (const auto& entry : CrownBottoms) entry.second->ApplyParameters(settings);
}

bool xCrownBridgeReconstruction::MergeCrowns(float preservationIndex) {
  xComputeContact* contacts = DocumentContacts();
  // The contacts get an empty set of pairs while the crowns are being rebuilt; the current pairs
  // are set again once the merged objects are up to date.
  if (contacts) contacts->SetContactSource(std::make_shared<xContactPairs>(), false);
  // Stored before the job starts, because BuildCrownMerges reads the member.
  PreservationIndex = preservationIndex;
  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  RunJob("Crown Merge", [this, &bottoms] { BuildCrownMerges(bottoms); });
  // Has to follow the job, since the merged objects are made from what BuildCrownMerge left in the
  // bottoms.
  const bool merged = UpdateMergedCrowns();
  if (contacts) contacts->SetContactSource(GetContactPairs(), contacts->IsEnabled());
  // Comes after the update, because it looks at the merged objects themselves.
  TellUnmergedTeeth(bottoms);
  return merged;
}

void xCrownBridgeReconstruction::BuildCrownMerges(const std::map<int, xReconstructionBottom*>& bottoms) {
  // Type 20 merges its bottoms in parallel, one per chunk; other types take them one after
  // another. The arguments are the same on both paths.
  if (type == 20) {
    const std::vector<int> keys = KeysOf(bottoms);
    SmpForLaunch(0, static_cast<std::int64_t>(keys.size()), 1, [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t p = begin; p < end; ++p)
        bottoms.at(keys[size_t(p)])->BuildCrownMerge(PreservationIndex, stitchingOffset, false);
    });
  } else {
    for (const auto& entry : bottoms) entry.second->BuildCrownMerge(PreservationIndex, stitchingOffset, false);
  }
}

std::shared_ptr<xMeshLabel> xCrownBridgeReconstruction::MakeMergedCrown(int /*toothId*/,
                                                                        xReconstructionBottom& bottom) {
  return bottom.BuildMergedCrown();
}

bool xCrownBridgeReconstruction::AreCrownsMerged() {
  // No recorded crown means that nothing has been merged yet, not that all is done.
  if (CrownMergedId.empty()) return false;
  for (const auto& entry : CrownMergedId) {
    const xMeshLabel* merged = FindMeshLabel(entry.second);
    // Only an object that exists without cells counts as unmerged. An id whose object is no longer
    // in the document is passed over.
    if (merged && merged->GetNumberOfCells() == 0) return false;
  }
  return true;
}

void xCrownBridgeReconstruction::TellUnmergedTeeth(const std::map<int, xReconstructionBottom*>& bottoms) const {
  // A bottom that was never made (a support without an open rim, say) merges nothing, and the
  // pontics merge regardless: without a word the user would take the pontics alone for the merge.
  // A crown that keeps nothing over its margin merges into an object without triangles: passed
  // on silently, it only shows steps later, when the shell or the shrink finds no crown to work on.
  QStringList missing, lines;
  for (const auto& tooth : GetTeeth()) {
    const auto bottom = bottoms.find(tooth->GetId());
    // Teeth without a bottom are the pontics and the like; their crowns are copied, not merged, so
    // there is nothing to report.
    if (bottom == bottoms.end()) continue;
    const xMeshLabel* merged = bottom->second->GetMergedMesh();
    // No object at all and an object without triangles are different failures: the first kind is
    // gathered into one line, the second gets a line per tooth with its reason.
    if (!merged) {
      missing << tooth->GetFDIName();
      continue;
    }
    if (merged->GetNumberOfCells() > 0) continue;
    vtkPolyData* part = bottom->second->CrownMergeMesh;
    // The intermediate mesh tells the two causes apart: if it is empty the crown never reached the
    // margin, and if it has triangles the cut over the margin kept none of them.
    const bool noCrown = !part || part->GetNumberOfPolys() == 0;
    LogOps(QStringLiteral("the merged crown of %1 has no triangles: %2")
               .arg(tooth->GetFDIName(), noCrown ? QStringLiteral("the crown gave nothing to bring down to the margin")
                                                 : QStringLiteral("none of the crown lies over the margin")));
    lines << (noCrown ? QCoreApplication::translate("xCrownBridgeReconstruction",
                                                    "The merged crown of tooth %1 is empty: its crown could not be "
                                                    "brought down onto the margin.")
                      : QCoreApplication::translate("xCrownBridgeReconstruction",
                                                    "The merged crown of tooth %1 is empty: no part of its crown lies "
                                                    "over the margin. Move the crown onto its support at Teeth Placement."))
                 .arg(tooth->GetFDIName());
  }
  if (!missing.isEmpty()) {
    LogOps(QStringLiteral("no merged crown for %1: no bottom object").arg(missing.join(QStringLiteral(", "))));
    // Put in front, so the teeth without any merged crown are read before those with an empty one.
    lines.prepend(QCoreApplication::translate("xCrownBridgeReconstruction",
                                              "No crown could be merged for %1: the tooth has no bottom to merge onto.")
                      .arg(missing.join(QStringLiteral(", "))));
  }
  if (lines.isEmpty()) return;
  vl::ShowOkMessage(vl::MessageKind::Warning, QCoreApplication::translate("xCrownBridgeReconstruction", "Crown Merge"),
                    lines.join(QLatin1Char('\n')));
}

bool xCrownBridgeReconstruction::UpdateMergedCrowns() {
  xDocument* document = GetDocument();
  if (!document) return false;
  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  // On a repeated merge the bottoms rebuild their merged crowns, so the returned labels are not
  // added again. CrownMergedId and the pontic copies stay as they are.
  if (!CrownMergedId.empty()) {
    for (const auto& entry : bottoms) MakeMergedCrown(entry.first, *entry.second);
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
    return true;
  }
  std::vector<std::shared_ptr<xVisualObject>> made;
  for (const auto& tooth : GetTeeth()) {
    const int id = tooth->GetId();
    const auto bottom = bottoms.find(id);
    if (bottom != bottoms.end()) {
      std::shared_ptr<xMeshLabel> merged = MakeMergedCrown(id, *bottom->second);
      // A bottom that gives no label gets no entry in CrownMergedId, and TellUnmergedTeeth reports
      // it later.
      if (!merged) continue;
      // The id is kept twice: the bottom finds its merged object by it, and CrownMergedId serves
      // the lookups by tooth.
      bottom->second->MergedId = merged->GetId();
      merged->SetName(tooth->GetFDIName());
      CrownMergedId[id] = merged->GetId();
      made.push_back(merged);
      continue;
    }
    // A pontic: its placed crown, copied.  Looked up without inserting, so that a tooth without
    // a crown stays without one.
    const auto crownId = CrownId.find(id);
    const xMeshLabel* crown = crownId == CrownId.end() ? nullptr : FindMeshLabel(crownId->second);
    if (!crown) continue;
    // The copy gets an id of its own, so the placed crown and the merged one live side by side in
    // the document.
    auto copy = std::make_shared<xMeshLabel>(*crown, document->NextObjectId());
    copy->SetKind(5);
    // Colour, visibility and opacity are set anew, so the merged pontic shows even if the placed
    // crown was hidden or see-through.
    copy->ResetColor();
    copy->SetVisible(true);
    copy->SetOpacity(1.0);
    copy->SetMaxilla(tooth->IsMaxilla());
    copy->SetPontic(true);
    copy->SetName(tooth->GetFDIName());
    CrownMergedId[id] = copy->GetId();
    made.push_back(copy);
  }
  AddObjectsAndSelect(made);
  // The pairs are asked for after the new objects are in the document and their ids recorded.
  if (xComputeContact* contacts = DocumentContacts()) contacts->SetContactSource(GetContactPairs(), true);
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene();
  return true;
}

void xCrownBridgeReconstruction::ProtectMergedBoundaries() {
  // Walks the bottoms, so the copied pontics are not touched; a bottom without a merged object is
  // skipped.
  for (const auto& entry : GetCrownBottoms())
    if (xMeshLabel* merged = entry.second->GetMergedMesh()) merged->ProtectBoundary(true);
}
