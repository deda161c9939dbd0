// The inner surface of an inlay/onlay: the cavity offset by a cement gap that ramps up from the
// margin, split into the margin strip and the core, the border band along the margin, and the
// document label made of them.
// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xCavityBottom.h"

#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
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
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xPointSequenceResampling.h"
#include "xPointSequences.h"
#include "xToothInfo.h"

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

namespace {

constexpr float kRampWidth = 0.5f;
constexpr float kSigmoidSteepness = -0.3f;
constexpr float kMarginOffset = 0.0075f;
constexpr double kVoxelSize = 0.08;

void MoveSurface(vtkPolyData* mesh, vtkLinearTransform* transform) {
  if (!mesh || mesh->GetNumberOfPoints() == 0) return;
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(mesh);
  filter->SetTransform(transform);
  filter->Update();
  mesh->SetPoints(filter->GetOutput()->GetPoints());
}

double LoopLength(vtkPoints* loop) {
  double length = 0;
  const vtkIdType n = loop->GetNumberOfPoints();
  for (vtkIdType i = 0; i < n; ++i) {
    double a[3], b[3];
    loop->GetPoint(i, a);
    loop->GetPoint((i + 1) % n, b);
    length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
  }
  return length;
}

}  // namespace

bool xCavityBottom::FinalizeBottom(const xCavityBottomParameters& P) {
  ClearWorkMeshes();
  if (UndercutBottomMesh->GetNumberOfPolys() == 0) return false;
  vtkNew<vtkPolyData> U;
  std::vector<vtkPolyData*> parts{UndercutBottomMesh, UndercutOffsetMesh};
  ::AppendMeshes(parts, U, false, false, false);
  vtkNew<vtkStaticPointLocator> locator;
  locator->SetDataSet(U);
  locator->BuildLocator();

  vtkNew<vtkPoints> L;
  L->SetDataTypeToFloat();
  BoundaryLoopNearestPoint(UndercutBottomMesh, L, ClosestBoundaryPt);
  if (L->GetNumberOfPoints() > 1) {
    // A closed loop repeats its first point: the resampling below takes it as closed anyway.
    double a[3], b[3];
    L->GetPoint(0, a);
    L->GetPoint(L->GetNumberOfPoints() - 1, b);
    if (vtkMath::Distance2BetweenPoints(a, b) == 0) L->SetNumberOfPoints(L->GetNumberOfPoints() - 1);
  }
  if (L->GetNumberOfPoints() < 3) return false;
  vtkNew<vtkIdList> ids;
  FindClosestPointIds(U, L, ids);

  // The ramp weight: 0 on the offset band and within the no-gap width, 1 a ramp width beyond it.
  vtkNew<vtkFloatArray> W;
  GeodesicDistanceField(U, ids, W, P.NoGapWidth + kRampWidth);
  if (W->GetNumberOfTuples() != U->GetNumberOfPoints()) return false;
  float* w = W->GetPointer(0);
  const vtkIdType outside = UndercutOffsetMesh->GetNumberOfPoints();
  vtkSMPTools::For(0, outside, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      double p[3];
      UndercutOffsetMesh->GetPoint(i, p);
      const vtkIdType id = locator->FindClosestPoint(p);
      if (id >= 0) w[id] = 0;
    }
  });
  vtkSMPTools::For(0, W->GetNumberOfTuples(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) w[i] = std::max(w[i] - P.NoGapWidth, 0.0f) / kRampWidth;
  });

  const float gap = P.Gap;
  // The distance map runs on this thread, which is the one whose callback it takes.
  SetDistanceMapCallback([w, gap](float a0, float a1, float a2, float sum, const vtkIdType* pointIds,
                                  double distance, float&) -> double {
    if (sum == 0) return distance;
    const float a = (w[pointIds[0]] * a0 + w[pointIds[1]] * a1 + w[pointIds[2]] * a2) / sum;
    if (a == 0) return distance - kMarginOffset;
    return distance - (0.5 * TunableSigmoid(2 * a - 1, kSigmoidSteepness) + 0.5) * gap;
  });
  vtkNew<vtkImageData> V;
  const float margins[6] = {gap, gap, gap, gap, gap, gap};
  ComputeOpenSurfaceDistanceMap(U, V, gap, margins, SampleCountForSize(U, kVoxelSize), QString());
  LimitDistanceSlopeAlongRows(V, P.AllowUndercuts ? P.UndercutLimit : 0.0);
  ClearDistanceMapCallback();
  if (P.AnticipateMilling)
    if (xCADLog* log = GetCADLog()) log->Write("CavityBottom: the milling tool is not anticipated on cavity bottoms");

  vtkNew<vtkPolyData> S;
  if (!ExtractIsoSurface(V, 0.0f, S) || S->GetNumberOfPolys() == 0) return false;
  FlipTriangles(S);
  ExtractLargestRegion(S, S);
  CleanMesh(S, S, false, false, false, "Mesh Clean");

  const float spacing = GetCADDefaults() ? GetCADDefaults()->GetResampleDistance() : 0.025f;
  const int count = int(std::ceil(LoopLength(L) / spacing)) + 1;
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  ResampleSpline(L, std::max(count, 4), loop, true, 2);
  OpenPointLoop(loop);
  {
    xMeshLabel temp(QStringLiteral("Temp"), 2, -1, S, false);
    temp.MapPointsWithTransform(loop, 5, 10, true);
  }
  xCutSelection cut(S, BottomInnerMesh, BottomOuterMesh, loop, 1);
  cut.SetSeedPoint(ClosestInsidePt[0], ClosestInsidePt[1], ClosestInsidePt[2]);
  if (!cut.CutMeshInsideLoop(false) || BottomInnerMesh->GetNumberOfPolys() == 0) {
    ClearWorkMeshes();
    return false;
  }

  vtkNew<vtkPoints> L2;
  L2->SetDataTypeToFloat();
  BoundaryLoopNearestPoint(BottomInnerMesh, L2, ClosestBoundaryPt);
  if (P.NoGapWidth > 0) {
    SplitByGeodesicDistance(BottomInnerMesh, L2, P.NoGapWidth, MarginBandMesh, BottomCoreMesh, false);
  } else {
    BottomCoreMesh->DeepCopy(BottomInnerMesh);
  }
  if (BottomCoreMesh->GetNumberOfPolys() == 0) BottomCoreMesh->DeepCopy(BottomInnerMesh);
  MarginLineBorder = std::make_unique<xMarginLineBorder>(L2, IsMaxilla(), true);
  MoveSurface(BottomCoreMesh, UndercutTransform);
  ComputeMeshNormals(BottomCoreMesh);
  return true;
}

bool xCavityBottom::BuildBorderBand(const xCavityBorderParameters& B) {
  if (!MarginLineBorder) return false;
  MarginLineBorder->SetHorizontalOffset(B.HorizontalOffset);
  MarginLineBorder->SetAngle(B.Angle);
  MarginLineBorder->SetAngledLength(B.AngledLength);
  MarginLineBorder->SetVerticalOffset(B.VerticalOffset);
  // The band follows the inner bottom surface, on which the border's loop lies.
  vtkNew<vtkPolyData> band;
  MarginLineBorder->Build(band, nullptr, BottomInnerMesh);
  ClearMesh(BorderBandMesh);
  std::vector<vtkPolyData*> parts{MarginBandMesh, band};
  ::AppendMeshes(parts, BorderBandMesh, false, false, false);
  MoveSurface(BorderBandMesh, UndercutTransform);
  if (BorderBandMesh->GetNumberOfPolys() > 0) ComputeMeshNormals(BorderBandMesh);
  return BorderBandMesh->GetNumberOfPolys() > 0;
}

std::shared_ptr<xMeshLabel> xCavityBottom::CreateBottomLabel(vtkLinearTransform* libraryToothTransform) const {
  if (!HasBottomMeshes()) return nullptr;
  vtkNew<vtkPolyData> M;
  std::vector<vtkPolyData*> parts{BottomCoreMesh, BorderBandMesh};
  ::AppendMeshes(parts, M, false, false, false);
  DecimateMesh(M, M, 0.5f, nullptr, false, "Mesh Simplify", 5.0f);
  vtkNew<vtkTransform> T;
  if (libraryToothTransform) T->SetMatrix(libraryToothTransform->GetMatrix());
  MoveSurface(M, T->GetLinearInverse());
  xDocument* document = GetDocument();
  auto label = std::make_shared<xMeshLabel>(tooth ? tooth->GetFDIName() : QString(), 86,
                                            document ? document->NextObjectId() : -1, M, false);
  label->SetTransform(T->GetMatrix());
  double dir[3];
  cavityLabel->GetUndercutDir(dir);
  label->SetUndercutDir(dir);
  label->SetMaxilla(IsMaxilla());
  return label;
}
