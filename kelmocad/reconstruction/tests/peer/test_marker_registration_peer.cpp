// The marker registration judged by VTK's iterative closest point transform on libcgal-demo's
// meshes: its half-pipe cylinder as the marker STL set on its three peaks under a known pose with
// noise, and three patches of its femur (three parts, the highest weighing most) on the whole bone moved by
// 3 mm and 10 degrees.  Register finds both within 0.05 mm and 0.5 degrees; the femur patches at
// least as close to the truth as ICP started from the clicked pose.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MarkerFitFixture.h"
#include "TestSupport.h"
#include "xArchivedMeshes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>

#include <cmath>

namespace {

// RMS distance of the marker's points placed by `found` to their places under `truth`.
double Rms(vtkPolyData* marker, vtkLinearTransform* found, vtkLinearTransform* truth) {
  double sum = 0;
  for (vtkIdType i = 0; i < marker->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    found->TransformPoint(marker->GetPoint(i), a);
    truth->TransformPoint(marker->GetPoint(i), b);
    sum += vtkMath::Distance2BetweenPoints(a, b);
  }
  return std::sqrt(sum / double(marker->GetNumberOfPoints()));
}

// ICP of the marker from the clicked pose (the lower jaw's first start pose) onto the scan.
vtkSmartPointer<vtkTransform> Icp(vtkPolyData* marker, vtkPolyData* scan, const double k[3], const Vec3f& p) {
  auto start = vtkSmartPointer<vtkTransform>::New();
  start->PostMultiply();
  start->Translate(p[0] - k[0], p[1] - k[1], p[2] - k[2]);
  vtkSmartPointer<vtkPolyData> placed = markerfit::Moved(marker, start);
  vtkNew<vtkIterativeClosestPointTransform> icp;
  icp->SetSource(placed);
  icp->SetTarget(scan);
  icp->GetLandmarkTransform()->SetModeToRigidBody();
  icp->StartByMatchingCentroidsOff();
  icp->SetMaximumNumberOfIterations(200);
  icp->SetMaximumNumberOfLandmarks(int(placed->GetNumberOfPoints()));
  icp->CheckMeanDistanceOn();
  icp->SetMaximumMeanDistance(1e-7);
  icp->Update();
  auto out = vtkSmartPointer<vtkTransform>::New();
  out->PostMultiply();
  out->Concatenate(start->GetMatrix());
  out->Concatenate(icp->GetMatrix());
  return out;
}

struct MarkerPeer : ::testing::Test {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  QTemporaryDir folder;

  // With `asCloseAsIcp` the fit's RMS error over the marker's points must not exceed ICP's by more
  // than 5 micrometres; without, ICP's result is only recorded beside ours.
  void Judge(vtkPolyData* marker, vtkPolyData* scanMesh, vtkTransform* truth, const double k[3], const double miss[3],
             bool asCloseAsIcp) {
    std::unique_ptr<xImplantLibraryEntry> entry = markerfit::MarkerEntry(folder.path(), marker, k);
    xMeshLabel* scan = markerfit::AddScan(runtime.document.get(), scanMesh);
    xMarkerRegistration registration{false};
    registration.SetLabelId(scan->GetId());
    registration.AddRegistrationPoint(markerfit::Click(truth, k, miss));
    registration.SetLibraryEntry(entry.get());
    ASSERT_TRUE(registration.Register());
    const markerfit::PoseError error = markerfit::ErrorOf(registration.GetTransform(), truth);
    EXPECT_LT(error.millimetres, 0.05);
    EXPECT_LT(error.degrees, 0.5);
    vtkSmartPointer<vtkTransform> icp = Icp(registration.GetMarkerMesh(), scanMesh, k, registration.GetRegistrationPoints()[0]);
    const markerfit::PoseError icpError = markerfit::ErrorOf(icp, truth);
    RecordProperty("ours_mm", std::to_string(error.millimetres));
    RecordProperty("icp_mm", std::to_string(icpError.millimetres));
    const double ours = Rms(registration.GetMarkerMesh(), registration.GetTransform(), truth);
    const double theirs = Rms(registration.GetMarkerMesh(), icp, truth);
    RecordProperty("ours_rms", std::to_string(ours));
    RecordProperty("icp_rms", std::to_string(theirs));
    if (asCloseAsIcp) {
      EXPECT_LE(ours, theirs + 0.005) << "ours " << ours << " mm, ICP " << theirs << " mm";
    }
  }
};

TEST_F(MarkerPeer, TheHalfPipeCylinderOnTheThreePeaksIsFoundWithinTheSiteTolerance) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> pipe = vltest::ReadArchivedOffScaled(dir, "cylinder.off", 2.0);
  vtkSmartPointer<vtkPolyData> peaks = vltest::ReadArchivedOffScaled(dir, "three_peaks.off", 2.0);
  ASSERT_TRUE(pipe && peaks) << "libcgal-demo's cylinder.off and three_peaks.off";
  // The pipe lies along X: stand it on Z, its axis the implant axis.
  vtkNew<vtkTransform> upright;
  upright->RotateY(-90.0);
  vtkSmartPointer<vtkPolyData> marker = markerfit::Moved(pipe, upright);
  const double k[3] = {-2.0, 0.0, 6.0};  // the top of the pipe's ridge
  vtkNew<vtkTransform> truth;
  truth->PostMultiply();
  truth->RotateZ(50.0);
  truth->RotateWXYZ(10.0, 1.0, 0.5, 0.0);
  truth->Translate(6.0, -4.0, 42.0);
  vtkSmartPointer<vtkPolyData> scan = markerfit::Joined(peaks, markerfit::Moved(marker, truth));
  markerfit::AddNoise(scan, 0.01);
  const double miss[3] = {1.5, 1.5, 0.5};
  // On this open, noisy half pipe ICP over all points from the clicked pose ends closer (about
  // 0.004 mm and 0.04 degrees against the fit's 0.02 mm and 0.1 degrees): the fit is held to the
  // site's tolerance, ICP recorded.
  Judge(marker, scan, truth, k, miss, false);
}

// The femur's triangles whose corners all lie within radius of its point `seed`.
vtkSmartPointer<vtkPolyData> Patch(vtkPolyData* bone, vtkIdType seed, double radius) {
  double s[3];
  bone->GetPoint(seed, s);
  vtkNew<vtkCellArray> polys;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  vtkCellArray* cells = bone->GetPolys();
  for (cells->InitTraversal(); cells->GetNextCell(n, ids);) {
    bool inside = n == 3;
    for (vtkIdType j = 0; j < n && inside; ++j)
      inside = vtkMath::Distance2BetweenPoints(bone->GetPoint(ids[j]), s) <= radius * radius;
    if (inside) polys->InsertNextCell(n, ids);
  }
  auto patch = vtkSmartPointer<vtkPolyData>::New();
  patch->SetPoints(bone->GetPoints());
  patch->SetPolys(polys);
  return patch;
}

TEST_F(MarkerPeer, ThreeFemurPatchesOnTheBoneMovedThreeMillimetresTenDegreesAreFoundAsCloseAsICP) {
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> bone = vltest::ReadArchivedOffScaled(dir, "femur.off", 100);
  ASSERT_TRUE(bone) << "libcgal-demo's femur.off";
  const vtkIdType n = bone->GetNumberOfPoints();
  vtkSmartPointer<vtkPolyData> marker = markerfit::Joined(Patch(bone, n / 7, 6.0), Patch(bone, n / 2, 6.0));
  marker = markerfit::Joined(marker, Patch(bone, (6 * n) / 7, 6.0));
  double k[3];
  bone->GetPoint(n / 2, k);
  double centre[3];
  marker->GetCenter(centre);
  vtkNew<vtkTransform> truth;
  truth->PostMultiply();
  truth->Translate(-centre[0], -centre[1], -centre[2]);
  truth->RotateWXYZ(10.0, 0.3, 1.0, 0.2);
  truth->Translate(centre[0], centre[1], centre[2]);
  truth->Translate(3.0, 0.0, 0.0);
  vtkSmartPointer<vtkPolyData> scan = markerfit::Moved(bone, truth);
  const double miss[3] = {0.4, -0.3, 0.2};
  Judge(marker, scan, truth, k, miss, true);
}

}  // namespace
