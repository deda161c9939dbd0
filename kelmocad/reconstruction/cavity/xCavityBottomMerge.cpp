// The placed crown adapted to its cavity before the merge: trimmed above the cavity outline and
// its new rim laid, by Laplacian surface editing, exactly onto the rim of the cavity bottom, the
// crown inside that rim kept above the bottom.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xCavityBottom.h"

#include "vtkSelectPolyData2.h"
#include "xBottomEnvelope.h"
#include "xBoundaryStitcher.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xClosestPoints.h"
#include "xCutSelection.h"
#include "xGraphDistance.h"
#include "xIsotropicRemeshing.h"
#include "xLaplacianDeformer.h"
#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshRayCaster.h"
#include "xMeshTopology.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xScalarFieldCuts.h"
#include "xSeedPointAlongDirection.h"
#include "xToothInfo.h"

#include <vtkCellArray.h>
#include <vtkCellLocator.h>
#include <vtkFloatArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

void PointsCentroid(vtkPoints* points, double out[3]) {
  float mean[3];
  ComputePointsCentroid(points, mean);
  std::copy(mean, mean + 3, out);
}

// A crown the user moved or turned this far from its fitted place is merged as it stands.
constexpr double kPlacementTolerance = 5.0;
constexpr double kPlacementAngle = 60.0;

// Every loop point onto its closest point of the mesh's surface.
void ProjectLoopOntoSurface(vtkPolyData* mesh, vtkPoints* loop, vtkPoints* out) {
  out->Initialize();
  out->SetDataTypeToFloat();
  vtkNew<vtkCellLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  vtkNew<vtkGenericCell> cell;
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    double p[3], closest[3], d2 = 0;
    vtkIdType cellId = -1;
    int subId = 0;
    loop->GetPoint(i, p);
    locator->FindClosestPoint(p, closest, cell, cellId, subId, d2);
    out->InsertNextPoint(cellId >= 0 ? closest : p);
  }
}

// The crown's rim moving onto the bottom's carries the crown along for this many times the
// farthest it moves, and at least a millimetre, beyond it (graph distance); a band of a
// millimetre beyond that holds the crown in place.  A crown fitted lower than the natural one has
// its rim lifted by up to a millimetre onto a bottom whose walls come out of the crown's surface
// just inside the rim: lifted within a narrow strip alone, the crown would fold down under those
// walls and the inlay joined from the two would cross itself all round its rim.
constexpr double kCarriedPerRimMove = 4.0;
constexpr double kCarriedAtLeast = 1.0;
constexpr double kHeldBeyond = 1.0;

// Inside its rim the crown is held this far above the highest bottom point within the reach
// (across, mm), in at most this many rounds of the deformation.  The rim lies on the bottom's
// outer rim, which is often lower than the margin ridge just inside it: a crown carried along with
// its rim alone stays under that ridge and leaves through the top of the cavity wall.  The reach
// spans a crown edge (the crown is remeshed at 0.2 mm at most), so no edge between two held
// points dips into the ridge.
constexpr double kBottomClearance = 0.05;
constexpr double kEnvelopeReach = 0.3;
constexpr int kLiftRounds = 4;

}  // namespace

xCavityBottom::Region xCavityBottom::ComputeDeformationRegion(vtkPolyData* crown, vtkPolyData* loop,
                                                               vtkLinearTransform* /*frame*/, const double* centre) {
  Region empty;
  if (!crown || !loop || crown->GetNumberOfPolys() == 0 || loop->GetNumberOfPoints() == 0) return empty;
  double o[3];
  if (centre) {
    std::copy(centre, centre + 3, o);
  } else {
    double b[6];
    crown->GetBounds(b);
    for (int c = 0; c < 3; ++c) o[c] = (b[2 * c] + b[2 * c + 1]) / 2;
  }
  // The outline seen from the crown's centre, laid on the crown: rays that miss drop their point.
  const xMeshRayCaster caster(crown);
  vtkNew<vtkPoints> H;
  H->SetDataTypeToFloat();
  for (vtkIdType i = 0; i < loop->GetNumberOfPoints(); ++i) {
    double q[3], d[3], hit[3];
    loop->GetPoint(i, q);
    for (int c = 0; c < 3; ++c) d[c] = q[c] - o[c];
    const double length = vtkMath::Norm(d);
    if (length <= 0) continue;
    for (int c = 0; c < 3; ++c) d[c] /= length;
    if (caster.CastRay(o, d, hit, 1000.0)) H->InsertNextPoint(hit);
  }
  if (H->GetNumberOfPoints() < 3) return empty;
  {
    xMeshLabel temp(QStringLiteral("Temp"), 2, -1, crown, false);
    temp.MapPointsWithTransform(H, 5, 5, true);
  }

  vtkNew<vtkPolyData> polygon;
  MakeLoopPolygon(H, polygon);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> O;
  CutMeshByPolygon(crown, polygon, O, up, false, 0.0f, true, 0.1f);
  double inside[3];
  if (O->GetNumberOfPoints() == 0) {
    PointsCentroid(H, inside);
  } else {
    vtkDataArray* values = O->GetPointData()->GetScalars();
    if (values)
      vtkSMPTools::For(0, values->GetNumberOfTuples(), [&](vtkIdType begin, vtkIdType end) {
        for (vtkIdType i = begin; i < end; ++i) values->SetComponent(i, 0, -values->GetComponent(i, 0));
      });
    // The polygon's prism meets a closed crown twice, over the cavity and on its underside: the
    // seed is the point farthest out towards the outline's side of the crown, so the region taken
    // is the one the outline lies on.
    double towards[3];
    PointsCentroid(H, towards);
    for (int c = 0; c < 3; ++c) towards[c] -= o[c];
    if (vtkMath::Normalize(towards) == 0.0) towards[0] = towards[1] = 0, towards[2] = 1;
    const float side[3] = {float(towards[0]), float(towards[1]), float(towards[2])};
    float seed[3];
    PickSeedPointAlongDirection(O->GetPoints(), side, seed, true, values);
    for (int c = 0; c < 3; ++c) inside[c] = seed[c];
  }
  vtkIdType v = -1;
  {
    double best = VTK_DOUBLE_MAX;
    for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
      const double d2 = vtkMath::Distance2BetweenPoints(crown->GetPoint(i), inside);
      if (d2 < best) best = d2, v = i;
    }
  }

  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(crown);
  select->SetLoop(H);
  select->GenerateSelectionScalarsOn();
  select->SetClosestPoint(inside);
  select->SetSelectionMode(vtkSelectPolyData2::InsideClosestPointRegion);
  select->Update();
  vtkDataArray* S = select->GetOutput()->GetPointData()->GetScalars();
  if (!S || S->GetNumberOfTuples() != crown->GetNumberOfPoints() || v < 0) return empty;
  Region region;
  region.Values.resize(std::size_t(S->GetNumberOfTuples()));
  for (vtkIdType i = 0; i < S->GetNumberOfTuples(); ++i) region.Values[std::size_t(i)] = float(S->GetComponent(i, 0));
  region.Inside = region.Values[std::size_t(v)] > 0;
  return region;
}

bool xCavityBottom::PrepareCrownMerge(float /*preservationIndex*/, float stitchingOffset, int /*mode*/) {
  SetStitchingOffset(stitchingOffset);
  ClearMesh(CrownMergeMesh);
  xMeshLabel* crown = GetCrownMesh();
  if (!SegmentedCrownScalars || !crown) return false;
  vtkNew<vtkPolyData> P;
  crown->GetWorldMesh(P);
  CrownMergeMesh->DeepCopy(P);
  // The crown left as it stands: the log says why, for the merge that follows to be judged.
  const auto Unadapted = [this](const char* reason) {
    const std::string name = tooth ? tooth->GetFDIName().toStdString() : std::string("?");
    if (xCADLog* log = GetCADLog())
      log->Write("CavityBottom: the crown of tooth " + name + " was not adapted to its cavity: " + reason);
    return false;
  };

  double c[3] = {0, 0, 0};
  PointsCentroid(P->GetPoints(), c);
  double d[3];
  crown->GetTransform()->TransformVector(CrownDirection, d);
  const double dn = vtkMath::Norm(d);
  double icpDir[3] = {ICPCrownDirection[0], ICPCrownDirection[1], ICPCrownDirection[2]};
  const double icpNorm = vtkMath::Norm(icpDir);
  double angle = 180.0;
  if (dn > 0 && icpNorm > 0)
    angle = vtkMath::DegreesFromRadians(
        std::acos(std::clamp(vtkMath::Dot(d, icpDir) / (dn * icpNorm), -1.0, 1.0)));
  if (std::sqrt(vtkMath::Distance2BetweenPoints(ICPCrownCenter, c)) > kPlacementTolerance || angle > kPlacementAngle)
    return Unadapted("the crown was moved away from its fitted place");
  xMeshLabel* created = GetCreatedMesh();
  if (!created) return false;
  vtkNew<vtkPolyData> B;
  created->GetWorldMesh(B);
  vtkNew<vtkPolyData> Cv;
  ExtractSegments(Cv, {kCavityLabel});

  // The work runs in the crown's own frame, where its axis is +Z.
  vtkLinearTransform* toLocal = crown->GetTransformInv();
  TransformMesh(P, toLocal, false);
  TransformMesh(B, toLocal, false);
  TransformMesh(Cv, toLocal, false);

  const double edge = ComputeAverageEdgeLength(P, true);
  vtkNew<vtkPolyData> remeshed;
  RemeshWithOpenMesh(P, std::min(edge, 0.2), remeshed);
  if (remeshed->GetNumberOfPolys() > 0) P->ShallowCopy(remeshed);

  vtkNew<vtkPoints> outline;
  xBoundaryStitcher::LongestRim(Cv, outline);
  vtkNew<vtkPolyData> outlineMesh;
  outlineMesh->SetPoints(outline);
  const Region R = ComputeDeformationRegion(P, outlineMesh, nullptr, nullptr);
  if (R.IsEmpty() || R.Values.size() != std::size_t(P->GetNumberOfPoints()))
    return Unadapted("the cavity outline does not lie on the crown");

  vtkNew<vtkFloatArray> region;
  region->SetName("DeformationRegion");
  region->SetNumberOfTuples(vtkIdType(R.Values.size()));
  std::copy(R.Values.begin(), R.Values.end(), region->GetPointer(0));
  P->GetPointData()->SetScalars(region);
  vtkNew<vtkPolyData> clipped;
  // The side of the inside point is kept, with a 2 mm band beyond the outline for the cut below:
  // values above -2 where that side is positive, below 2 where it is negative (the selection's
  // own sign, negative inside the loop).
  ClipMeshByScalars(P, clipped, nullptr, R.Inside ? -2.0f : 2.0f, false, !R.Inside);
  clipped->GetPointData()->RemoveArray("DeformationRegion");
  if (clipped->GetNumberOfPolys() == 0) return Unadapted("nothing of the crown lies over the cavity");
  P->ShallowCopy(clipped);
  P->GetPointData()->Initialize();

  vtkNew<vtkPoints> BL;
  xBoundaryStitcher::LongestRim(B, BL);
  if (BL->GetNumberOfPoints() < 3) return Unadapted("the bottom has no rim");
  vtkNew<vtkPoints> I;
  ProjectLoopOntoSurface(P, BL, I);
  vtkNew<vtkPolyData> J;
  xCutSelection cut(P, J, nullptr, I, 8);
  if (!cut.CutMeshInsideLoop(false) || J->GetNumberOfPolys() == 0)
    return Unadapted("the crown could not be cut along the bottom's rim");
  P->ShallowCopy(J);

  // The cut rim relaxed along the loop, so that its points are evenly placed before they move.
  vtkNew<vtkPoints> E;
  xBoundaryStitcher::LongestRim(P, E);
  if (E->GetNumberOfPoints() < 3) return Unadapted("the cut crown has no rim");
  {
    xMeshLabel temp(QStringLiteral("Temp"), 0, -1, P, false);
    std::vector<vtkIdType> loopIds;
    temp.FindClosestPointIds(E, loopIds, false);
    vtkNew<vtkPolyData> relaxed;
    temp.SmoothAlongLoop(loopIds, relaxed, 0.5f, 10, false);
    if (relaxed->GetNumberOfPoints() == P->GetNumberOfPoints()) P->SetPoints(relaxed->GetPoints());
  }

  vtkNew<vtkPoints> N;
  xBoundaryStitcher::LongestRim(P, N);
  if (N->GetNumberOfPoints() < 3) return Unadapted("the cut crown has no rim");
  float centre[3];
  ComputePointsCentroid(N, centre);
  const float normal[3] = {0, 0, 1};
  std::vector<vtkPoints*> loops{N, BL};
  OrientLoopsInPlane(loops, centre, normal, nullptr, false, true);

  std::vector<vtkIdType> K;
  FindClosestPointIdsToVector(P, N, K);
  std::vector<std::int32_t> handles;
  vtkNew<vtkPoints> targets;
  // The bottom's rim at the crown rim's relative arc lengths: one target per rim point.
  vtkNew<vtkPoints> resampled;
  resampled->DeepCopy(BL);
  ResampleLoopLikeLoop(N, resampled, false, normal, nullptr);
  std::unordered_set<vtkIdType> seen;
  for (std::size_t k = 0; k < K.size() && vtkIdType(k) < resampled->GetNumberOfPoints(); ++k)
    if (K[k] >= 0 && seen.insert(K[k]).second) {
      handles.push_back(std::int32_t(K[k]));
      targets->InsertNextPoint(resampled->GetPoint(vtkIdType(k)));
    }
  if (handles.size() < 3) return Unadapted("too few rim points to move");

  double farthestMove = 0;
  for (std::size_t k = 0; k < handles.size(); ++k)
    farthestMove = std::max(farthestMove, std::sqrt(vtkMath::Distance2BetweenPoints(P->GetPoint(handles[k]),
                                                                                    targets->GetPoint(vtkIdType(k)))));
  const float carried = float(std::max(kCarriedAtLeast, kCarriedPerRimMove * farthestMove));
  const float held = carried + float(kHeldBeyond);
  std::unique_ptr<xMeshTopology> topology;
  vtkNew<vtkIdTypeArray> seeds;
  for (const std::int32_t h : handles) seeds->InsertNextValue(h);
  vtkNew<vtkFloatArray> weights;
  weights->SetName("Weights");
  ComputeGraphDistanceArray(P, topology, seeds, weights, held + 0.5f, held + 0.5f);
  if (weights->GetNumberOfTuples() != P->GetNumberOfPoints()) return Unadapted("no distances along the crown");
  std::vector<std::int32_t> anchors = handles, freeVertices;
  for (vtkIdType i = 0; i < P->GetNumberOfPoints(); ++i) {
    const float w = weights->GetValue(i);
    if (w <= 0.0f || seen.count(i)) continue;
    if (w <= carried) freeVertices.push_back(std::int32_t(i));
    else if (w <= held) anchors.push_back(std::int32_t(i));
  }

  vtkNew<vtkPolyData> Y;
  xLaplacianDeformer deformer(P);
  if (!deformer.Deform(Y, anchors, freeVertices, int(handles.size()), targets))
    return Unadapted("the rim could not be laid onto the bottom");
  for (std::size_t k = 0; k < handles.size(); ++k)
    Y->GetPoints()->SetPoint(handles[k], targets->GetPoint(vtkIdType(k)));

  // Crown points that came to lie under the bottom (or too close above it) become handles raised
  // onto it, and the deformation runs again with them, so the crown passes smoothly over the
  // bottom; each round may push a few neighbours under, which the next one takes.  Whatever is
  // still under after the last round is raised alone.
  const xBottomEnvelope envelope(B, kEnvelopeReach);
  std::vector<std::uint8_t> fixed(std::size_t(P->GetNumberOfPoints()), 0);
  for (const std::int32_t h : handles) fixed[std::size_t(h)] = 1;
  std::vector<std::int32_t> lifted;
  vtkNew<vtkPoints> liftTargets;
  for (int round = 0; round < kLiftRounds; ++round) {
    std::vector<std::int32_t> below;
    vtkNew<vtkPoints> raised;
    envelope.PointsBelow(Y, fixed, kBottomClearance, below, raised);
    if (below.empty()) break;
    for (std::size_t k = 0; k < below.size(); ++k) {
      fixed[std::size_t(below[k])] = 1;
      lifted.push_back(below[k]);
      liftTargets->InsertNextPoint(raised->GetPoint(vtkIdType(k)));
    }
    std::vector<std::int32_t> region = handles;
    region.insert(region.end(), lifted.begin(), lifted.end());
    vtkNew<vtkPoints> regionTargets;
    regionTargets->DeepCopy(targets);
    for (vtkIdType k = 0; k < liftTargets->GetNumberOfPoints(); ++k)
      regionTargets->InsertNextPoint(liftTargets->GetPoint(k));
    for (std::size_t k = handles.size(); k < anchors.size(); ++k)
      if (!fixed[std::size_t(anchors[k])]) region.push_back(anchors[k]);
    std::vector<std::int32_t> moving;
    for (const std::int32_t v : freeVertices)
      if (!fixed[std::size_t(v)]) moving.push_back(v);
    vtkNew<vtkPolyData> lifting;
    if (!deformer.Deform(lifting, region, moving, int(handles.size() + lifted.size()), regionTargets)) break;
    for (vtkIdType k = 0; k < regionTargets->GetNumberOfPoints(); ++k)
      lifting->GetPoints()->SetPoint(region[std::size_t(k)], regionTargets->GetPoint(k));
    Y->SetPoints(lifting->GetPoints());
  }
  {
    std::fill(fixed.begin(), fixed.end(), 0);
    for (const std::int32_t h : handles) fixed[std::size_t(h)] = 1;
    std::vector<std::int32_t> below;
    vtkNew<vtkPoints> raised;
    envelope.PointsBelow(Y, fixed, kBottomClearance, below, raised);
    for (std::size_t k = 0; k < below.size(); ++k) Y->GetPoints()->SetPoint(below[k], raised->GetPoint(vtkIdType(k)));
  }
  P->SetPoints(Y->GetPoints());

  TransformMesh(P, crown->GetTransform(), false);
  CrownMergeMesh->DeepCopy(P);
  return true;
}
