// A second operand prepared once (xPreparedCarveBody, TMeshBoolean::Prepare) for several
// booleans: every boolean with it gives the very mesh, second result, crossing edges, success
// and message that the same boolean with the body's mesh gives, for every operation and for
// good and bad operands alike, however often the prepared body is reused.

#include "BooleanResult.h"
#include "RunCarveBoolean.h"
#include "TMeshBoolean.h"
#include "xPreparedCarveBody.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkIdList.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> Output(vtkAlgorithm* last) {
  last->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(vtkPolyData::SafeDownCast(last->GetOutputDataObject(0)));
  return mesh;
}

vtkSmartPointer<vtkPolyData> Cube(double edge, double cx, double cy, double cz) {
  vtkNew<vtkCubeSource> cube;
  cube->SetCenter(cx, cy, cz);
  cube->SetXLength(edge);
  cube->SetYLength(edge);
  cube->SetZLength(edge);
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(merge->GetOutputPort());
  return Output(triangles);
}

vtkSmartPointer<vtkPolyData> Ball(double radius, double cx, double cy, double cz, int resolution) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(cx, cy, cz);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  return Output(sphere);
}

// Two meshes as one (two parts, which cross where they overlap).
vtkSmartPointer<vtkPolyData> Joined(vtkPolyData* a, vtkPolyData* b) {
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(a);
  append->AddInputData(b);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  return Output(clean);
}

// The mesh without its last `drop` triangles: open.
vtkSmartPointer<vtkPolyData> Opened(vtkPolyData* mesh, vtkIdType drop) {
  auto open = vtkSmartPointer<vtkPolyData>::New();
  open->SetPoints(mesh->GetPoints());
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c + drop < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetCellPoints(c, ids);
    polys->InsertNextCell(ids);
  }
  open->SetPolys(polys);
  return open;
}

// The cells (polygons and lines) by their corners' coordinates, each starting at its least
// corner (the orientation kept), sorted: the corefinement numbers the points it adds in an
// order that differs from run to run, while the surface and its corners do not.
std::vector<std::vector<std::array<double, 3>>> Cells(vtkPolyData* mesh, vtkCellArray* cells) {
  std::vector<std::vector<std::array<double, 3>>> out;
  vtkNew<vtkIdList> ids;
  for (cells->InitTraversal(); cells->GetNextCell(ids);) {
    std::vector<std::array<double, 3>> corners;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      std::array<double, 3> p;
      mesh->GetPoint(ids->GetId(k), p.data());
      corners.push_back(p);
    }
    if (cells == mesh->GetPolys()) {
      std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    } else {
      // A curve may be walked either way, and a loop (its first corner repeated last) from any
      // of its corners.
      const bool loop = corners.size() > 2 && corners.front() == corners.back();
      if (loop) corners.pop_back();
      std::vector<std::array<double, 3>> backwards(corners.rbegin(), corners.rend());
      for (auto* way : {&corners, &backwards})
        if (loop) std::rotate(way->begin(), std::min_element(way->begin(), way->end()), way->end());
      corners = std::min(corners, backwards);
    }
    out.push_back(corners);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The same points and the same cells on them.
void ExpectSameMesh(vtkPolyData* expected, vtkPolyData* actual, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(expected->GetNumberOfPoints(), actual->GetNumberOfPoints());
  ASSERT_EQ(expected->GetNumberOfPolys(), actual->GetNumberOfPolys());
  ASSERT_EQ(expected->GetNumberOfLines(), actual->GetNumberOfLines());
  EXPECT_TRUE(Cells(expected, expected->GetPolys()) == Cells(actual, actual->GetPolys())) << "triangles";
  EXPECT_TRUE(Cells(expected, expected->GetLines()) == Cells(actual, actual->GetLines())) << "lines";
}

struct Outcome {
  BooleanResult result;
  vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
  vtkSmartPointer<vtkPolyData> second = vtkSmartPointer<vtkPolyData>::New();
  vtkSmartPointer<vtkPolyData> edges = vtkSmartPointer<vtkPolyData>::New();
};

// RunCarveBoolean of a with b's mesh and with b prepared: the same in every respect.
void ExpectSameBoolean(vtkPolyData* a, vtkPolyData* b, const xPreparedCarveBody& prepared, int operation,
                       bool kitOption, bool separate) {
  Outcome plain, shared;
  plain.result = RunCarveBoolean(a, b, plain.mesh, plain.edges, operation, false, "", kitOption, separate,
                                 plain.second, true);
  shared.result = RunCarveBoolean(a, prepared, shared.mesh, shared.edges, operation, false, "", kitOption,
                                  separate, shared.second, true);
  EXPECT_EQ(plain.result.ok, shared.result.ok);
  EXPECT_EQ(plain.result.message, shared.result.message);
  ExpectSameMesh(plain.mesh, shared.mesh, "result");
  ExpectSameMesh(plain.second, shared.second, "second result");
  ExpectSameMesh(plain.edges, shared.edges, "edges");
}

}  // namespace

TEST(xPreparedCarveBody, EveryOperationWithAPreparedBodyGivesWhatTheBodysMeshGives) {
  vtkSmartPointer<vtkPolyData> body = Ball(0.6, 0.9, 0.05, 0.02, 24);
  const xPreparedCarveBody prepared(body);
  // Crossing the body, apart from it, inside it, containing it, and bad first operands (a
  // closed mesh that crosses itself, an open one).
  const std::vector<vtkSmartPointer<vtkPolyData>> operands = {
      Cube(1, 0, 0, 0),      Cube(1, 5, 0, 0),
      Cube(0.3, 0.9, 0, 0),  Cube(4, 0.5, 0, 0),
      Joined(Cube(1, 0, 0, 0), Cube(1, 0.3, 0.3, 0.3)), Opened(Cube(1, 0, 0, 0), 1)};
  for (std::size_t i = 0; i < operands.size(); ++i)
    for (int operation = 0; operation <= 5; ++operation) {
      SCOPED_TRACE("operand " + std::to_string(i) + ", operation " + std::to_string(operation));
      ExpectSameBoolean(operands[i], body, prepared, operation, false, false);
    }
  // Touching points moved apart first, and the kit's option (an open body may cut).
  ExpectSameBoolean(Cube(1, 0, 0, 0), body, prepared, 2, false, true);
  ExpectSameBoolean(Cube(1, 0, 0, 0), body, prepared, 0, true, false);
}

TEST(xPreparedCarveBody, ABadBodyIsRefusedByEveryBooleanThatRefusesItsMesh) {
  // An open body, one that crosses itself (two balls as one mesh), one that crosses itself far
  // from the first operand (where the near part alone never reads it), and an empty one.
  const std::vector<vtkSmartPointer<vtkPolyData>> bodies = {
      Opened(Ball(0.6, 0.9, 0.05, 0.02, 24), 3),
      Joined(Ball(0.6, 0.9, 0.05, 0.02, 24), Ball(0.6, 1.2, 0.05, 0.02, 24)),
      Joined(Ball(0.6, 9, 0, 0, 24), Ball(0.6, 9.3, 0, 0, 24)), vtkSmartPointer<vtkPolyData>::New()};
  const std::vector<vtkSmartPointer<vtkPolyData>> operands = {Cube(1, 0, 0, 0), Cube(1, 0.2, 0, 0),
                                                              Joined(Cube(1, 0, 0, 0), Cube(1, 0.3, 0.3, 0.3))};
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const xPreparedCarveBody prepared(bodies[k]);
    for (std::size_t i = 0; i < operands.size(); ++i)
      for (int operation : {0, 1, 2, 4, 5}) {
        SCOPED_TRACE("body " + std::to_string(k) + ", operand " + std::to_string(i) + ", operation " +
                     std::to_string(operation));
        ExpectSameBoolean(operands[i], bodies[k], prepared, operation, false, false);
      }
  }
  // The messages themselves, for each of several first operands.
  const xPreparedCarveBody open(bodies[0]), crossing(bodies[1]);
  for (const auto& a : {Cube(1, 0, 0, 0), Cube(1, 0.2, 0, 0)}) {
    auto result = vtkSmartPointer<vtkPolyData>::New();
    EXPECT_EQ(RunCarveBoolean(a, open, result, nullptr, 2, false, "", false, false, nullptr, true).message,
              "xCarveProgress::The second mesh is not closed.");
    EXPECT_EQ(result->GetNumberOfPolys(), a->GetNumberOfPolys()) << "a copy of the first operand";
    EXPECT_EQ(RunCarveBoolean(a, crossing, result, nullptr, 2, false, "", false, false, nullptr, true).message,
              "xCarveProgress::The second mesh intersects itself.");
  }
}

TEST(TMeshBoolean, APreparedOperandGivesTheWholeAndNearOperationsOfItsMesh) {
  vtkSmartPointer<vtkPolyData> body = Ball(0.6, 0.9, 0.05, 0.02, 24);
  const std::shared_ptr<const TMeshBoolean::PreparedOperand> prepared = TMeshBoolean::Prepare(body);
  vtkSmartPointer<vtkPolyData> cube = Cube(1, 0, 0, 0);
  for (int operation = 0; operation <= 5; ++operation) {
    SCOPED_TRACE(operation);
    const TMeshBoolean::Result plain = TMeshBoolean::Compute(cube, body, operation, true);
    const TMeshBoolean::Result shared = TMeshBoolean::Compute(cube, *prepared, operation, true);
    ASSERT_TRUE(plain.ok && shared.ok) << plain.message << shared.message;
    ExpectSameMesh(plain.mesh, shared.mesh, "mesh");
    ExpectSameMesh(plain.edges, shared.edges, "edges");
  }
  for (int operation : {0, 2, 5}) {
    SCOPED_TRACE(operation);
    const TMeshBoolean::Result plain = TMeshBoolean::ComputeNear(cube, nullptr, body, operation, true, {});
    const TMeshBoolean::Result shared = TMeshBoolean::ComputeNear(cube, nullptr, *prepared, operation, true, {});
    ASSERT_TRUE(plain.ok && shared.ok) << plain.message << shared.message;
    ExpectSameMesh(plain.mesh, shared.mesh, "mesh");
    ExpectSameMesh(plain.edges, shared.edges, "edges");
  }
  // A prepared body that crosses itself: the first operand's own fault is named first.
  vtkSmartPointer<vtkPolyData> crossing = Joined(Cube(1, 0, 0, 0), Cube(1, 0.3, 0.3, 0.3));
  const auto bad = TMeshBoolean::Prepare(Joined(Ball(0.6, 0.9, 0, 0, 24), Ball(0.6, 1.2, 0, 0, 24)));
  EXPECT_EQ(TMeshBoolean::Compute(cube, *bad, 2).message, "The second mesh intersects itself.");
  EXPECT_EQ(TMeshBoolean::Compute(crossing, *bad, 2).message, "The first mesh intersects itself.");
  EXPECT_EQ(TMeshBoolean::ComputeNear(cube, nullptr, *bad, 2, false, {}).message,
            "The second mesh intersects itself.");
}
