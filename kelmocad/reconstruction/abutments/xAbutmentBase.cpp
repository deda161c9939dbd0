#include "xAbutmentBase.h"

#include "xAbutmentNotch.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"
#include "TMeshBoolean.h"
#include "xBooleanOperandNames.h"
#include "xBottomSurface.h"
#include "xBoundaryStitcher.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBottom.h"
#include "xLoadProject.h"
#include "xMeshCleaning.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xMeshMerging.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xMeshRotations.h"
#include "xPillar.h"
#include "xProjectElements.h"
#include "xReconstructionBottom.h"
#include "xRunWithProgress.h"
#include "xSaveProject.h"
#include "xSignedVolume.h"
#include "xSupportBottom.h"
#include "xToothInfo.h"
#include "xTopOnBottom.h"
#include "xSoundOperandsBoolean.h"
#include "xTubeImprint.h"

#include <QObject>
#include <QString>

#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticCellLocator.h>
#include <vtkTransform.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The clearances (mm) a top dipping under its bottom is trimmed with, in turn, until the joined
// body is sound: none first, then a few hundredths to a fifth of a millimetre.
constexpr double kTrimClearances[] = {0.0, 0.02, 0.05, 0.1, 0.2};

// Closed and free of self-intersections, a body the booleans take; when even the untrimmed join
// was open (the holes came with the bottom), at least free of self-intersections.
bool IsSoundAsItsBottomAllows(vtkPolyData* body, bool closable) {
  const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(body);
  return !info.selfIntersecting && (info.closed || !closable);
}

// The area of the mesh's triangles.
double Area(vtkPolyData* mesh) {
  double area = 0.0;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  double p[3][3];
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    if (count != 3) continue;
    for (int k = 0; k < 3; ++k) mesh->GetPoint(ids[k], p[k]);
    area += vtkTriangle::TriangleArea(p[0], p[1], p[2]);
  }
  return area;
}

// The area of the triangles of mesh whose middles lie on surface (within 1e-4).
double AreaOnSurface(vtkPolyData* mesh, vtkPolyData* surface) {
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  double area = 0.0;
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  double p[3][3];
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    if (count != 3) continue;
    for (int k = 0; k < 3; ++k) mesh->GetPoint(ids[k], p[k]);
    const double middle[3] = {(p[0][0] + p[1][0] + p[2][0]) / 3, (p[0][1] + p[1][1] + p[2][1]) / 3,
                              (p[0][2] + p[1][2] + p[2][2]) / 3};
    double closest[3], distance2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    locator->FindClosestPoint(middle, closest, cell, sub, distance2);
    if (cell >= 0 && distance2 <= 1e-8) area += vtkTriangle::TriangleArea(p[0], p[1], p[2]);
  }
  return area;
}

// True when the triangles of mesh round its point nearest to the top's highest point (along
// direction) face along direction, as the outside of an abutment's top does there.
bool FacesOutwardAtTopsApex(vtkPolyData* mesh, vtkPolyData* top, const double direction[3]) {
  vtkIdType apex = -1;
  double highest = -1e300;
  for (vtkIdType i = 0; i < top->GetNumberOfPoints(); ++i) {
    const double h = vtkMath::Dot(top->GetPoint(i), direction);
    if (h > highest) highest = h, apex = i;
  }
  if (apex < 0) return true;
  double at[3];
  top->GetPoint(apex, at);
  mesh->BuildLinks();
  const vtkIdType nearest = mesh->FindPoint(at);
  if (nearest < 0) return true;
  vtkNew<vtkIdList> cells;
  mesh->GetPointCells(nearest, cells);
  double sum[3] = {0, 0, 0};
  for (vtkIdType c = 0; c < cells->GetNumberOfIds(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(cells->GetId(c), count, ids);
    if (count != 3) continue;
    double p[3][3], n[3];
    for (int k = 0; k < 3; ++k) mesh->GetPoint(ids[k], p[k]);
    vtkTriangle::ComputeNormalDirection(p[0], p[1], p[2], n);  // length: twice the area
    for (int k = 0; k < 3; ++k) sum[k] += n[k];
  }
  return vtkMath::Dot(sum, direction) >= 0.0;
}

// body := the volume of the joined abutment (closed, crossing itself) that lies outside its
// bottom: the join turned so that the top faces outward, then the region it winds round once.
// False, body untouched, when that region cannot be told.
bool KeepVolumeOutsideBottom(vtkPolyData* whole, vtkPolyData* top, const double direction[3], vtkPolyData* body) {
  vtkNew<vtkPolyData> oriented;
  oriented->DeepCopy(whole);
  if (!FacesOutwardAtTopsApex(oriented, top, direction)) FlipTriangles(oriented);
  vtkNew<vtkPolyData> kept;
  if (KeepWoundVolume(oriented, kept) != xSelfIntersectionOutcome::kRemoved || kept->GetNumberOfPolys() == 0)
    return false;
  body->DeepCopy(kept);
  return true;
}

// The FDI name of the tooth the bottom is made for; empty when it has none.
QString ToothOf(const xReconstructionBottom* bottom) {
  const xToothInfo* tooth = nullptr;
  if (const auto* crown = dynamic_cast<const xCrownBottom*>(bottom)) tooth = crown->GetTooth();
  else if (const auto* support = dynamic_cast<const xSupportBottom*>(bottom)) tooth = support->GetToothInfo();
  return tooth ? tooth->GetFDIName() : QString();
}

vtkSmartPointer<vtkPolyData> NewMesh() { return vtkSmartPointer<vtkPolyData>::New(); }

// Exactly count values of T, taken only when the element holds them all: a short value leaves the
// field as it was instead of half overwritten.
template <class T>
bool ReadExact(const QDomElement& element, T* target, int count) {
  T values[16];
  if (count > 16 || !xSerialize::ReadValues(element, values, count, int(sizeof(T)))) return false;
  for (int i = 0; i < count; ++i) target[i] = values[i];
  return true;
}

// An earlier project's notch: an element holding "Sizes" (Thickness, Width, Height, Roundness as
// four floats), "Subtract" (one int32) and "Transform" (16 doubles).  Such projects name it
// "Notch", and for a while "AbutmentNotch" with that same inside.
bool IsOldNotchRecord(const QDomElement& element) {
  return element.tagName() == QLatin1String("Notch") || !element.firstChildElement(QStringLiteral("Sizes")).isNull();
}

std::unique_ptr<xAbutmentNotch> ReadOldNotch(const QDomElement& element) {
  float sizes[4] = {1.f, 3.f, 4.f, 0.5f};
  std::int32_t subtract = 1;
  double matrix[16];
  vtkMatrix4x4::Identity(matrix);
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    const QString tag = child.tagName();
    const bool ok = tag == QLatin1String("Sizes")       ? ReadExact(child, sizes, 4)
                    : tag == QLatin1String("Subtract")  ? ReadExact(child, &subtract, 1)
                    : tag == QLatin1String("Transform") ? ReadExact(child, matrix, 16)
                                                        : true;
    if (!ok) return nullptr;
  }
  auto read = std::make_unique<xAbutmentNotch>();
  xAbutmentNotchParameters values;
  values.Thickness = sizes[0];
  values.Width = sizes[1];
  values.Height = sizes[2];
  values.Roundness = sizes[3];
  values.Subtract = subtract ? 1 : 0;
  read->SetParameters(values);
  vtkNew<vtkMatrix4x4> placement;
  placement->DeepCopy(matrix);
  // A placement that is not finite is not taken: the notch stays at the abutment's origin.
  read->SetTransformMatrix(placement);
  return read;
}

// The notch's surface placed on the abutment (world coordinates) and refined, so the boolean's
// crossing curve follows the abutment's own resolution; empty without a notch.
void NotchWorldMesh(const xAbutmentNotch* notch, vtkPolyData* out) {
  out->Initialize();
  if (notch) notch->GetWorldMesh(out);
}

}  // namespace

xAbutmentBase::xAbutmentBase(xReconstructionBottom* bottom_, int screwAccessId)
    : bottom(bottom_),
      workLabel(std::make_shared<xMeshLabel>(QStringLiteral("Temp"), kShrinkedKind, -1, NewMesh(), false)),
      shrunkMesh(NewMesh()),
      notchCurve(NewMesh()),
      mergedTopMesh(NewMesh()),
      ScrewAccessId(screwAccessId) {}

xAbutmentBase::~xAbutmentBase() = default;

void xAbutmentBase::GetInsDir(double out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = InsDir[k];
}

void xAbutmentBase::GetInsDirPer(double out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = InsDirPer[k];
}

void xAbutmentBase::SetInsertionFrame(const double dir[3]) {
  for (int k = 0; k < 3; ++k) InsDir[k] = dir[k];
  if (!(vtkMath::Normalize(InsDir) > 0.0)) InsDir[0] = InsDir[1] = 0.0, InsDir[2] = 1.0;
  const float f[3] = {float(InsDir[0]), float(InsDir[1]), float(InsDir[2])};
  float x[3];
  RotateZToDirection(f, x);
  for (int k = 0; k < 3; ++k) InsDirPer[k] = x[k];
}

void xAbutmentBase::SetNotch(std::unique_ptr<xAbutmentNotch> value) {
  if (value.get() == notch.get()) {
    (void)value.release();  // the held notch handed in again: it stays, owned once
    return;
  }
  notch = std::move(value);
}

void xAbutmentBase::ResetNotch() { notch.reset(); }

xMeshLabel* xAbutmentBase::GetAbutmentMesh() const { return FindDocumentMesh(ShrinkedId); }

xMeshLabel* xAbutmentBase::GetScrewAccessMesh() const { return FindDocumentMesh(ScrewAccessId); }

void xAbutmentBase::AppendAbutmentMesh(xObjectsGroup::Objects& list) const {
  if (xMeshLabel* label = GetAbutmentMesh()) list.emplace_back(label, 0);
}

vtkPolyData* xAbutmentBase::GetWorkMesh() const { return workLabel ? workLabel->GetMesh() : nullptr; }

bool xAbutmentBase::HasTempMesh() const {
  vtkPolyData* mesh = GetWorkMesh();
  return mesh && mesh->GetNumberOfPoints() > 0;
}

bool xAbutmentBase::MergeWithBottom(vtkPolyData* top, vtkPolyData* out) {
  if (!bottom || !top || !out) return false;
  vtkNew<vtkPolyData> surface;
  bottom->BuildSurface(surface);
  if (surface->GetNumberOfPolys() == 0) return false;
  // One ring of triangles along the rim goes: the band then starts on a clean edge.
  RemoveBoundaryTriangles(top);
  MergeCoincidentPointsInPlace(top, false);
  vtkNew<vtkPolyData> mergedTop, whole;
  if (!JoinTopToSurface(top, surface, mergedTop, whole)) return false;
  // A top whose foot dips under the bottom folds back through it along the band: the body meant
  // stands on the bottom, so top and bottom are trimmed where they pass each other and joined
  // again.  The first join stays when that does not give a sound body either.  A bottom with
  // holes inside its margin leaves both bodies open: the trimmed one is then taken when it no
  // longer crosses itself, or the flare would stand out of the merged top that the crowns on the
  // abutment are seated on.
  // Where the trimmed top still passes just over the bottom the band between them folds: the top
  // is then trimmed again, keeping a little clearance over the bottom, until the body is sound;
  // at each clearance first as it is, then a ring wider round triangles crossing a steep wall.
  double kept = 1.0;
  const TMeshBoolean::SurfaceInfo first = TMeshBoolean::Inspect(whole);
  if (first.selfIntersecting) {
    for (int attempt = 0; attempt < 2 * int(std::size(kTrimClearances)); ++attempt) {
      const double clearance = kTrimClearances[attempt / 2];
      vtkNew<vtkPolyData> trimmedTop, trimmedSurface, trimmedMergedTop, trimmedWhole;
      trimmedTop->DeepCopy(top);
      trimmedSurface->DeepCopy(surface);
      if (!TrimTopOntoBottom(trimmedTop, trimmedSurface, InsDir, clearance, attempt % 2) ||
          !JoinTopToSurface(trimmedTop, trimmedSurface, trimmedMergedTop, trimmedWhole) ||
          !IsSoundAsItsBottomAllows(trimmedWhole, first.closed))
        continue;
      const double designed = Area(top);
      if (designed > 0.0) kept = Area(trimmedTop) / designed;
      top->DeepCopy(trimmedTop);
      mergedTop->DeepCopy(trimmedMergedTop);
      whole->DeepCopy(trimmedWhole);
      break;
    }
  }
  NoteKeptTopShare(kept);
  mergedTopMesh->DeepCopy(mergedTop);
  out->DeepCopy(whole);
  return true;
}

bool xAbutmentBase::KeepJoinOutsideBottom(vtkPolyData* top, vtkPolyData* joined) {
  if (!top || !joined || !TMeshBoolean::Inspect(joined).selfIntersecting) return false;
  vtkNew<vtkPolyData> body;
  if (!KeepVolumeOutsideBottom(joined, top, InsDir, body)) return false;
  const double designed = Area(top);
  NoteKeptTopShare(designed > 0.0 ? AreaOnSurface(top, body) / designed : 1.0);
  joined->DeepCopy(body);
  return true;
}

xAbutmentBase::BottomJoin xAbutmentBase::MergeSoundWithBottom(vtkPolyData* top, vtkPolyData* out,
                                                             vtkPolyData* outside) {
  if (outside) outside->Initialize();
  if (!MergeWithBottom(top, out)) return BottomJoin::None;
  const double joinedShare = keptTopShare;
  vtkNew<vtkPolyData> body;
  body->DeepCopy(out);
  if (!KeepJoinOutsideBottom(top, body)) return BottomJoin::Joined;
  if (outside) outside->DeepCopy(body);
  if (SignedVolume(body) > SignedVolume(out)) {
    out->DeepCopy(body);
    return BottomJoin::Outside;
  }
  if (!outside) NoteKeptTopShare(joinedShare);
  return BottomJoin::Joined;
}

void xAbutmentBase::NoteKeptTopShare(double share) {
  keptTopShare = share;
  if (share >= kMostlyCutShare) toldTopMostlyCut = false;
}

void xAbutmentBase::TellIfTopMostlyCut() {
  // A top trimmed to a small part of itself still makes a sound body, but not the abutment that
  // was designed: a foot dipping under a flared bottom loses a rim band, while a top designed
  // below its bottom loses most of itself.  Under half of its area kept is the latter, which the
  // user must hear of.  Told once, not at every later rebuild, until a merge keeps the top again.
  if (keptTopShare >= kMostlyCutShare || toldTopMostlyCut) return;
  toldTopMostlyCut = true;
  const QString tooth = ToothOf(bottom);
  const int percent = int(std::lround(100.0 * keptTopShare));
  if (xCADLog* log = GetCADLog())
    log->Write(QStringLiteral("Abutment: tooth %1: the top lies mostly under its bottom; %2% of its area was kept")
                   .arg(tooth)
                   .arg(percent)
                   .toStdString());
  const QString advice = QObject::tr("Raise or reshape the abutment.");
  // Gathered, the line goes under its tooth's name with the other teeth's.
  if (gathered) {
    gathered->push_back(QObject::tr("The abutment lies mostly under its bottom: only %1% of its designed top stands "
                                    "on the bottom and was kept, the rest was cut away. %2")
                            .arg(percent)
                            .arg(advice));
    return;
  }
  const QString text =
      tooth.isEmpty()
          ? QObject::tr("The abutment lies mostly under its bottom: only %1% of its designed top stands on the "
                        "bottom and was kept, the rest was cut away.\n%2")
                .arg(percent)
                .arg(advice)
          : QObject::tr("The abutment of tooth %1 lies mostly under its bottom: only %2% of its designed top stands "
                        "on the bottom and was kept, the rest was cut away.\n%3")
                .arg(tooth)
                .arg(percent)
                .arg(advice);
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Abutment"), text);
}

bool xAbutmentBase::JoinTopToSurface(vtkPolyData* top, vtkPolyData* surface, vtkPolyData* mergedTop,
                                     vtkPolyData* whole) const {
  vtkNew<vtkPoints> rim;
  xBoundaryStitcher::LongestRim(top, rim);
  if (rim->GetNumberOfPoints() < 3) return false;
  double first[3];
  rim->GetPoint(0, first);
  const float start[3] = {float(first[0]), float(first[1]), float(first[2])};
  const float direction[3] = {float(InsDir[0]), float(InsDir[1]), float(InsDir[2])};
  // The stitcher gives both rims one winding about the insertion axis and aligned starts, then
  // zips them within a 50-point forward window.
  vtkNew<vtkPolyData> band;
  if (!xBoundaryStitcher(direction, 1.0f, 1).Stitch(top, surface, band, false, start)) return false;
  std::vector<vtkPolyData*> topParts{top, band};
  AppendMeshes(topParts, mergedTop, false, false, false);
  std::vector<vtkPolyData*> parts{top, surface, band};
  AppendMeshes(parts, whole, false, false, false);
  MakeOrientationConsistent(whole, whole, true);
  return true;
}

bool xAbutmentBase::RunReportedBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, vtkPolyData* edges,
                                       int operation, const std::string& title) {
  // A body joined from its top, bottom surface and band crosses itself where they overlap, which
  // the boolean refuses: the operands are then taken again as the volumes they enclose.
  const BooleanResult outcome = RunBooleanOnSoundOperands(a, b, result, edges, operation, title, false,
                                                          QObject::tr("Resolving Self-Intersections"));
  if (outcome.ok) return true;
  if (result != a) result->DeepCopy(a);
  ReportFailedBoolean(title, outcome.message);
  return false;
}

void xAbutmentBase::ReportFailedBoolean(const std::string& title, const std::string& message) {
  // The part would go on without its channel or notch unnoticed: say so.
  if (xCADLog* log = GetCADLog()) log->Write("Abutment: " + title + ": the boolean failed: " + message);
  // Every such boolean takes the abutment first; the other operand is what the step adds or cuts.
  const QString tool = title == "Screw Access"              ? QObject::tr("The screw channel")
                       : title == "Screw Access Protection" ? QObject::tr("The protective tube")
                       : title == "Abutment Notch"          ? QObject::tr("The notch")
                                                            : QString();
  const QString why = WithOperandsNamed(UserTextOfBooleanMessage(message), QObject::tr("The abutment"), tool);
  if (gathered) {
    // One line per warning in the gathered box: the step's title leads, the reason follows.
    gathered->push_back(QObject::tr("%1: The abutment was left as it was: the boolean failed. %2")
                            .arg(QObject::tr(title.c_str()), QString(why).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    return;
  }
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr(title.c_str()),
                    QObject::tr("The abutment was left as it was: the boolean failed.\n%1").arg(why));
}

void xAbutmentBase::ProtectBottom(xMeshLabel* label, bool merge, vtkPolyData* mesh) const {
  label->InitProtectionMask(false);
  if (merge) {
    vtkNew<vtkPolyData> surface;
    if (bottom) bottom->BuildSurface(surface);
    if (surface->GetNumberOfPoints() > 0) label->ProtectNearMesh(surface, true, kOnSurfaceDistance);
  } else if (mesh) {
    label->ProtectBoundary(true);
  }
}

void xAbutmentBase::ProtectNotchAndPillar(xMeshLabel* label, xPillar* pillar, bool withoutTube) const {
  vtkNew<vtkPolyData> notchMesh;
  NotchWorldMesh(notch.get(), notchMesh);
  if (notchMesh->GetNumberOfPoints() > 0) label->ProtectNearMesh(notchMesh, true, kOnSurfaceDistance);
  if (pillar && (withoutTube || TubeThickness > 0.f)) {
    pillar->ApplyOffset(0.f);
    vtkNew<vtkPolyData> channel;
    pillar->GetMesh(channel);
    if (channel->GetNumberOfPoints() > 0) label->ProtectNearMesh(channel, true, double(std::max(TubeThickness, 0.f)) + 0.01);
  }
}

bool xAbutmentBase::BuildAbutmentMesh(xPillar* pillar, bool merge) {
  xMeshLabel* label = GetAbutmentMesh();
  if (!label) return false;
  vtkNew<vtkPolyData> w;
  w->DeepCopy(shrunkMesh);
  if (merge) {
    vtkNew<vtkPolyData> top;
    top->DeepCopy(shrunkMesh);
    MergeSoundWithBottom(top, w);
  }
  bool ok = true;
  if (TubeThickness > 0.f && pillar) {
    // The grown tube is lifted by twice the pillar's length value along its axis.
    pillar->ApplyOffset(TubeThickness, 2.f * xPillar::GetTolerance());
    vtkNew<vtkPolyData> tube;
    pillar->GetMesh(tube);
    // The tube is laid onto the body, which keeps its shape: the mask below holds the wall around
    // the channel, and the body stays an operand for the notch and the channel cut.
    std::string message;
    if (!ImprintTube(w, tube, w, pillar->GetTubeBoundaryCurve(), "Screw Access Protection", message)) {
      ReportFailedBoolean("Screw Access Protection", message);
      ok = false;
    }
    pillar->ApplyOffset(0.f);
  }
  notchCurve->Initialize();
  vtkNew<vtkPolyData> notchMesh;
  NotchWorldMesh(notch.get(), notchMesh);
  if (notch && notchMesh->GetNumberOfPolys() > 0) {
    const int operation = notch->GetParameters().Subtract ? 2 : 0;
    ok = RunReportedBoolean(w, notchMesh, w, notchCurve, operation, "Abutment Notch") && ok;
  }
  label->SetMesh(w, true);
  ProtectBottom(label, merge, w);
  ProtectNotchAndPillar(label, pillar, false);
  TellIfTopMostlyCut();
  return ok;
}

bool xAbutmentBase::CutScrewAccess(xPillar* pillar, bool merge) {
  xMeshLabel* label = GetAbutmentMesh();
  if (!label || !pillar) return false;
  vtkNew<vtkPolyData> w;
  label->GetWorldMesh(w);
  if (merge) {
    vtkNew<vtkPolyData> top;
    top->DeepCopy(w);
    MergeSoundWithBottom(top, w);
  }
  pillar->ApplyOffset(0.f);
  vtkNew<vtkPolyData> channel;
  pillar->GetMesh(channel);
  vtkNew<vtkPolyData> r;
  if (!RunReportedBoolean(w, channel, r, nullptr, 2, "Screw Access")) return false;
  vtkNew<vtkPolyData> largest;
  ExtractLargestRegion(r, largest);
  label->SetMesh(largest, true);
  // The channel's wall stays put whether or not a tube protected it.
  ProtectBottom(label, true, largest);
  ProtectNotchAndPillar(label, pillar, true);
  TellIfTopMostlyCut();
  return true;
}

void xAbutmentBase::UpdateFromShrinked() {
  xMeshLabel* label = GetAbutmentMesh();
  if (!label) return;
  vtkNew<vtkPolyData> top;
  top->DeepCopy(shrunkMesh);
  vtkNew<vtkPolyData> merged;
  // A bottom without a rim to join leaves the body open, as it was shrunk.
  if (MergeSoundWithBottom(top, merged) == BottomJoin::None) merged->DeepCopy(shrunkMesh);
  label->SetMesh(merged, true);
  ProtectBottom(label, true, merged);
}

void xAbutmentBase::RestoreShrinkedMesh() {
  xMeshLabel* label = GetAbutmentMesh();
  if (!label) return;
  label->SetMesh(shrunkMesh, true);
  notchCurve->Initialize();
}

bool xAbutmentBase::RestoreAndBuild(xPillar* pillar, bool merge) {
  RestoreShrinkedMesh();
  return BuildAbutmentMesh(pillar, merge);
}

QDomElement xAbutmentBase::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) {
  WriteArray32(doc, parent, QStringLiteral("ScrewAccessId"), &ScrewAccessId, 1);
  WriteArray32(doc, parent, QStringLiteral("ShrinkedId"), &ShrinkedId, 1);
  WriteArray32(doc, parent, QStringLiteral("TubeThickness"), &TubeThickness, 1);
  const float dir[3] = {float(InsDir[0]), float(InsDir[1]), float(InsDir[2])};
  const float per[3] = {float(InsDirPer[0]), float(InsDirPer[1]), float(InsDirPer[2])};
  WriteArray32(doc, parent, QStringLiteral("InsDir"), dir, 3);
  WriteArray32(doc, parent, QStringLiteral("InsDirPer"), per, 3);
  if (project) {
    WritePolyDataElement(doc, parent, QStringLiteral("AbutmentShrinked"), shrunkMesh, project);
    WriteLinesElement(doc, parent, QStringLiteral("NotchIntersectionCurve"), notchCurve, project);
    WritePolyDataElement(doc, parent, QStringLiteral("MergedTopMesh"), mergedTopMesh, project);
  }
  if (notch) notch->WriteData(doc, parent, project);
  // The label's mesh goes into the data file: without a project there is nowhere to put it.
  if (workLabel && project) workLabel->WriteData(doc, parent, project);
  return parent;
}

bool xAbutmentBase::ReadBaseKey(const QDomElement& element, xLoadProject* project, bool& ok) {
  const QString tag = element.tagName();
  ok = true;
  auto readDirection = [&element](double target[3]) {
    float v[3];
    if (!ReadExact(element, v, 3)) return false;
    for (int k = 0; k < 3; ++k) target[k] = v[k];
    return true;
  };
  auto readMesh = [&element, project](vtkPolyData* target, bool lines) {
    vtkNew<vtkPolyData> mesh;
    if (!project || !(lines ? project->ReadLinesAt(element, mesh) : project->ReadPolyDataAt(element, mesh)))
      return false;
    target->DeepCopy(mesh);
    return true;
  };
  if (tag == QLatin1String("ScrewAccessId")) ok = ReadExact(element, &ScrewAccessId, 1);
  else if (tag == QLatin1String("ShrinkedId")) ok = ReadExact(element, &ShrinkedId, 1);
  else if (tag == QLatin1String("TubeThickness")) ok = ReadExact(element, &TubeThickness, 1);
  else if (tag == QLatin1String("InsDir")) ok = readDirection(InsDir);
  else if (tag == QLatin1String("InsDirPer")) ok = readDirection(InsDirPer);
  else if (tag == QLatin1String("AbutmentShrinked")) ok = readMesh(shrunkMesh, false);
  else if (tag == QLatin1String("NotchIntersectionCurve")) ok = readMesh(notchCurve, true);
  else if (tag == QLatin1String("MergedTopMesh")) ok = readMesh(mergedTopMesh, false);
  else if (tag == QLatin1String("AbutmentNotch") || tag == QLatin1String("Notch")) {
    // A fresh notch reads its own element; it replaces the held one only when read whole.
    std::unique_ptr<xAbutmentNotch> read;
    if (IsOldNotchRecord(element)) {
      read = ReadOldNotch(element);
    } else {
      read = std::make_unique<xAbutmentNotch>();
      if (!ReadChildren(read.get(), element, project, true)) read.reset();
    }
    ok = read != nullptr;
    if (ok) notch = std::move(read);
  } else if (tag == QLatin1String("MeshLabel")) {
    auto label = std::make_shared<xMeshLabel>();
    ok = label->ReadChildren(element, project);
    if (ok) workLabel = std::move(label);
  } else {
    return false;
  }
  return true;
}

bool xAbutmentBase::ReadData(const QDomElement& element, xLoadProject* project) {
  bool ok = true;
  if (ReadBaseKey(element, project, ok)) return ok;
  // Any other element is a container of the abutment's own keys.
  return ReadChildren(this, element, project, false);
}
