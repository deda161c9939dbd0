// TBB before Qt: Qt's emit macro breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xCrownShrink.h"

#include "RunCarveBoolean.h"
#include "xBandBottomCrossings.h"
#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCutSelection.h"
#include "xDistanceMapOperations.h"
#include "xImageRowPasses.h"
#include "xImageSmoothing.h"
#include "xIsoSurface.h"
#include "xLineSelection.h"
#include "xLoadProject.h"
#include "xLoopOnSurface.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xMeshRotations.h"
#include "xPillar.h"
#include "xProjectElements.h"
#include "xRunWithProgress.h"
#include "xSaveProject.h"
#include "xScalarFieldCuts.h"

#include <QCoreApplication>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

constexpr int kResultKind = 7;
constexpr int kTempKind = 2;
// The rings of the extension band beyond the margin, and its smoothing.
constexpr int kRingCount = 4;
constexpr float kRingWidth = 0.25f;
constexpr int kRingPasses = 2;
constexpr int kRingWindow = 2;
constexpr int kPasses = 5;
constexpr int kLabelPasses = 5;
constexpr int kPonticSmoothing = 3;
// The shrunk crown ends this far inside the margin line.
constexpr float kTrimInset = -0.05f;
// How far the shrunk crown's rim may lie off the crown and still be laid onto it: about the
// rounding of the map's level surface at the margin.
constexpr double kRimReach = 0.15;
constexpr int kTrimPasses = 1;
constexpr int kTrimWindow = 1;
constexpr double kResampleDistance = 0.025;
constexpr double kPartialSpacing = 0.05;
constexpr float kStripOffset = 0.01f;
constexpr double kTubeProtection = 0.01;
constexpr float kAggressiveness = 5.0f;
constexpr int kSplineKind = 2;
constexpr int kCutAlongDirection = 8;

QString Tr(const char* text) { return QCoreApplication::translate("xCrownShrink", text); }

void Log(const std::string& text, bool stamped) {
  if (xCADLog* log = GetCADLog()) log->Write(text, stamped);
}

vtkSmartPointer<vtkPolyData> CopyWithNormals(vtkPolyData* source) {
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  if (source) {
    CopyMesh(source, copy, false, false);
    if (copy->GetNumberOfPolys() > 0) ComputeMeshNormals(copy);
  }
  return copy;
}

std::unique_ptr<xMeshLabel> NewResultLabel() {
  return std::make_unique<xMeshLabel>(QStringLiteral("Temp"), kResultKind, -1, nullptr, false);
}


// The rim points of mesh moved onto their nearest points of surface, those within reach of it.
// The trim cuts the shrunk surface along the insertion direction where the level surface still
// rounds the crown's corner at the margin (over about one of the map's voxels): its rim there
// hangs below the crown, and the band to the bottom folds back through its last row.  Laid onto
// the crown, the rim has no depth, as at the margin it should not.
void LayRimOntoSurface(vtkPolyData* mesh, vtkPolyData* surface, double reach) {
  if (!mesh->GetPoints() || !surface || surface->GetNumberOfPolys() == 0) return;
  std::vector<std::uint8_t> rim;
  MarkBoundaryPoints(mesh, rim);
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  bool moved = false;
  for (vtkIdType i = 0; i < static_cast<vtkIdType>(rim.size()); ++i) {
    if (!rim[static_cast<size_t>(i)]) continue;
    double p[3], closest[3], distance2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    mesh->GetPoint(i, p);
    locator->FindClosestPoint(p, closest, cell, sub, distance2);
    if (cell < 0 || distance2 > reach * reach) continue;
    mesh->GetPoints()->SetPoint(i, closest);
    moved = true;
  }
  if (moved) {
    mesh->GetPoints()->Modified();
    mesh->Modified();
  }
}

// The pillar's copy for a child shrink: same parameters and placement.
std::shared_ptr<xPillar> CopyPillar(const xPillar& source) {
  auto copy = std::make_shared<xPillar>(nullptr, source.IsPillar());
  copy->SetParams(source.GetParams());
  copy->GetTransform()->SetMatrix(source.GetTransform()->GetMatrix());
  copy->GetCustomTransform()->SetMatrix(source.GetCustomTransform()->GetMatrix());
  copy->GetSlotTransform()->SetMatrix(source.GetSlotTransform()->GetMatrix());
  // The total transform is the copy's live concatenation of the three: setting its matrix would
  // drop them, and later moves of the copy's slot would no longer show.
  copy->ApplyOffset(source.GetAppliedOffset(), source.GetAppliedAxialShift());
  copy->GetTubeBoundaryCurve()->DeepCopy(source.GetTubeBoundaryCurve());
  return copy;
}

// Whether the closed loop, looked at along direction, encloses an area: one that climbs a wall
// and comes back down its own track encloses none.  The cut along the direction would then keep
// nothing, or, where the level surface reaches round the track (a body united into the map beside
// it), whatever lies about it.
bool EnclosesAlong(vtkPolyData* line, const float direction[3]) {
  // The loop's points in order: its first polyline's, or the points as they stand without one.
  vtkNew<vtkPoints> loop;
  vtkCellArray* lines = line ? line->GetLines() : nullptr;
  if (lines && lines->GetNumberOfCells() > 0) {
    vtkNew<vtkIdList> ids;
    lines->GetCellAtId(0, ids);
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) loop->InsertNextPoint(line->GetPoint(ids->GetId(i)));
  } else if (line && line->GetPoints()) {
    loop->DeepCopy(line->GetPoints());
  }
  const vtkIdType n = loop->GetNumberOfPoints();
  if (n < 3) return false;
  double normal[3] = {0, 0, 0}, perimeter = 0.0;
  double p[3], q[3];
  for (vtkIdType i = 0; i < n; ++i) {
    loop->GetPoint(i, p);
    loop->GetPoint((i + 1) % n, q);
    normal[0] += p[1] * q[2] - p[2] * q[1];
    normal[1] += p[2] * q[0] - p[0] * q[2];
    normal[2] += p[0] * q[1] - p[1] * q[0];
    perimeter += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
  }
  const double length = std::sqrt(double(direction[0]) * direction[0] + double(direction[1]) * direction[1] +
                                  double(direction[2]) * direction[2]);
  if (length == 0.0 || perimeter == 0.0) return false;
  const double area = 0.5 * std::abs(normal[0] * direction[0] + normal[1] * direction[1] + normal[2] * direction[2]) / length;
  // A margin round a tooth encloses about a twelfth of its perimeter squared; a line up and back
  // down its own track only the track's width, a quarter of it over the perimeter: nothing.
  return area > 1e-4 * perimeter * perimeter;
}

void FirstPoint(vtkPolyData* lines, float out[3]) {
  out[0] = out[1] = out[2] = 0.0f;
  if (!lines || lines->GetNumberOfPoints() == 0) return;
  double p[3];
  lines->GetPoint(0, p);
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(p[i]);
}

std::string Number(double value) {
  std::ostringstream text;
  text.precision(6);
  text << value;
  return text.str();
}

}  // namespace

xCrownShrink::xCrownShrink()
    : boundaryPoints(vtkSmartPointer<vtkPolyData>::New()),
      crownBottom(vtkSmartPointer<vtkPolyData>::New()),
      crown(vtkSmartPointer<vtkPolyData>::New()),
      resultLabel(NewResultLabel()) {}

xCrownShrink::xCrownShrink(vtkPolyData* crownMesh, vtkPolyData* bottom, bool maxilla_, const float dir[3],
                           bool pontic_, float stitchingOffset)
    : xCrownShrink() {
  maxilla = maxilla_;
  pontic = pontic_;
  StitchingOffset = stitchingOffset;
  if (dir) SetDirection(dir);
  crown = CopyWithNormals(crownMesh);
  if (bottom) crownBottom = CopyWithNormals(bottom);
  if (!pontic) {
    ExtractBoundaryLoops(crownBottom->GetNumberOfPoints() > 0 ? crownBottom.Get() : crown.Get(), boundaryPoints);
    KeepLongestOrShortestLine(boundaryPoints, false);
  } else {
    ComputeSectionCurve();
  }
}

xCrownShrink::~xCrownShrink() = default;

void xCrownShrink::SetDirection(const float value[3]) {
  for (int i = 0; i < 3; ++i) insDir[i] = value[i];
  RotateZToDirection(insDir, insDirPer);
}

void xCrownShrink::ComputeSectionCurve() {
  // A pontic has no bottom: its margin is its cross-section at its centre height.
  if (crown->GetNumberOfPolys() == 0) return;
  double b[6];
  crown->GetBounds(b);
  const double centre = 0.5 * (b[4] + b[5]);
  const double pad = 1.0;
  double box[6] = {b[0] - pad, b[1] + pad, b[2] - pad, b[3] + pad, b[4] - pad, b[5] + pad};
  if (maxilla)
    box[4] = centre;
  else
    box[5] = centre;
  vtkNew<vtkPolyData> cube;
  vtkNew<vtkPoints> points;
  for (int k = 0; k < 8; ++k) points->InsertNextPoint(box[(k & 1) ? 1 : 0], box[(k & 2) ? 3 : 2], box[(k & 4) ? 5 : 4]);
  vtkNew<vtkCellArray> tris;
  const vtkIdType faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces) tris->InsertNextCell(3, f);
  cube->SetPoints(points);
  cube->SetPolys(tris);
  vtkNew<vtkPolyData> thrownAway, edges;
  const BooleanResult cut = RunCarveBoolean(crown, cube, thrownAway, edges, 2, true, "Intersection Curve", false,
                                            false, nullptr, true);
  if (!cut.ok) return;
  CopyMesh(edges, boundaryPoints, true, false);
  KeepLongestOrShortestLine(boundaryPoints, false);
}

void xCrownShrink::GetDirection(float out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = insDir[i];
}

void xCrownShrink::GetDirectionPerpendicular(float out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = insDirPer[i];
}

bool xCrownShrink::HasGeometry() const { return crown->GetNumberOfPoints() > 0; }

vtkPolyData* xCrownShrink::GetInnerMesh() const {
  return crownBottom->GetNumberOfPoints() > 0 ? crownBottom.Get() : nullptr;
}

const xCrownShrink& xCrownShrink::GetInnermost() const {
  const xCrownShrink* shrink = this;
  while (shrink->Secondary) shrink = shrink->Secondary.get();
  return *shrink;
}

xCrownShrink& xCrownShrink::GetInnermost() {
  xCrownShrink* shrink = this;
  while (shrink->Secondary) shrink = shrink->Secondary.get();
  return *shrink;
}

bool xCrownShrink::IsDone() const {
  return ShrinkedId != -1 || GetInnermost().HasShrinkResult();
}

bool xCrownShrink::HasShrinkResult() const {
  if (Secondary) return Secondary->HasShrinkResult();
  return resultLabel->GetNumberOfPoints() > 0;
}

const xCrownShrink* xCrownShrink::FirstShrunk(const std::vector<xCrownShrink*>& shrinks) {
  for (const xCrownShrink* shrink : shrinks)
    if (shrink && shrink->HasShrinkResult()) return &shrink->GetInnermost();
  return nullptr;
}

bool xCrownShrink::HasScrewAccess() const {
  if (Secondary) return Secondary->HasScrewAccess();
  return GetScrewAccessMesh() != nullptr;
}

xMeshLabel* xCrownShrink::GetShrinkResultLabel() const {
  return Secondary ? Secondary->GetShrinkResultLabel() : resultLabel.get();
}

vtkPolyData* xCrownShrink::GetShrinkResultMesh() const { return GetShrinkResultLabel()->GetMesh(); }

void xCrownShrink::ResetShrinkResult() {
  if (Secondary) Secondary->ResetShrinkResult();
  vtkNew<vtkPolyData> empty;
  resultLabel->SetMesh(empty, false);
  resultLabel->GetProtectionMask().clear();
}

void xCrownShrink::MarginLoopOf(vtkPolyData* mesh, vtkPolyData* out) const {
  ExtractBoundaryLoops(mesh, out);
  float first[3];
  FirstPoint(boundaryPoints, first);
  KeepLineNearestPoint(out, first);
}

bool xCrownShrink::Shrink(float shrinkValue, float customShrinkValue, float tubeThickness, QString& message) {
  message.clear();
  ShrinkValue = shrinkValue;
  CustomShrinkValue = customShrinkValue;
  TubeThickness = tubeThickness;
  Log("CrownShrink START", true);
  if (crown->GetNumberOfPolys() == 0) {
    message = Tr("The crown to shrink has no surface.");
    return false;
  }
  bool shrunk = true;
  if (pontic)
    ShrinkPontic();
  else
    shrunk = ShrinkCrown(message);
  Log("CrownShrink END", true);
  return shrunk;
}

void xCrownShrink::ShrinkPontic() {
  // The pontic's own signed map, smoothed, taken at -ShrinkValue: a uniform inward offset.
  vtkNew<vtkImageData> image;
  const float margins[6] = {0, 0, 0, 0, 0, 0};
  const DistanceMapLimits limits = ComputeDistanceMap(crown, image, ShrinkValue + kMapReachPad, true, margins,
                                                      kMapResolution, Tr("Pontic Distance Map"));
  if (limits.second <= 0.0) return;
  FixDistanceSignAlongRows(image, limits.second);
  SmoothImageMasked(image, kPonticSmoothing, nullptr);
  vtkNew<vtkPolyData> work;
  if (!ExtractIsoSurface(image, -ShrinkValue, work)) return;
  ExtractLargestRegion(work, work);
  MakeOrientationConsistent(work, work, true);
  DecimateMesh(work, work, kDecimationRatio, nullptr, true, "Mesh Simplify", kAggressiveness);
  CleanMesh(work, work, false, false, true, "Mesh Clean");
  resultLabel->SetMesh(work, false);
  resultLabel->ProtectBoundary(false);
}

bool xCrownShrink::ShrinkCrown(QString& message) {
  if (!GetDocument()) return true;  // outside a document there is nothing to shrink for
  if (boundaryPoints->GetNumberOfPoints() == 0) {
    ExtractBoundaryLoops(crownBottom->GetNumberOfPoints() > 0 ? crownBottom.Get() : crown.Get(), boundaryPoints);
    KeepLongestOrShortestLine(boundaryPoints, false);
  }
  vtkNew<vtkPolyData> work;
  CopyMesh(crown, work, false, false);
  // The painted areas follow the work mesh through the re-cuts that lay their borders on edges.
  vtkNew<vtkUnsignedCharArray> labels;
  labels->SetName("OrigScalars");
  if (GetShrinkAreas() && GetShrinkAreas()->GetNumberOfTuples() == work->GetNumberOfPoints()) {
    vtkUnsignedCharArray* areas = GetShrinkAreas();
    labels->SetNumberOfComponents(areas->GetNumberOfComponents());
    labels->SetNumberOfTuples(areas->GetNumberOfTuples());
    const std::uint8_t* from = areas->GetPointer(0);
    std::uint8_t* to = labels->GetPointer(0);
    tbb::parallel_for(tbb::blocked_range<vtkIdType>(0, areas->GetNumberOfTuples()),
                      [&](const tbb::blocked_range<vtkIdType>& r) {
                        std::memcpy(to + r.begin(), from + r.begin(), static_cast<size_t>(r.size()));
                      });
    CutMeshByPointLabel(work, labels, 1, kLabelPasses);
    CutMeshByPointLabel(work, labels, 2, kLabelPasses);
  }
  const vtkIdType ownPoints = work->GetNumberOfPoints();
  for (int ring = 0; ring < kRingCount; ++ring) {
    vtkNew<vtkPolyData> loop;
    MarginLoopOf(work, loop);
    BuildLoopBand(work, loop, kRingWidth, ring == 0 ? nullptr : insDir, true, true, kRingPasses, kRingWindow, work);
  }
  vtkNew<vtkPolyData> marginLoops;
  MarginLoopOf(crown, marginLoops);
  const bool withAreas = labels->GetNumberOfTuples() > 0;
  const double direction[3] = {insDir[0], insDir[1], insDir[2]};
  vtkNew<vtkTransform> transform;
  vtkNew<vtkImageData> image;
  if (!ComputeShrinkDistanceMap(work, marginLoops, withAreas ? labels->GetPointer(0) : nullptr,
                                withAreas ? labels->GetNumberOfTuples() : 0, ownPoints, direction, false, kPasses,
                                transform, image, message))
    return false;
  if (const xMeshLabel* minimal = FindDocumentMesh(MinimalThicknessId)) AddMinimalThickness(*minimal, image, transform);
  AddBottomClearance(crownBottom, insDir, image, transform);

  vtkNew<vtkPolyData> result;
  bool failed = false;
  bool leveled = false;
  RunTaskWithProgressDialog([&] { leveled = FinalizeShrink(image, transform, 0.0, result); }, Tr("Shrink Finalize"),
                            &failed);
  if (!failed && leveled && result->GetNumberOfPolys() == 0) {
    // A margin line that climbs and comes back down its own track (a steep die wall drawn on
    // carelessly) encloses nothing: the user has to correct the line, not shrink again.
    message = Tr("The shrunk crown could not be made: its margin line does not enclose the shrunk surface. "
                 "Please check the margin line.");
    return false;
  }
  if (failed || result->GetNumberOfPolys() == 0) {
    message = Tr("The shrunk crown could not be made.");
    return false;
  }

  xPillar* tubePillar = GetRootPillar();
  // The new result replaces the old one and its tube: the pillar's curve describes only a tube
  // this shrink joins.
  if (tubePillar) tubePillar->ClearTubeBoundaryCurve();
  if (tubePillar && TubeThickness > 0.0f) {
    // The booleans need closed bodies: the crown and the shrunk surface are each closed by the
    // bottom, and the tube joins the closed shrunk crown, which then is the result.  The pillar
    // keeps the line where the tube meets the crown.
    vtkNew<vtkPolyData> closedCrown, closedResult, tube;
    CloseOnBottom(crown, false, closedCrown);
    CloseOnBottom(result, true, closedResult);
    QString tubeMessage;
    if (AddScrewAccessTube(closedCrown, *tubePillar, closedResult, tube, tubePillar->GetTubeBoundaryCurve(),
                           tubeMessage)) {
      resultLabel->SetMesh(closedResult, false);
      resultLabel->ProtectBoundary(false);
      resultLabel->ProtectNearMesh(tube, true, kTubeProtection);
      return true;
    }
    message = tubeMessage;  // the crown stays shrunk, without its tube
  }
  resultLabel->SetMesh(result, false);
  resultLabel->ProtectBoundary(false);
  return message.isEmpty();
}

bool xCrownShrink::FinalizeShrink(vtkImageData* image, vtkTransform* transform, double level,
                                  vtkPolyData* result) const {
  vtkNew<vtkPolyData> surface;
  if (!ExtractIsoSurface(image, static_cast<float>(level), surface)) return false;
  if (transform) TransformMesh(surface, transform, false);
  ExtractLargestRegion(surface, surface);
  CleanMesh(surface, surface, false, false, false, "Mesh Clean");
  // The level surface faces as the crown does.
  if (FacingAlong(surface, insDir) * FacingAlong(crown, insDir) < 0.0) FlipTriangles(surface);

  if (!EnclosesAlong(boundaryPoints, insDir)) return true;
  vtkNew<vtkPoints> trim;
  OffsetLoopOnSurface(crown, boundaryPoints.Get(), trim, kTrimInset, nullptr, false, kTrimPasses, kTrimWindow);
  xMeshLabel temp(QStringLiteral("Temp"), kTempKind, -1, surface, false);
  // The cut looks along the insertion direction (against the negated one): the side of the loop
  // it faces is the crown's.
  float along[3] = {insDir[0], insDir[1], insDir[2]};
  vtkNew<vtkPoints> loopOut;
  vtkNew<vtkPolyData> inside;
  temp.CutInsideSplineLoop(trim, kResampleDistance, loopOut, inside, 0.0f, kCutAlongDirection, along, kSplineKind,
                           false, nullptr);
  if (inside->GetNumberOfPolys() > 0) {
    DecimateMesh(inside, result, kDecimationRatio, nullptr, false, "Mesh Simplify", kAggressiveness);
    LayRimOntoSurface(result, crown, kRimReach);
  }
  return true;
}

bool xCrownShrink::CreatePartialShrink(vtkPolyData* loop) {
  if (!pontic) return CreateChildShrink(crown, crownBottom, boundaryPoints);
  if (!loop || loop->GetNumberOfPoints() < 3) return false;
  const vtkIdType points = crown->GetNumberOfPoints();
  Log("CREATE PARTIAL SHRINK " + std::to_string(points), false);
  Log("pBoundaryPoints->GetPoints()->Reset();", false);
  Log("if(mpCrown->GetNumberOfPoints() == " + std::to_string(points) +
          " && mpCrown->GetNumberOfPolys() == " + std::to_string(crown->GetNumberOfPolys()) + ")",
      false);
  Log("{", false);
  vtkNew<vtkPoints> loopPoints;
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    double p[3];
    loop->GetPoint(i, p);
    loopPoints->InsertNextPoint(p);
    Log("\tpBoundaryPoints->GetPoints()->InsertNextPoint(" + Number(p[0]) + ", " + Number(p[1]) + ", " + Number(p[2]) +
            ");",
        false);
  }
  Log("}", false);
  // The next cut first lays the loop onto a thin strip's crossing with the pontic.
  xCutSelection::StripRequested = true;
  xCutSelection::StripOffset = kStripOffset;
  xMeshLabel temp(QStringLiteral("Temp"), kTempKind, -1, crown, false);
  float along[3] = {insDir[0], insDir[1], insDir[2]};
  vtkNew<vtkPoints> loopOut;
  vtkNew<vtkPolyData> inside, outside;
  temp.CutInsideSplineLoop(loopPoints, kPartialSpacing, loopOut, inside, 0.0f, kCutAlongDirection, along,
                           kSplineKind, false, outside);
  xCutSelection::StripRequested = false;
  if (inside->GetNumberOfPolys() == 0 || outside->GetNumberOfPolys() == 0) return false;
  ExtractLargestRegion(inside, inside);
  ExtractLargestRegion(outside, outside);
  CleanMesh(inside, inside, false, false, true, "Mesh Clean");
  CleanMesh(outside, outside, false, false, true, "Mesh Clean");
  vtkNew<vtkPolyData> boundary;
  ExtractBoundaryLoops(outside, boundary);
  double first[3];
  loop->GetPoint(0, first);
  const float start[3] = {float(first[0]), float(first[1]), float(first[2])};
  KeepLineNearestPoint(boundary, start);
  return CreateChildShrink(inside, outside, boundary);
}

bool xCrownShrink::CreateChildShrink(vtkPolyData* childCrown, vtkPolyData* bottom, vtkPolyData* boundary) {
  auto child = std::make_unique<xCrownShrink>(childCrown, bottom, maxilla, insDir, false, StitchingOffset);
  child->MinimalThicknessId = MinimalThicknessId;
  CopyMesh(boundary, child->boundaryPoints, true, false);
  if (pillar) child->pillar = CopyPillar(*pillar);
  child->CreateShrinkAreas(child->crown->GetNumberOfPoints());
  Secondary = std::move(child);
  return true;
}

void xCrownShrink::CloseOnBottom(vtkPolyData* surface, bool stitch, vtkPolyData* out) const {
  vtkNew<vtkPolyData> part;
  part->DeepCopy(surface);
  std::vector<vtkPolyData*> parts{part};
  vtkNew<vtkPolyData> band;
  if (crownBottom->GetNumberOfPolys() > 0) {
    parts.push_back(crownBottom);
    if (stitch) {
      StitchToBottom(part, band);
      if (band->GetNumberOfPolys() > 0) parts.push_back(band);
    }
  }
  vtkNew<vtkPolyData> joined;
  ::AppendMeshes(parts, joined, false, false, false);
  CleanMesh(joined, out, false, false, false, "Mesh Clean");
  MakeOrientationConsistent(out, out, true);
}

void xCrownShrink::StitchToBottom(vtkPolyData* surface, vtkPolyData* band) const {
  // The shrunk surface ends just inside the margin, where the crown comes down onto its bottom:
  // a bare band from its rim can fold back through the surface's last rows there.  Those rows are
  // taken back where the band would pass through them.
  const double direction[3] = {insDir[0], insDir[1], insDir[2]};
  StitchRimsClearOfBottom(crownBottom, surface, direction, band);
}

void xCrownShrink::GetStitchedMesh(vtkPolyData* out) const {
  if (!out) return;
  const xCrownShrink& s = GetInnermost();
  if (!s.HasGeometry()) {
    const xMeshLabel* label = s.GetCrownShrinkMesh();
    if (!label) label = GetCrownShrinkMesh();
    if (label) label->GetWorldMesh(out);
    return;
  }
  vtkPolyData* result = s.resultLabel->GetMesh();
  if (!result || result->GetNumberOfPolys() == 0) {
    // Not shrunk yet: the crown as it is, closed by its bottom.
    std::vector<vtkPolyData*> parts{s.crown};
    if (!s.pontic && s.crownBottom->GetNumberOfPolys() > 0) parts.push_back(s.crownBottom);
    vtkNew<vtkPolyData> joined;
    ::AppendMeshes(parts, joined, false, false, false);
    CopyMesh(joined, out, false, false);
    return;
  }
  // A crown with its screw-access tube was closed on its bottom for the tube's booleans.
  if (s.pontic || s.crownBottom->GetNumberOfPolys() == 0 || !HasBoundaryEdges(result)) {
    CopyMesh(result, out, false, false);
    return;
  }
  // The trim and the lightening of the shrunk surface can leave pinholes beside its rim (with an
  // edge of three triangles among them).  Only the rim is stitched to the bottom, so they would
  // stay holes in the shrunk crown and in the unit bridge made of it.
  vtkNew<vtkPolyData> surface;
  CopyMesh(result, surface, false, false);
  ClosePinholesBesideRim(surface);
  vtkNew<vtkPolyData> band;
  s.StitchToBottom(surface, band);
  std::vector<vtkPolyData*> parts{surface, s.crownBottom, band};
  vtkNew<vtkPolyData> joined;
  ::AppendMeshes(parts, joined, false, false, false);
  // The band runs from the bottom's rim: the whole turns to face outward.
  MakeOrientationConsistent(joined, joined, true);
  CopyMesh(joined, out, false, false);
}

xMeshLabel* xCrownShrink::GetCrownShrinkMesh() const { return FindDocumentMesh(CrownShrinkId); }

xMeshLabel* xCrownShrink::GetScrewAccessMesh() const { return FindDocumentMesh(ScrewAccessId); }

xMeshLabel* xCrownShrink::GetShrinkedMesh() const { return FindDocumentMesh(ShrinkedId); }

void xCrownShrink::AppendMeshes(std::vector<xVisualObject*>& objects) const {
  for (xMeshLabel* label : {GetCrownShrinkMesh(), GetScrewAccessMesh(), GetShrinkedMesh()})
    if (label) objects.push_back(label);
}

QDomElement xCrownShrink::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  QDomElement element = doc.createElement(QStringLiteral("CrownShrink"));
  parent.appendChild(element);
  WriteShrinkKeys(doc, element, project);
  // A shrink without geometry (read from an older project) writes no meshes.
  const bool withGeometry = project && HasGeometry();
  if (withGeometry || resultLabel->GetNumberOfPoints() > 0) resultLabel->WriteData(doc, element, project);
  WriteArray32(doc, element, QStringLiteral("InsDir"), insDir, 3);
  WriteArray32(doc, element, QStringLiteral("InsDirPer"), insDirPer, 3);
  const char flags[2] = {pontic ? char(1) : char(0), maxilla ? char(1) : char(0)};
  WriteBytes(doc, element, QStringLiteral("Pontic"), &flags[0], 1);
  WriteBytes(doc, element, QStringLiteral("Maxilla"), &flags[1], 1);
  WriteArray32(doc, element, QStringLiteral("MinimalThicknessId"), &MinimalThicknessId, 1);
  WriteArray32(doc, element, QStringLiteral("CrownShrinkId"), &CrownShrinkId, 1);
  WriteArray32(doc, element, QStringLiteral("ScrewAccessId"), &ScrewAccessId, 1);
  if (withGeometry) {
    WriteLinesElement(doc, element, QStringLiteral("BoundaryPoints"), boundaryPoints, project);
    WritePolyDataElement(doc, element, QStringLiteral("CrownBottom"), crownBottom, project);
    WritePolyDataElement(doc, element, QStringLiteral("Crown"), crown, project);
  }
  if (Secondary) Secondary->WriteData(doc, element, project);
  if (pillar) pillar->WriteData(doc, element, project);
  return element;
}

bool xCrownShrink::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  bool ok = true;
  if (ReadShrinkKey(element, project, ok)) return ok;
  if (tag == QLatin1String("CrownShrinkId")) return ReadValues(element, &CrownShrinkId, 1, 4);
  if (tag == QLatin1String("MinimalThicknessId")) return ReadValues(element, &MinimalThicknessId, 1, 4);
  if (tag == QLatin1String("ScrewAccessId")) return ReadValues(element, &ScrewAccessId, 1, 4);
  if (tag == QLatin1String("InsDir") || tag == QLatin1String("Direction")) {
    float value[3];
    if (!ReadValues(element, value, 3, 4)) return false;
    SetDirection(value);
    return true;
  }
  if (tag == QLatin1String("InsDirPer")) return ReadValues(element, insDirPer, 3, 4);
  if (tag == QLatin1String("Maxilla") || tag == QLatin1String("Pontic")) {
    char on = 0;
    if (!ReadValues(element, &on, 1, 1)) return false;
    (tag == QLatin1String("Maxilla") ? maxilla : pontic) = on != 0;
    return true;
  }
  if (tag == QLatin1String("BoundaryPoints")) {
    auto lines = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadLinesAt(element, lines)) return false;
    boundaryPoints = lines;
    return true;
  }
  const bool isBottom = tag == QLatin1String("CrownBottom") || tag == QLatin1String("InnerMesh");
  if (isBottom || tag == QLatin1String("Crown") || tag == QLatin1String("OuterMesh")) {
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    if (!project || !project->ReadPolyDataAt(element, mesh)) return false;
    if (mesh->GetNumberOfPolys() > 0) UpdateMeshNormals(mesh);
    (isBottom ? crownBottom : crown) = mesh;
    return true;
  }
  if (tag == QLatin1String("MeshLabel")) {
    resultLabel = std::make_unique<xMeshLabel>();
    return ReadChildren(resultLabel.get(), element, project, true);
  }
  if (tag == QLatin1String("CrownShrink")) {
    Secondary = std::make_unique<xCrownShrink>();
    return ReadChildren(Secondary.get(), element, project, false);
  }
  if (tag == QLatin1String("Pillar")) {
    pillar = std::make_shared<xPillar>(nullptr, true);
    return ReadChildren(pillar.get(), element, project, true);
  }
  // The working copies of older records: the shrink is made afresh from the crown.
  if (tag == QLatin1String("WorkMesh") || tag == QLatin1String("WorkProtection")) return true;
  return ReadChildren(this, element, project, false);
}
