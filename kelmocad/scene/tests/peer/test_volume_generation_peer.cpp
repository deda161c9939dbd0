// The shell the volume generation's two cut passes trim over a ball, judged by VTK: a Monte Carlo
// point belongs to the shell between the two spheres when a segment from a point the strip keeps
// crosses each strip an even number of times (vtkOBBTree), and the body's volume is that of its
// zero level (vtkFlyingEdges3D, vtkMassProperties).
#include "../VolumeGenerationFixture.h"

#include "GenerateVolumeFromMeshes.h"
#include "xCreateGingivaBaseProgress.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <vtkCellLocator.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <memory>
#include <utility>
#include <vector>

namespace {

using volumetest::Ball;
using volumetest::kRadius;
using volumetest::RingIds;

// The enclosed volume of the body's zero level, as VTK's iso-surface and mass properties see it.
double BodyVolume(xVolumeLabel& body) {
  auto iso = vtkSmartPointer<vtkFlyingEdges3D>::New();
  iso->SetInputData(body.GetVolume());
  iso->SetValue(0, 0.0);
  iso->Update();
  auto mass = vtkSmartPointer<vtkMassProperties>::New();
  mass->SetInputConnection(iso->GetOutputPort());
  mass->Update();
  return mass->GetVolume();
}

struct Wall {
  vtkSmartPointer<vtkOBBTree> crossings;
  vtkSmartPointer<vtkCellLocator> nearest;
  std::array<double, 3> reference;  // a point on the side the wall keeps
};

Wall MakeWall(vtkPolyData* strip, const std::array<double, 3>& reference) {
  Wall wall{vtkSmartPointer<vtkOBBTree>::New(), vtkSmartPointer<vtkCellLocator>::New(), reference};
  wall.crossings->SetDataSet(strip);
  wall.crossings->BuildLocator();
  wall.nearest->SetDataSet(strip);
  wall.nearest->BuildLocator();
  return wall;
}

// How the body agrees with the shell between the spheres of radius R + inner and R + outer,
// within the polar limit, on the reference side of each wall: Monte Carlo points (uniform in
// volume), the strips' crossings counted by VTK.  Points within the margin of a wall or of a
// sphere are judged by volume only.
struct ShellJudgement {
  double keptVolume = 0;  // of the judged shell
  int judged = 0, disagreeing = 0;
};

ShellJudgement JudgeShell(xVolumeLabel& body, double inner, double outer, double polarLimitDegrees,
                          const std::vector<Wall>& walls) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double r0 = kRadius + inner, r1 = kRadius + outer, c0 = std::cos(polarLimitDegrees * M_PI / 180);
  const double margin = 0.4;
  const int samples = 8000;
  int kept = 0;
  ShellJudgement judgement;
  for (int i = 0; i < samples; ++i) {
    const double r = std::cbrt(r0 * r0 * r0 + unit(random) * (r1 * r1 * r1 - r0 * r0 * r0));
    const double cosPolar = 1 - unit(random) * (1 - c0), sinPolar = std::sqrt(1 - cosPolar * cosPolar);
    const double azimuth = 2 * M_PI * unit(random);
    double x[3] = {r * sinPolar * std::cos(azimuth), r * sinPolar * std::sin(azimuth), r * cosPolar};
    bool inside = true, clear = r - r0 > margin && r1 - r > margin;
    for (const Wall& wall : walls) {
      auto points = vtkSmartPointer<vtkPoints>::New();
      wall.crossings->IntersectWithLine(wall.reference.data(), x, points, nullptr);
      inside = inside && points->GetNumberOfPoints() % 2 == 0;
      double closest[3], distance2 = 0;
      vtkIdType cell;
      int subId;
      wall.nearest->FindClosestPoint(x, closest, cell, subId, distance2);
      clear = clear && distance2 > margin * margin;
    }
    kept += inside;
    if (!clear) continue;
    double value = 0;
    body.SampleAt(x, value);
    ++judgement.judged;
    if ((value > 0) != inside) ++judgement.disagreeing;
  }
  judgement.keptVolume = 2 * M_PI / 3 * (1 - c0) * (r1 * r1 * r1 - r0 * r0 * r0) * kept / samples;
  return judgement;
}

// The undercut direction along the ball's axis (false) or across it (true).
struct VolumeGenerationCuts : volumetest::VolumeGenerationFixture, ::testing::WithParamInterface<bool> {};

// The two passes trim the shell over the ball's cap along the strips of the base preparation:
// with the undercut direction along the ball's axis the second strip stands clear of what the
// first keeps; across it, the second strip's tube along x caps the top of the shell as well.
TEST_P(VolumeGenerationCuts, TheCutPassesTrimTheShellAlongTheStrips) {
  const double rim = kRadius * std::cos(40 * M_PI / 180);  // the height of the path
  {
    const bool across = GetParam();
    xMeshLabel model(QStringLiteral("Model"), 0, -1, Ball(), false);
    const double c[3] = {across ? 1.0 : 0.0, 0, across ? 0.0 : 1.0};
    model.SetUndercutDir(c);
    const auto ids = RingIds(model.GetMesh(), 40.0, 24);

    auto first = vtkSmartPointer<vtkPolyData>::New(), second = vtkSmartPointer<vtkPolyData>::New(),
         inside = vtkSmartPointer<vtkPolyData>::New();
    xCreateGingivaBaseProgress job(&model, 2.1, 10.0, &ids, first, second, inside, false);
    job.Run();
    ASSERT_GT(first->GetNumberOfPolys(), 0);
    ASSERT_GT(second->GetNumberOfPolys(), 0);
    // Points each strip keeps: the shell's top inside the first, the path's centre inside the
    // second.
    const Wall firstWall = MakeWall(first, {0, 0, kRadius + 1.1});
    const Wall secondWall = MakeWall(second, {0, 0, rim});

    params.TwoSidedCut = false;
    auto one = Generate(model, ids);
    params.TwoSidedCut = true;
    auto two = Generate(model, ids);
    ASSERT_TRUE(one && two);
    const ShellJudgement judgeOne = JudgeShell(*one, 0.1, 2.1, 70, {firstWall});
    const ShellJudgement judgeTwo = JudgeShell(*two, 0.1, 2.1, 70, {firstWall, secondWall});
    // Away from the strips and the spheres the body holds material exactly where the judge keeps
    // it; the rims the cut pass rounds off cost it some volume, never a side.
    EXPECT_GT(judgeOne.judged, 2000);
    EXPECT_LT(judgeOne.disagreeing, judgeOne.judged / 100);
    EXPECT_LT(judgeTwo.disagreeing, judgeTwo.judged / 100);
    const double volumeOne = BodyVolume(*one), volumeTwo = BodyVolume(*two);
    EXPECT_GT(volumeOne, 0.75 * judgeOne.keptVolume);
    EXPECT_LT(volumeOne, 1.05 * judgeOne.keptVolume);
    EXPECT_GT(volumeTwo, 0.75 * judgeTwo.keptVolume);
    EXPECT_LT(volumeTwo, 1.05 * judgeTwo.keptVolume);
    if (across) {
      EXPECT_LT(judgeTwo.keptVolume, 0.9 * judgeOne.keptVolume) << "the second strip cuts";
      EXPECT_LT(volumeTwo, 0.9 * volumeOne);
    } else {
      EXPECT_NEAR(volumeTwo, volumeOne, 1e-9) << "the second strip stands clear";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AlongAndAcross, VolumeGenerationCuts, ::testing::Bool());

}  // namespace
