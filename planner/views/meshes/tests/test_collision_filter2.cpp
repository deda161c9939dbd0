// The planner's collision filter: it walks the box trees its caller hands in, and its coplanar
// step also counts collinear edges that share a part (but not parallel edges apart).

#include "vtkCollisionDetectionFilter2.h"

#include "../../../../geometry/tests/SeparateTriangles.h"

#include <gtest/gtest.h>

#include <vtkCommand.h>
#include <vtkIdTypeArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Triangle = std::array<double, 9>;

vtkSmartPointer<vtkPolyData> Mesh(const std::vector<Triangle>& triangles) {
  return vltest::SeparateTriangles(triangles);
}

vtkSmartPointer<vtkOBBTree> Tree(vtkPolyData* mesh) {
  auto tree = vtkSmartPointer<vtkOBBTree>::New();
  tree->SetDataSet(mesh);
  tree->AutomaticOn();
  tree->BuildLocator();
  return tree;
}

// Collects the error texts of a filter.
struct ErrorCatcher : vtkCommand {
  static ErrorCatcher* New() { return new ErrorCatcher; }
  void Execute(vtkObject*, unsigned long, void* data) override {
    texts.emplace_back(static_cast<const char*>(data));
  }
  std::vector<std::string> texts;
};

struct Collision {
  vtkNew<vtkCollisionDetectionFilter2> filter;
  vtkNew<vtkMatrix4x4> matrix0, matrix1;
  Collision(vtkPolyData* a, vtkPolyData* b, vtkOBBTree* treeA, vtkOBBTree* treeB, int mode) {
    filter->SetCollisionMode(mode);
    filter->SetInput(0, a);
    filter->SetInput(1, b);
    filter->SetMatrix(0, matrix0);
    filter->SetMatrix(1, matrix1);
    filter->SetOBBTrees(treeA, treeB);
  }
  vtkIdType Contacts() {
    filter->Update();
    return filter->GetOutput(2)->GetNumberOfCells();
  }
};

const Triangle kFlat = {0, 0, 0, 2, 0, 0, 0, 2, 0};

}  // namespace

TEST(CollisionDetectionFilter2, CoplanarEdgesTouchOnlyWhereTheyShareAPart) {
  struct Case {
    const char* name;
    Triangle other;
    vtkIdType contacts;  // first-contact mode
  };
  const std::vector<Case> cases = {
      // Mirrored across the flat triangle's edge on y = 0: only that edge is shared.
      {"sharing an edge", {0, 0, 0, 2, 0, 0, 0, -2, 0}, 1},
      {"sharing half an edge", {1, 0, 0, 3, 0, 0, 1, -2, 0}, 1},
      {"end to end on one line", {2, 0, 0, 4, 0, 0, 2, -2, 0}, 1},
      // The same shape one step further along: parallel edges on one line, apart.
      {"on one line, apart", {2.5, 0, 0, 4, 0, 0, 2.5, -2, 0}, 0},
      // An edge parallel to the flat triangle's long edge, in its plane and apart from it.
      {"parallel, apart", {3, 0, 0, 0, 3, 0, 3, 3, 0}, 0},
      {"overlapping", {-1, 0.5, 0, 3, 0.5, 0, 1, 3, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = Mesh({kFlat});
    auto b = Mesh({c.other});
    auto treeA = Tree(a);
    auto treeB = Tree(b);
    Collision run(a, b, treeA, treeB, vtkCollisionDetectionFilter2::VTK_FIRST_CONTACT);
    EXPECT_EQ(run.Contacts(), c.contacts);
    EXPECT_EQ(run.filter->GetContactCells(1)->GetNumberOfTuples(), c.contacts);
  }
}

TEST(CollisionDetectionFilter2, WalksTheGivenTreesAndNeedsBoth) {
  auto a = Mesh({kFlat});
  auto b = Mesh({{0.5, 0.5, -1, 0.5, 0.5, 1, 0.5, 3, 0}});  // pierces the flat triangle
  auto treeA = Tree(a);
  auto treeB = Tree(b);
  const vtkMTimeType built = treeA->GetMTime();
  {
    Collision run(a, b, treeA, treeB, vtkCollisionDetectionFilter2::VTK_HALF_CONTACTS);
    EXPECT_EQ(run.Contacts(), 1);
    EXPECT_EQ(run.filter->GetContactCells(0)->GetValue(0), 0);
  }
  EXPECT_EQ(treeA->GetMTime(), built) << "the given tree is walked, not rebuilt";
  EXPECT_EQ(treeA->GetDataSet(), a.Get());

  vtkNew<ErrorCatcher> catcher;
  Collision missing(a, b, treeA, nullptr, vtkCollisionDetectionFilter2::VTK_ALL_CONTACTS);
  missing.filter->AddObserver(vtkCommand::ErrorEvent, catcher);
  EXPECT_EQ(missing.Contacts(), 0);
  ASSERT_EQ(catcher->texts.size(), 1u);
  EXPECT_NE(catcher->texts[0].find("No OBB tree defined!"), std::string::npos);
  EXPECT_EQ(missing.filter->GetContactCells(0)->GetNumberOfTuples(), 0);
  EXPECT_FALSE(missing.filter->GetLastRunComplete()) << "empty contacts of a run that did not walk";

  // A run without an input or a matrix fails the same way; a complete one reports so.
  Collision noMatrix(a, b, treeA, treeB, vtkCollisionDetectionFilter2::VTK_FIRST_CONTACT);
  noMatrix.filter->SetMatrix(1, nullptr);
  EXPECT_EQ(noMatrix.Contacts(), 0);
  EXPECT_FALSE(noMatrix.filter->GetLastRunComplete());
  noMatrix.filter->SetMatrix(1, noMatrix.matrix1);
  EXPECT_EQ(noMatrix.Contacts(), 1);
  EXPECT_TRUE(noMatrix.filter->GetLastRunComplete());
}
