// Crown shrinks, emergency profiles, closed crowns with the overpress follow-up, abutments.
//
// Document objects are made and changed on the GUI thread only (they are QObjects and the
// document's); the progress jobs compute plain meshes, which are handed over afterwards.  Per-
// tooth maps are looked up without inserting: an absent entry skips its tooth.
#include "xCrownBridgeReconstruction.h"

#include "MessageSink.h"

#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xBottomSurface.h"
#include "xCrownBorderPatch.h"
#include "xBoundaryStitcher.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDistanceMapAligned.h"
#include "xDocument.h"
#include "xReconstructionBottom.h"
#include "xEmergenceLine.h"
#include "xEmergencyProfile.h"
#include "xLoopSurfaces.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshClipping.h"
#include "xMeshLabel.h"
#include "xMeshLabelBoxes.h"
#include "xMeshMeasures.h"
#include "xMeshMerging.h"
#include "xMeshRepair.h"
#include "xOverpressReconstruction.h"
#include "xRunWithProgress.h"
#include "xScalarFieldCuts.h"
#include "xSplitLongEdges.h"
#include "xSunkenSiteProfile.h"
#include "xToothInfo.h"
#include "xToothMessages.h"

#include <QCoreApplication>
#include <QStringList>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <vector>

namespace {

// The shrink objects are refined for the shrinking tools: no edge longer than this.
constexpr float kShrinkEdgeLength = 0.25f;
constexpr int kShrinkPasses = 5;
// Points this near to a bottom surface lie on it.
constexpr double kOnSurface = 1e-4;
constexpr int kCrownKind = 2;
constexpr int kShrinkKind = 6;
constexpr int kShrunkKind = 7;
constexpr int kProfileKind = 62;
constexpr int kOverpressKind = 21;
constexpr int kBlockoutModelKind = 57;
// The overpress surface keeps the model within this of the crowns, and is cut this far inside
// each bottom's border.
constexpr double kSurfaceMargin = 5.0;
constexpr float kBorderCutOffset = -0.5f;
constexpr float kBorderCutSpacing = 0.1f;

QString Tr(const char* text) { return QCoreApplication::translate("xCrownBridgeReconstruction", text); }

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(("CrownBridgeReconstruction: " + text).toStdString());
}

int Lookup(const std::map<int, int>& ids, int toothId) {
  const auto found = ids.find(toothId);
  return found == ids.end() ? -1 : found->second;
}

// A copy of the source under a new id, of the kind and its default colour.
std::shared_ptr<xMeshLabel> CopyAsKind(xDocument& document, const xMeshLabel& source, int kind) {
  auto object = std::make_shared<xMeshLabel>(source, document.NextObjectId());
  object->SetKind(kind);
  object->ResetColor();
  return object;
}

// The mesh refined to the shrink edge length with its margin kept.
void RefineKeepingMargin(vtkPolyData* out) {
  std::vector<std::uint8_t> margin;
  MarkBoundaryPoints(out, margin);
  SplitLongEdges(out, margin, nullptr, kShrinkEdgeLength, kShrinkPasses);
}

// Runs the task behind the progress dialog; false (logged) when it ended by an exception.
bool RunJob(const std::function<void()>& task, const char* title) {
  bool failed = false;
  RunTaskWithProgressDialog(task, Tr(title), &failed);
  if (failed) Log(QStringLiteral("\"%1\" failed; nothing was changed").arg(QString::fromLatin1(title)));
  return !failed;
}

template <typename Abutment>
bool CreateAbutments(xCrownBridgeReconstruction& record) {
  const auto entries = record.GetBottomsByTooth();
  for (const auto& entry : entries) {
    auto abutment = std::make_unique<Abutment>(entry.second.bottom, -1, entry.second.mergedId);
    xAbutmentParametric* placed = abutment.get();
    record.Abutments[entry.first] = std::move(abutment);
    placed->InitializeShape();
  }
  if (entries.empty()) Log(QStringLiteral("no crown bottom to put an abutment on"));
  return !entries.empty();
}

}  // namespace

bool xCrownBridgeReconstruction::CreateCrownShrinks(bool trimBottomBorder) {
  xDocument* document = GetDocument();
  if (!document) return false;
  std::vector<std::shared_ptr<xVisualObject>> created;
  // outer: the crown's surface in the world, as its bottom (inner) was joined to it.
  auto AddShrink = [&](const xMeshLabel& crown, int toothId, vtkPolyData* outer, vtkPolyData* inner,
                       int minimalThicknessId) {
    float dir[3];
    crown.GetUndercutDirF(dir);
    RefineKeepingMargin(outer);
    auto object = CopyAsKind(*document, crown, kShrinkKind);
    object->SetMesh(outer, true);
    auto shrink = std::make_shared<xCrownShrink>(outer, inner, crown.IsMaxilla(), dir, inner == nullptr,
                                                 ShrinkStitchingOffset);
    shrink->MinimalThicknessId = minimalThicknessId;
    shrink->CrownShrinkId = object->GetId();
    CrownShrinks[toothId] = shrink;
    created.push_back(object);
  };

  for (const auto& entry : GetCrownBottoms()) {
    const xReconstructionBottom* bottom = entry.second;
    const xMeshLabel* crown = bottom ? FindDocumentMesh(bottom->MergedId) : nullptr;
    if (!crown) continue;
    // The merge's direction: the bottom's (the crown's without a created object).
    double dir[3];
    if (!bottom->GetCreatedInsertDirection(dir)) {
      float own[3];
      crown->GetUndercutDirF(own);
      for (int k = 0; k < 3; ++k) dir[k] = own[k];
    }
    vtkNew<vtkPolyData> inner;
    BuildBottomSurface(*bottom, inner);
    if (trimBottomBorder) RemoveBoundaryTriangles(inner);
    // The crown is joined to its bottom as the merge joins it (a bare band from a crown that
    // comes down over an emergence profile folds at the coarse rim, and every boolean on the
    // shrink closed by it fails).  The band goes with the crown: the shrink's margin is then the
    // bottom's rim, and the crown closed on its bottom is the one the merge makes.
    vtkNew<vtkPolyData> outer;
    crown->GetWorldMesh(outer);
    vtkNew<vtkPolyData> band;
    xReconstructionBottom::StitchOpenCrownToBottom(outer, inner, dir, band);
    if (band->GetNumberOfPolys() > 0) {
      std::vector<vtkPolyData*> parts{outer, band};
      AppendMeshes(parts, outer, false, false, false);
      // The crown's first triangle leads: the band turns to face as the crown does.
      MakeOrientationConsistent(outer, outer, false);
    }
    AddShrink(*crown, entry.first, outer, inner, bottom->MinimalThicknessId);
  }
  // The pontics: teeth that have no shrink yet.
  for (const auto& tooth : GetTeeth()) {
    const int id = tooth->GetId();
    if (CrownShrinks.count(id)) continue;
    if (const xMeshLabel* crown = FindDocumentMesh(Lookup(CrownMergedId, id))) {
      vtkNew<vtkPolyData> outer;
      crown->GetWorldMesh(outer);
      AddShrink(*crown, id, outer, nullptr, -1);
    }
  }
  if (created.empty()) {
    Log(QStringLiteral("no merged crown to make a shrink of"));
    return false;
  }
  AddObjectsAndSelect(created);
  return true;
}

QString xCrownBridgeReconstruction::UnclosedCrownRefusal(int toothId) const {
  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  const auto found = bottoms.find(toothId);
  if (found == bottoms.end() || !found->second) return {};
  const xReconstructionBottom& bottom = *found->second;
  const xMeshLabel* crown = FindDocumentMesh(Lookup(CrownMergedId, toothId));
  // Laid onto its bottom: the merge tool kept a merged mesh, or the last merge refused it and said
  // so (a crown never merged before keeps none, yet its refusal is just as real).
  const bool merged = bottom.CrownMergedMesh && bottom.CrownMergedMesh->GetNumberOfPolys() > 0;
  if (!crown || (!merged && !bottom.MergeRefusalTold())) return {};
  vtkNew<vtkPolyData> world;
  crown->GetWorldMesh(world);
  if (world->GetNumberOfPolys() > 0 && !HasBoundaryEdges(world)) return {};
  return Tr(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction",
                              "The shrunk crown could not be made: the crown could not be closed onto its bottom. "
                              "Please mend it at Modelation."));
}

bool xCrownBridgeReconstruction::ShrinkUnshrunkCrowns(bool refuseUnclosed) {
  // Every tooth's failure in one box, each line naming its tooth.
  xToothMessages failures;
  for (const auto& tooth : GetTeeth()) {
    const int id = tooth->GetId();
    const auto shrink = CrownShrinks.find(id);
    if (!FindDocumentMesh(Lookup(CrownMergedId, id)) || shrink == CrownShrinks.end() || !shrink->second) continue;
    if (refuseUnclosed) {
      const QString refusal = UnclosedCrownRefusal(id);
      if (!refusal.isEmpty()) {
        failures.Add(tooth->GetFDIName(), refusal);
        continue;
      }
    }
    xCrownShrink& innermost = shrink->second->GetInnermost();
    if (!innermost.HasGeometry() || innermost.HasShrinkResult()) continue;
    QString message;
    if (innermost.Shrink(innermost.ShrinkValue, innermost.CustomShrinkValue, innermost.TubeThickness, message))
      continue;
    if (message.isEmpty())
      message = Tr(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "The shrunk crown could not be made."));
    failures.Add(tooth->GetFDIName(), message);
  }
  failures.Show(QObject::tr("Crown & bridge error"));
  return failures.IsEmpty();
}

bool xCrownBridgeReconstruction::PostprocessShrinks() {
  xDocument* document = GetDocument();
  if (!document) return false;
  struct Item {
    std::shared_ptr<xMeshLabel> object;
    xCrownShrink* shrink;
    vtkSmartPointer<vtkPolyData> bottomSurface;  // null for a tooth without a crown bottom
    vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
  };
  // A shrink that the tools have not shrunk yet is shrunk with its own values.  One that fails
  // has said why and keeps its crown unshrunk here: the steps that must not go on without it
  // have asked ShrinkUnshrunkCrowns first.
  ShrinkUnshrunkCrowns();
  // By tooth Id, so that the objects join the selection in teeth order.
  std::map<int, Item> items;
  // The bottoms the crowns stand on (the support bottoms of the kinds on scan bodies).
  const std::map<int, xReconstructionBottom*> bottoms = GetCrownBottoms();
  for (const auto& tooth : GetTeeth()) {
    const int id = tooth->GetId();
    const xMeshLabel* crown = FindDocumentMesh(Lookup(CrownMergedId, id));
    const auto shrink = CrownShrinks.find(id);
    if (!crown || shrink == CrownShrinks.end() || !shrink->second) continue;
    Item item{CopyAsKind(*document, *crown, kShrunkKind), shrink->second.get(), nullptr};
    if (const auto bottom = bottoms.find(id); bottom != bottoms.end() && bottom->second) {
      auto surface = vtkSmartPointer<vtkPolyData>::New();
      if (BuildBottomSurface(*bottom->second, surface)) item.bottomSurface = surface;
    }
    // A shrink without geometry of its own reads its document object: here, not in the job.
    if (!item.shrink->GetInnermost().HasGeometry()) item.shrink->GetStitchedMesh(item.mesh);
    items.emplace(id, std::move(item));
  }
  if (items.empty()) {
    Log(QStringLiteral("no crown shrink with a merged crown to finish"));
    return false;
  }
  if (!RunJob(
          [&items] {
            for (auto& entry : items)
              if (entry.second.shrink->GetInnermost().HasGeometry()) entry.second.shrink->GetStitchedMesh(entry.second.mesh);
          },
          QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Shrink Postprocessing")))
    return false;

  std::vector<std::shared_ptr<xVisualObject>> created;
  for (auto& entry : items) {
    Item& item = entry.second;
    item.object->SetMesh(item.mesh, true);
    item.shrink->ShrinkedId = item.object->GetId();
    if (item.bottomSurface) {
      item.object->ProtectNearMesh(item.bottomSurface, false, kOnSurface);
      if (item.shrink->GetInnermost().HasShrinkResult())
        item.object->ProtectFromLabel(item.shrink->GetShrinkResultLabel(), true, true);
    }
    created.push_back(item.object);
  }
  AddObjectsAndSelect(created);
  return true;
}

bool xCrownBridgeReconstruction::BuildEmergencyProfiles() {
  ClearEmergencyProfiles();
  bool built = false;
  // A profile that still runs through its bottom is kept for the user to mend at the editing
  // step that follows, and said so now: the crown closed over it would cross itself.
  QStringList crossing;
  for (const auto& tooth : GetTeeth()) {
    if (tooth->IsPontic()) continue;
    xMarginLine* line = tooth->GetMarginLine(1);
    xCrownBottom* bottom = GetCrownBottom(tooth->GetId());
    const xMeshLabel* created = bottom ? FindDocumentMesh(bottom->CreatedId) : nullptr;
    if (!created) continue;
    vtkNew<vtkPolyData> world;
    created->GetWorldMesh(world);
    vtkNew<vtkPoints> border;
    xBoundaryStitcher::LongestRim(world, border);
    vtkNew<vtkPoints> emergence;
    emergence->SetDataTypeToFloat();
    for (const Vec3f& point : line->GetLinePoints()) emergence->InsertNextPoint(point[0], point[1], point[2]);
    float dir[3];
    created->GetUndercutDirF(dir);
    const xSunkenSiteProfile site = BuildSunkenSiteProfile(border, world, dir, emergence);
    if (site.moved)
      Log(QStringLiteral("tooth %1: %2 points of the emergence line lay under the crown bottom's rim; moved out past it")
              .arg(tooth->GetFDIName())
              .arg(site.moved));
    if (site.crosses)
      Log(QStringLiteral("tooth %1: the emergence profile still crosses the crown bottom %2 mm further out")
              .arg(tooth->GetFDIName())
              .arg(site.extraRoom, 0, 'f', 1));
    if (site.crosses)
      crossing << Tr(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction",
                                       "The emergency profile of tooth %1 runs through its crown bottom under the rim."))
                      .arg(tooth->GetFDIName());
    bottom->SetEmergencyProfile(site.profile);
    built = true;
  }
  if (!crossing.isEmpty()) {
    crossing << Tr(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction",
                                     "Move its points out past the rim in \"Edit Emergency Profile\", or go back and draw "
                                     "the line further out: otherwise the merged crown crosses itself, and its minimal "
                                     "thickness and screw channel cannot be made."));
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr(QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Detect Emergency Profile")),
                      crossing.join(QLatin1Char('\n')));
  }
  if (!built) Log(QStringLiteral("no crown bottom to build an emergency profile on"));
  return built;
}

bool xCrownBridgeReconstruction::CreateEmergencyProfiles() {
  xDocument* document = GetDocument();
  if (!document) return false;
  struct Item {
    int toothId;
    xCrownBottom* bottom;
    vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
  };
  std::vector<Item> items;
  for (const auto& entry : CrownBottoms)
    if (entry.second && entry.second->EmergencyProfile && FindToothById(entry.first))
      items.push_back({entry.first, entry.second.get()});
  if (items.empty()) {
    Log(QStringLiteral("no emergency profile to make an object of"));
    return false;
  }
  if (!RunJob(
          [&items] {
            for (Item& item : items) CopyMesh(item.bottom->EmergencyProfile->GetProfileMesh(), item.mesh, false, false);
          },
          QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Create Emergency Profiles")))
    return false;

  std::vector<std::shared_ptr<xVisualObject>> created;
  for (Item& item : items) {
    const xToothInfo* tooth = FindToothById(item.toothId);
    auto object =
        std::make_shared<xMeshLabel>(tooth->GetFDIName(), kProfileKind, document->NextObjectId(), item.mesh, false);
    object->SetMaxilla(tooth->IsMaxilla());
    if (const xMeshLabel* own = FindDocumentMesh(item.bottom->CreatedId)) {
      float dir[3];
      own->GetUndercutDirF(dir);
      object->SetUndercutDirF(dir);
    }
    object->SetLocalFrame(nullptr, nullptr);
    object->ProtectBoundary(false);
    item.bottom->EmergencyProfile->SetCreatedId(object->GetId());
    created.push_back(object);
  }
  AddObjectsAndSelect(created);
  WarnOfProfilesCrossingBottoms();
  return true;
}

int xCrownBridgeReconstruction::InitializeOverpressSurface(const std::vector<xMeshLabel*>& crowns) {
  xDocument* document = GetDocument();
  const auto bottoms = GetCrownBottomList();
  if (!document || bottoms.empty()) return -1;
  const std::shared_ptr<xMeshLabel> result = GetResultMesh();
  if (!result) return -1;
  const xMeshLabel* model = FindObjectByType(0, -1);
  if (!model) {
    Log(QStringLiteral("no imported \"Model\": no overpress surface"));
    return -1;
  }
  float dir[3];
  float centre[3];
  GetPartsInsertDirection(dir);
  GetResultCenter(centre);
  auto surface = vtkSmartPointer<vtkPolyData>::New();
  model->GetWorldMesh(surface);
  vtkNew<vtkPolyData> framework;
  result->GetWorldMesh(framework);
  vtkNew<vtkPolyData> boxes;
  AppendLabelBoxes(crowns, boxes, 0.0);
  struct Cut {
    vtkSmartPointer<vtkPolyData> polygon = vtkSmartPointer<vtkPolyData>::New();
    float dir[3];
  };
  std::vector<Cut> cuts;
  for (const xCrownBottom* bottom : bottoms) {
    Cut cut;
    const xMeshLabel* created = FindDocumentMesh(bottom->CreatedId);
    if (!created || !BuildBottomBorder(*bottom, cut.polygon)) continue;
    created->GetUndercutDirF(cut.dir);
    cuts.push_back(cut);
  }

  if (!RunJob(
          [&] {
            vtkNew<vtkTransform> align;
            SetupAxisAlignTransform(boxes, align, dir);
            ClipMeshToBoundsOf(boxes, surface, align, &kSurfaceMargin);
            for (const Cut& cut : cuts) {
              vtkNew<vtkPolyData> rest;
              CutMeshByPolygon(surface, cut.polygon, rest, cut.dir, true, kBorderCutOffset, false, kBorderCutSpacing);
              CopyMesh(rest, surface, false, false);
            }
            std::vector<vtkPolyData*> parts{framework, surface};
            AppendMeshes(parts, surface, false, false, false);
          },
          QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Initialize Overpress Surface")))
    return -1;

  auto object = std::make_shared<xMeshLabel>(*model, document->NextObjectId());
  object->SetMesh(surface, true);
  object->SetUndercutDirF(dir);
  object->SetUndercutOriginF(centre);
  object->SetColor(GetDefaultObjectColor(kBlockoutModelKind).ToArray());
  AddObjectAndSelect(object);
  return object->GetId();
}

bool xCrownBridgeReconstruction::InitializeCrowns() {
  xDocument* document = GetDocument();
  if (!document) return false;
  std::vector<xMeshLabel*> merged;
  for (const auto& entry : CrownMergedId)
    if (xMeshLabel* crown = FindDocumentMesh(entry.second)) merged.push_back(crown);
  const int surfaceId = InitializeOverpressSurface(merged);

  struct Item {
    int toothId;
    const xMeshLabel* shrink;
    vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
  };
  std::vector<Item> items;
  for (const auto& entry : CrownShrinks)
    if (entry.second)
      if (const xMeshLabel* shrink = entry.second->GetCrownShrinkMesh()) {
        items.push_back({entry.first, shrink});
        shrink->CopyMeshTo(items.back().mesh);
      }
  if (!RunJob(
          [&items] {
            for (Item& item : items) CloseBorderWithPatch(item.mesh);
          },
          QT_TRANSLATE_NOOP("xCrownBridgeReconstruction", "Initialize Crowns"))) {
    // Nothing of the step may stay behind: the surface made for the overpress goes again.
    DeleteObject(surfaceId);
    return false;
  }

  std::vector<std::shared_ptr<xVisualObject>> created;
  std::map<int, int> crownIds;
  for (Item& item : items) {
    // The shrink object's colour stays: the closed crown continues it.
    auto object = std::make_shared<xMeshLabel>(*item.shrink, document->NextObjectId());
    object->SetKind(kCrownKind);
    object->SetMesh(item.mesh, false);
    crownIds[item.toothId] = object->GetId();
    created.push_back(object);
  }
  AddObjectsAndSelect(created);

  Overpress = std::make_unique<xOverpressReconstruction>(GetName(), GetTeethLibraryGuid(), kOverpressKind);
  Overpress->AddTeeth(CopyTeeth());
  Overpress->SetCrownIds(crownIds);
  Overpress->AddObjectId(surfaceId);
  if (const xMeshLabel* antagonist = FindObjectByType(1, -1)) Overpress->AddObjectId(antagonist->GetId());
  return true;
}

bool xCrownBridgeReconstruction::CreateTelescopicAbutments() { return CreateAbutments<xAbutmentTelescopic>(*this); }

bool xCrownBridgeReconstruction::CreateWaxupAbutments() { return CreateAbutments<xAbutmentWaxup>(*this); }

bool xCrownBridgeReconstruction::AreAbutmentsDone() const {
  if (Abutments.empty()) return false;
  for (const auto& entry : Abutments)
    if (!entry.second || !entry.second->HasTempMesh()) return false;
  return true;
}

bool xCrownBridgeReconstruction::CreateAbutmentObjects(bool finish) {
  const AbutmentWarningScope warnings(*this);
  std::vector<std::shared_ptr<xVisualObject>> created;
  for (const auto& entry : Abutments) {
    if (!entry.second) continue;
    // An abutment that cannot make an object is skipped and keeps its id.
    if (std::shared_ptr<xMeshLabel> object = entry.second->CreateMeshObject()) {
      entry.second->SetObjectId(object->GetId());
      created.push_back(object);
    }
  }
  if (created.empty()) {
    Log(QStringLiteral("no abutment could make its object"));
    return false;
  }
  AddObjectsAndSelect(created);
  if (finish)
    for (const auto& entry : Abutments)
      if (entry.second) entry.second->FinishMesh();
  return true;
}

void xCrownBridgeReconstruction::ClearAbutments() { Abutments.clear(); }

void xCrownBridgeReconstruction::DeleteAbutmentObjects() {
  for (const auto& entry : Abutments) {
    if (!entry.second) continue;
    DeleteObject(entry.second->GetObjectId());
    entry.second->SetObjectId(-1);
  }
}
