// The loop selection: a latitude loop on a sphere in all three modes, judged by the cap's area
// and by VTK's own loop selection, the sides it swaps and the input it refuses.

#include "vtkSelectPolyData2.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkLine.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkParametricFunctionSource.h>
#include <vtkParametricTorus.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectPolyData.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

vtkSmartPointer<vtkPolyData> Sphere(double cx = 0.0) {
  vtkNew<vtkSphereSource> source;
  source->SetThetaResolution(96);
  source->SetPhiResolution(48);
  source->SetCenter(cx, 0, 0);
  source->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(source->GetOutput());
  mesh->GetPointData()->Initialize();
  return mesh;
}

// The latitude at the given polar angle of the sphere of radius 0.5, 48 points.
vtkSmartPointer<vtkPoints> Latitude(double polar) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  for (int i = 0; i < 48; ++i) {
    const double a = 2 * vtkMath::Pi() * i / 48;
    loop->InsertNextPoint(0.5 * std::sin(polar) * std::cos(a), 0.5 * std::sin(polar) * std::sin(a),
                          0.5 * std::cos(polar));
  }
  return loop;
}

double Area(vtkPolyData* mesh) {
  if (mesh->GetNumberOfPolys() == 0) return 0.0;
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

// The area of the part with negative (inside) or positive scalars.
double ClippedArea(vtkSelectPolyData2* select, bool negative) {
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputConnection(select->GetOutputPort());
  clip->SetValue(0.0);
  clip->SetInsideOut(negative ? 1 : 0);
  clip->Update();
  return Area(clip->GetOutput());
}

std::set<std::array<vtkIdType, 3>> Triangles(vtkPolyData* mesh) {
  std::set<std::array<vtkIdType, 3>> out;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType n;
    const vtkIdType* ids;
    mesh->GetCellPoints(c, n, ids);
    std::array<vtkIdType, 3> t{ids[0], ids[1], ids[2]};
    std::sort(t.begin(), t.end());
    out.insert(t);
  }
  return out;
}

}  // namespace

TEST(vtkSelectPolyData2Test, LatitudeLoopCutsTheCapInEveryMode) {
  const double polar = vtkMath::RadiansFromDegrees(40.0);
  const double R = 0.5, h = R * (1.0 - std::cos(polar));
  const double cap = 2 * vtkMath::Pi() * R * h;
  auto sphere = Sphere();
  struct Case {
    int mode;
    bool capIsNegative;
  } cases[] = {{VTK_INSIDE_SMALLEST_REGION, true}, {VTK_INSIDE_LARGEST_REGION, false},
               {VTK_INSIDE_CLOSEST_POINT_REGION, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    vtkNew<vtkSelectPolyData2> select;
    select->SetInputData(sphere);
    select->SetLoop(Latitude(polar));
    select->GenerateSelectionScalarsOn();
    select->SetSelectionMode(c.mode);
    select->SetClosestPoint(0, 0, 0.5);  // the north pole, inside the cap
    select->Update();
    EXPECT_NEAR(ClippedArea(select, c.capIsNegative), cap, 0.02 * cap);
    // The scalars change sign across the loop; their magnitude is the distance to it.
    vtkDataArray* s = select->GetOutput()->GetPointData()->GetScalars();
    ASSERT_NE(s, nullptr);
    const double pole = s->GetTuple1(0);  // vtkSphereSource's point 0: the north pole
    const double south = s->GetTuple1(1);
    EXPECT_EQ(pole < 0, c.capIsNegative);
    EXPECT_EQ(south < 0, !c.capIsNegative);
    const double chord = 2 * R * std::sin(polar / 2);  // pole to the loop
    EXPECT_NEAR(std::fabs(pole), chord, 0.01);
    // The edge path is a closed polyline through mesh points on the loop.
    vtkPolyData* edges = select->GetSelectionEdges();
    ASSERT_EQ(edges->GetNumberOfLines(), 1);
    EXPECT_GT(edges->GetLines()->GetCellSize(0), 48);
  }
}

TEST(vtkSelectPolyData2Test, SmallestCapHasTheCellsOfVtksLoopSelection) {
  auto sphere = Sphere();
  auto loop = Latitude(vtkMath::RadiansFromDegrees(55.0));
  vtkNew<vtkSelectPolyData> reference;
  reference->SetInputData(sphere);
  reference->SetLoop(loop);
  reference->SetSelectionModeToSmallestRegion();
  reference->Update();
  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(sphere);
  select->SetLoop(loop);
  select->GenerateUnselectedOutputOn();
  select->Update();
  const auto inside = Triangles(select->GetOutput());
  EXPECT_GT(inside.size(), 100u);
  EXPECT_EQ(inside, Triangles(reference->GetOutput()));
  const auto outside = Triangles(select->GetUnselectedOutput());
  EXPECT_EQ(inside.size() + outside.size(), static_cast<size_t>(sphere->GetNumberOfPolys()));

  // InsideOut swaps the two sides.
  select->InsideOutOn();
  select->Update();
  EXPECT_EQ(Triangles(select->GetOutput()), outside);
  EXPECT_EQ(Triangles(select->GetUnselectedOutput()), inside);
}

TEST(vtkSelectPolyData2Test, UntouchedComponentsKeepTheUnvisitedMarkAndTheClosestPointPicksTheSide) {
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(Sphere());
  both->AddInputData(Sphere(5.0));  // never touched by the loop
  both->Update();
  const double polar = vtkMath::RadiansFromDegrees(40.0);
  const vtkSmartPointer<vtkPoints> loop = Latitude(polar);
  // The unvisited mark 2147483647 times the distance to the loop: turned (inside) by the smallest
  // region, outside in the other two modes; the cell outputs agree.
  struct Case {
    int mode;
    double sign;
  };
  for (const Case& c : {Case{VTK_INSIDE_SMALLEST_REGION, -1}, Case{VTK_INSIDE_LARGEST_REGION, 1},
                        Case{VTK_INSIDE_CLOSEST_POINT_REGION, 1}}) {
    SCOPED_TRACE(c.mode);
    vtkNew<vtkSelectPolyData2> select;
    select->SetInputConnection(both->GetOutputPort());
    select->SetLoop(loop);
    select->SetSelectionMode(c.mode);
    select->SetClosestPoint(0, 0, 0.5);
    select->GenerateSelectionScalarsOn();
    select->Update();
    EXPECT_EQ(select->GetDividesSurface(), 1);
    vtkPolyData* out = select->GetOutput();
    const vtkIdType far = out->FindPoint(5.5, 0, 0);
    double distance2 = VTK_DOUBLE_MAX;
    for (vtkIdType j = 0; j < loop->GetNumberOfPoints(); ++j) {
      double a[3], b[3], t, closest[3];
      loop->GetPoint(j, a);
      loop->GetPoint((j + 1) % loop->GetNumberOfPoints(), b);
      distance2 = std::min(distance2, vtkLine::DistanceToLine(out->GetPoint(far), a, b, t, closest));
    }
    const double expected = c.sign * 2147483647.0 * std::sqrt(distance2);
    EXPECT_NEAR(out->GetPointData()->GetScalars()->GetTuple1(far), expected, 1e-5 * std::fabs(expected));

    select->GenerateSelectionScalarsOff();
    select->GenerateUnselectedOutputOn();
    select->Update();
    const vtkIdType farCells = Sphere(5.0)->GetNumberOfPolys();
    const vtkIdType inside = select->GetOutput()->GetNumberOfPolys();
    const vtkIdType outside = select->GetUnselectedOutput()->GetNumberOfPolys();
    EXPECT_EQ(inside + outside, both->GetOutput()->GetNumberOfPolys());
    // The untouched sphere is the larger part of the side it falls on.
    EXPECT_GE(c.sign < 0 ? inside : outside, farCells);
    EXPECT_LT(c.sign < 0 ? outside : inside, farCells);
  }
  // The south pole as the point of interest selects the large side.
  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(Sphere());
  select->SetLoop(Latitude(polar));
  select->SetSelectionModeToClosestPointRegion();
  select->SetClosestPoint(0, 0, -0.6);
  select->GenerateSelectionScalarsOn();
  select->Update();
  EXPECT_LT(select->GetOutput()->GetPointData()->GetScalars()->GetTuple1(1), 0.0);
  EXPECT_GT(select->GetOutput()->GetPointData()->GetScalars()->GetTuple1(0), 0.0);
}

// A segment that runs across a hole: the greedy edge walk stops at the hole's rim and the
// Dijkstra path takes over; the edge path still steps along mesh edges and closes.
TEST(vtkSelectPolyData2Test, EdgePathGoesRoundAHoleWhereTheWalkCannotFollow) {
  auto grid = vtkSmartPointer<vtkPolyData>::New();
  {
    vtkNew<vtkPoints> p;
    p->SetDataTypeToFloat();
    for (int j = 0; j <= 20; ++j)
      for (int i = 0; i <= 20; ++i) p->InsertNextPoint(i, j, 0);
    vtkNew<vtkCellArray> polys;
    for (int j = 0; j < 20; ++j)
      for (int i = 0; i < 20; ++i) {
        if (i >= 8 && i < 12 && j >= 6 && j < 14) continue;  // the hole
        const vtkIdType a = j * 21 + i, b = a + 1, c = a + 21, d = c + 1;
        const vtkIdType t1[3] = {a, b, d}, t2[3] = {a, d, c};
        polys->InsertNextCell(3, t1);
        polys->InsertNextCell(3, t2);
      }
    grid->SetPoints(p);
    grid->SetPolys(polys);
  }
  vtkNew<vtkPoints> loop;
  loop->InsertNextPoint(3, 10, 0);
  loop->InsertNextPoint(17, 10, 0);  // straight across the hole
  loop->InsertNextPoint(10, 18, 0);
  vtkNew<vtkSelectPolyData2> select;
  select->SetInputData(grid);
  select->SetLoop(loop);
  select->GenerateSelectionScalarsOn();
  select->Update();
  vtkPolyData* edges = select->GetSelectionEdges();
  ASSERT_EQ(edges->GetNumberOfLines(), 1);
  vtkIdType n;
  const vtkIdType* ids;
  edges->GetLines()->InitTraversal();
  edges->GetLines()->GetNextCell(n, ids);
  ASSERT_GT(n, 20);
  EXPECT_EQ(ids[0], ids[n - 1]);
  grid->BuildLinks();
  for (vtkIdType k = 1; k < n; ++k) {
    double a[3], b[3];
    grid->GetPoint(ids[k - 1], a);
    grid->GetPoint(ids[k], b);
    EXPECT_LE(vtkMath::Distance2BetweenPoints(a, b), 2.0 + 1e-9) << k;  // one grid edge
    EXPECT_TRUE(grid->IsEdge(ids[k - 1], ids[k])) << k;
  }
  EXPECT_NE(select->GetOutput()->GetPointData()->GetScalars(), nullptr);
}

// A torus stands for the thin shell round a scan with a hole: a loop round its tube leaves it in
// one piece, which the filter reports; the fill then reaches the whole torus, so the smallest
// region is none of it and the largest all of it; a small loop on its outside still cuts out its
// patch.
TEST(vtkSelectPolyData2Test, ALoopThatDoesNotDivideTheSurfaceIsReportedAndFillsEverything) {
  vtkNew<vtkParametricTorus> torus;
  torus->SetRingRadius(3.0);
  torus->SetCrossSectionRadius(1.0);
  vtkNew<vtkParametricFunctionSource> source;
  source->SetParametricFunction(torus);
  source->SetUResolution(96);
  source->SetVResolution(48);
  vtkNew<vtkCleanPolyData> welded;  // the parametric seams repeat their points
  welded->SetInputConnection(source->GetOutputPort());
  welded->ToleranceIsAbsoluteOn();
  welded->SetAbsoluteTolerance(1e-5);
  welded->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(welded->GetOutput());
  mesh->GetPointData()->Initialize();
  const auto ring = [](double centreAngle, double radius, int n) {
    // Round the tube at the given angle about the torus' axis when radius is 1 (the tube's own
    // circle), else a small circle on the outermost line of the torus.
    auto loop = vtkSmartPointer<vtkPoints>::New();
    for (int i = 0; i < n; ++i) {
      const double a = 2 * vtkMath::Pi() * i / n;
      if (radius >= 1.0) {
        const double r = 3.0 + std::cos(a);
        loop->InsertNextPoint(r * std::cos(centreAngle), r * std::sin(centreAngle), std::sin(a));
      } else {
        // On the outer equator (distance 4 from the axis), a circle of the given radius.
        const double u = centreAngle + radius * std::cos(a) / 4.0, z = radius * std::sin(a);
        const double r = 3.0 + std::sqrt(std::max(0.0, 1.0 - z * z));
        loop->InsertNextPoint(r * std::cos(u), r * std::sin(u), z);
      }
    }
    return loop;
  };
  for (const bool round : {true, false}) {
    SCOPED_TRACE(round ? "round the tube" : "a patch on the outside");
    for (const bool scalars : {true, false}) {
      vtkNew<vtkSelectPolyData2> select;
      select->SetInputData(mesh);
      select->SetLoop(round ? ring(0.5, 1.0, 48) : ring(0.5, 0.5, 24));
      select->SetGenerateSelectionScalars(scalars);
      select->GenerateUnselectedOutputOn();
      select->Update();
      EXPECT_EQ(select->GetDividesSurface(), round ? 0 : 1);
      if (round && scalars) {
        // The smallest region is none of the torus (area 4 pi^2 R r): outside all but the
        // slivers along the loop.
        EXPECT_GT(ClippedArea(select, false), 0.95 * 4 * vtkMath::Pi() * vtkMath::Pi() * 3.0);
      } else if (round) {
        EXPECT_EQ(select->GetOutput()->GetNumberOfCells(), 0);
        EXPECT_EQ(select->GetOutput(1)->GetNumberOfCells(), mesh->GetNumberOfPolys());
      } else if (scalars) {
        const double patch = vtkMath::Pi() * 0.5 * 0.5;
        EXPECT_NEAR(ClippedArea(select, true), patch, 0.25 * patch);
      } else {
        EXPECT_GT(select->GetOutput()->GetNumberOfCells(), 0);
        EXPECT_GT(select->GetOutput(1)->GetNumberOfCells(), select->GetOutput()->GetNumberOfCells());
      }
    }
  }
  vtkNew<vtkSelectPolyData2> largest;
  largest->SetInputData(mesh);
  largest->SetLoop(ring(0.5, 1.0, 48));
  largest->SetSelectionModeToLargestRegion();
  largest->Update();
  EXPECT_EQ(largest->GetDividesSurface(), 0);
  EXPECT_EQ(largest->GetOutput()->GetNumberOfCells(), mesh->GetNumberOfPolys());
}

TEST(vtkSelectPolyData2Test, RefusesLoopsAndInputItCannotSelectFrom) {
  vtkNew<vtkPolyData> lines;
  {
    vtkNew<vtkPoints> p;
    p->InsertNextPoint(0, 0, 0);
    p->InsertNextPoint(1, 0, 0);
    p->InsertNextPoint(1, 1, 0);
    vtkNew<vtkCellArray> l;
    const vtkIdType ids[3] = {0, 1, 2};
    l->InsertNextCell(3, ids);
    lines->SetPoints(p);
    lines->SetLines(l);
  }
  auto two = vtkSmartPointer<vtkPoints>::New();
  two->InsertNextPoint(0, 0, 0.5);
  two->InsertNextPoint(0.5, 0, 0);
  struct Case {
    const char* what;
    vtkSmartPointer<vtkPolyData> input;
    vtkSmartPointer<vtkPoints> loop;
  } cases[] = {{"no points", vtkSmartPointer<vtkPolyData>::New(), Latitude(0.7)},
               {"a loop of two points", Sphere(), two},
               {"no loop", Sphere(), nullptr},
               {"lines only", lines, Latitude(0.7)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vtkNew<vtkSelectPolyData2> select;
    int errors = 0;
    vtkNew<vtkCallbackCommand> onError;
    onError->SetClientData(&errors);
    onError->SetCallback([](vtkObject*, unsigned long, void* n, void*) { ++*static_cast<int*>(n); });
    select->AddObserver(vtkCommand::ErrorEvent, onError);
    select->SetInputData(c.input);
    select->SetLoop(c.loop);
    select->GenerateSelectionScalarsOn();
    select->Update();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(select->GetOutput()->GetNumberOfPoints(), 0);
    EXPECT_EQ(select->GetSelectionEdges()->GetNumberOfPoints(), 0);
  }
}
