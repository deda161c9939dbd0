// vtkCutter2: sections of closed meshes (a sphere's circle has the known perimeter), the
// function's transform on every road, contour-value order, cut scalars, the image roads and
// the refusal of a cut without a function.

#include "VtkMessageCatcher.h"
#include "vtkCutter2.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <cmath>

namespace {

// The precision flag chooses float or double point coordinates, which is how the tests reach both
// mesh roads. The fine resolution keeps the sections close to true circles.
vtkSmartPointer<vtkPolyData> Sphere(double radius, bool doublePoints) {
  vtkNew<vtkSphereSource> source;
  source->SetRadius(radius);
  source->SetThetaResolution(256);
  source->SetPhiResolution(256);
  source->SetOutputPointsPrecision(doublePoints ? vtkAlgorithm::DOUBLE_PRECISION
                                                : vtkAlgorithm::SINGLE_PRECISION);
  source->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(source->GetOutput());
  return mesh;
}

// Adds up the distances between successive points of each line cell, so a poly-line counts with
// all its segments. It moves the cell array's own traversal position, so it must not be called
// inside another traversal of the same lines.
double TotalLength(vtkPolyData* lines) {
  double length = 0;
  vtkNew<vtkIdList> ids;
  lines->GetLines()->InitTraversal();
  while (lines->GetLines()->GetNextCell(ids)) {
    for (vtkIdType k = 0; k + 1 < ids->GetNumberOfIds(); ++k) {
      double a[3], b[3];
      lines->GetPoint(ids->GetId(k), a);
      lines->GetPoint(ids->GetId(k + 1), b);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
  }
  return length;
}

// Runs the given cutter, keeping the contour values and options the caller set on it, or a fresh
// one if none is given. The result is a deep copy, so it outlives the local cutter and is not
// changed by a later run.
vtkSmartPointer<vtkPolyData> Cut(vtkDataObject* input, vtkImplicitFunction* function,
                                 vtkCutter2* cutter = nullptr) {
  vtkNew<vtkCutter2> own;
  if (!cutter) cutter = own;
  cutter->SetInputData(input);
  cutter->SetCutFunction(function);
  cutter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(cutter->GetOutput());
  return out;
}

}  // namespace

TEST(Cutter2, SphereSectionHasTheCirclesPerimeterOnBothMeshRoads) {
  const double radius = 2.0;
  for (const bool doublePoints : {false, true}) {
    auto sphere = Sphere(radius, doublePoints);
    for (const double d : {0.0, 0.7, -1.5}) {
      vtkNew<vtkPlane> plane;
      plane->SetOrigin(0, 0, d);
      plane->SetNormal(0, 0, 1);
      auto section = Cut(sphere, plane);
      // A plane at height d cuts a sphere of radius r in a circle of radius sqrt(r * r - d * d):
      // for d = -1.5 that is sqrt(1.75), about 1.323, and a perimeter of about 8.31. The 0.2 %
      // allowed covers the straight segments of the mesh.
      const double expected = 2 * vtkMath::Pi() * std::sqrt(radius * radius - d * d);
      EXPECT_NEAR(TotalLength(section), expected, 2e-3 * expected)
          << "double points " << doublePoints << ", d " << d;
      // Neighbouring segments share their end points: a closed loop has as many points as lines.
      EXPECT_EQ(section->GetNumberOfPoints(), section->GetNumberOfLines()) << doublePoints << d;
    }
  }
}

TEST(Cutter2, TheFunctionsTransformMovesTheCutOnEveryRoad) {
  vtkNew<vtkTransform> shift;
  shift->Translate(0, 0, -0.5);  // FunctionValue(x) = z - 0.5: the cut lies at z = 0.5
  vtkNew<vtkPlane> plane;
  plane->SetNormal(0, 0, 1);
  plane->SetTransform(shift);
  for (const bool doublePoints : {false, true}) {
    auto section = Cut(Sphere(1.0, doublePoints), plane);
    ASSERT_GT(section->GetNumberOfPoints(), 0);
    double bounds[6];
    section->GetBounds(bounds);
    // Entries 4 and 5 are the least and greatest z, so together they show that the whole section
    // is flat at the shifted height. A transform ignored on one road would leave them at 0.
    EXPECT_NEAR(bounds[4], 0.5, 1e-5) << doublePoints;
    EXPECT_NEAR(bounds[5], 0.5, 1e-5) << doublePoints;
    EXPECT_NEAR(TotalLength(section), 2 * vtkMath::Pi() * std::sqrt(0.75), 5e-3);
  }
}

TEST(Cutter2, ContourValuesComeInOrderAndCarryTheirCutScalars) {
  auto sphere = Sphere(1.0, false);
  vtkNew<vtkPlane> plane;
  plane->SetNormal(0, 0, 1);
  vtkNew<vtkCutter2> cutter;
  cutter->SetNumberOfContours(2);
  // The first value is the larger, so the test tells the order of the indices from an ascending
  // sort.
  cutter->SetValue(0, 0.25);
  cutter->SetValue(1, -0.5);
  cutter->GenerateCutScalarsOn();
  auto section = Cut(sphere, plane, cutter);
  vtkDataArray* scalars = section->GetPointData()->GetScalars();
  ASSERT_TRUE(scalars);
  vtkNew<vtkIdList> ids;
  // Starting from false makes the count depend on the order: the first value's segments and then
  // the second's give one switch, while the reverse order gives two.
  bool second = false;
  int switches = 0;
  section->GetLines()->InitTraversal();
  while (section->GetLines()->GetNextCell(ids)) {
    const double z = section->GetPoint(ids->GetId(0))[2];
    const bool atSecond = std::abs(z + 0.5) < 1e-5;
    EXPECT_TRUE(atSecond || std::abs(z - 0.25) < 1e-5) << z;
    if (atSecond != second) ++switches;
    second = atSecond;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      EXPECT_NEAR(scalars->GetTuple1(ids->GetId(k)), atSecond ? -0.5 : 0.25, 1e-6);
    }
  }
  EXPECT_EQ(switches, 1) << "all segments of the first value, then all of the second";
}

TEST(Cutter2, RefusesACutWithoutAFunctionAndMissesCleanly) {
  auto sphere = Sphere(1.0, false);
  vtkNew<vtkCutter2> cutter;
  vltest::VtkMessageCatcher messages(cutter);
  cutter->SetInputData(sphere);
  cutter->Update();
  EXPECT_TRUE(messages.HasError("No cut function specified"));
  // The refused run must leave an empty output behind, not a missing one.
  EXPECT_EQ(cutter->GetOutput()->GetNumberOfPoints(), 0);

  // The plane at z = 5 clears the unit sphere, so the cut is valid and simply has no points or
  // cells.
  vtkNew<vtkPlane> far;
  far->SetOrigin(0, 0, 5);
  auto none = Cut(sphere, far);
  EXPECT_EQ(none->GetNumberOfPoints(), 0);
  EXPECT_EQ(none->GetNumberOfCells(), 0);
}

TEST(Cutter2, SettersClampAndTheOutputIsSizedByTheMesh) {
  vtkNew<vtkCutter2> cutter;
  EXPECT_EQ(cutter->GetSortBy(), vtkCutter2::SortByCell);
  // Values out of range are clamped to the nearest valid one and not rejected: 5 becomes 1 and -1
  // becomes 0.
  cutter->SetSortBy(5);
  EXPECT_EQ(cutter->GetSortBy(), 1);
  cutter->SetSortBy(-1);
  EXPECT_EQ(cutter->GetSortBy(), 0);
  struct Case {
    vtkIdType cells;
    int contours;
    vtkIdType size;
  };
  // Sizes are multiples of 1024 and at least 1024, even for an empty mesh. A million to the power
  // 0.75 is about 31623, which rounded down to such a multiple is 30 * 1024 = 30720.
  for (const Case& c : {Case{1000, 1, 1024}, Case{1000000, 1, 30720}, Case{0, 3, 1024}}) {
    EXPECT_EQ(vtkCutter2::EstimatedSize(c.cells, c.contours), c.size) << c.cells;
  }
}

TEST(Cutter2, SortByValueGivesTheSameSection) {
  auto sphere = Sphere(1.0, false);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0, 0, 0.3);
  vtkNew<vtkCutter2> byValue;
  byValue->SetSortBy(vtkCutter2::SortByValue);
  auto a = Cut(sphere, plane);
  auto b = Cut(sphere, plane, byValue);
  // Line count and total length are compared, not the order of the cells, which the sort mode may
  // change.
  EXPECT_EQ(a->GetNumberOfLines(), b->GetNumberOfLines());
  EXPECT_NEAR(TotalLength(a), TotalLength(b), 1e-9);
}

TEST(Cutter2, ImagesAreCutByTheTemplateRoads) {
  vtkNew<vtkImageData> image;
  // Ten points along an axis make nine cells of unit size, so a section across z has an area of 9
  // * 9 = 81, and two sections 162. The scalars are never filled, as the cut follows the plane's
  // values and not the image's.
  image->SetDimensions(10, 10, 10);
  image->AllocateScalars(VTK_FLOAT, 1);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(0, 0, 4.5);
  plane->SetNormal(0, 0, 1);
  for (const int values : {1, 2}) {
    vtkNew<vtkCutter2> cutter;
    cutter->SetNumberOfContours(values);
    cutter->SetValue(0, 0.0);
    if (values == 2) cutter->SetValue(1, 2.0);  // z = 6.5
    auto section = Cut(image, plane, cutter);
    // vtkMassProperties measures triangles, so other polygons in the section have to be split
    // first.
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputData(section);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputConnection(triangles->GetOutputPort());
    mass->Update();
    EXPECT_NEAR(mass->GetSurfaceArea(), 81.0 * values, 1e-6) << values;
  }
}
