// The guide-marker search (xSorbelixRegistration::Update) on a generated 500 x 500 x 400 CT of
// 0.3 mm voxels (soft tissue under air, a slab of bone, six copies of the reference marker)
// against the bare VTK
// chain doing the same work in the same run: the same coarse resampling and histogram, fine
// resampling, marching cubes, VTK's own connectivity filter, and for every region of a marker's
// size the threshold, the oriented box and four rigid ICP runs, with the iso value (the one the
// histogram gives) fixed in advance.  `markers` and `reference_markers` count what each found (six each).
//
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`).

#include "MarkerIsoValue.h"
#include "xSorbelixRegistration.h"

#include "BenchTiming.h"
#include "../app/testsupport/GuideMarkerPhantom.h"

#include <benchmark/benchmark.h>

#include <vtkActor.h>
#include <vtkConnectivityFilter.h>
#include <vtkIdTypeArray.h>
#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkMarchingCubes.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSTLReader.h>
#include <vtkThreshold.h>
#include <vtkTransform.h>
#include <vtkTransformCollection.h>
#include <vtkTransformFilter.h>
#include <vtkUnstructuredGrid.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr double kVoxel = 0.3;
constexpr short kAir = -1000, kTissue = 40, kBone = 800, kMarker = 3000;

// Image units are voxels, as in the planner.
vtkSmartPointer<vtkImageData> MakeScan(const std::array<int, 3>& dims) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(dims.data());
  image->SetSpacing(1, 1, 1);
  image->AllocateScalars(VTK_SHORT, 1);
  std::vector<vtkSmartPointer<vtkTransform>> poses;
  for (int m = 0; m < 6; ++m) {
    auto pose = vtkSmartPointer<vtkTransform>::New();
    pose->PostMultiply();
    pose->RotateX(15.0 * m);
    pose->RotateZ(40.0 * m);
    pose->Translate((0.2 + 0.12 * m) * dims[0] * kVoxel, 0.5 * dims[1] * kVoxel, 0.4 * dims[2] * kVoxel);
    poses.push_back(pose);
  }
  auto* voxels = static_cast<short*>(image->GetScalarPointer());
  // A slab of bone below the markers: the histogram's second peak, as in a jaw.
  const double airFrom = 0.8 * dims[2] * kVoxel;
  const double boneFrom = 0.05 * dims[2] * kVoxel, boneTo = 0.25 * dims[2] * kVoxel;
  for (int k = 0; k < dims[2]; ++k) {
    const double z = k * kVoxel;
    const short value = z > airFrom ? kAir : (z > boneFrom && z < boneTo ? kBone : kTissue);
    std::fill_n(voxels + static_cast<vtkIdType>(dims[0]) * dims[1] * k, static_cast<vtkIdType>(dims[0]) * dims[1], value);
  }
  vltest::PaintGuideMarkers(image, kVoxel, poses, kMarker);
  return image;
}

vtkSmartPointer<vtkActor> ReferenceActor() {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((std::string(VL_SOURCE_DIR) + "/Resources/sorbImages/sorbelix_dereference.stl").c_str());
  vtkNew<vtkTransform> scale;
  scale->Scale(1 / kVoxel, 1 / kVoxel, 1 / kVoxel);
  vtkNew<vtkTransformFilter> scaled;
  scaled->SetInputConnection(reader->GetOutputPort());
  scaled->SetTransform(scale);
  scaled->Update();
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputData(vtkPolyData::SafeDownCast(scaled->GetOutput()));
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  return actor;
}

// The same filters with VTK's own classes and a known iso value; returns the fits kept.
int BareChain(vtkImageData* ct, vtkActor* source, double iso) {
  const double R = kVoxel;
  vtkNew<vtkImageResample> resample;
  resample->SetInputData(ct);
  for (int a = 0; a < 3; ++a) resample->SetAxisMagnificationFactor(a, R / 3.2);
  resample->Update();
  double range[2];
  resample->GetOutput()->GetScalarRange(range);
  vtkNew<vtkImageAccumulate> histogram;
  histogram->SetInputConnection(resample->GetOutputPort());
  histogram->SetComponentExtent(0, static_cast<int>((range[1] - range[0]) / 100 + 1), 0, 0, 0, 0);
  histogram->SetComponentOrigin(range[0] - 99, 0, 0);
  histogram->SetComponentSpacing(100, 0, 0);
  histogram->Update();
  for (int a = 0; a < 3; ++a) resample->SetAxisMagnificationFactor(a, R / 0.4);
  resample->Update();
  vtkNew<vtkMarchingCubes> surface;
  surface->SetInputConnection(resample->GetOutputPort());
  surface->ComputeNormalsOff();
  surface->ComputeGradientsOff();
  surface->ComputeScalarsOff();
  surface->SetValue(0, iso);
  vtkNew<vtkConnectivityFilter> regions;
  regions->SetInputConnection(surface->GetOutputPort());
  regions->SetExtractionModeToAllRegions();
  regions->ColorRegionsOn();
  regions->Update();
  vtkNew<vtkTransform> T;
  T->PostMultiply();
  vtkNew<vtkTransformFilter> turned;
  turned->SetTransform(T);
  turned->SetInputConnection(source->GetMapper()->GetInputConnection(0, 0));
  vtkNew<vtkIterativeClosestPointTransform> icp;
  icp->GetLandmarkTransform()->SetModeToRigidBody();
  icp->CheckMeanDistanceOn();
  icp->StartByMatchingCentroidsOn();
  icp->SetSource(vtkDataSet::SafeDownCast(turned->GetOutputDataObject(0)));
  int kept = 0;
  for (int r = 0; r < regions->GetNumberOfExtractedRegions(); ++r) {
    // The sizes come from the region ids themselves (VTK's class keeps them to itself).
    vtkNew<vtkThreshold> pick;
    pick->SetInputConnection(regions->GetOutputPort());
    pick->SetLowerThreshold(r);
    pick->SetUpperThreshold(r);
    pick->SetThresholdFunction(vtkThreshold::THRESHOLD_BETWEEN);
    pick->Update();
    const vtkIdType cells = pick->GetOutput()->GetNumberOfCells();
    if (cells <= 2100 || cells >= 3360) continue;
    double corner[3], mx[3], md[3], mn[3], size[3];
    vtkOBBTree::ComputeOBB(pick->GetOutput()->GetPoints(), corner, mx, md, mn, size);
    icp->SetTarget(pick->GetOutput());
    double best = -1;
    for (int j = 0; j < 4; ++j) {
      T->Identity();
      T->RotateZ(90.0 * j);
      T->Update();
      turned->Update();
      icp->Modified();
      icp->Update();
      vtkPoints* a = icp->GetLandmarkTransform()->GetSourceLandmarks();
      vtkPoints* b = icp->GetLandmarkTransform()->GetTargetLandmarks();
      double sum = 0;
      for (vtkIdType i = 0; a && i < a->GetNumberOfPoints(); ++i)
        sum += std::sqrt(vtkMath::Distance2BetweenPoints(a->GetPoint(i), b->GetPoint(i)));
      const double S = a && a->GetNumberOfPoints() ? R * sum / a->GetNumberOfPoints() : -1;
      if (S >= 0 && (best < 0 || S < best)) best = S;
    }
    if (best >= 0 && best < 0.37) ++kept;
  }
  return kept;
}

void BM_GuideMarkerSearch(benchmark::State& state) {
  const std::array<int, 3> dims = benchtiming::Sized(std::array<int, 3>{500, 500, 400}, std::array<int, 3>{160, 120, 100});
  vtkSmartPointer<vtkImageData> ct = MakeScan(dims);
  vtkSmartPointer<vtkActor> source = ReferenceActor();
  // The iso value the search's histogram picks, for the reference to start from.
  double iso = 0;
  {
    vtkNew<vtkImageResample> coarse;
    coarse->SetInputData(ct);
    for (int a = 0; a < 3; ++a) coarse->SetAxisMagnificationFactor(a, kVoxel / 3.2);
    coarse->Update();
    vl::registration::MarkerIsoValue(coarse->GetOutput(), iso);
    iso = static_cast<int>(iso);
  }
  state.counters["iso"] = iso;
  int ours = 0, reference = 0;
  std::vector<double> oursTimes, referenceTimes;
  benchtiming::RunAlternating(
      state,
      [&] {
        vtkNew<xSorbelixRegistration> search;
        search->SetSource(source);
        search->SetTarget(ct);
        search->SetTargetResolution(kVoxel, kVoxel, kVoxel);
        const auto start = benchtiming::Clock::now();
        search->Update();
        const double seconds = benchtiming::Seconds(start, benchtiming::Clock::now());
        ours = search->GetRegistrationCollection()->GetNumberOfItems();
        return seconds;
      },
      [&] {
        const auto start = benchtiming::Clock::now();
        reference = BareChain(ct, source, iso);
        return benchtiming::Seconds(start, benchtiming::Clock::now());
      },
      oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  state.counters["markers"] = ours;
  state.counters["reference_markers"] = reference;
}

}  // namespace

BENCHMARK(BM_GuideMarkerSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));
BENCHMARK_MAIN();
