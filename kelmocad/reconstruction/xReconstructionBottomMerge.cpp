// xReconstructionBottom's merge of the designed crown with its bottom and the union with the
// minimal-thickness body.
#include "xReconstructionBottom.h"

#include "MessageSink.h"
#include "RunCarveBoolean.h"
#include "xBandBottomCrossings.h"
#include "xBooleanOperandNames.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshMerging.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xMeshSmoothing.h"
#include "xMinimalThicknessBody.h"
#include "xOpenBodyUnion.h"
#include "xPolyData.h"

#include <QObject>
#include <QString>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Points of the merged crown lying on the bottom stay where they are in later edits.
constexpr double kOnBottomDistance = 1e-4;

// A hole of at most this share of the rim's edges is a pinhole beside it.
constexpr double kPinholeShareOfRim = 0.25;

// A failed boolean leaves the crown as it was: the user is told instead of handed the copy of the
// first operand the boolean answers with.
void ReportFailedMerge(const std::string& message) {
  if (xCADLog* log = GetCADLog()) log->Write("ReconstructionBottom: Merge: the boolean failed: " + message);
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Crown & bridge error"),
                    QObject::tr("The crown could not be merged with its bottom; it was left as it was.\n%1")
                        .arg(QString::fromStdString(UserTextOfBooleanMessage(message))));
}

// A crown that the band to its bottom left open: the crown is left as it was and the user told.
void ReportOpenMerge() {
  if (xCADLog* log = GetCADLog()) log->Write("ReconstructionBottom: Merge: the joined crown is still open");
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Crown & bridge error"),
                    QObject::tr("The crown could not be closed onto its bottom; it was left as it was."));
}

// A crown whose rim stands more than this over its bottom's rim stops short of the margin: the
// band down to the margin then runs under the crown and through the bottom, and no raise mends it.
constexpr double kShortOfMargin = 1.0;

// Why a joined crown passes through its bottom, as the user can mend it at Teeth Placement.
enum class CrownInBottom {
  kShortOfMargin,  // its lower edge stops short of the margin (placed too high or too small)
  kDips,           // the crown itself passes through the bottom (placed too low over the stump)
  kAtMargin,       // only the join from its lower edge to the margin crosses the crown
};

// A crown that passes through its bottom once joined: handed on, every later boolean on it would
// fail far from the cause.  The crown is left as it was and the user told which tooth, why and
// what mends it.  The log keeps what the user was told, as it keeps the crown-and-bridge step's
// own failures.
void ReportCrownInBottom(const QString& tooth, CrownInBottom cause, double rimHeight) {
  QString reason;
  std::string logged;
  switch (cause) {
    case CrownInBottom::kShortOfMargin:
      reason = QObject::tr("The crown's lower edge stops %1 mm short of the margin; lower it or enlarge it downwards at "
                           "Teeth Placement.")
                   .arg(rimHeight, 0, 'f', 1);
      logged = "stands " + QString::number(rimHeight, 'f', 2).toStdString() + " mm over the margin";
      break;
    case CrownInBottom::kDips:
      reason = QObject::tr("The crown dips into its bottom; raise or enlarge it at Teeth Placement.");
      logged = "crosses its bottom";
      break;
    case CrownInBottom::kAtMargin:
      reason = QObject::tr("The crown's lower edge cannot be joined to the margin without crossing the crown; widen or "
                           "enlarge the crown at its lower edge at Teeth Placement.");
      logged = "is crossed by the band from its rim to the margin";
      break;
  }
  const QString text = QObject::tr("The crown %1 could not be created:\n%2").arg(tooth, reason);
  if (xCADLog* log = GetCADLog()) {
    log->Write("ReconstructionBottom: Merge: the crown of tooth " + tooth.toStdString() + " " + logged);
    log->Write(("ReconstructionBottom: " + text).toStdString());
  }
  vl::ShowOkMessage(vl::MessageKind::Warning, QObject::tr("Crown & bridge error"), text);
}

// out := a op b (RunCarveBoolean's operations) behind the "Merge" dialog; false, and reported,
// when the boolean fails.
bool MergeBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* out, int operation, bool option1) {
  const BooleanResult result = RunCarveBoolean(a, b, out, nullptr, operation, true, "Merge", option1, false, nullptr, true);
  if (!result.ok) ReportFailedMerge(result.message);
  return result.ok;
}

// A minimal-thickness union that failed: the design goes on without the thickness, which the user
// is told, naming the tooth (several teeth fail one after the other), or, from a job, the caller
// through failure, to tell once the job is done.
// told holds what was told last; key is this failure's operands' fingerprint: the same failure on
// the same operands is logged only.
void ReportFailedThickness(const QString& tooth, const std::string& message, std::string* failure,
                           std::string* told = nullptr, const std::string& key = std::string()) {
  if (xCADLog* log = GetCADLog())
    log->Write("ReconstructionBottom: the minimal-thickness union failed" +
               (tooth.isEmpty() ? std::string() : " for tooth " + tooth.toStdString()) + ": " + message);
  if (failure) {
    *failure = message;
    return;
  }
  if (told) {
    const std::string now = message + '\n' + key;
    if (!key.empty() && *told == now) {
      if (xCADLog* log = GetCADLog()) log->Write("ReconstructionBottom: told before, on the same meshes: not told again");
      return;
    }
    *told = now;
  }
  const QString reason = QString::fromStdString(UserTextOfBooleanMessage(message));
  vl::ShowOkMessage(
      vl::MessageKind::Warning, QObject::tr("Minimal thickness"),
      tooth.isEmpty()
          ? QObject::tr("The minimal thickness could not be added; the design was left without it.\n%1").arg(reason)
          : QObject::tr("The minimal thickness of tooth %1 could not be added; the design was left without it.\n%2")
                .arg(tooth, reason));
}

// The union's text with its operands as the user knows them: the design the layer goes onto (a
// crown, a waxup or an abutment: whatever the bottom carries) and the minimal-thickness layer.
std::string WithThicknessOperandsNamed(const QString& tooth, const std::string& message) {
  return (tooth.isEmpty()
              ? WithOperandsNamed(message, QObject::tr("The design"), QObject::tr("The minimal-thickness layer"))
              : WithOperandsNamed(message, QObject::tr("The design of tooth %1").arg(tooth),
                                  QObject::tr("The minimal-thickness layer of tooth %1").arg(tooth)))
      .toStdString();
}

// A fingerprint of the mesh's points and triangles: equal for a mesh built again as it was.
std::string Fingerprint(vtkPolyData* mesh) {
  std::uint64_t hash = 1469598103934665603ull;
  const auto mix = [&hash](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  const vtkIdType points = mesh->GetNumberOfPoints(), polys = mesh->GetNumberOfPolys();
  mix(&points, sizeof points);
  mix(&polys, sizeof polys);
  for (vtkIdType i = 0; i < points; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    const float f[3] = {float(p[0]), float(p[1]), float(p[2])};
    mix(f, sizeof f);
  }
  return std::to_string(hash);
}

// The rim of the mesh relaxed towards its neighbours; every other point stays.
void SmoothRim(vtkPolyData* mesh) {
  std::vector<std::uint8_t> rim;
  MarkBoundaryPoints(mesh, rim);
  for (std::uint8_t& keep : rim) keep = keep ? 0 : 1;
  SmoothMesh(mesh, true, false, false, 5, 1, rim);
}

}  // namespace

bool xReconstructionBottom::AddMinimalThickness(vtkPolyData* mesh, bool inDialog, bool openBody,
                                               std::string* failure) const {
  const xMeshLabel* body = GetMinimalThicknessMesh();
  if (!body || !mesh || mesh->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkPolyData> thickness;
  body->GetWorldMesh(thickness);
  const std::string key = Fingerprint(mesh) + ' ' + Fingerprint(thickness);
  DecimateMesh(thickness, thickness, 0.5f, nullptr, inDialog, "Mesh Simplify", 5.0f);
  // The object is a shell open along the margin: the union takes the layer it bounds.
  vtkNew<vtkPolyData> bottom;
  BuildSurface(bottom);
  vtkNew<vtkPolyData> solid;
  if (!CloseMinimalThicknessShell(thickness, bottom, solid)) {
    ReportFailedThickness(body->GetName(), "The minimal-thickness object could not be closed onto its bottom.", failure,
                          &toldThicknessFailure, key);
    return false;
  }
  vtkNew<vtkPolyData> united;
  const auto unite = [&](vtkPolyData* operand) {
    BooleanResult outcome;
    if (openBody && HasBoundaryEdges(mesh))
      outcome.ok = UniteOpenBody(mesh, operand, united, inDialog, "Min. Thickness", outcome.message);
    else
      outcome = RunCarveBoolean(mesh, operand, united, nullptr, 0, inDialog, "Min. Thickness", false, false, nullptr,
                                true);
    return outcome;
  };
  BooleanResult result = unite(solid);
  if (!result.ok) {
    // Where the bottom folds (a border band bent back, a groove at a stump's foot) the layer drawn
    // down onto it crosses itself: it is united as the volume it encloses, or, failing that, with
    // the crossing triangles cut out and the holes refilled.  A retry that fails too tells why:
    // the layer is then sound, and what stops the union is the crown (one that crosses itself).
    vtkNew<vtkPolyData> sound;
    const bool resolved = RemoveSelfIntersections(solid, sound) == xSelfIntersectionOutcome::kRemoved ||
                          (RepairMesh(solid, 0, sound, false, true) && sound->GetNumberOfPolys() > 0 &&
                           !HasBoundaryEdges(sound));
    if (resolved) result = unite(sound);
  }
  if (!result.ok) {
    ReportFailedThickness(body->GetName(), WithThicknessOperandsNamed(body->GetName(), result.message), failure,
                          &toldThicknessFailure, key);
    return false;
  }
  // A union in pieces means the body missed the crown: the crown is better left alone.  Pockets
  // the two enclose between them are no such pieces: the restoration is solid there.
  int pockets = 0, enclosed = 0;
  const bool one = FillUnionPockets(united, pockets, &enclosed);
  if (xCADLog* log = GetCADLog()) {
    const std::string tooth = body->GetName().toStdString();
    if (!one)
      log->Write("ReconstructionBottom: the minimal-thickness layer of " + tooth +
                 " does not meet the crown; the crown was left without it");
    else if (enclosed > 0)
      log->Write("ReconstructionBottom: the minimal-thickness layer of " + tooth +
                 " lies inside the crown already: the crown has its thickness");
    if (one && pockets > 0)
      log->Write("ReconstructionBottom: " + std::to_string(pockets) + " pocket(s) between crown " + tooth +
                 " and its minimal-thickness layer filled");
  }
  if (!one) {
    // A caller collecting failures tells the user by tooth; the others keep the log line alone.
    if (failure) *failure = "The minimal-thickness layer does not meet the crown.";
    return false;
  }
  mesh->DeepCopy(united);
  return true;
}

void xReconstructionBottom::StitchOpenCrownToBottom(vtkPolyData* crown, vtkPolyData* bottom, const double dir[3],
                                                    vtkPolyData* band) {
  // Pinholes beside the rims (left by the cavity's scan or by the crown's trim) would stay holes
  // in the joined piece: only the two rims are joined, holes that small are filled.  A hole of
  // a size to be a second rim is not: the caller finds the piece still open.
  // A rim that passes a point twice (a hole touching it at a corner, left by the crown's trim
  // along a scanned outline) would have the band double back there and join the piece with a
  // twist, part of it facing inward: the triangles at such a point are taken off first.
  OpenPinchedBoundaryPoints(crown);
  OpenPinchedBoundaryPoints(bottom);
  ClosePinholesBesideRim(crown, kPinholeShareOfRim);
  ClosePinholesBesideRim(bottom, kPinholeShareOfRim);
  // The rim is relaxed before the band is laid, so that the band still meets it point for point.
  SmoothRim(crown);
  StitchRimsClearOfCrownAndBottom(crown, bottom, dir, band);
}

bool xReconstructionBottom::Merge(bool anticipate, bool booleanMerge, bool removeBoundary) {
  mergeRefusalTold = false;
  xMeshLabel* merged = GetMergedMesh();
  double dir[3];
  if (!merged || !GetCreatedInsertDirection(dir)) return false;
  vtkNew<vtkPolyData> bottom;
  BuildSurface(bottom);
  FlipTriangles(bottom);
  if (removeBoundary) RemoveBoundaryTriangles(bottom);
  vtkNew<vtkPolyData> crown;
  merged->GetWorldMesh(crown);

  if (!HasBoundaryEdges(crown)) {
    // The crown was closed on its bottom when it was merged: what is left is to take the kept
    // merged mesh back, to unite the designed crown with it, or to add the minimal thickness.
    if (anticipate) {
      if (!GetMinimalThicknessMesh()) return false;
      AddMinimalThickness(crown, true);
    } else if (booleanMerge) {
      if (CrownMergedMesh->GetNumberOfPolys() == 0) return false;
      vtkNew<vtkPolyData> united;
      if (!MergeBoolean(crown, CrownMergedMesh, united, 0, false)) return false;
      crown->DeepCopy(united);
    } else {
      if (CrownMergedMesh->GetNumberOfPolys() == 0) return false;
      crown->DeepCopy(CrownMergedMesh);
    }
  } else {
    // An open crown: the bottom closes it, joined by a band between the two rims.  The designed
    // crown becomes the kept merged mesh only once nothing failed.  The minimal thickness is
    // added to the closed crown, as the union needs it.  A boolean merge has nothing to cut
    // here: the booleans take closed operands only, and an open crown's rim was already laid
    // onto (or clipped back to) the bottom's rim when it was merged, so the band alone joins them.
    vtkNew<vtkPolyData> designed;
    designed->DeepCopy(crown);
    vtkNew<vtkPolyData> kept;
    kept->DeepCopy(CrownMergedMesh);
    CrownMergedMesh->DeepCopy(designed);
    FlipTriangles(bottom);
    vtkNew<vtkPolyData> band;
    StitchOpenCrownToBottom(crown, bottom, dir, band);
    vtkNew<vtkPolyData> crownPart;
    crownPart->DeepCopy(crown);
    vtkNew<vtkPolyData> joined;
    std::vector<vtkPolyData*> parts{crown, bottom, band};
    ::AppendMeshes(parts, joined, false, false, false);
    if (joined->GetNumberOfPolys() == 0) return false;
    ExtractLargestRegion(joined, joined);
    MakeOrientationConsistent(joined, crown, true);
    if (HasBoundaryEdges(crown)) {
      // A crown with more than one rim, or one the band could not reach, stays open: handing it on
      // as merged would leave the design open without a word.
      CrownMergedMesh->DeepCopy(kept);
      ReportOpenMerge();
      mergeRefusalTold = true;
      return false;
    }
    // The band starts on the crown's rim: the crown faces it passes through are crossings too.
    const bool crossesBottom = !BottomTrianglesCrossedByBand(crownPart, bottom).empty();
    if (crossesBottom || !BottomTrianglesCrossedByBand(crownPart, band).empty()) {
      CrownMergedMesh->DeepCopy(kept);
      // A crown standing high over the margin crosses its bottom too where the stump is wider
      // than it: what mends it is lowering, not the raise a dip asks for.
      const double rimHeight = CrownRimHeightOverBottomRim(crownPart, bottom, dir);
      const CrownInBottom cause = rimHeight > kShortOfMargin ? CrownInBottom::kShortOfMargin
                                  : crossesBottom           ? CrownInBottom::kDips
                                                            : CrownInBottom::kAtMargin;
      ReportCrownInBottom(merged->GetName(), cause, rimHeight);
      mergeRefusalTold = true;
      return false;
    }
    if (anticipate) AddMinimalThickness(crown, true);
  }
  if (crown->GetNumberOfPolys() == 0) return false;
  merged->SetMesh(crown, true);
  merged->ProtectNearMesh(bottom, false, kOnBottomDistance);
  return true;
}
