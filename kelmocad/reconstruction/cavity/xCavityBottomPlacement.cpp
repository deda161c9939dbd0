// The cavity's undercut frame and the model cut along the margin loop, the segmentation of the
// natural crown around the cavity, and the placement of the library crown on it.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <tbb/parallel_invoke.h>
#include <vtkSMPTools.h>

#include "xCavityBottom.h"

#include "TeethExtractor.h"
#include "xBoundaryStitcher.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCutSelection.h"
#include "xDistanceMapAligned.h"
#include "xDocument.h"
#include "xGeodesicDistances.h"
#include "xIsotropicRemeshing.h"
#include "xIterativeClosestPointTransform.h"
#include "xLineSelection.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshClipping.h"
#include "xMeshLabel.h"
#include "xMeshMeasures.h"
#include "xMeshRegions.h"
#include "xMeshRepair.h"
#include "xPointSequences.h"
#include "xClosestPoints.h"
#include "xThreadSlotPool.h"
#include "xToothInfo.h"
#include "vtkCellLocator2.h"

#include <vtkFloatArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Distance fields that run over the whole mesh: far beyond any tooth.
constexpr float kUnlimitedDistance = 1.0e6f;

// The box around the cavity in the undercut frame: 2.5 below it along X (towards the tooth's
// neck the model is cut short), 5 on every other side.
void CavityBox(vtkPolyData* cavity, double box[6]) {
  // GetBounds gives xmin, xmax, ymin, ymax, zmin, zmax. A cavity spanning 0 to 8 in X and -3 to 3
  // in Y gives a box of -2.5 to 13 in X and -8 to 8 in Y. The mesh must already be in the undercut
  // frame, or the short side would not face the neck.
  cavity->GetBounds(box);
  box[0] -= 2.5;
  box[1] += 5.0;
  box[2] -= 5.0;
  box[3] += 5.0;
  box[4] -= 5.0;
  box[5] += 5.0;
}

void MeshCentroid(vtkPolyData* mesh, double out[3]) {
  float mean[3];
  ComputePointsCentroid(mesh ? mesh->GetPoints() : nullptr, mean);
  std::copy(mean, mean + 3, out);
}

// The local axis turned by the label's transform, unit length.
void WorldAxis(const xMeshLabel& label, const double local[3], double out[3]) {
  // TransformVector leaves out the translation, and the division takes out any scale the label
  // carries. A vector of zero length is passed on as it is instead of being divided by zero.
  label.GetTransform()->TransformVector(local, out);
  const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  if (length > 0)
    for (int c = 0; c < 3; ++c) out[c] /= length;
}

// One value per point of the geodesic distance from the ids (an empty list without ids).
std::vector<float> DistancesFromIds(vtkPolyData* mesh, const std::vector<vtkIdType>& ids, float limit) {
  // An empty result means that there is no distance field, so callers test for it before they
  // index by point id.
  if (ids.empty()) return {};
  vtkNew<vtkIdList> seeds;
  // Callers may pass an id twice: SegmentCrown appends deep points to a list that can already hold
  // them. InsertUniqueId drops the repeats.
  for (const vtkIdType id : ids) seeds->InsertUniqueId(id);
  vtkNew<vtkFloatArray> values;
  GeodesicDistanceField(mesh, seeds, values, limit);
  if (values->GetNumberOfTuples() != mesh->GetNumberOfPoints()) return {};
  return std::vector<float>(values->GetPointer(0), values->GetPointer(0) + values->GetNumberOfTuples());
}

}  // namespace

// Builds the undercut frame from the cavity, cuts the model along the margin loop in that frame
// and leaves both pieces there. Missing input returns false before anything is changed; a failure
// after the frame is built goes through ClearUndercut. SegmentCrown depends on the transform and
// on ClosestInsidePt set here.
bool xCavityBottom::PrepareUndercut() {
  xDocument* document = GetDocument();
  xMeshLabel* model = document && ModelId >= 0 ? document->FindMeshLabelById(ModelId) : nullptr;
  xMarginLine* margin = tooth ? tooth->GetMarginLine(0) : nullptr;
  if (!model || !margin || margin->GetLine()->GetNumberOfPoints() == 0 ||
      cavityLabel->GetMesh()->GetNumberOfPolys() == 0)
    return false;
  vtkNew<vtkPolyData> M;
  model->GetWorldMesh(M);
  vtkNew<vtkPolyData> C;
  cavityLabel->GetWorldMesh(C);

  // While the frame is built the transform maps world points into it; it is inverted at the end.
  // A zero direction would leave the frame on the cavity's principal axes, whichever way they lie.
  double dir[3];
  InsertDirection(dir);
  // The frame is computed while C is still in world coordinates. C and M then go through the same
  // transform, so that the box measured on C can clip M.
  SetupAxisAlignTransformD(C, UndercutTransform, dir);
  TransformMesh(C, UndercutTransform, false);
  TransformMesh(M, UndercutTransform, false);
  double box[6];
  CavityBox(C, box);
  ClipMeshWithBox(M, M, box, true);

  double first[3];
  margin->GetLine()->GetPoint(0, first);
  double moved[3];
  UndercutTransform->TransformPoint(first, moved);
  // A provisional value: the first margin point, in frame coordinates, picks the piece of the
  // clipped model to keep. It also remains the cut's seed if no point further inside the loop is
  // found below.
  for (int c = 0; c < 3; ++c) ClosestInsidePt[c] = float(moved[c]);
  ExtractRegionNearestPoint(M, M, ClosestInsidePt);

  // The margin loop on the cavity surface, in world coordinates, then the point about 1 mm
  // inside it: the seed that tells the cut which side is the cavity.
  vtkNew<vtkPolyData> worldCavity;
  // Fetched again because C has already been moved into the frame, while the margin's first point
  // is still in world coordinates.
  cavityLabel->GetWorldMesh(worldCavity);
  vtkNew<vtkPoints> L;
  L->SetDataTypeToFloat();
  const float firstF[3] = {float(first[0]), float(first[1]), float(first[2])};
  BoundaryLoopNearestPoint(worldCavity, L, firstF);
  // Fewer than three points enclose no area, so there is nothing to cut along.
  if (L->GetNumberOfPoints() < 3) {
    ClearUndercut();
    return false;
  }
  float inside[3];
  if (FindPointAtGeodesicDistance(worldCavity, L, 1.0f, inside)) {
    float insideMoved[3];
    UndercutTransform->TransformPoint(inside, insideMoved);
    std::copy(insideMoved, insideMoved + 3, ClosestInsidePt);
  }
  // M lies in the frame, so the loop found in world coordinates has to follow it there before the
  // cut.
  vtkNew<vtkPoints> frameLoop;
  UndercutTransform->TransformPoints(L, frameLoop);

  xCutSelection cut(M, UndercutBottomMesh, UndercutOffsetMesh, frameLoop, 1);
  cut.SetSeedPoint(ClosestInsidePt[0], ClosestInsidePt[1], ClosestInsidePt[2]);
  if (!cut.CutMeshInsideLoop(false)) {
    ClearUndercut();
    return false;
  }
  CleanMesh(UndercutBottomMesh, UndercutBottomMesh, false, false, false, "Mesh Clean");
  CleanMesh(UndercutOffsetMesh, UndercutOffsetMesh, false, false, false, "Mesh Clean");

  double boundary[3];
  frameLoop->GetPoint(0, boundary);
  // A point of the cut loop itself, so that the search below finds the rim left by the cut and not
  // the outer edge left by the box.
  for (int c = 0; c < 3; ++c) ClosestBoundaryPt[c] = float(boundary[c]);
  vtkNew<vtkPoints> rim;
  rim->SetDataTypeToFloat();
  BoundaryLoopNearestPoint(UndercutOffsetMesh, rim, ClosestBoundaryPt);
  if (rim->GetNumberOfPoints() > 0) {
    vtkNew<vtkPolyData> band;
    // Only the strip within 2 of the cut rim is kept of the offset mesh. If the split yields no
    // polygons, the whole piece stays.
    SplitByGeodesicDistance(UndercutOffsetMesh, rim, 2.0f, band, nullptr, false);
    if (band->GetNumberOfPolys() > 0) UndercutOffsetMesh->ShallowCopy(band);
  }
  // From here on the transform maps the frame to world coordinates. Every point above had to be
  // mapped before this step; one transformed after it would go the opposite way.
  UndercutTransform->Inverse();
  UndercutTransform->Update();
  return true;
}

// Labels the points of a remeshed piece of the model as cavity, natural crown or neither, by
// growing seeds chosen from distances. PrepareUndercut must have succeeded first, since its
// transform and inside point are used. Old results are cleared at the start, so an early false
// leaves none behind. A failed extraction still returns true, with all labels 0.
bool xCavityBottom::SegmentCrown() {
  ClearSegmentation();
  xDocument* document = GetDocument();
  xMeshLabel* model = document && ModelId >= 0 ? document->FindMeshLabelById(ModelId) : nullptr;
  if (!model) return false;
  vtkNew<vtkPolyData> crown;
  model->GetWorldMesh(crown);
  vtkNew<vtkPolyData> C;
  cavityLabel->GetWorldMesh(C);
  // PrepareUndercut left the transform mapping frame to world, so its inverse brings the world
  // meshes into the frame.
  vtkLinearTransform* toFrame = UndercutTransform->GetLinearInverse();
  TransformMesh(crown, toFrame, false);
  TransformMesh(C, toFrame, false);
  if (C->GetNumberOfPolys() == 0) return false;
  double box[6];
  CavityBox(C, box);
  ClipMeshWithBox(crown, crown, box, true);
  ExtractRegionNearestPoint(crown, crown, ClosestInsidePt);
  if (crown->GetNumberOfPolys() == 0) return false;

  // Holes smaller than the outer rim are closed; the outer rim stays open.
  vtkNew<vtkPoints> outer;
  xBoundaryStitcher::LongestRim(crown, outer);
  const vtkIdType rimCount = outer->GetNumberOfPoints();
  vtkNew<vtkPolyData> repaired;
  const xRepairLog log = [](const std::string& line) {
    if (xCADLog* cadLog = GetCADLog()) cadLog->Write("CavityBottom: " + line);
  };
  // The size limit is one less than the outer rim's point count: with a rim of 240 points it is
  // 239, which spares the rim itself. The lower bound of 1 covers a mesh without a rim, where the
  // subtraction would give -1.
  RepairMesh(crown, int(std::max<vtkIdType>(rimCount - 1, 1)), repaired, true, false, log);
  if (repaired->GetNumberOfPolys() > 0) crown->ShallowCopy(repaired);
  vtkNew<vtkPolyData> remeshed;
  // The target edge is half as long again as the average, so 0.2 becomes 0.3. If remeshing yields
  // nothing, the repaired mesh is used as it is.
  RemeshWithOpenMesh(crown, 1.5 * ComputeAverageEdgeLength(crown, true), remeshed);
  if (remeshed->GetNumberOfPolys() > 0) SegmentedCrown->ShallowCopy(remeshed);
  else SegmentedCrown->ShallowCopy(crown);

  // Labels, distances and seed lists are all indexed by the points of this mesh, so its points
  // must not be added, removed or reordered from here on. The raw label pointer is also used until
  // the end, so the array must keep its storage.
  const vtkIdType n = SegmentedCrown->GetNumberOfPoints();
  ResetSegmentLabels(int(n));
  int* labels = SegmentedCrownScalars->GetPointer(0);
  std::fill(labels, labels + n, 0);

  std::vector<float> D;
  // The two tasks share only the mesh, which they read: the first writes D, the second writes the
  // labels. D holds each point's distance from the outer rim.
  tbb::parallel_invoke(
      [&] {
        vtkNew<vtkPoints> rim;
        xBoundaryStitcher::LongestRim(SegmentedCrown, rim);
        std::vector<vtkIdType> ids;
        if (rim->GetNumberOfPoints() > 0) FindClosestPointIdsToVector(SegmentedCrown, rim, ids);
        D = DistancesFromIds(SegmentedCrown, ids, kUnlimitedDistance);
      },
      [&] {
        vtkNew<vtkCellLocator2> locator;
        locator->SetDataSet(C);
        locator->SetLazyEvaluation(0);
        locator->SetCacheCellBounds(1);
        // Built before the parallel loop, so that the threads only query it.
        locator->BuildLocator();
        xThreadSlotPool pool;
        vtkSMPTools::For(0, n, std::max<vtkIdType>(1, pool.Grain(n)), [&](vtkIdType begin, vtkIdType end) {
          // Each chunk of points holds its own slot for the locator's queries and gives it back at
          // the end; an early return from the body would leak it.
          const std::int32_t slot = pool.Acquire();
          vtkNew<vtkGenericCell> cell;
          for (vtkIdType i = begin; i < end; ++i) {
            double p[3], closest[3], d2 = -1;
            vtkIdType cellId = -1;
            int subId = 0;
            SegmentedCrown->GetPoint(i, p);
            locator->FindClosestPoint(p, closest, cell, cellId, subId, d2, slot);
            // d2 is a squared distance, hence the squared limit of 0.01: a point 0.008 away has
            // 0.000064 and passes, one 0.02 away has 0.0004 and does not. The label is a
            // provisional mark for points on the cavity; they are collected in K and get the
            // cavity label at the end.
            if (cellId >= 0 && d2 >= 0 && d2 <= 0.01 * 0.01) labels[i] = kNaturalCrownLabel;
          }
          pool.Release(slot);
        });
      });

  // H is the greatest distance from the outer rim. Without a distance field it stays 0, and the
  // test below then keeps D from being indexed.
  float H = 0;
  for (const float d : D) H = std::max(H, d);
  std::vector<vtkIdType> K;
  for (vtkIdType i = 0; i < n; ++i)
    if (labels[i] != 0) K.push_back(i);
  std::vector<vtkIdType> A = K, B = K;
  if (H > 0)
    for (vtkIdType i = 0; i < n; ++i) {
      // r falls from 1 at the rim to 0 at the farthest point. With H = 10, points more than 7 from
      // the rim join A and those more than 8 join B, besides the cavity points in both.
      const float r = 1.0f - D[std::size_t(i)] / H;
      if (r < 0.3f) A.push_back(i);
      if (r < 0.2f) B.push_back(i);
    }
  std::vector<float> GA, GB;
  tbb::parallel_invoke([&] { GA = DistancesFromIds(SegmentedCrown, A, 8.0f); },
                       [&] { GB = DistancesFromIds(SegmentedCrown, B, 0.5f); });
  std::vector<vtkIdType> crownSeeds, background1, background2;
  // Crown seeds lie within 0.5 of B; background seeds lie at least 8 from A or within 0.5 of the
  // outer rim. A point 3 from the cavity, 4 from the rim and not in B falls in no list, so the
  // extractor decides its label.
  for (vtkIdType i = 0; i < n; ++i) {
    const std::size_t k = std::size_t(i);
    if (!GB.empty() && GB[k] < 0.5f) crownSeeds.push_back(i);
    if (!GA.empty() && GA[k] >= 8.0f) background1.push_back(i);
    if (!D.empty() && D[k] < 0.5f) background2.push_back(i);
  }

  TeethExtractor extractor(SegmentedCrown, 1.0f, 18);
  if (!crownSeeds.empty()) extractor.AddSeeds(crownSeeds, std::int16_t(kNaturalCrownLabel));
  if (!background1.empty()) extractor.AddBackgroundSeeds(background1);
  if (!background2.empty()) extractor.AddBackgroundSeeds(background2);
  extractor.ComputeTransitions();
  std::string message;
  const bool extracted = extractor.Extract(message);
  if (extracted) {
    extractor.CleanIsolatedLabels();
    std::fill(labels, labels + n, 0);
    extractor.CopyLabels(SegmentedCrownScalars);
    // The cavity points are written after CopyLabels, which would otherwise overwrite them. This
    // takes them out of the natural crown, so the library crown is fitted only to the tooth
    // surface around the cavity. K holds each id once, so the threads write to different entries.
    vtkSMPTools::For(0, vtkIdType(K.size()), [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType k = begin; k < end; ++k) labels[K[std::size_t(k)]] = kCavityLabel;
    });
  } else {
    std::fill(labels, labels + n, 0);
  }
  // Writing through the raw pointer does not mark the array as changed, so it is done by hand.
  SegmentedCrownScalars->Modified();

  // Back to world coordinates, where RefineCrownPlacement compares the segments with the crown.
  // The bounds taken next are therefore world bounds too.
  TransformMesh(SegmentedCrown, UndercutTransform, false);
  double bounds[6];
  SegmentedCrown->GetBounds(bounds);
  if (xMarginLine* margin = tooth ? tooth->GetMarginLine(0) : nullptr)
    margin->SetAnnotationOrigin(float((bounds[0] + bounds[1]) / 2), float((bounds[2] + bounds[3]) / 2),
                                float((bounds[4] + bounds[5]) / 2));
  return true;
}

// Fits the library crown to the natural crown segment in two steps: a shift that matches the
// boxes, then an iterative closest point fit starting from there. It needs the labels from
// SegmentCrown and returns false if they give fewer than three natural crown points. The final
// centre and axis are stored for PrepareCrownMerge, which leaves the crown unadapted if it has
// since moved too far from them.
bool xCavityBottom::RefineCrownPlacement() {
  xMeshLabel* crown = GetCrownMesh();
  if (!SegmentedCrownScalars || !crown || crown->GetMesh()->GetNumberOfPoints() == 0) return false;
  vtkNew<vtkPolyData> natural;
  ExtractSegments(natural, {kNaturalCrownLabel});
  if (natural->GetNumberOfPoints() < 3) return false;

  // Centre and axis in the crown's own coordinates, with +Z as its axis; the placement helper
  // below derives the world values from the label's current transform.
  MeshCentroid(crown->GetMesh(), CrownCenter);
  CrownDirection[0] = CrownDirection[1] = 0;
  CrownDirection[2] = 1;
  const auto placement = [&](double centre[3], double direction[3]) {
    vtkNew<vtkPolyData> world;
    crown->GetWorldMesh(world);
    MeshCentroid(world, centre);
    WorldAxis(*crown, CrownDirection, direction);
  };
  placement(InitialCrownCenter, InitialCrownDirection);

  // The coarse placement: the boxes' centres in X and Y, and the crown's occlusal end onto the
  // natural crown's (the lower bound for the upper jaw, the upper bound for the lower).
  vtkNew<vtkPolyData> world;
  crown->GetWorldMesh(world);
  double a[6], b[6];
  world->GetBounds(a);
  natural->GetBounds(b);
  // Indices 4 and 5 are the lower and upper Z bounds. For an upper tooth whose natural crown
  // starts at 12 and whose library crown starts at 10, the shift in Z is 2.
  const int z = IsMaxilla() ? 4 : 5;
  vtkNew<vtkMatrix4x4> shift;
  shift->SetElement(0, 3, (b[0] + b[1]) / 2 - (a[0] + a[1]) / 2);
  shift->SetElement(1, 3, (b[2] + b[3]) / 2 - (a[2] + a[3]) / 2);
  shift->SetElement(2, 3, b[z] - a[z]);
  crown->ConcatenateTransform(shift, 2);
  placement(InitialCrownCenter, InitialCrownDirection);

  // Weights: the occlusal tenth of each point set (in the crown's frame) counts fully.
  vtkNew<vtkPolyData> source;
  // Fetched after the shift, since the earlier world copy still shows the crown at its old place.
  crown->GetWorldMesh(source);
  vtkNew<vtkPolyData> naturalLocal;
  naturalLocal->DeepCopy(natural);
  // Only this copy goes into the crown's frame, where height can be measured along its Z axis; the
  // fit itself uses the natural crown in world coordinates.
  TransformMesh(naturalLocal, crown->GetTransformInv(), false);
  const auto weights = [](vtkPolyData* mesh) {
    double bounds[6];
    mesh->GetBounds(bounds);
    const double range = bounds[5] - bounds[4];
    std::vector<float> w(std::size_t(mesh->GetNumberOfPoints()), 0.8f);
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      // With heights from 0 to 8, points at 7.2 and above weigh 1 and the rest 0.8. A flat mesh
      // has no range to divide by and keeps 0.8 throughout.
      if (range > 0 && (p[2] - bounds[4]) / range >= 0.9) w[std::size_t(i)] = 1.0f;
    }
    return w;
  };
  const std::vector<float> sourceWeights = weights(crown->GetMesh());
  const std::vector<float> targetWeights = weights(naturalLocal);

  vtkNew<xIterativeClosestPointTransform> icp;
  icp->SetSource(source);
  icp->SetTarget(natural);
  icp->SetSourceWeights(sourceWeights);
  icp->SetTargetWeights(targetWeights);
  // A similarity allows uniform scaling besides rotation and translation, so the fit can also
  // change the crown's size.
  icp->GetLandmarkTransform()->SetMode(xLandmarkTransform::Similarity);
  icp->SetMaximumNumberOfIterations(150);
  icp->CheckMeanDistanceOn();
  icp->SetMeanDistanceMode(1);
  icp->SetMaximumMeanDistance(0.005f);
  const int count = int(source->GetNumberOfPoints());
  icp->SetMaximumNumberOfLandmarks(count);
  icp->SetMaximumNumberOfEvaluationLandmarks(count);
  // The fit starts from the coarse placement. The natural crown lacks the cavity's points, so its
  // centroid is not comparable with that of a whole crown.
  icp->StartByMatchingCentroidsOff();
  icp->SetErrorMetric(1);
  icp->SetWeightingMode(3);
  icp->SetTrimRatio(0.3f);
  icp->SetEvaluationTrimRatio(0.3f);
  icp->SetMaximumCorrespondenceDistance(1.0f);
  icp->RandomLandmarksOn();
  icp->Update();

  vtkNew<vtkMatrix4x4> matrix;
  matrix->DeepCopy(icp->GetMatrix());
  // The source is in world coordinates and is moved by the fit, while the label's transform
  // receives the same matrix. Both must happen before the mesh is handed over, so that mesh and
  // transform describe the same placement.
  TransformMesh(source, icp, false);
  crown->ConcatenateTransform(matrix, 2);
  crown->SetMesh(source, true);
  crown->ResetPivot();
  // Recorded last, from the final mesh and transform; earlier values would make PrepareCrownMerge
  // measure the fit itself as a move by the user.
  placement(ICPCrownCenter, ICPCrownDirection);
  return true;
}
