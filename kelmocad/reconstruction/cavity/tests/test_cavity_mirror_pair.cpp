// Two teeth of one jaw with mirror-image occlusal cavities, their margin lines drawn by hand
// (uneven rings, one running each way round, as a mirror makes them): the margin patch each
// line cuts from the jaw, and the cavity bottom built on it, are cavity-sized on both sides.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "CavityMeshes.h"
#include "TestSupport.h"
#include "xCADDefaults.h"
#include "xCavityBottom.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <vector>

namespace {

// The teeth' centres at (+-kToothX, kToothY), off the grid's nodes as teeth are.
const double kToothX = 25.0 * std::sin(1.2);
const double kToothY = -15.0 + 40.0 * std::cos(1.2);
constexpr double kDomeRadius = 4.0;
constexpr double kCavityRadius = 2.2;
constexpr double kRingRadius = 2.5;

// A rounded crown with a flat-floored cavity 2 mm deep, its walls steep on the grid.
double CrownHeight(double x, double y) {
  const double r = std::hypot(std::fabs(x) - kToothX, y - kToothY);
  const auto dome = [](double q) {
    return q < kDomeRadius ? 6 + 6.5 * std::sqrt(1 - (q / kDomeRadius) * (q / kDomeRadius))
                           : 6 - (q - kDomeRadius) * 4.0;
  };
  const double floor = dome(kCavityRadius) - 2.0;
  return std::max(r < kCavityRadius ? std::min(dome(r), floor) : dome(r), 0.0);
}

vtkSmartPointer<vtkPolyData> Jaw() {
  return cavitytest::HeightField(30.0, 0.25,
                                 [](double, double y) { return std::fabs(y - kToothY) < 6.0; },
                                 CrownHeight);
}

// A ring drawn by hand round the right cavity (offsets from the tooth's centre in x and y,
// height in z): uneven in radius and height, clockwise seen from above.  The left ring is its
// mirror image, so it runs the other way round.
constexpr float kHandRing[][3] = {
    {0.003, 2.493, 11.079}, {0.199, 2.510, 11.050}, {0.396, 2.505, 11.024}, {0.592, 2.476, 11.006},
    {0.782, 2.422, 11.003}, {0.964, 2.345, 11.019}, {1.135, 2.248, 11.046}, {1.296, 2.133, 11.068},
    {1.459, 2.021, 11.081}, {1.618, 1.903, 11.066}, {1.778, 1.790, 11.036}, {1.933, 1.673, 10.993},
    {2.077, 1.544, 10.947}, {2.207, 1.399, 10.915}, {2.310, 1.230, 10.907}, {2.386, 1.047, 10.924},
    {2.438, 0.858, 10.955}, {2.471, 0.666, 10.989}, {2.490, 0.471, 11.023}, {2.498, 0.275, 11.052},
    {2.494, 0.077, 11.073}, {2.480, -0.120, 11.089}, {2.457, -0.317, 11.099}, {2.421, -0.512, 11.104},
    {2.370, -0.704, 11.102}, {2.307, -0.892, 11.100}, {2.230, -1.075, 11.099}, {2.138, -1.251, 11.100},
    {2.028, -1.416, 11.101}, {1.905, -1.572, 11.106}, {1.769, -1.716, 11.114}, {1.619, -1.847, 11.122},
    {1.461, -1.966, 11.136}, {1.291, -2.067, 11.146}, {1.114, -2.157, 11.158}, {0.933, -2.237, 11.170},
    {0.745, -2.300, 11.171}, {0.554, -2.356, 11.166}, {0.362, -2.403, 11.153}, {0.168, -2.444, 11.132},
    {-0.026, -2.475, 11.103}, {-0.220, -2.492, 11.068}, {-0.415, -2.494, 11.033}, {-0.611, -2.477, 11.001},
    {-0.804, -2.437, 10.981}, {-0.990, -2.369, 10.973}, {-1.167, -2.280, 10.983}, {-1.335, -2.176, 10.997},
    {-1.498, -2.062, 11.001}, {-1.656, -1.942, 10.996}, {-1.807, -1.813, 10.989}, {-1.941, -1.667, 10.985},
    {-2.067, -1.514, 10.987}, {-2.178, -1.350, 10.977}, {-2.291, -1.187, 10.963}, {-2.387, -1.015, 10.940},
    {-2.466, -0.834, 10.924}, {-2.526, -0.645, 10.923}, {-2.563, -0.450, 10.933}, {-2.576, -0.253, 10.952},
    {-2.571, -0.056, 10.974}, {-2.549, 0.140, 10.999}, {-2.512, 0.334, 11.022}, {-2.463, 0.525, 11.044},
    {-2.401, 0.713, 11.060}, {-2.329, 0.897, 11.073}, {-2.245, 1.077, 11.080}, {-2.150, 1.251, 11.084},
    {-2.043, 1.418, 11.086}, {-1.920, 1.575, 11.087}, {-1.787, 1.722, 11.095}, {-1.637, 1.851, 11.103},
    {-1.478, 1.969, 11.117}, {-1.309, 2.072, 11.132}, {-1.131, 2.160, 11.145}, {-0.950, 2.240, 11.154},
    {-0.763, 2.309, 11.155}, {-0.574, 2.369, 11.146}, {-0.383, 2.420, 11.129}, {-0.191, 2.462, 11.106}
};

std::vector<Vec3f> HandRing(int side) {
  std::vector<Vec3f> ring;
  for (const auto& p : kHandRing) ring.push_back(Vec3f{float(side * (kToothX + p[0])), float(kToothY + p[1]), p[2]});
  return ring;
}

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

}  // namespace

TEST(CavityMirrorPair, BothMarginLinesCutTheCavityAndBothBottomsStayThere) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(), Jaw(), false);
  runtime.document->AddObject(model, false);
  // The cavity's surface: the floor and the walls, about pi r^2 + 2 pi r * 2.
  const double cavityArea = M_PI * kCavityRadius * kCavityRadius + 2 * M_PI * kCavityRadius * 2.0;
  double areas[2] = {0, 0};
  for (const int side : {1, -1}) {
    SCOPED_TRACE(side);
    xToothInfo tooth(side > 0 ? 3 : 4, 7, QString(), 0);
    xMarginLine* margin = tooth.GetMarginLine(0);
    const std::vector<Vec3f> ring = HandRing(side);
    vtkNew<vtkPoints> loop, used;
    for (const Vec3f& p : ring) loop->InsertNextPoint(p[0], p[1], p[2]);
    model->CutInsideSplineLoop(loop, GetCADDefaults()->GetResampleDistance(), used, margin->GetMarginMesh(), 0.0f, 0,
                               nullptr, 0, false, nullptr);
    margin->SetLinePoints(ring);
    vtkPolyData* patch = margin->GetMarginMesh();
    ASSERT_GT(patch->GetNumberOfPolys(), 0);
    double b[6];
    patch->GetBounds(b);
    EXPECT_LT(b[1] - b[0], 2 * kRingRadius + 1.0);
    EXPECT_LT(b[3] - b[2], 2 * kRingRadius + 1.0);
    EXPECT_NEAR(side * (b[0] + b[1]) / 2, kToothX, 0.5);

    xCavityBottom bottom(model->GetId(), &tooth);
    ASSERT_TRUE(bottom.PrepareUndercut());
    xCavityBottomParameters parameters;
    parameters.NoGapWidth = 0.3f;
    parameters.Gap = 0.06f;
    ASSERT_TRUE(bottom.FinalizeBottom(parameters));
    vtkPolyData* core = bottom.GetBottomCoreMesh();
    core->GetBounds(b);
    EXPECT_LT(b[1] - b[0], 2 * kRingRadius + 1.0);
    EXPECT_LT(b[3] - b[2], 2 * kRingRadius + 1.0);
    EXPECT_NEAR(side * (b[0] + b[1]) / 2, kToothX, 0.5);
    areas[side > 0 ? 0 : 1] = Area(core);
    EXPECT_GT(areas[side > 0 ? 0 : 1], 0.5 * cavityArea);
    EXPECT_LT(areas[side > 0 ? 0 : 1], 2.0 * cavityArea);
  }
  // Mirror images give bottoms of one size (within what the grid's diagonals, which a mirror
  // does not turn, change in the faceting).
  EXPECT_NEAR(areas[0], areas[1], 0.15 * areas[0]);
}
