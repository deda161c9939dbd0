// vl::vtkCollisionDetectionFilter: the triangle test's crossing, coplanar and nested cases, the
// three modes, cells other than triangles (quads, polygons, strips, lines; capped cylinders end
// to end), the refused indices, missing placements and the contact colours.

#include "SeparateTriangles.h"
#include "VtkMessageCatcher.h"
#include "vlCollisionDetectionFilter.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCellType.h>
#include <vtkCylinderSource.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Triangle = std::array<double, 9>;

vtkSmartPointer<vtkPolyData> Mesh(const std::vector<Triangle>& triangles) { return vltest::SeparateTriangles(triangles); }

vtkSmartPointer<vtkPolyData> Sphere(double x) {
  vtkNew<vtkSphereSource> source;
  source->SetCenter(x, 0, 0);
  source->Update();
  return source->GetOutput();
}

// Cell 0 of the given type on the given corners (x, y) in the plane z = 0, and a small triangle
// far off as cell 1 (a box tree over a lone line cell has no area to orient its boxes by).
vtkSmartPointer<vtkPolyData> OneCell(int type, const std::vector<std::array<double, 2>>& corners) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  std::vector<vtkIdType> ids;
  for (const auto& c : corners) ids.push_back(points->InsertNextPoint(c[0], c[1], 0.0));
  const vtkIdType far[3] = {points->InsertNextPoint(20, 0, 1), points->InsertNextPoint(21, 0, 0),
                            points->InsertNextPoint(20, 1, 0)};
  mesh->SetPoints(points);
  mesh->Allocate(2);
  mesh->InsertNextCell(type, static_cast<int>(ids.size()), ids.data());
  mesh->InsertNextCell(VTK_TRIANGLE, 3, far);
  return mesh;
}

// A narrow upright triangle through the plane z = 0 at (x, y): it meets that plane only within
// 0.05 of the point.
vtkSmartPointer<vtkPolyData> Needle(double x, double y) {
  return vltest::SeparateTriangles({{x, y - 0.05, -1, x, y - 0.05, 1, x, y + 0.05, 0}});
}

// A capped cylinder about the y axis: its sides are quads and its two ends polygons.
vtkSmartPointer<vtkPolyData> Cylinder(double radius, double height, double y = 0) {
  vtkNew<vtkCylinderSource> source;
  source->SetRadius(radius);
  source->SetHeight(height);
  source->SetCenter(0, y, 0);
  source->SetResolution(32);
  source->CappingOn();
  source->Update();
  return source->GetOutput();
}

struct CollisionRun {
  vtkNew<vl::vtkCollisionDetectionFilter> Filter;
  vtkNew<vtkMatrix4x4> Identity0, Identity1;

  CollisionRun(vtkPolyData* a, vtkPolyData* b, int mode) {
    Filter->SetInput(0, a);
    Filter->SetInput(1, b);
    Filter->SetMatrix(0, Identity0);
    Filter->SetMatrix(1, Identity1);
    Filter->SetCollisionMode(mode);
    Filter->Update();
  }
  vtkPolyData* Contacts() { return vtkPolyData::SafeDownCast(Filter->GetOutputDataObject(2)); }
};

}  // namespace

TEST(CollisionDetection, TriangleCasesAndModes) {
  const Triangle flat = {0, 0, 0, 2, 0, 0, 0, 2, 0};
  const Triangle shifted = {1, 0, 0, 3, 0, 0, 1, 2, 0};  // coplanar, half a width along x
  const Triangle inner = {0.2, 0.2, 0, 0.8, 0.2, 0, 0.2, 0.8, 0};  // coplanar, nested
  const Triangle upright = {0.5, 0.5, -1, 0.5, 0.5, 1, 0.5, 3, 0};  // pierces flat along x = 0.5
  const Triangle far = {5, 5, 5, 6, 5, 5, 5, 6, 5};
  struct Case {
    const char* name;
    Triangle other;
    int mode;
    vtkIdType contacts;
  };
  for (const Case& c : {Case{"coplanar crossing", shifted, 1, 1}, Case{"nested", inner, 1, 0},
                        Case{"nested, all", inner, 0, 0}, Case{"apart", far, 0, 0},
                        Case{"piercing, all", upright, 0, 1}, Case{"piercing, half", upright, 2, 1}}) {
    auto a = Mesh({flat});
    auto b = Mesh({c.other});
    CollisionRun run(a, b, c.mode);
    EXPECT_EQ(run.Filter->GetNumberOfContacts(), c.contacts) << c.name;
    EXPECT_EQ(run.Filter->GetContactCells(1)->GetNumberOfTuples(), c.contacts) << c.name;
    EXPECT_EQ(run.Contacts()->GetNumberOfCells(), c.contacts) << c.name;
  }
  // The crossing segment of mode 0 runs where the upright triangle passes through the flat one:
  // from its edge on z = 0 at (0.5, 0.5) to the flat triangle's hypotenuse at (0.5, 1.5).
  auto a = Mesh({flat});
  auto b = Mesh({upright});
  CollisionRun run(a, b, 0);
  ASSERT_EQ(run.Contacts()->GetNumberOfPoints(), 2);
  std::array<double, 3> p0, p1;
  run.Contacts()->GetPoint(0, p0.data());
  run.Contacts()->GetPoint(1, p1.data());
  if (p1 < p0) std::swap(p0, p1);
  EXPECT_NEAR(p0[0], 0.5, 1e-9);
  EXPECT_NEAR(p0[1], 0.5, 1e-9);
  EXPECT_NEAR(p1[1], 1.5, 1e-9);
  EXPECT_NEAR(p1[2], 0.0, 1e-9);
}

TEST(CollisionDetection, FirstContactStopsAndHalfContactsFindEveryPair) {
  auto a = Sphere(0);
  auto b = Sphere(0.7);
  CollisionRun all(a, b, 0), first(a, b, 1), half(a, b, 2);
  EXPECT_GT(all.Filter->GetNumberOfContacts(), 5);
  EXPECT_EQ(first.Filter->GetNumberOfContacts(), 1);
  EXPECT_EQ(first.Contacts()->GetNumberOfVerts(), 1);
  // Half contacts keep pairs found with one contact point, which mode 0 needs two of.
  EXPECT_GE(half.Filter->GetNumberOfContacts(), all.Filter->GetNumberOfContacts());
  EXPECT_EQ(half.Contacts()->GetNumberOfVerts(), half.Filter->GetNumberOfContacts());
  EXPECT_EQ(all.Contacts()->GetNumberOfLines(), all.Filter->GetNumberOfContacts());

  // A moved placement: the second sphere's matrix carries it off the first.
  vtkNew<vtkMatrix4x4> away;
  away->SetElement(0, 3, 5.0);
  all.Filter->SetMatrix(1, away);
  all.Filter->Update();
  EXPECT_EQ(all.Filter->GetNumberOfContacts(), 0);
  EXPECT_EQ(all.Contacts()->GetNumberOfPoints(), 0);
}

TEST(CollisionDetection, RefusesBadIndicesAndMissingPlacements) {
  vtkNew<vl::vtkCollisionDetectionFilter> filter;
  vltest::VtkMessageCatcher messages(filter);
  vtkNew<vtkMatrix4x4> matrix;
  auto mesh = Sphere(0);
  filter->SetInput(2, mesh);
  filter->SetMatrix(-1, matrix);
  EXPECT_EQ(filter->GetContactCells(3), nullptr);
  EXPECT_TRUE(messages.HasError("Index 2 is out of range in SetInput. Only two inputs allowed!"));
  EXPECT_TRUE(
      messages.HasError("Index -1 is out of range in SetMatrix. Only two matrices allowed!"));
  EXPECT_TRUE(messages.HasError("Index 3 is out of range in GetContactCells. There are only two "
                                "contact cells arrays!"));
  EXPECT_EQ(filter->GetMatrix(0), nullptr);

  filter->SetInput(0, mesh);
  filter->Update();
  EXPECT_TRUE(messages.HasWarning("Input 2 hasn't been added... can't execute!"));
  filter->SetInput(1, mesh);
  filter->SetMatrix(0, matrix);
  filter->Update();
  EXPECT_TRUE(messages.HasWarning("Set two transforms or two matrices"));
  EXPECT_EQ(filter->GetNumberOfContacts(), 0);

  filter->SetCollisionMode(5);
  EXPECT_EQ(filter->GetCollisionMode(), 2);
  filter->SetOpacity(1.5f);
  EXPECT_EQ(filter->GetOpacity(), 1.0f);
}

TEST(CollisionDetection, ColoursMarkTheContactCells) {
  auto a = Sphere(0);
  for (const double x : {5.0, 0.7}) {
    auto b = Sphere(x);
    vtkNew<vl::vtkCollisionDetectionFilter> filter;
    vtkNew<vtkMatrix4x4> m0, m1;
    filter->SetInput(0, a);
    filter->SetInput(1, b);
    filter->SetMatrix(0, m0);
    filter->SetMatrix(1, m1);
    filter->GenerateScalarsOn();
    filter->SetOpacity(0.5f);
    filter->Update();
    auto* out = vtkPolyData::SafeDownCast(filter->GetOutputDataObject(0));
    auto* colours = vtkUnsignedCharArray::SafeDownCast(out->GetCellData()->GetScalars());
    ASSERT_TRUE(colours);
    ASSERT_EQ(colours->GetNumberOfTuples(), a->GetNumberOfCells());
    vtkIdTypeArray* cells = filter->GetContactCells(0);
    std::vector<bool> touched(static_cast<size_t>(a->GetNumberOfCells()), false);
    for (vtkIdType k = 0; k < cells->GetNumberOfTuples(); ++k) touched[cells->GetValue(k)] = true;
    const unsigned char untouchedAlpha = cells->GetNumberOfTuples() ? 127 : 255;
    for (vtkIdType c = 0; c < a->GetNumberOfCells(); ++c) {
      unsigned char rgba[4];
      colours->GetTypedTuple(c, rgba);
      if (touched[c]) {
        EXPECT_EQ(rgba[3], 255) << c;
      } else {
        EXPECT_EQ(rgba[0], 255);
        EXPECT_EQ(rgba[3], untouchedAlpha) << x;
      }
    }
  }
}

TEST(CollisionDetection, CellsOtherThanTrianglesAreTestedOnAllTheyCover) {
  // Each needle meets its cell only outside the triangle of the cell's first three corners, so
  // reading cells as those three corners misses it; a line cell covers no surface at all.
  const std::vector<std::array<double, 2>> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<std::array<double, 2>> hexagon = {{1, 0}, {2, 0.5}, {2, 1.5},
                                                      {1, 2}, {0, 1.5}, {0, 0.5}};
  // Concave: the notch between (2, 2), (1, 0.5) and (0, 2) is outside, though the fan around the
  // first corner covers part of it.
  const std::vector<std::array<double, 2>> arrow = {{0, 0}, {2, 0}, {2, 2}, {1, 0.5}, {0, 2}};
  const std::vector<std::array<double, 2>> strip = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 4}};
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> cell;
    double x, y;
    bool touches;
  };
  const std::vector<Case> cases = {
      {"quad, far corner", OneCell(VTK_QUAD, square), 0.3, 1.7, true},
      {"polygon, far corner", OneCell(VTK_POLYGON, hexagon), 0.4, 1.4, true},
      {"concave polygon, inside", OneCell(VTK_POLYGON, arrow), 0.3, 1.2, true},
      {"concave polygon, in the notch", OneCell(VTK_POLYGON, arrow), 1.6, 1.5, false},
      {"strip, third triangle", OneCell(VTK_TRIANGLE_STRIP, strip), 0.5, 3.0, true},
      {"strip, beside it", OneCell(VTK_TRIANGLE_STRIP, strip), 3.0, 3.0, false},
      {"poly-line, inside its corners", OneCell(VTK_POLY_LINE, {{0, 0}, {2, 0}, {0, 2}}), 0.4,
       0.4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto needle = Needle(c.x, c.y);
    for (int mode : {0, 1, 2}) {
      // Both ways round: the cell as input 0 and as input 1.
      CollisionRun forward(c.cell, needle, mode), backward(needle, c.cell, mode);
      EXPECT_EQ(forward.Filter->GetNumberOfContacts() > 0, c.touches) << "mode " << mode;
      EXPECT_EQ(backward.Filter->GetNumberOfContacts() > 0, c.touches) << "mode " << mode;
      if (c.touches && forward.Filter->GetNumberOfContacts() > 0) {
        EXPECT_EQ(forward.Filter->GetContactCells(0)->GetValue(0), 0);
        EXPECT_EQ(forward.Filter->GetContactCells(1)->GetValue(0), 0);
      }
    }
  }
}

TEST(CollisionDetection, CappedCylindersEndToEndAndPokingThroughAnEnd) {
  // The first cylinder runs from y = -1 to y = 1; the second is placed by its matrix.
  auto body = Cylinder(1.0, 2.0);
  struct Case {
    const char* name;
    vtkSmartPointer<vtkPolyData> other;
    double lift, turn;  // along y, and degrees about y
    bool touches;
  };
  const std::vector<Case> cases = {
      {"end to end, touching", Cylinder(1.0, 2.0), 2.0, 0, true},
      {"end to end, turned half a segment", Cylinder(1.0, 2.0), 2.0, 360.0 / 64, true},
      {"end to end, overlapping by 0.01", Cylinder(1.0, 2.0), 1.99, 0, true},
      {"end to end, 0.01 apart", Cylinder(1.0, 2.0), 2.01, 0, false},
      {"thin, poking out of the lower end", Cylinder(0.25, 1.0), -1.0, 0, true},
      {"thin, wholly inside", Cylinder(0.25, 1.0), 0.0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vl::vtkCollisionDetectionFilter> filter;
    vtkNew<vtkMatrix4x4> first, second;
    const double angle = vtkMath::RadiansFromDegrees(c.turn);
    second->SetElement(0, 0, std::cos(angle));
    second->SetElement(0, 2, std::sin(angle));
    second->SetElement(2, 0, -std::sin(angle));
    second->SetElement(2, 2, std::cos(angle));
    second->SetElement(1, 3, c.lift);
    filter->SetInput(0, body);
    filter->SetInput(1, c.other);
    filter->SetMatrix(0, first);
    filter->SetMatrix(1, second);
    for (int mode : {1, 2}) {
      filter->SetCollisionMode(mode);
      filter->Update();
      EXPECT_EQ(filter->GetNumberOfContacts() > 0, c.touches) << "mode " << mode;
    }
  }
}
