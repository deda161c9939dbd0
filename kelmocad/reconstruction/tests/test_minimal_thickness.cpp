// The minimal-thickness shell over a hemispherical bottom: its radius r + t away from the margin
// for two thicknesses, the taper weights, and the cases without a document, a bottom or a margin.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "MarginLoops.h"
#include "TestSupport.h"
#include "xMinimalThickness.h"
#include "xMinimalThicknessBody.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The shell's points whose height is above `above`, as (smallest, largest) distance from the
// sphere's centre.
std::pair<double, double> RadiiAbove(vtkPolyData* shell, double above) {
  double lo = 1e9, hi = -1e9;
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double p[3];
    shell->GetPoint(i, p);
    if (p[2] < above) continue;
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  return {lo, hi};
}

}  // namespace

TEST(MinimalThickness, HemisphereShellLiesTheThicknessOutBeyondTheTaper) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double r = 4.0;
  vtkSmartPointer<vtkPolyData> dome = marginloops::Hemisphere(r, true, 64);
  const float up[3] = {0, 0, 1};
  double previousLow = 0.0;
  for (float t : {0.5f, 1.0f}) {
    SCOPED_TRACE(t);
    xMinimalThickness shell(dome, false, up);
    EXPECT_NEAR(std::fabs(shell.GetReference()[0]) + std::fabs(shell.GetReference()[1]), 1.0, 1e-5);
    EXPECT_GE(shell.GetMargin()->GetNumberOfPoints(), 60);
    shell.Compute(t);
    vtkPolyData* result = shell.GetResult();
    ASSERT_GT(result->GetNumberOfPolys(), 0);
    ASSERT_NE(result->GetPointData()->GetNormals(), nullptr);
    // Beyond 0.5 mm of the rim (well above it) the shell is at r + t, within a voxel.
    const auto radii = RadiiAbove(result, 1.5);
    EXPECT_NEAR(radii.first, r + t, 0.1);
    EXPECT_NEAR(radii.second, r + t, 0.1);
    // Nothing of the shell hangs below the rim: it was cut inside the margin.
    double bounds[6];
    result->GetBounds(bounds);
    EXPECT_GT(bounds[4], -0.2);
    EXPECT_GT(radii.first, previousLow) << "a thicker shell lies farther out";
    previousLow = radii.first;
  }
}

TEST(MinimalThickness, WeightsTaperFromTheMarginAndEndWithTheThickness) {
  vltest::App();
  const float up[3] = {0, 0, 1};
  vtkSmartPointer<vtkPolyData> dome = marginloops::Hemisphere(4.0, true, 64);
  xMinimalThickness shell(dome, false, up);
  vtkNew<vtkPolyData> copy;
  copy->DeepCopy(dome);
  shell.ComputeWeights(copy, 0.7f);
  auto* weights = vtkFloatArray::SafeDownCast(copy->GetPointData()->GetArray("Weights"));
  ASSERT_NE(weights, nullptr);
  ASSERT_EQ(weights->GetNumberOfTuples(), copy->GetNumberOfPoints() + 1);
  EXPECT_FLOAT_EQ(weights->GetValue(copy->GetNumberOfPoints()), 0.7f);
  for (vtkIdType i = 0; i < copy->GetNumberOfPoints(); ++i) {
    const double z = copy->GetPoint(i)[2];
    const float w = weights->GetValue(i);
    EXPECT_GE(w, 0.0f);
    EXPECT_LE(w, 1.0f);
    if (z < 1e-6) {
      EXPECT_NEAR(w, 1.0f, 1e-5) << "on the margin";
    }
    if (z > 0.6) {
      EXPECT_EQ(w, 0.0f) << "beyond the taper";
    }
  }

  // A bottom without boundary has no margin: no seeds, every weight 0.
  xMinimalThickness closed(SphereMesh(4, 24), false, up);
  EXPECT_EQ(closed.GetMargin()->GetNumberOfPoints(), 0);
  vtkSmartPointer<vtkPolyData> sphere = SphereMesh(4, 24);
  closed.ComputeWeights(sphere, 0.5f);
  auto* none = vtkFloatArray::SafeDownCast(sphere->GetPointData()->GetArray("Weights"));
  ASSERT_NE(none, nullptr);
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i) EXPECT_EQ(none->GetValue(i), 0.0f);
}

TEST(MinimalThickness, NoDocumentOrNoBottomGivesAnEmptyResult) {
  vltest::App();
  const float up[3] = {0, 0, 1};
  xMinimalThickness withoutDocument(marginloops::Hemisphere(4.0, true, 32), false, up);
  withoutDocument.Compute(0.5f);
  EXPECT_EQ(withoutDocument.GetResult()->GetNumberOfPoints(), 0);
  CADRuntimeFixture runtime;
  xMinimalThickness withoutBottom(nullptr, true, up);
  withoutBottom.Compute(0.5f);
  EXPECT_EQ(withoutBottom.GetResult()->GetNumberOfPoints(), 0);
  EXPECT_EQ(withoutBottom.GetMargin()->GetNumberOfPoints(), 0);
}

// The union of a crown with its layer: pockets enclosed between them (closed pieces facing
// inwards) are filled; a second piece facing outwards means the layer missed the crown.
TEST(MinimalThickness, AUnionKeepsItsOneSolidAndFillsThePocketsItEncloses) {
  struct Sphere {
    double x;
    bool inwards;
    double radius;  // 0: a pocket's 0.2 or the crown's 2.0
    double height = 1.0;  // the share of its radius the sphere keeps along z
  };
  const auto Union = [](std::vector<Sphere> spheres) {
    vtkNew<vtkAppendPolyData> append;
    for (const auto& [x, inwards, radius, height] : spheres) {
      vtkSmartPointer<vtkPolyData> sphere = SphereMesh(radius > 0 ? radius : inwards ? 0.2 : 2.0, 24);
      vtkNew<vtkTransform> move;
      move->Translate(x, 0, 0);
      move->Scale(1, 1, height);
      vtkNew<vtkTransformPolyDataFilter> moved;
      moved->SetInputData(sphere);
      moved->SetTransform(move);
      vtkNew<vtkReverseSense> turned;
      turned->SetInputConnection(moved->GetOutputPort());
      turned->ReverseCellsOn();
      if (inwards) append->AddInputConnection(turned->GetOutputPort());
      else append->AddInputConnection(moved->GetOutputPort());
    }
    append->Update();
    auto united = vtkSmartPointer<vtkPolyData>::New();
    united->DeepCopy(append->GetOutput());
    return united;
  };
  struct Case {
    const char* what;
    std::vector<Sphere> spheres;
    bool one;
    int filled;
    int enclosed;
  };
  // A union that finds no crossing hands both operands back: a layer wholly inside the crown is
  // one solid within another (gone, the crown has its thickness); a layer that reaches out of it,
  // or lies beside it, missed the crown.
  const Case cases[] = {
      {"one solid", {{0, false, 0}}, true, 0, 0},
      {"a solid with two pockets", {{0, false, 0}, {0.5, true, 0}, {-0.5, true, 0}}, true, 2, 0},
      {"two solids apart", {{0, false, 0}, {6, false, 0}}, false, 0, 0},
      {"a layer wholly inside the crown", {{0, false, 0}, {0.3, false, 1.2}}, true, 0, 1},
      {"a layer reaching out of the crown", {{0, false, 0}, {1.5, false, 1.2}}, false, 0, 0},
      // Where the layer fades beside the crown's wall the union can cut specks a few micrometres
      // thick off its rim: they are no layer that missed, but a thin piece of layer apart is.
      {"a flake cut off the layer beside the crown", {{0, false, 0}, {2.6, false, 0.4, 0.01}}, true, 0, 0},
      {"a thin piece of layer apart", {{0, false, 0}, {2.6, false, 0.4, 0.3}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    vtkSmartPointer<vtkPolyData> united = Union(c.spheres);
    const vtkIdType before = united->GetNumberOfPolys();
    int filled = -1, enclosed = -1;
    EXPECT_EQ(FillUnionPockets(united, filled, &enclosed), c.one) << c.what;
    EXPECT_EQ(filled, c.filled) << c.what;
    EXPECT_EQ(enclosed, c.enclosed) << c.what;
    const vtkIdType solid = SphereMesh(2.0, 24)->GetNumberOfPolys();
    EXPECT_EQ(united->GetNumberOfPolys(), c.one ? solid : before) << c.what;
  }
}
