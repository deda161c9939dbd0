// The teeth chain: the frame of teeth on a circle against its closed form (origin, radius, up
// and forward), the normals of short chains and of the upper jaw, the lookups, the undo of a
// move, and the "TeethChain" element read back (a chain index other than 0 or 1 failing).

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TestLog.h"
#include "MeshLabelFixtures.h"
#include "xMeshLabel.h"
#include "xTeethChain.h"
#include "xTeethChainTransformUndo.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

struct ChainTest : ::testing::Test {
  CADRuntimeFixture runtime;
  xTeethChain chain;
  int nextId = 1;
  // A 2 x 1 x 3 tooth whose local x points forward, turned by `degrees` about z and placed at p.
  int AddTooth(double degrees, const double p[3], int jaw, double tiltX = 0) {
    auto tooth = std::make_shared<xMeshLabel>(QString::number(nextId), 2, nextId, BoxMesh(2, 1, 3), false);
    vtkNew<vtkTransform> t;
    t->Translate(p);
    t->RotateZ(degrees);
    t->RotateX(tiltX);
    tooth->SetTransform(t->GetMatrix());
    runtime.document->GetObjects().push_back(tooth);
    chain.AddId(nextId, jaw);
    return nextId++;
  }
  // n teeth at the given angles on a circle of radius r about centre, all facing along the
  // circle's +x turned by `turn` degrees.
  void Arch(const std::vector<double>& angles, double r, const double centre[3], double turn, int jaw) {
    for (double a : angles) {
      const double rad = vtkMath::RadiansFromDegrees(a + turn);
      const double p[3] = {centre[0] + r * std::cos(rad), centre[1] + r * std::sin(rad), centre[2]};
      AddTooth(turn, p, jaw);
    }
  }
};

}  // namespace

TEST_F(ChainTest, TeethOnACircleGiveTheClosedFormFrame) {
  const std::vector<double> angles = {-75, -45, -15, 15, 45, 75};
  const double r = 20, centre[3] = {3, -4, 7}, turn = 90;
  Arch(angles, r, centre, turn, 0);
  chain.UpdateFrame();

  // Equal cell counts: the origin is the mean of the centres, R times the mean cosine along the
  // turned +x; every centre is sqrt(R^2 - 2 R m cos + m^2) from it, plus 0.75 of half the box's
  // longest side (1.5).
  double meanCos = 0;
  for (double a : angles) meanCos += std::cos(vtkMath::RadiansFromDegrees(a)) / double(angles.size());
  const double m = r * meanCos;
  const double expected[3] = {centre[0], centre[1] + m, centre[2]};  // turned by 90 degrees
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(chain.GetOrigin()[k], expected[k], 1e-4) << k;
  double farthest = 0;
  for (double a : angles) {
    const double c = std::cos(vtkMath::RadiansFromDegrees(a));
    farthest = std::max(farthest, std::sqrt(r * r - 2 * r * m * c + m * m));
  }
  EXPECT_NEAR(chain.GetBoundingRadius(), farthest + 0.75 * 1.5, 1e-4);

  // The frame: z up, x the teeth's forward direction (+y here), origin at the origin.
  double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  chain.GetTransform()->TransformPoint(o, o);
  chain.GetTransform()->TransformVector(x, x);
  chain.GetTransform()->TransformVector(z, z);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(o[k], expected[k], 1e-4);
  EXPECT_NEAR(x[1], 1, 1e-5);
  EXPECT_NEAR(z[2], 1, 1e-5);
}

TEST_F(ChainTest, ShortChainsUseTheTeethsAxesAndTheUpperJawLooksDown) {
  const double p[3] = {0, 0, 0}, q[3] = {10, 0, 0};
  AddTooth(0, p, 0, 30);
  AddTooth(0, q, 0, 30);
  chain.UpdateFrame();
  double z[3] = {0, 0, 1};
  chain.GetTransform()->TransformVector(z, z);
  EXPECT_NEAR(z[1], -std::sin(vtkMath::RadiansFromDegrees(30.0)), 1e-5) << "the teeth's tilted z";
  EXPECT_NEAR(z[2], std::cos(vtkMath::RadiansFromDegrees(30.0)), 1e-5);

  xTeethChain upper;
  for (int k = 0; k < 3; ++k) {
    const double at[3] = {10.0 * k, 5.0 * (k == 1), 0};
    const int id = AddTooth(0, at, 1);
    upper.AddId(id, 1);
  }
  upper.UpdateFrame();
  double up[3] = {0, 0, 1};
  upper.GetTransform()->TransformVector(up, up);
  EXPECT_NEAR(up[2], -1, 1e-5) << "from three teeth on the arch geometry, turned for the upper jaw";

  xTeethChain unresolved;
  unresolved.AddId(99, 0);
  unresolved.AddId(98, 0);
  unresolved.AddId(97, 0);
  unresolved.UpdateFrame();
  EXPECT_EQ(unresolved.GetOrigin(), (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(unresolved.GetBoundingRadius(), 0.f);
}

TEST_F(ChainTest, LookupsAndIds) {
  const double p[3] = {0, 0, 0};
  const int id = AddTooth(0, p, 0);
  chain.AddId(id, 0);
  chain.AddId(id, 1);
  EXPECT_EQ(chain.GetIds(0).size(), 1u) << "no duplicate in one chain";
  EXPECT_EQ(chain.GetIds(1).size(), 1u) << "the same id in both";
  EXPECT_NE(chain.GetTooth(0, 0), nullptr);
  EXPECT_EQ(chain.GetTooth(0, 1), nullptr) << "position at the chain's length";
  EXPECT_EQ(chain.GetTooth(0, -1), nullptr);
  EXPECT_EQ(chain.GetTooth(2, 0), nullptr);
  chain.AddId(55, 0);
  EXPECT_EQ(chain.GetTooth(0, 1), nullptr) << "an id that resolves to nothing";
  EXPECT_FALSE(chain.HasBothChains());
  chain.AddId(56, 1);
  EXPECT_TRUE(chain.HasBothChains());
}

TEST_F(ChainTest, UndoOfAMoveAndRedo) {
  vtkNew<vtkTransform> moved;
  moved->Translate(4, 5, 6);
  runtime.undo->BeginGroup("Move", 0);
  runtime.undo->AddUndo(&chain, new xTeethChainTransformUndo(&chain));
  runtime.undo->EndGroup();
  chain.SetTransformMatrix(moved->GetMatrix());
  ASSERT_TRUE(runtime.undo->Undo());
  EXPECT_EQ(chain.GetTransform()->GetMatrix()->GetElement(0, 3), 0);
  ASSERT_TRUE(runtime.undo->Redo());
  EXPECT_EQ(chain.GetTransform()->GetMatrix()->GetElement(1, 3), 5);
  {
    xTeethChain gone;
    runtime.undo->BeginGroup("Move", 0);
    runtime.undo->AddUndo(&gone, new xTeethChainTransformUndo(&gone));
    runtime.undo->EndGroup();
  }
  EXPECT_EQ(runtime.undo->GetGroupCount(), 1) << "the chain's records go with it";
  xTeethChainTransformUndo none(nullptr);
  none.Undo();
}

TEST_F(ChainTest, ElementReadsBackAndAChainIndexOutsideZeroAndOneFails) {
  TestLog log;
  const double p[3] = {1, 2, 3};
  AddTooth(0, p, 0);
  AddTooth(0, p, 1);
  chain.AddId(7, 1);
  chain.UpdateFrame();
  QDomDocument doc;
  QDomElement root = doc.createElement("Reconstruction");
  doc.appendChild(root);
  const QDomElement element = chain.WriteData(doc, root, nullptr);
  EXPECT_EQ(element.tagName(), "TeethChain");
  QStringList order;
  for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) order << c.tagName();
  EXPECT_EQ(order, (QStringList{"Ids", "Transform", "BoundingRadii", "Origin"}));

  xTeethChain read;
  ASSERT_TRUE(read.ReadData(element, nullptr));
  EXPECT_EQ(read.GetIds(0), chain.GetIds(0));
  EXPECT_EQ(read.GetIds(1), chain.GetIds(1));
  EXPECT_EQ(read.GetOrigin(), chain.GetOrigin());
  EXPECT_EQ(read.GetBoundingRadius(), chain.GetBoundingRadius());
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(read.GetTransform()->GetMatrix()->GetElement(i / 4, i % 4),
              chain.GetTransform()->GetMatrix()->GetElement(i / 4, i % 4));

  struct Case {
    const char* upper;  // null: no attribute
    bool ok;
    int chain;
  };
  for (const Case& c : {Case{nullptr, true, 0}, Case{"1", true, 1}, Case{"2", false, 0}, Case{"-1", false, 0},
                        Case{"x", false, 0}}) {
    SCOPED_TRACE(c.upper ? c.upper : "none");
    QDomElement ids = doc.createElement("Ids");
    const std::int32_t id = 42;
    QDomElement e = xSerialize::WriteArray32(doc, ids, "id", &id, 1);
    if (c.upper) e.setAttribute("Upper", c.upper);
    xTeethChain one;
    EXPECT_EQ(one.ReadData(ids, nullptr), c.ok);
    if (c.ok) {
      EXPECT_EQ(one.GetIds(c.chain).front(), 42);
    }
    EXPECT_TRUE(one.GetIds(0).empty() || c.ok);
  }
  EXPECT_TRUE(log.Text().contains("\"Upper\" 2 names no chain"));
}
