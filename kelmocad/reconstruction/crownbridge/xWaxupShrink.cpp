// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xWaxupShrink.h"

#include "RunCarveBoolean.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCutSelection.h"
#include "xDocument.h"
#include "xIsoSurface.h"
#include "xLineSelection.h"
#include "xLoadProject.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshOffsetJob.h"
#include "xMeshRegions.h"
#include "xPillar.h"
#include "xProjectElements.h"
#include "xReconstructionBottom.h"
#include "xRunWithProgress.h"
#include "xSaveProject.h"
#include "xWaxupStitcher.h"
#include "xScalarFieldCuts.h"

#include <QCoreApplication>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int kWorkKind = 7;
constexpr int kBridgeMergedKind = 8;
constexpr int kLabelPasses = 5;
constexpr int kExtrudeLayers = 5;
constexpr int kMapPasses = 5;
constexpr float kMaxDecimation = 0.9f;
constexpr float kAggressiveness = 5.0f;
// The cut modes that keep the part above the loop (lower jaw) or below it (upper jaw).
constexpr int kKeepHigher = 2;
constexpr int kKeepLower = 3;
constexpr double kTubeProtection = 0.01;
constexpr double kStitchProtection = 0.0001;

QString Tr(const char* text) { return QCoreApplication::translate("xWaxupShrink", text); }

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text, true);
}


// The polylines of lines, each as its ordered points.
std::vector<vtkSmartPointer<vtkPoints>> LinePoints(vtkPolyData* lines) {
  std::vector<vtkSmartPointer<vtkPoints>> out;
  vtkCellArray* cells = lines ? lines->GetLines() : nullptr;
  if (!cells) return out;
  vtkNew<vtkIdList> ids;
  cells->InitTraversal();
  while (cells->GetNextCell(ids)) {
    auto points = vtkSmartPointer<vtkPoints>::New();
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) points->InsertNextPoint(lines->GetPoint(ids->GetId(i)));
    out.push_back(points);
  }
  return out;
}

// piece := the region of mesh nearest loop i's first point; others := the regions nearest the
// other loops' first points (what lies under no loop goes, as a cut would drop it).
void SplitAtLoop(vtkPolyData* mesh, const std::vector<vtkSmartPointer<vtkPoints>>& loops, size_t i,
                 vtkPolyData* piece, vtkPolyData* others) {
  const auto nearest = [&](size_t k) {
    double p[3];
    loops[k]->GetPoint(0, p);
    const float at[3] = {float(p[0]), float(p[1]), float(p[2])};
    std::vector<std::int64_t> labels(size_t(mesh->GetNumberOfCells()), -1);
    std::vector<RegionInfo> regions;
    return std::make_pair(LabelRegions(mesh, labels, regions, at), labels);
  };
  const auto [own, labels] = nearest(i);
  ExtractLabelledCells(mesh, labels, own, piece);
  std::set<std::int32_t> kept;
  for (size_t k = 0; k < loops.size(); ++k)
    if (k != i && loops[k]->GetNumberOfPoints() > 0) kept.insert(nearest(k).first);
  kept.erase(own);
  std::vector<vtkSmartPointer<vtkPolyData>> parts;
  std::vector<vtkPolyData*> raw;
  for (std::int32_t label : kept) {
    if (label < 0) continue;
    parts.push_back(vtkSmartPointer<vtkPolyData>::New());
    ExtractLabelledCells(mesh, labels, label, parts.back());
    raw.push_back(parts.back());
  }
  if (!raw.empty()) ::AppendMeshes(raw, others, false, false, false);
}

}  // namespace

xWaxupShrink::xWaxupShrink()
    : workLabel(std::make_unique<xMeshLabel>(QStringLiteral("Temp"), kWorkKind, -1, nullptr, false)) {}

xWaxupShrink::xWaxupShrink(const Bottoms& given, int waxupId, float stitchingOffset) : xWaxupShrink() {
  bottoms = given;
  WaxupId = waxupId;
  StitchingOffset = stitchingOffset;
  if (vtkPolyData* waxup = GetSourceMesh()) CreateShrinkAreas(waxup->GetNumberOfPoints());
}

xWaxupShrink::~xWaxupShrink() = default;

xMeshLabel* xWaxupShrink::GetWaxupLabel() const {
  xDocument* document = GetDocument();
  return document ? document->FindMeshLabelById(WaxupId) : nullptr;
}

vtkPolyData* xWaxupShrink::GetSourceMesh() const {
  xMeshLabel* label = GetWaxupLabel();
  return label ? label->GetMesh() : nullptr;
}

bool xWaxupShrink::HasWorkMesh() const { return workLabel->GetMesh() && workLabel->GetMesh()->GetNumberOfPoints() > 0; }

void xWaxupShrink::ResetWorkMesh() {
  vtkNew<vtkPolyData> empty;
  workLabel->SetMesh(empty, false);
}

void xWaxupShrink::MarginLoops(vtkPolyData* work, vtkPolyData* out) const {
  vtkNew<vtkPolyData> all;
  ExtractBoundaryLoops(work, all);
  std::vector<vtkSmartPointer<vtkPolyData>> kept;
  for (const auto& entry : bottoms) {
    if (!entry.second) continue;
    vtkNew<vtkPolyData> rim;
    entry.second->BuildMesh(rim);
    if (rim->GetNumberOfPoints() == 0) continue;
    double p[3];
    rim->GetPoint(0, p);
    const float first[3] = {float(p[0]), float(p[1]), float(p[2])};
    auto loop = vtkSmartPointer<vtkPolyData>::New();
    CopyMesh(all, loop, true, false);
    KeepLineNearestPoint(loop, first);
    kept.push_back(loop);
  }
  std::vector<vtkPolyData*> parts;
  for (const auto& loop : kept) parts.push_back(loop);
  if (parts.empty()) return;
  ::AppendMeshes(parts, out, true, true, false);
}

bool xWaxupShrink::CreateShrink(float shrinkValue, float customShrinkValue, float tubeThickness, QString& message) {
  message.clear();
  ShrinkValue = shrinkValue;
  CustomShrinkValue = customShrinkValue;
  TubeThickness = tubeThickness;
  xMeshLabel* waxup = GetWaxupLabel();
  if (!waxup || !waxup->GetMesh() || waxup->GetMesh()->GetNumberOfPolys() == 0) {
    message = Tr("There is no waxup to shrink.");
    return false;
  }
  // The bottoms give the shrink its direction; without them the direction would be zero and the
  // map's frame undefined.
  double d[3] = {0.0, 0.0, 0.0};
  for (const auto& entry : bottoms) {
    if (!entry.second) continue;
    double dir[3];
    if (!entry.second->GetCreatedInsertDirection(dir)) continue;
    for (int k = 0; k < 3; ++k) d[k] += static_cast<double>(static_cast<float>(dir[k]));
  }
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(length > 0.0) || !std::isfinite(length)) {
    message = Tr("The waxup can only be shrunk onto crown bottoms: create the crown bottoms first.");
    return false;
  }
  for (double& v : d) v /= length;
  Log("WaxupShrink START");

  vtkNew<vtkPolyData> work;
  waxup->GetWorldMesh(work);
  // The painted areas follow the work mesh through the re-cuts that lay their borders on edges.
  vtkNew<vtkUnsignedCharArray> labels;
  labels->SetName("OrigScalars");
  if (vtkUnsignedCharArray* areas = GetShrinkAreas()) {
    labels->SetNumberOfComponents(areas->GetNumberOfComponents());
    labels->SetNumberOfTuples(areas->GetNumberOfTuples());
    const std::uint8_t* from = areas->GetPointer(0);
    std::uint8_t* to = labels->GetPointer(0);
    tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, areas->GetNumberOfTuples() * areas->GetNumberOfComponents()),
                      [&](const tbb::blocked_range<vtkIdType>& r) {
                        std::memcpy(to + r.begin(), from + r.begin(), static_cast<size_t>(r.size()));
                      });
    CutMeshByPointLabel(work, labels, 1, kLabelPasses);
    CutMeshByPointLabel(work, labels, 2, kLabelPasses);
  }

  vtkNew<vtkPolyData> loops;
  MarginLoops(work, loops);
  const vtkIdType ownPoints = work->GetNumberOfPoints();
  const float direction[3] = {float(d[0]), float(d[1]), float(d[2])};
  xMeshOffsetJob extrude(work, direction, kMapReachPad, false, xMeshOffsetJob::AllLoops, kExtrudeLayers);
  extrude.SetBoundary(loops);
  bool extruded = false;
  RunTaskWithProgressDialog([&] { extruded = extrude.Run(false); }, Tr("Extrude Mesh"));
  if (!extruded) Log("WaxupShrink: the margin loops were not extruded");

  const bool withAreas = labels->GetNumberOfTuples() > 0;
  vtkNew<vtkTransform> transform;
  vtkNew<vtkImageData> image;
  if (!ComputeShrinkDistanceMap(work, loops, withAreas ? labels->GetPointer(0) : nullptr,
                                withAreas ? labels->GetNumberOfTuples() : 0, ownPoints, d, true, kMapPasses, transform,
                                image, message)) {
    Log("WaxupShrink END");
    return false;
  }
  for (const auto& entry : bottoms)
    if (entry.second)
      if (const xMeshLabel* minimal = entry.second->GetMinimalThicknessMesh())
        AddMinimalThickness(*minimal, image, transform);
  vtkNew<vtkPolyData> shrunk;
  if (!ExtractIsoSurface(image, 0.0f, shrunk) || shrunk->GetNumberOfPolys() == 0) {
    message = Tr("The shrunk waxup could not be made.");
    Log("WaxupShrink END");
    return false;
  }
  TransformMesh(shrunk, transform, false);
  // The level surface faces as the waxup does.
  vtkNew<vtkPolyData> waxupWorld;
  waxup->GetWorldMesh(waxupWorld);
  if (FacingAlong(shrunk, d) * FacingAlong(waxupWorld, d) < 0.0) FlipTriangles(shrunk);

  // Back to the waxup's own triangle count: a ratio under 0 removes nothing.
  const double waxupCells = static_cast<double>(waxup->GetMesh()->GetNumberOfCells());
  const double ratio = std::min<double>(kMaxDecimation, 1.0 - waxupCells / double(shrunk->GetNumberOfPolys()));
  if (ratio > 0.0) DecimateMesh(shrunk, shrunk, static_cast<float>(ratio), nullptr, true, "Mesh Simplify", kAggressiveness);

  const std::vector<vtkSmartPointer<vtkPoints>> profiles = LinePoints(loops);
  const int mode = waxup->IsMaxilla() ? kKeepLower : kKeepHigher;
  for (size_t i = 0; i < profiles.size(); ++i) {
    // A cut keeps one connected part: a waxup of one piece per tooth is cut piece by piece, the
    // pieces under the other loops kept as they are.
    vtkNew<vtkPolyData> piece, others;
    SplitAtLoop(shrunk, profiles, i, piece, others);
    xCutSelection cut(piece, piece, nullptr, profiles[i], mode);
    const QString title = QStringLiteral("%1(%2/%3)").arg(Tr("Cut Profile")).arg(i + 1).arg(profiles.size());
    bool cutDone = false;
    RunTaskWithProgressDialog([&] { cutDone = cut.CutMeshInsideLoop(false); }, title);
    if (!cutDone) Log("WaxupShrink: profile " + std::to_string(i + 1) + " cut nothing");
    std::vector<vtkPolyData*> parts{piece, others};
    ::AppendMeshes(parts, shrunk, false, false, false);
  }

  workLabel->SetMesh(shrunk, false);
  std::vector<vtkSmartPointer<vtkPolyData>> tubes;
  if (TubeThickness > 0.0f && !pillars.empty()) {
    // The booleans need closed bodies, and both waxups are open at their margins: each is closed
    // onto the bottoms (as the stitch does), and the tubes join the closed shrunk waxup, which then
    // is the result; the stitch takes a closed result as it is.
    vtkNew<vtkPolyData> closedWaxup, closedShrunk;
    xWaxupStitcher(waxup, bottoms).CutAtBottoms(closedWaxup, false);
    xWaxupStitcher(workLabel.get(), bottoms).CutAtBottoms(closedShrunk, false);
    for (const auto& entry : pillars) {
      if (!entry.second) continue;
      auto tube = vtkSmartPointer<vtkPolyData>::New();
      entry.second->ClearTubeBoundaryCurve();  // it describes only a tube this shrink joins
      QString tubeMessage;
      if (AddScrewAccessTube(closedWaxup, *entry.second, closedShrunk, tube, entry.second->GetTubeBoundaryCurve(),
                             tubeMessage))
        tubes.push_back(tube);
      else if (message.isEmpty())
        message = tubeMessage;  // the waxup stays shrunk, without that tube
    }
    if (!tubes.empty()) shrunk->DeepCopy(closedShrunk);
  }
  workLabel->SetMesh(shrunk, false);
  workLabel->ProtectBoundary(false);
  for (const auto& tube : tubes) workLabel->ProtectNearMesh(tube, true, kTubeProtection);
  Log("WaxupShrink END");
  return true;
}

std::shared_ptr<xMeshLabel> xWaxupShrink::CreateWaxupStitch() {
  xDocument* document = GetDocument();
  xMeshLabel* waxup = GetWaxupLabel();
  if (!document || !waxup || !HasWorkMesh()) return nullptr;
  // The shrunk waxup closed onto the bottoms without minimal thickness.
  vtkNew<vtkPolyData> stitched;
  CrossingTeeth.clear();
  if (HasBoundaryEdges(workLabel->GetMesh())) {
    RunTaskWithProgressDialog(
        [&] {
          xWaxupStitcher stitcher(workLabel.get(), bottoms);
          stitcher.CutAtBottoms(stitched, false);
          CrossingTeeth = stitcher.CrossingTeeth;
        },
        Tr("Waxup Stitch"));
  } else {
    workLabel->GetWorldMesh(stitched);  // closed onto the bottoms already, with its screw-access tubes
  }
  for (const auto& entry : pillars) {
    if (!entry.second) continue;
    entry.second->ApplyOffset(0.0f);
    vtkNew<vtkPolyData> channel;
    entry.second->GetMesh(channel);
    // A failed boolean leaves the stitched waxup as it was.
    RunCarveBoolean(stitched, channel, stitched, nullptr, 2, true, "Screw Access", false, false, nullptr, true);
  }
  auto label = std::make_shared<xMeshLabel>(*waxup, document->NextObjectId());
  label->SetKind(kBridgeMergedKind);
  const xColor c = GetDefaultObjectColor(kBridgeMergedKind);
  label->SetColor({c.r, c.g, c.b, 1.0f});
  label->SetMesh(stitched, true);
  vtkNew<vtkPolyData> kept;
  workLabel->ExtractMarkedRegion(kept, false, true, false);
  label->ProtectNearMesh(kept, false, kStitchProtection);
  for (const auto& entry : bottoms) {
    if (!entry.second) continue;
    if (xMeshLabel* created = entry.second->GetCreatedMesh()) {
      vtkNew<vtkPolyData> world;
      created->GetWorldMesh(world);
      label->ProtectNearMesh(world, true, kStitchProtection);
    }
  }
  return label;
}

QDomElement xWaxupShrink::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("WaxupShrink"));
  parent.appendChild(element);
  WriteShrinkKeys(doc, element, project);
  WriteArray32(doc, element, QStringLiteral("WaxupId"), &WaxupId, 1);
  // The shrunk waxup with its sculpting is what makes the shrink defined: a project reopened at
  // or after the "Shrink" step goes back to it and on again as it was left.
  if (HasWorkMesh()) workLabel->WriteData(doc, element, project);
  return element;
}

bool xWaxupShrink::ReadData(const QDomElement& element, xLoadProject* project) {
  bool ok = true;
  if (ReadShrinkKey(element, project, ok)) return ok;
  if (element.tagName() == QLatin1String("WaxupId")) return ReadValues(element, &WaxupId, 1, 4);
  if (element.tagName() == QLatin1String("MeshLabel")) {
    auto read = std::make_unique<xMeshLabel>();
    if (!ReadChildren(read.get(), element, project, true)) return false;
    workLabel = std::move(read);
    return true;
  }
  return ReadChildren(this, element, project, false);
}
