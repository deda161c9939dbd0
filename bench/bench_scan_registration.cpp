// The registration's two heavy steps against plain references in the same run:
//
// BM_DetectMarkerBalls: the marker-ball search (resampled iso-surface, connected pieces, one pass
// over the piece numbers) on a generated 512 x 512 x 400 volume of 0.3 mm voxels with 2,000 blobs
// (2 mm markers among 1 mm and 5 mm balls and rods) against ITK: the voxels above the same value
// labelled by ConnectedComponentImageFilter and measured by LabelImageToShapeLabelMapFilter (its
// shape statistics), the pieces with a ball's box kept.  `markers` and `reference_markers` must
// agree and `matched` must equal them (every reference centre has one of ours within a voxel).
//
// BM_BestFit: best fit's closest-point refinement on a scan of about 300,000 triangles (patches
// around six points, VTK's ICP against the volume's coarse iso-surface) against a point-to-point
// ICP on a nanoflann k-d tree of the same target with the same patches, the same 200 landmarks and
// the same number of iterations, each iteration solved in closed form (Eigen's Umeyama, no
// scaling).  `rms_mm` and `reference_rms_mm` tell how far each left the scan from its true place.
//
// Counter `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`).

#include "MarkerBallSearch.h"
#include "ScanRegistration.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <itkBinaryThresholdImageFilter.h>
#include <itkConnectedComponentImageFilter.h>
#include <itkImportImageFilter.h>
#include <itkLabelImageToShapeLabelMapFilter.h>

#include <nanoflann.hpp>

#include <Eigen/Geometry>

#include <vtkCellArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using Point = std::array<double, 3>;

// ---- marker balls ---------------------------------------------------------------------------------

constexpr double kSpacing = 0.3;
// At 0.3 mm a voxel these sizes span 153.6 x 153.6 x 120 mm. The ITK side lays its region over the
// VTK image's own buffer with them, so both must use the same numbers.
constexpr int kDims[3] = {512, 512, 400};
// Paint() gives a voxel -1000 + 5000 * cover, so 2000 means a cover of 0.6, which is 0.03 mm
// inside the painted radius. A 2 mm marker therefore measures about 1.94 mm across at this value.
constexpr double kIso = 2000.0;
// Bounds in mm on each side of a piece's box. At the iso value markers are about 1.94 mm wide,
// while the small balls (0.94), the large balls (4.94) and the rods' long side (7.94) fall
// outside.
constexpr double kBallMin = 1.15, kBallMax = 3.5;

// All points within `radius` of the segment a-b. With a == b this is a ball, otherwise a rod with
// round ends.
struct Blob {
  Point a, b;
  double radius;
};

// Projects p onto the line through a and b, holds the foot point on the segment and measures from
// there.
double SegmentDistance(const double p[3], const Blob& s) {
  double ab[3], ap[3], len2 = 0.0, t = 0.0;
  for (int i = 0; i < 3; ++i) {
    ab[i] = s.b[size_t(i)] - s.a[size_t(i)];
    ap[i] = p[i] - s.a[size_t(i)];
    len2 += ab[i] * ab[i];
    t += ab[i] * ap[i];
  }
  // The clamp gives the rods their round ends: 2 mm beyond the end of a 6 mm rod, t is 48 / 36 =
  // 1.33 and becomes 1, so the distance is 2. A ball has len2 == 0 and takes t = 0, the distance
  // to its centre.
  t = len2 > 0 ? std::clamp(t / len2, 0.0, 1.0) : 0.0;
  double d2 = 0.0;
  for (int i = 0; i < 3; ++i) d2 += (ap[i] - t * ab[i]) * (ap[i] - t * ab[i]);
  return std::sqrt(d2);
}

// 2,000 blobs on a jittered 16 x 16 x 8 grid: half 2 mm markers, the rest 1 mm and 5 mm balls and
// 2 mm rods 6 mm long, with a one-voxel partial-volume edge.
struct MarkerVolume {
  MarkerVolume() {
    image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(kDims[0], kDims[1], kDims[2]);
    image->SetSpacing(kSpacing, kSpacing, kSpacing);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* voxels = static_cast<short*>(image->GetScalarPointer());
    // AllocateScalars leaves the voxels unset, and Paint() only ever raises a value, so the
    // background has to be written first.
    std::fill(voxels, voxels + long(kDims[0]) * kDims[1] * kDims[2], short(-1000));
    // The fixed seed repeats the same blob positions on every run with the same standard library,
    // which keeps the marker counts comparable.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);
    // Grid cells of 9.6 x 9.6 x 15 mm: the longer z side leaves room for the rods that run along
    // z.
    const double cell[3] = {kDims[0] * kSpacing / 16, kDims[1] * kSpacing / 16, kDims[2] * kSpacing / 8};
    int n = 0;
    // The grid has 2,048 cells, so the count limit leaves the last 48 cells of the top layer
    // empty.
    for (int gz = 0; gz < 8; ++gz)
      for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16 && n < 2000; ++gx, ++n) {
          const Point c = {(gx + 0.5) * cell[0] + jitter(random), (gy + 0.5) * cell[1] + jitter(random),
                           (gz + 0.5) * cell[2] + jitter(random)};
          Blob blob{c, c, 1.0};
          // The kind repeats every eight blobs: remainders 0 to 3 keep the default 1 mm radius and
          // are markers, which makes 1,000 markers among the 2,000 blobs.
          switch (n % 8) {
            case 4: blob.radius = 0.5; break;
            case 5: blob.radius = 2.5; break;
            case 6: blob.b = {c[0] + 6.0, c[1], c[2]}; break;
            case 7: blob.b = {c[0], c[1], c[2] + 6.0}; break;
            default: break;  // a marker
          }
          Paint(voxels, blob);
        }
  }
  void Paint(short* voxels, const Blob& s) {
    int lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      // The box reaches one voxel past the blob, enough for the soft edge that ends 0.15 mm
      // outside the radius. Clamping to the volume matters for z rods in the top layer, which can
      // reach 120.5 mm while the last slice lies at 119.7 mm.
      lo[i] = std::max(0, int(std::floor((std::min(s.a[size_t(i)], s.b[size_t(i)]) - s.radius) / kSpacing)) - 1);
      hi[i] = std::min(kDims[i] - 1, int(std::ceil((std::max(s.a[size_t(i)], s.b[size_t(i)]) + s.radius) / kSpacing)) + 1);
    }
    for (int k = lo[2]; k <= hi[2]; ++k)
      for (int j = lo[1]; j <= hi[1]; ++j)
        for (int i = lo[0]; i <= hi[0]; ++i) {
          const double p[3] = {i * kSpacing, j * kSpacing, k * kSpacing};
          // Cover falls from 1 to 0 over one voxel width centred on the radius. For a marker of
          // radius 1, a voxel 0.97 mm from the centre gets 0.5 + 0.03 / 0.3 = 0.6, exactly the iso
          // value.
          const double cover = std::clamp(0.5 + (s.radius - SegmentDistance(p, s)) / kSpacing, 0.0, 1.0);
          short& v = voxels[i + kDims[0] * (j + long(kDims[1]) * k)];
          // Taking the larger value keeps a blob's soft edge from erasing voxels that an earlier
          // blob filled.
          v = std::max(v, short(std::lround(-1000.0 + 5000.0 * cover)));
        }
  }
  // Built on the first call and then shared, so the roughly 105 million voxels are painted once
  // per process.
  static MarkerVolume& Get() {
    static MarkerVolume volume;
    return volume;
  }
  vtkSmartPointer<vtkImageData> image;
};

using ShortImage = itk::Image<short, 3>;
using MaskImage = itk::Image<unsigned char, 3>;
using LabelImage = itk::Image<unsigned int, 3>;

// Threshold, label and measure the pieces, then keep those whose box is marker-sized on all three
// axes. The importer's origin stays at zero like the VTK image's, so the centroids come out in the
// same mm coordinates.
std::vector<Point> ItkMarkerCentres(vtkImageData* image) {
  auto importer = itk::ImportImageFilter<short, 3>::New();
  ShortImage::SizeType size;
  for (unsigned i = 0; i < 3; ++i) size[i] = itk::SizeValueType(kDims[i]);
  ShortImage::IndexType start;
  start.Fill(0);
  importer->SetRegion(ShortImage::RegionType(start, size));
  const double spacing[3] = {kSpacing, kSpacing, kSpacing};
  importer->SetSpacing(spacing);
  const long count = long(kDims[0]) * kDims[1] * kDims[2];
  // The last argument leaves ownership with the VTK image: ITK reads the buffer in place and does
  // not free it, so the image must outlive this pipeline.
  importer->SetImportPointer(static_cast<short*>(image->GetScalarPointer()), itk::SizeValueType(count), false);
  auto threshold = itk::BinaryThresholdImageFilter<ShortImage, MaskImage>::New();
  threshold->SetInput(importer->GetOutput());
  // The lower threshold is inclusive, so a voxel of exactly 2000 belongs to a piece. The upper one
  // stays at its default, the largest short.
  threshold->SetLowerThreshold(short(kIso));
  threshold->SetInsideValue(1);
  threshold->SetOutsideValue(0);
  auto components = itk::ConnectedComponentImageFilter<MaskImage, LabelImage>::New();
  components->SetInput(threshold->GetOutput());
  // Voxels that touch only by an edge or a corner are joined too, so a piece's ragged rim does not
  // split off as pieces of its own.
  components->FullyConnectedOn();
  auto shapes = itk::LabelImageToShapeLabelMapFilter<LabelImage>::New();
  shapes->SetInput(components->GetOutput());
  // ITK filters run on demand, and this one call pulls the import, threshold and labelling through
  // as well.
  shapes->Update();
  std::vector<Point> centres;
  auto* map = shapes->GetOutput();
  for (unsigned n = 0; n < map->GetNumberOfLabelObjects(); ++n) {
    const auto* object = map->GetNthLabelObject(n);
    const auto box = object->GetBoundingBox();
    bool ball = true;
    for (unsigned axis = 0; axis < 3; ++axis) {
      // Measured between the centres of the outermost voxels, hence one less than the count: a
      // marker 6 or 7 voxels wide gives 1.5 or 1.8 mm, inside the limits.
      const double side = double(box.GetSize()[axis] - 1) * kSpacing;
      ball = ball && side > kBallMin && side < kBallMax;
    }
    if (!ball) continue;
    const auto c = object->GetCentroid();
    centres.push_back({c[0], c[1], c[2]});
  }
  return centres;
}

void BM_DetectMarkerBalls(benchmark::State& state) {
  // Fetched before the timed sides start, so building the volume is in neither time.
  vtkImageData* image = MarkerVolume::Get().image;
  std::vector<double> ours, theirs;
  std::vector<Point> found, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        found = vl::registration::FindMarkerBalls(image, kIso, kBallMin, kBallMax);
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        reference = ItkMarkerCentres(image);
        return Seconds(t0, Clock::now());
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  // Compares the centres of the last iteration, outside the timing. Each reference centre counts
  // at most once because the inner loop stops at its first partner.
  int matched = 0;
  for (const Point& r : reference) {
    for (const Point& c : found) {
      const double d = std::sqrt((c[0] - r[0]) * (c[0] - r[0]) + (c[1] - r[1]) * (c[1] - r[1]) +
                                 (c[2] - r[2]) * (c[2] - r[2]));
      if (d < kSpacing) {
        ++matched;
        break;
      }
    }
  }
  state.counters["markers"] = double(found.size());
  state.counters["reference_markers"] = double(reference.size());
  state.counters["matched"] = double(matched);
}

BENCHMARK(BM_DetectMarkerBalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(5));

// ---- best fit ------------------------------------------------------------------------------------

// A lumpy solid in a 0.085 mm grid (its fine surface is the scan) and the same field in a 0.3 mm
// grid (the volume).
vtkSmartPointer<vtkImageData> LumpyField(double spacing, int n) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  // The same extent in mm needs a matching n: 424 points at 0.085 mm span 35.96 mm and 120 points
  // at 0.3 mm span 35.7 mm, with three quarters as many slices.
  image->SetDimensions(n, n, n * 3 / 4);
  image->SetSpacing(spacing, spacing, spacing);
  image->AllocateScalars(VTK_SHORT, 1);
  int dims[3];
  image->GetDimensions(dims);
  struct Lump {
    double c[3], s;
  };
  // Centres and widths are in mm, not in voxels, so both grids sample the same solid.
  const Lump lumps[] = {{{14, 15, 11}, 6.0}, {{21, 14, 12}, 4.5}, {{17, 20, 10}, 4.0}, {{10, 10, 13}, 3.5},
                        {{23, 20, 14}, 3.0}, {{12, 22, 9}, 2.5}};
  auto* v = static_cast<short*>(image->GetScalarPointer());
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double p[3] = {i * spacing, j * spacing, k * spacing};
        double field = 0.0;
        for (const Lump& l : lumps) {
          const double d2 = (p[0] - l.c[0]) * (p[0] - l.c[0]) + (p[1] - l.c[1]) * (p[1] - l.c[1]) +
                            (p[2] - l.c[2]) * (p[2] - l.c[2]);
          field += std::exp(-d2 / (l.s * l.s));
        }
        // The surface at 1000 is where the summed field is 0.5. A lone lump of width 6 would put
        // it at 6 * sqrt(ln 2), about 5 mm from its centre. Six lumps add up to at most 12000,
        // which fits a short.
        v[i + dims[0] * (j + long(dims[1]) * k)] = short(std::lround(2000.0 * field));
      }
  return image;
}

// Returns a new mesh and leaves the input as it was. Point order is kept, so point i of the result
// is still point i of `mesh`.
vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, vtkMatrix4x4* m) {
  vtkNew<vtkTransform> transform;
  transform->SetMatrix(m);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(mesh);
  filter->SetTransform(transform);
  filter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(filter->GetOutput());
  return out;
}

// `truth` is the fine surface in place, `placed` the same mesh moved away, and `target` the coarse
// surface to fit to. A perfect fit would be the inverse of the `off` matrix.
struct FitScene {
  FitScene() {
    vtkSmartPointer<vtkImageData> fine = LumpyField(0.085, 424);
    vtkNew<vtkFlyingEdges3D> scanner;
    scanner->SetInputData(fine);
    scanner->SetValue(0, 1000.0);
    scanner->ComputeNormalsOff();
    scanner->Update();
    truth = vtkSmartPointer<vtkPolyData>::New();
    truth->DeepCopy(scanner->GetOutput());
    vtkNew<vtkTransform> off;
    // With post-multiplication the calls apply in the order written: first the 2 degree turn about
    // the origin, then the shift of about 1 mm.
    off->PostMultiply();
    off->RotateWXYZ(2.0, 0.3, -0.5, 0.8);
    off->Translate(0.6, -0.5, 0.6);
    placed = Moved(truth, off->GetMatrix());
    // Sampled on its own grid, so the target shares no points with the scan and a small residual
    // remains even for a good fit.
    target = vl::registration::VolumeIsoSurface(LumpyField(0.3, 120), 1000.0);
    for (int i = 0; i < 6; ++i) {
      double p[3];
      // Takes the points at 0, 1/6 up to 5/6 of the numbering, so the index stays below the point
      // count and each patch centre lies on the moved scan itself.
      placed->GetPoint(placed->GetNumberOfPoints() * i / 6, p);
      centres.push_back({p[0], p[1], p[2]});
    }
  }
  static FitScene& Get() {
    static FitScene scene;
    return scene;
  }
  vtkSmartPointer<vtkPolyData> truth, placed, target;
  std::vector<Point> centres;
};

constexpr double kHalfSize = 4.0;

// The points of the cells wholly inside one of the boxes, each once.
std::vector<Eigen::Vector3d> PatchPoints(vtkPolyData* mesh, const std::vector<Point>& centres, double half) {
  // First marks the points inside any box, then the points of cells whose corners are all marked.
  // A point in a box whose cells all cross the border is left out.
  const vtkIdType n = mesh->GetNumberOfPoints();
  std::vector<char> inside(size_t(n), 0), used(size_t(n), 0);
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    for (const Point& c : centres)
      if (std::abs(p[0] - c[0]) <= half && std::abs(p[1] - c[1]) <= half && std::abs(p[2] - c[2]) <= half) {
        inside[size_t(i)] = 1;
        break;
      }
  }
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  polys->InitTraversal();
  while (polys->GetNextCell(count, ids)) {
    bool all = true;
    for (vtkIdType k = 0; k < count && all; ++k) all = inside[size_t(ids[k])] != 0;
    if (all)
      for (vtkIdType k = 0; k < count; ++k) used[size_t(ids[k])] = 1;
  }
  // Collecting by flag rather than cell by cell lists a point shared by several triangles once, in
  // mesh order.
  std::vector<Eigen::Vector3d> points;
  for (vtkIdType i = 0; i < n; ++i)
    if (used[size_t(i)]) {
      double p[3];
      mesh->GetPoint(i, p);
      points.emplace_back(p[0], p[1], p[2]);
    }
  return points;
}

// The access interface nanoflann expects from a point set; the method names are fixed by that
// library.
struct Cloud {
  std::vector<Eigen::Vector3d> pts;
  size_t kdtree_get_point_count() const { return pts.size(); }
  double kdtree_get_pt(size_t i, size_t d) const { return pts[i][int(d)]; }
  template <class B>
  bool kdtree_get_bbox(B&) const {
    // False tells nanoflann to work out the bounding box itself.
    return false;
  }
};
using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Cloud>, Cloud, 3>;

// Point-to-point ICP: `iterations` closed-form rigid steps on every `step`-th source point.
Eigen::Matrix4d ReferenceIcp(const std::vector<Eigen::Vector3d>& source, vtkPolyData* target, int iterations) {
  Cloud cloud;
  cloud.pts.reserve(size_t(target->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < target->GetNumberOfPoints(); ++i) {
    double p[3];
    target->GetPoint(i, p);
    cloud.pts.emplace_back(p[0], p[1], p[2]);
  }
  // The tree refers to `cloud` instead of copying it, so the points are all in place before the
  // index is built and stay unchanged while it is searched.
  Tree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
  tree.buildIndex();
  // VTK's landmark choice: at most 200, evenly strided.
  const size_t landmarks = std::min<size_t>(200, source.size());
  // For 1,050 source points the stride is 5 and the landmarks are points 0, 5 up to 995. Fewer
  // than 200 points are all used. The source must not be empty, as the stride divides by the
  // landmark count.
  const size_t step = std::max<size_t>(1, source.size() / landmarks);
  Eigen::Matrix3Xd moving(3, long(landmarks)), matched(3, long(landmarks));
  for (size_t i = 0; i < landmarks; ++i) moving.col(long(i)) = source[i * step];
  Eigen::Matrix4d total = Eigen::Matrix4d::Identity();
  // There is no convergence test: the count passed in is run in full, so the work matches the
  // number VTK needed.
  for (int it = 0; it < iterations; ++it) {
    for (long i = 0; i < long(landmarks); ++i) {
      unsigned index = 0;
      double d2 = 0.0;
      const double q[3] = {moving(0, i), moving(1, i), moving(2, i)};
      tree.knnSearch(q, 1, &index, &d2);
      matched.col(i) = cloud.pts[index];
    }
    // The step maps the landmarks' current positions, not their original ones, onto their nearest
    // target points.
    const Eigen::Matrix4d stepMatrix = Eigen::umeyama(moving, matched, false);
    moving = (stepMatrix.topLeftCorner<3, 3>() * moving).colwise() + stepMatrix.topRightCorner<3, 1>();
    // Multiplied from the left because the newest step acts after all earlier ones; the product
    // takes the original source to its final place.
    total = stepMatrix * total;
  }
  return total;
}

void BM_BestFit(benchmark::State& state) {
  FitScene& scene = FitScene::Get();
  std::vector<double> ours, theirs, patchSeconds, fitSeconds;
  vtkSmartPointer<vtkMatrix4x4> fit;
  Eigen::Matrix4d reference = Eigen::Matrix4d::Identity();
  int iterations = 50;
  // The reference runs as many iterations as VTK's takes on these patches.
  {
    vtkSmartPointer<vtkPolyData> patches =
        vl::registration::CutScanPatches(scene.placed, nullptr, scene.centres, kHalfSize);
    vtkNew<vtkIterativeClosestPointTransform> icp;
    icp->SetSource(patches);
    icp->SetTarget(scene.target);
    icp->GetLandmarkTransform()->SetModeToRigidBody();
    // With this check on, VTK can stop before its iteration limit, so the count is read back after
    // Update() instead of being assumed.
    icp->CheckMeanDistanceOn();
    icp->Update();
    iterations = icp->GetNumberOfIterations();
    state.counters["iterations"] = iterations;
    state.counters["patch_points"] = double(patches->GetNumberOfPoints());
  }
  benchtiming::RunAlternating(
      state,
      [&] {
        // The total covers cutting the patches and fitting, as the reference's time covers its own
        // patches, tree and iterations. The middle time stamp only splits that total for the two
        // extra counters.
        const auto t0 = Clock::now();
        vtkSmartPointer<vtkPolyData> patches =
            vl::registration::CutScanPatches(scene.placed, nullptr, scene.centres, kHalfSize);
        const auto t1 = Clock::now();
        fit = vl::registration::BestFitMatrix(patches, scene.target);
        const auto t2 = Clock::now();
        patchSeconds.push_back(Seconds(t0, t1));
        fitSeconds.push_back(Seconds(t1, t2));
        return Seconds(t0, t2);
      },
      [&] {
        const auto t0 = Clock::now();
        reference = ReferenceIcp(PatchPoints(scene.placed, scene.centres, kHalfSize), scene.target, iterations);
        return Seconds(t0, Clock::now());
      },
      ours, theirs);
  benchtiming::ReportRatio(state, ours, theirs);
  state.counters["scan_triangles"] = double(scene.placed->GetNumberOfCells());
  // Each median is taken on its own, so the patch and fit times need not add up exactly to the
  // median total.
  state.counters["patches_ms"] = 1000.0 * benchtiming::Median(patchSeconds);
  state.counters["fit_ms"] = 1000.0 * benchtiming::Median(fitSeconds);
  // `fit` and `reference` hold the matrices of the last iteration. Each is applied to the whole
  // moved scan, not just to the patches it was computed from.
  state.counters["rms_mm"] = vl::registration::PointRms(Moved(scene.placed, fit), scene.truth);
  vtkNew<vtkMatrix4x4> referenceMatrix;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) referenceMatrix->SetElement(r, c, reference(r, c));
  state.counters["reference_rms_mm"] = vl::registration::PointRms(Moved(scene.placed, referenceMatrix), scene.truth);
}

BENCHMARK(BM_BestFit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(9));

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be the program's global
// entry point.
BENCHMARK_MAIN();
