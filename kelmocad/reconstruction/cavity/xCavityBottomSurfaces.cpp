// The inner surface of an inlay/onlay: the cavity offset by a cement gap that ramps up from the
// margin, split into the margin strip and the core, the border band along the margin, and the
// document label made of them.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xCavityBottom.h"

#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCrownBottomParameters.h"
#include "xClosestPoints.h"
#include "xCutSelection.h"
#include "xDistanceMapAligned.h"
#include "xDistanceMapCallback.h"
#include "xDistanceMapOperations.h"
#include "xDocument.h"
#include "xGeodesicDistances.h"
#include "xImageRowPasses.h"
#include "xIsoSurface.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshClipping.h"
#include "xMeshDecimation.h"
#include "xMeshFilterRunner.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xRimSmoothing.h"
#include "xToothInfo.h"

#include <vtkCellArray.h>
#include <vtkExtractVOI.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStaticPointLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kRampWidth = 0.5f;
constexpr float kSigmoidSteepness = -0.3f;
constexpr float kMarginOffset = 0.0075f;
constexpr double kVoxelSize = 0.08;
constexpr float kMillingFactor = 0.25f;
// The cut rim of the bottom and the two rows of points inside it are relaxed in this many
// passes, each point by at most this many resampling steps from where the cut laid it.
constexpr int kRimPasses = 10;
constexpr int kRimRows = 2;
constexpr double kRimReach = 4.0;

// The margin loop of the mesh nearest the point, open (a closing repeat dropped).
void OpenLoopNearest(vtkPolyData* mesh, const float point[3], vtkPoints* loop) {
  loop->Initialize();
  loop->SetDataTypeToFloat();
  BoundaryLoopNearestPoint(mesh, loop, point);
  if (loop->GetNumberOfPoints() > 1) {
    double a[3], b[3];
    loop->GetPoint(0, a);
    loop->GetPoint(loop->GetNumberOfPoints() - 1, b);
    if (vtkMath::Distance2BetweenPoints(a, b) == 0) loop->SetNumberOfPoints(loop->GetNumberOfPoints() - 1);
  }
}

// U := inner and outer joined; weights := the ramp over U: 0 on the outer mesh and within
// `flat` of the loop, rising by 1 per ramp width beyond it, at most 1.  False without a field.
bool RampWeights(vtkPolyData* inner, vtkPolyData* outer, vtkPoints* loop, float flat, vtkPolyData* U,
                 vtkFloatArray* weights) {
  std::vector<vtkPolyData*> parts{inner, outer};
  ::AppendMeshes(parts, U, false, false, false);
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(U);
  locator->BuildLocator();
  vtkNew<vtkIdList> ids;
  FindClosestPointIds(U, loop, ids);
  GeodesicDistanceField(U, ids, weights, flat + kRampWidth);
  if (weights->GetNumberOfTuples() != U->GetNumberOfPoints()) return false;
  float* w = weights->GetPointer(0);
  vtkSMPTools::For(0, outer->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      double p[3];
      outer->GetPoint(i, p);
      const vtkIdType id = locator->FindClosestPoint(p);
      if (id >= 0) w[id] = 0;
    }
  });
  vtkSMPTools::For(0, weights->GetNumberOfTuples(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) w[i] = std::max(w[i] - flat, 0.0f) / kRampWidth;
  });
  return true;
}

// The ramp weight interpolated over the closest triangle; -1 where the triangle has no area.
float InterpolatedWeight(const float* w, float a0, float a1, float a2, float sum, const vtkIdType* pointIds) {
  if (sum == 0) return -1.0f;
  return (w[pointIds[0]] * a0 + w[pointIds[1]] * a1 + w[pointIds[2]] * a2) / sum;
}

float RampOffset(float a, float amount) {
  return (0.5f * TunableSigmoid(2 * a - 1, kSigmoidSteepness) + 0.5f) * amount;
}

// The milling hands back its volume grown by a pad of the cap distance on every side (extent from
// 0 again, place kept).  An open surface's map has its cavity side running out through the
// map's faces; the pad would close it there, and the zero level would gain walls and a floor
// along the box that the margin cut can take for the bottom.  So the volume is cut back to the
// box it had (extent and origin as before), keeping the milled and smoothed values inside it.
void CropToBox(vtkImageData* volume, const int extent[6], const double origin[3]) {
  int grown[6];
  volume->GetExtent(grown);
  int voi[6];
  for (int a = 0; a < 3; ++a) {
    const int size = extent[2 * a + 1] - extent[2 * a];
    const int pad = (grown[2 * a + 1] - grown[2 * a] - size) / 2;
    voi[2 * a] = grown[2 * a] + pad;
    voi[2 * a + 1] = voi[2 * a] + size;
  }
  vtkNew<vtkExtractVOI> crop;
  crop->SetInputData(volume);
  crop->SetVOI(voi);
  crop->Update();
  volume->DeepCopy(crop->GetOutput());
  volume->SetExtent(const_cast<int*>(extent));
  volume->SetOrigin(origin);
}

// The zero level of the volume, facing away from the cavity, its largest piece, cleaned.
bool LevelSurface(vtkImageData* volume, vtkPolyData* S) {
  if (!ExtractIsoSurface(volume, 0.0f, S) || S->GetNumberOfPolys() == 0) return false;
  FlipTriangles(S);
  ExtractLargestRegion(S, S);
  CleanMesh(S, S, false, false, false, "Mesh Clean");
  return S->GetNumberOfPolys() > 0;
}

// S cut along the loop (resampled at the CAD resampling distance and laid onto S) into the seed's
// side and the rest (may be null).
bool CutAlongMargin(vtkPolyData* S, vtkPoints* L, const float seed[3], vtkPolyData* inside, vtkPolyData* outside) {
  const float spacing = GetCADDefaults() ? GetCADDefaults()->GetResampleDistance() : 0.025f;
  const int count = int(std::ceil(PolylineLength(L, true) / spacing)) + 1;
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  ResampleSpline(L, std::max(count, 4), loop, true, 2);
  OpenPointLoop(loop);
  {
    xMeshLabel temp(QStringLiteral("Temp"), 2, -1, S, false);
    temp.MapPointsWithTransform(loop, 5, 10, true);
  }
  xCutSelection cut(S, inside, outside, loop, 1);
  cut.SetSeedPoint(seed[0], seed[1], seed[2]);
  return cut.CutMeshInsideLoop(false) && inside->GetNumberOfPolys() > 0;
}

// out := the last count polygons of mesh on its points (the unused ones are dropped by the
// append that takes it).
void LastCells(vtkPolyData* mesh, vtkIdType count, vtkPolyData* out) {
  vtkCellArray* polys = mesh->GetPolys();
  const vtkIdType total = polys ? polys->GetNumberOfCells() : 0;
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = std::max<vtkIdType>(total - count, 0); c < total; ++c) {
    polys->GetCellAtId(c, ids);
    kept->InsertNextCell(ids);
  }
  out->Initialize();
  out->SetPoints(mesh->GetPoints());
  out->SetPolys(kept);
}

// A new label of the kind on a copy of the world mesh, placed by the transform (identity when
// null) so that it shows where the mesh lies, with the cavity's undercut direction and jaw.
std::shared_ptr<xMeshLabel> PlacedLabel(const QString& name, int kind, vtkPolyData* world,
                                        vtkLinearTransform* placement, const xMeshLabel& cavity) {
  vtkNew<vtkTransform> T;
  if (placement) T->SetMatrix(placement->GetMatrix());
  TransformMesh(world, T->GetLinearInverse(), false);
  xDocument* document = GetDocument();
  auto label = std::make_shared<xMeshLabel>(name, kind, document ? document->NextObjectId() : -1, world, false);
  label->SetTransform(T->GetMatrix());
  double dir[3];
  cavity.GetUndercutDir(dir);
  label->SetUndercutDir(dir);
  label->SetMaxilla(cavity.IsMaxilla());
  return label;
}

}  // namespace

bool xCavityBottom::FinalizeBottom(const xCavityBottomParameters& P) {
  ClearWorkMeshes();
  milling = Milling::NotAsked;
  millingPositions = 0;
  if (UndercutBottomMesh->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkPoints> L;
  OpenLoopNearest(UndercutBottomMesh, ClosestBoundaryPt, L);
  if (L->GetNumberOfPoints() < 3) return false;
  vtkNew<vtkPolyData> U;
  vtkNew<vtkFloatArray> W;
  if (!RampWeights(UndercutBottomMesh, UndercutOffsetMesh, L, P.NoGapWidth, U, W)) return false;
  const float* w = W->GetPointer(0);
  const float gap = P.Gap;
  // Installed on this thread: the map takes this thread's callback into its filter before its
  // job (behind the progress dialog) runs.
  SetDistanceMapCallback([w, gap](float a0, float a1, float a2, float sum, const vtkIdType* pointIds,
                                  double distance, float&) -> double {
    const float a = InterpolatedWeight(w, a0, a1, a2, sum, pointIds);
    if (a < 0) return distance;
    return distance - (a == 0 ? kMarginOffset : RampOffset(a, gap));
  });
  vtkNew<vtkImageData> V;
  const float margins[6] = {gap, gap, gap, gap, gap, gap};
  const DistanceMapLimits limits =
      ComputeOpenSurfaceDistanceMap(U, V, gap, margins, SampleCountForSize(U, kVoxelSize),
                                    QStringLiteral("Bottom Distance Map"));
  LimitDistanceSlopeAlongRows(V, P.AllowUndercuts ? P.UndercutLimit : 0.0);
  ClearDistanceMapCallback();
  if (P.AnticipateMilling) {
    // The tool runs over the cavity beyond the no-gap strip: where it cannot reach into a corner
    // the bottom stands off by as much as the tool leaves.
    if (P.NoGapWidth > 0)
      SplitByGeodesicDistance(UndercutBottomMesh, L, P.NoGapWidth, MarginBandMesh, BottomCoreMesh, false);
    if (BottomCoreMesh->GetNumberOfPolys() == 0) BottomCoreMesh->DeepCopy(UndercutBottomMesh);
    xCrownBottomParameters tool;
    tool.ApplyTool = true;
    tool.FlatTool = P.FlatTool != 0;
    tool.ToolDiameter = P.ToolDiameter;
    tool.ToolRoundness = P.ToolRoundness;
    tool.Offset = gap;
    vtkNew<vtkTransform> identity;
    int extent[6];
    V->GetExtent(extent);
    double origin[3];
    V->GetOrigin(origin);
    bool milled = false;
    int positions = -1;
    RunMeshJob(
        [&] {
          milled = CompensateMillingTool(V, identity, BottomCoreMesh, nullptr, tool, limits.second, kMillingFactor,
                                         &positions);
        },
        true, "Apply Milling Tool");
    if (milled) CropToBox(V, extent, origin);
    milling = milled ? Milling::Milled : positions == 0 ? Milling::NothingToMill : Milling::Failed;
    millingPositions = std::max(positions, 0);
    const std::string name = "CavityBottom: tooth " + (tooth ? tooth->GetFDIName() : QString()).toStdString();
    if (xCADLog* log = GetCADLog())
      log->Write(name + (milling == Milling::Milled
                             ? ": milled at " + std::to_string(positions) + " tool positions"
                             : milling == Milling::NothingToMill
                                   ? ": the milling tool finds no edge it cannot follow (0 tool positions); "
                                     "the bottom is not milled"
                                   : ": the milling tool could not be applied; the bottom is not milled"));
    ClearMesh(MarginBandMesh);
    ClearMesh(BottomCoreMesh);
  }

  vtkNew<vtkPolyData> S;
  if (!LevelSurface(V, S)) return false;
  bool cut = false;
  RunMeshJob([&] { cut = CutAlongMargin(S, L, ClosestInsidePt, BottomInnerMesh, BottomOuterMesh); }, true,
             "Finalize Bottom");
  if (!cut) {
    ClearWorkMeshes();
    return false;
  }

  // The cut rim follows the level surface's triangles and, over a sharp cavity edge, runs back
  // and forth at their scale; the border band steps out from this rim and would fold over it.
  // Relaxed along the surface, it keeps to within a tenth of a millimetre of where it was cut.
  const float spacing = GetCADDefaults() ? GetCADDefaults()->GetResampleDistance() : 0.025f;
  SmoothRimLoops(BottomInnerMesh, kRimPasses, kRimReach * spacing, kRimRows);
  vtkNew<vtkPoints> L2;
  L2->SetDataTypeToFloat();
  BoundaryLoopNearestPoint(BottomInnerMesh, L2, ClosestBoundaryPt);
  if (P.NoGapWidth > 0) {
    SplitByGeodesicDistance(BottomInnerMesh, L2, P.NoGapWidth, MarginBandMesh, BottomCoreMesh, false);
  } else {
    BottomCoreMesh->DeepCopy(BottomInnerMesh);
  }
  if (BottomCoreMesh->GetNumberOfPolys() == 0) BottomCoreMesh->DeepCopy(BottomInnerMesh);
  MarginLineBorder = std::make_unique<xMarginLineBorder>(L2, IsMaxilla(), false);
  TransformMesh(BottomCoreMesh, UndercutTransform, false);
  ComputeMeshNormals(BottomCoreMesh);
  return true;
}

bool xCavityBottom::BuildBorderBand(const xCavityBorderParameters& B) {
  if (!MarginLineBorder) return false;
  MarginLineBorder->SetHorizontalOffset(B.HorizontalOffset);
  MarginLineBorder->SetAngle(B.Angle);
  MarginLineBorder->SetAngledLength(B.AngledLength);
  MarginLineBorder->SetVerticalOffset(B.VerticalOffset);
  // The border's loop lies in the undercut frame: the tooth's insertion direction is taken there.
  double world[3], local[3];
  InsertDirection(world);
  UndercutTransform->GetLinearInverse()->TransformVector(world, local);
  vtkMath::Normalize(local);
  const float direction[3] = {float(local[0]), float(local[1]), float(local[2])};
  vtkNew<vtkPolyData> band;
  MarginLineBorder->Build(band, direction, BottomInnerMesh);
  ClearMesh(BorderBandMesh);
  if (band->GetNumberOfPolys() == 0) {
    if (xCADLog* log = GetCADLog())
      log->Write("CavityBottom: tooth " + (tooth ? tooth->GetFDIName() : QString()).toStdString() +
                 ": the margin gives no border band");
    return false;
  }
  // The band's winding follows the way round the margin loop runs: the bottom, which shares the
  // loop's points with it, leads the walk that turns the band to face as the bottom does.  The
  // walk keeps the cells' order, so the band's are the last ones.
  const vtkIdType bandCells = band->GetNumberOfCells();
  vtkNew<vtkPolyData> joined;
  std::vector<vtkPolyData*> both{BottomInnerMesh, band};
  ::AppendMeshes(both, joined, false, false, false);
  MakeOrientationConsistent(joined, joined, false);
  vtkNew<vtkPolyData> oriented;
  LastCells(joined, bandCells, oriented);
  std::vector<vtkPolyData*> parts{MarginBandMesh, oriented};
  ::AppendMeshes(parts, BorderBandMesh, false, false, false);
  TransformMesh(BorderBandMesh, UndercutTransform, false);
  if (BorderBandMesh->GetNumberOfPolys() > 0) ComputeMeshNormals(BorderBandMesh);
  return BorderBandMesh->GetNumberOfPolys() > 0;
}

std::shared_ptr<xMeshLabel> xCavityBottom::CreateBottomLabel(vtkLinearTransform* libraryToothTransform) const {
  if (!HasBottomMeshes()) return nullptr;
  vtkNew<vtkPolyData> M;
  std::vector<vtkPolyData*> parts{BottomCoreMesh, BorderBandMesh};
  ::AppendMeshes(parts, M, false, false, false);
  DecimateMesh(M, M, 0.5f, nullptr, false, "Mesh Simplify", 5.0f);
  return PlacedLabel(tooth ? tooth->GetFDIName() : QString(), 86, M, libraryToothTransform, *cavityLabel);
}

std::shared_ptr<xMeshLabel> xCavityBottom::FinalizeMinimalThickness(vtkLinearTransform* libraryToothTransform,
                                                                     float thickness) const {
  if (BottomInnerMesh->GetNumberOfPolys() == 0 || !(thickness > 0)) return nullptr;
  vtkNew<vtkPoints> L;
  OpenLoopNearest(BottomInnerMesh, ClosestBoundaryPt, L);
  if (L->GetNumberOfPoints() < 3) return nullptr;
  vtkNew<vtkPolyData> U;
  vtkNew<vtkFloatArray> W;
  if (!RampWeights(BottomInnerMesh, BottomOuterMesh, L, 0.0f, U, W)) return nullptr;
  const float* w = W->GetPointer(0);
  // On the margin and outside it the surface stays on the bottom; inside it rises to thickness.
  SetDistanceMapCallback([w, thickness](float a0, float a1, float a2, float sum, const vtkIdType* pointIds,
                                        double distance, float&) -> double {
    const float a = InterpolatedWeight(w, a0, a1, a2, sum, pointIds);
    return a <= 0 ? distance : distance - RampOffset(a, thickness);
  });
  vtkNew<vtkImageData> V;
  const float margins[6] = {thickness, thickness, thickness, thickness, thickness, thickness};
  const DistanceMapLimits limits =
      ComputeOpenSurfaceDistanceMap(U, V, thickness, margins, SampleCountForSize(U, kVoxelSize),
                                    QStringLiteral("Min. Thickness Dist. Map"));
  FixDistanceSignAlongRows(V, limits.second);
  ClearDistanceMapCallback();

  vtkNew<vtkPolyData> S;
  if (!LevelSurface(V, S)) return nullptr;
  vtkNew<vtkPolyData> R;
  bool cut = false;
  RunMeshJob([&] { cut = CutAlongMargin(S, L, ClosestInsidePt, R, nullptr); }, true, "Finalize Min. Thickness");
  if (!cut) return nullptr;
  TransformMesh(R, UndercutTransform, false);
  return PlacedLabel(tooth ? tooth->GetFDIName() : QString(), 4, R, libraryToothTransform, *cavityLabel);
}
