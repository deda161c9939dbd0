// The deformed mesh: moving every cage point by t moves the surface by t, repeated Deform calls do
// not pile up, and only weighted points move; the record keeps surface, cage, initial state and
// weights through a write and a read and deforms again after it; a weight count that is negative
// or not the mesh's fails the read, a weight record past the data leaves every weight 0.
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xAbutmentShrink.h"
#include "xDeformedMesh.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

// A unit sphere inside an eight-point cube cage of side 4.
void SetUpSphereInCube(xDeformedMesh& deformed, bool halfWeighted) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(16);
  sphere->SetPhiResolution(12);
  sphere->Update();
  vtkNew<vtkPolyData> surface;
  surface->DeepCopy(sphere->GetOutput());
  surface->GetPointData()->Initialize();
  if (halfWeighted) {
    vtkNew<vtkFloatArray> weights;
    weights->SetName("Weights");
    weights->SetNumberOfTuples(surface->GetNumberOfPoints());
    for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i) weights->SetValue(i, surface->GetPoint(i)[2] > 0 ? 1.f : 0.f);
    surface->GetPointData()->AddArray(weights);
  }
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(4);
  cube->SetYLength(4);
  cube->SetZLength(4);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();
  deformed.SetUp(surface, clean->GetOutput());
}

void MoveCage(xDeformedMesh& deformed, const double t[3]) {
  vtkPoints* cage = deformed.GetControlPoints();
  for (vtkIdType j = 0; j < cage->GetNumberOfPoints(); ++j) {
    double p[3];
    cage->GetPoint(j, p);
    cage->SetPoint(j, p[0] + t[0], p[1] + t[1], p[2] + t[2]);
  }
}

// The largest distance of a mesh point from its initial point shifted by t (weighted points) or
// from its initial point (points of weight 0).
double Deviation(const xDeformedMesh& deformed, const double t[3]) {
  vtkDataArray* weights = deformed.GetMesh()->GetPointData()->GetArray("Weights");
  double worst = 0;
  for (vtkIdType i = 0; i < deformed.GetMesh()->GetNumberOfPoints(); ++i) {
    double now[3], then[3];
    deformed.GetMesh()->GetPoint(i, now);
    deformed.GetInitialPoints()->GetPoint(i, then);
    const double w = weights ? weights->GetTuple1(i) : 1.0;
    for (int a = 0; a < 3; ++a) worst = std::max(worst, std::abs(now[a] - then[a] - w * t[a]));
  }
  return worst;
}

}  // namespace

TEST(DeformedMesh, ACageMovedByTMovesTheSurfaceByTOnceAndOnlyWhereWeighted) {
  for (const bool weighted : {false, true}) {
    SCOPED_TRACE(weighted);
    xDeformedMesh deformed(12);
    SetUpSphereInCube(deformed, weighted);
    ASSERT_TRUE(deformed.HasDeformer());
    const double t[3] = {0.5, -0.25, 1.0};
    MoveCage(deformed, t);
    deformed.Deform();
    EXPECT_LT(Deviation(deformed, t), 1e-4);
    deformed.Deform();
    EXPECT_LT(Deviation(deformed, t), 1e-4) << "a second call does not add the move again";
    EXPECT_NEAR(deformed.GetControlPoints()->GetPoint(0)[2] - deformed.GetInitialControlPoints()->GetPoint(0)[2], 1.0,
                1e-6)
        << "the cage stays where it was moved";
  }
}

TEST(DeformedMesh, TheRecordKeepsBothStatesAndTheWeightsAndDeformsAfterTheRead) {
  vltest::App();
  QTemporaryDir folder;
  xDeformedMesh deformed(12);
  SetUpSphereInCube(deformed, true);
  const double t[3] = {0, 0, 0.75};
  MoveCage(deformed, t);
  deformed.Deform();
  const SavedRecord saved = SaveRecord(deformed, folder.path());

  xDeformedMesh read(-1);
  ASSERT_TRUE(LoadRecord(saved, folder.path(), read));
  EXPECT_EQ(read.GetNumOfEnabledControlPts(), 12);
  ASSERT_TRUE(read.HasDeformer());
  ASSERT_EQ(read.GetMesh()->GetNumberOfPoints(), deformed.GetMesh()->GetNumberOfPoints());
  EXPECT_LT(Deviation(read, t), 1e-4) << "the current state is the saved one";
  ASSERT_NE(read.GetMesh()->GetPointData()->GetArray("Weights"), nullptr);
  const double further[3] = {0, 0, 0.5};
  MoveCage(read, further);
  read.Deform();
  const double total[3] = {0, 0, 1.25};
  EXPECT_LT(Deviation(read, total), 1e-4);
  EXPECT_EQ(SaveRecord(deformed, folder.path()).xml, saved.xml);

  // A shrink keeps its profile as its last element.
  xAbutmentShrink shrink;
  auto profile = std::make_shared<xDeformedMesh>(4);
  SetUpSphereInCube(*profile, false);
  shrink.SetShrinkingProfile(profile);
  const SavedRecord withProfile = SaveRecord(shrink, folder.path());
  xAbutmentShrink back;
  ASSERT_TRUE(LoadRecord(withProfile, folder.path(), back));
  ASSERT_NE(back.GetShrinkingProfile(), nullptr);
  EXPECT_EQ(back.GetShrinkingProfile()->GetNumOfEnabledControlPts(), 4);
  EXPECT_TRUE(back.GetShrinkingProfile()->HasDeformer());
}

TEST(DeformedMesh, WeightCountsMustBeTheMeshsAndAMissingRecordWeighsNothing) {
  vltest::App();
  QTemporaryDir folder;
  xDeformedMesh deformed(0);
  SetUpSphereInCube(deformed, true);
  const SavedRecord saved = SaveRecord(deformed, folder.path());
  const QString n = QString::number(deformed.GetMesh()->GetNumberOfPoints());
  struct Case {
    const char* count;
    bool pastData;
    bool reads;
  };
  for (const Case c : {Case{"-1", false, false}, Case{"7", false, false}, Case{nullptr, true, true}}) {
    SCOPED_TRACE(c.count ? c.count : "past the data");
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(saved.xml));
    QDomElement weights = doc.documentElement().firstChildElement().firstChildElement("Weights");
    ASSERT_FALSE(weights.isNull());
    if (c.count) weights.setAttribute("NumberOfTuples", c.count);
    if (c.pastData) {
      const std::int64_t far = saved.data.size() + 1000;
      weights.firstChild().setNodeValue(
          QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&far), 8).toBase64()));
    }
    xDeformedMesh read(-1);
    ASSERT_EQ(LoadRecord({doc.toByteArray(), saved.data}, folder.path(), read), c.reads);
    if (!c.reads) continue;
    vtkDataArray* w = read.GetMesh()->GetPointData()->GetArray("Weights");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GetNumberOfTuples(), n.toLongLong());
    double sum = 0;
    for (vtkIdType i = 0; i < w->GetNumberOfTuples(); ++i) sum += w->GetTuple1(i);
    EXPECT_EQ(sum, 0.0);
  }
}
