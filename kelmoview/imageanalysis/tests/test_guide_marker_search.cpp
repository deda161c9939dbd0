// The guide-marker search on generated CTs: two copies of the reference marker (the shipped
// mesh's drum with the bevelled top and the bore) in soft tissue at known poses are found within
// 0.1 mm and 0.5 degrees, results accumulate over runs, and volumes without a marker, flat
// volumes or missing inputs give nothing.  The histogram's iso value and the region sizes are
// checked on their own.
#include "MarkerIsoValue.h"
#include "vtkConnectivityFilter2.h"
#include "xSorbelixRegistration.h"

#include "GuideMarkerPhantom.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSTLReader.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformCollection.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

constexpr double kHeight = vltest::kGuideMarkerHeight;

vtkSmartPointer<vtkTransform> Pose(const Vec& at, double turnX, double turnY, double turnZ) {
  auto pose = vtkSmartPointer<vtkTransform>::New();
  pose->PostMultiply();
  pose->RotateX(turnX);
  pose->RotateY(turnY);
  pose->RotateZ(turnZ);
  pose->Translate(at.data());
  return pose;
}

constexpr short kAir = -1000, kTissue = 40, kMarker = 3000;

// A CT of `spacing` voxels (the image spacing in millimetres / `unit`): soft tissue with a layer
// of air above, the markers at `poses` (millimetres) sampled 3x3x3 per voxel near them.
vtkSmartPointer<vtkImageData> Scan(const std::vector<vtkSmartPointer<vtkTransform>>& poses, double spacing,
                                   double unit = 1.0, const Vec& size = {40, 30, 26}) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  const int dims[3] = {int(size[0] / spacing), int(size[1] / spacing), int(size[2] / spacing)};
  image->SetDimensions(dims);
  image->SetSpacing(spacing / unit, spacing / unit, spacing / unit);
  image->AllocateScalars(VTK_SHORT, 1);
  auto* voxels = static_cast<short*>(image->GetScalarPointer());
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i)
        voxels[i + dims[0] * (j + static_cast<vtkIdType>(dims[1]) * k)] = k * spacing > size[2] - 4 ? kAir : kTissue;
  vltest::PaintGuideMarkers(image, spacing, poses, kMarker);
  return image;
}

// The reference mesh as the planner loads it (millimetres scaled to model units by 1 / `unit`).
vtkSmartPointer<vtkActor> ReferenceActor(double unit = 1.0) {
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName(VL_MARKER_MESH);
  vtkNew<vtkTransform> scale;
  scale->Scale(1 / unit, 1 / unit, 1 / unit);
  vtkNew<vtkTransformPolyDataFilter> scaled;
  scaled->SetInputConnection(reader->GetOutputPort());
  scaled->SetTransform(scale);
  scaled->Update();
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputData(scaled->GetOutput());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  return actor;
}

Vec Apply(vtkMatrix4x4* m, const Vec& p, double w = 1) {
  const double in[4] = {p[0], p[1], p[2], w};
  double out[4];
  m->MultiplyPoint(in, out);
  return {out[0], out[1], out[2]};
}

double Distance(const Vec& a, const Vec& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

double Degrees(const Vec& a, const Vec& b) {
  const double dot = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (Distance(a, {}) * Distance(b, {}));
  return std::acos(std::clamp(dot, -1.0, 1.0)) * 180 / M_PI;
}

struct Search {
  vtkNew<xSorbelixRegistration> registration;
  std::vector<double> progress;
  vtkNew<vtkCallbackCommand> observer;
  Search(vtkActor* source, vtkImageData* target, double resolution) {
    registration->SetSource(source);
    registration->SetTarget(target);
    registration->SetTargetResolution(resolution, resolution, resolution);
    observer->SetClientData(&progress);
    observer->SetCallback([](vtkObject*, unsigned long, void* client, void* call) {
      static_cast<std::vector<double>*>(client)->push_back(*static_cast<double*>(call));
    });
    registration->AddObserver(vtkCommand::ProgressEvent, observer);
  }
  int Found() { return registration->GetRegistrationCollection()->GetNumberOfItems(); }
};

// Every found transform is a turn (no mirror) that lays the reference's base centre within 0.1 mm
// and its axis within 0.5 degrees onto one pose's (the drum is round: its turn about the axis is
// free); returns the poses hit.
std::vector<bool> Matches(vtkTransformCollection* found, const std::vector<vtkSmartPointer<vtkTransform>>& poses,
                          double unit) {
  std::vector<bool> hit(poses.size(), false);
  found->InitTraversal();
  while (vtkTransform* t = found->GetNextItem()) {
    EXPECT_NEAR(t->GetMatrix()->Determinant(), 1.0, 1e-6);
    const Vec base = Apply(t->GetMatrix(), {0, 0, 0}), top = Apply(t->GetMatrix(), {0, 0, kHeight / unit});
    for (size_t p = 0; p < poses.size(); ++p) {
      const Vec wantBase = Apply(poses[p]->GetMatrix(), {0, 0, 0}), wantTop = Apply(poses[p]->GetMatrix(), {0, 0, kHeight});
      const Vec b = {base[0] * unit, base[1] * unit, base[2] * unit}, tp = {top[0] * unit, top[1] * unit, top[2] * unit};
      const Vec axis = {tp[0] - b[0], tp[1] - b[1], tp[2] - b[2]};
      const Vec wantAxis = {wantTop[0] - wantBase[0], wantTop[1] - wantBase[1], wantTop[2] - wantBase[2]};
      if (Distance(b, wantBase) < 0.1 && Degrees(axis, wantAxis) < 0.5)
        hit[p] = true;
    }
  }
  return hit;
}

TEST(GuideMarkerSearch, TwoCopiesAreFoundAtTheirPosesAndRunsAccumulate) {
  // As in the planner, the image's units are its smallest voxel size (the fit's convergence
  // test is in image units): 0.25 and 0.4 mm voxels.
  for (const double voxel : {0.25, 0.4}) {
    const std::vector<vtkSmartPointer<vtkTransform>> poses = {Pose({12, 14, 7}, 20, 0, 0),
                                                              Pose({28, 15, 9}, 0, -35, 50)};
    vtkSmartPointer<vtkImageData> ct = Scan(poses, voxel, voxel);
    vtkSmartPointer<vtkActor> reference = ReferenceActor(voxel);
    // The actor shown elsewhere: the transforms still map the mesh itself onto the copies.
    reference->SetPosition(3, -2, 10);
    reference->SetOrientation(0, 30, 0);
    Search search(reference, ct, voxel);
    search.registration->Update();
    ASSERT_EQ(search.Found(), 2) << voxel;
    for (const bool hit : Matches(search.registration->GetRegistrationCollection(), poses, voxel))
      EXPECT_TRUE(hit) << voxel;
    ASSERT_FALSE(search.progress.empty());
    for (size_t i = 1; i < search.progress.size(); ++i) EXPECT_GE(search.progress[i], search.progress[i - 1] - 1e-12);
    EXPECT_DOUBLE_EQ(search.progress.back(), 1.0);
    // A second run appends its own two.
    search.registration->Update();
    EXPECT_EQ(search.Found(), 4);
  }
}

TEST(GuideMarkerSearch, WithoutAMarkerOrInputsNothingIsFound) {
  vtkSmartPointer<vtkActor> reference = ReferenceActor();
  // Soft tissue only, and a flat volume (every voxel the same).
  vtkSmartPointer<vtkImageData> tissue = Scan({}, 0.4);
  auto flat = vtkSmartPointer<vtkImageData>::New();
  flat->SetDimensions(40, 40, 40);
  flat->SetSpacing(0.4, 0.4, 0.4);
  flat->AllocateScalars(VTK_SHORT, 1);
  std::fill_n(static_cast<short*>(flat->GetScalarPointer()), 40 * 40 * 40, short(kTissue));
  for (vtkImageData* ct : {tissue.Get(), flat.Get()}) {
    Search search(reference, ct, 0.4);
    search.registration->Update();
    EXPECT_EQ(search.Found(), 0);
  }
  {
    Search search(reference, flat, 0.4);
    search.registration->Update();
    EXPECT_TRUE(search.progress.empty()) << "a flat volume has no iso value: nothing runs";
  }
  // No source, no target, a zero resolution: nothing happens.
  vtkSmartPointer<vtkImageData> ct = Scan({Pose({12, 14, 7}, 0, 0, 0)}, 0.4);
  Search noSource(nullptr, ct, 0.4), noTarget(reference, nullptr, 0.4), noResolution(reference, ct, 0.4);
  noResolution.registration->SetTargetResolution(0.4, 0, 0.4);
  for (Search* s : {&noSource, &noTarget, &noResolution}) {
    s->registration->Update();
    EXPECT_EQ(s->Found(), 0);
    EXPECT_TRUE(s->progress.empty());
  }
}

TEST(GuideMarkerSearch, SettersAndPrint) {
  vtkNew<xSorbelixRegistration> registration;
  EXPECT_EQ(registration->GetSource(), nullptr);
  EXPECT_EQ(registration->GetTarget(), nullptr);
  double r[3] = {1, 1, 1};
  registration->GetTargetResolution(r);
  EXPECT_EQ(r[0] + r[1] + r[2], 0.0);
  const vtkMTimeType before = registration->GetMTime();
  registration->SetTargetResolution(0, 0, 0);
  EXPECT_EQ(registration->GetMTime(), before) << "an unchanged value does not modify";
  const double set[3] = {0.2, 0.3, 0.4};
  registration->SetTargetResolution(set);
  EXPECT_GT(registration->GetMTime(), before);
  double x, y, z;
  registration->GetTargetResolution(x, y, z);
  EXPECT_EQ(Vec({x, y, z}), Vec({0.2, 0.3, 0.4}));
  std::ostringstream out;
  registration->Print(out);
  EXPECT_NE(out.str().find("Target Resolution: (0.2, 0.3, 0.4)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Source: (none)"), std::string::npos);
  EXPECT_NE(out.str().find("Registration Collection: \n"), std::string::npos);
}

TEST(MarkerIsoValue, PeaksOfTheHistogram) {
  double iso = -1;
  // No voxel, or every voxel background: no value.
  EXPECT_FALSE(vl::registration::MarkerIsoValue({0, 0, 0}, -1000, 0, iso));
  EXPECT_FALSE(vl::registration::MarkerIsoValue({50, 0, 0}, -1000, 50, iso));
  EXPECT_EQ(iso, -1);
  struct Case {
    std::vector<double> counts;
    double low, voxels, iso;
  } const cases[] = {
      // Soft tissue (bin 3) and bone (bin 8) within a factor 10: 1.25 peak distances above bone.
      {{500, 0, 10, 400, 50, 5, 10, 40, 100, 30, 2, 1}, -1000, 1148, (7.5 * 100 - 1000) + 500 * 1.25},
      // One dominant peak at bin 2 (paired with bin 1 below): 44 % up to the bin holding the brightest 0.1 % (bin 9).
      {{100, 10, 5000, 20, 0, 0, 0, 0, 0, 6, 0}, 0, 5136, 50 + (850 - 50) * 0.44},
      // max - min below 100: two bins, the single one both peaks.
      {{30, 70}, 0, 100, 50},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(vl::registration::MarkerIsoValue(c.counts, c.low, c.voxels, iso));
    EXPECT_DOUBLE_EQ(iso, c.iso);
  }
}

TEST(ConnectivityFilter2, RegionSizesCountEachRegionsCells) {
  vtkNew<vtkSphereSource> small, large;
  small->SetThetaResolution(8);
  small->SetPhiResolution(6);
  large->SetCenter(5, 0, 0);
  large->SetThetaResolution(20);
  large->SetPhiResolution(12);
  vtkNew<vtkAppendPolyData> both;
  both->AddInputConnection(small->GetOutputPort());
  both->AddInputConnection(large->GetOutputPort());
  vtkNew<vtkConnectivityFilter2> regions;
  regions->SetInputConnection(both->GetOutputPort());
  regions->SetExtractionModeToAllRegions();
  regions->ColorRegionsOn();
  regions->Update();
  small->Update();
  large->Update();
  vtkIdTypeArray* sizes = regions->GetRegionSizes();
  ASSERT_NE(sizes, nullptr);
  ASSERT_EQ(sizes->GetNumberOfTuples(), 2);
  EXPECT_EQ(sizes->GetValue(0) + sizes->GetValue(1),
            small->GetOutput()->GetNumberOfCells() + large->GetOutput()->GetNumberOfCells());
  EXPECT_EQ(std::min(sizes->GetValue(0), sizes->GetValue(1)), small->GetOutput()->GetNumberOfCells());
}

}  // namespace
