// Shell bottoms on a frustum abutment under a dome crown: the built shell is closed, keeps the
// crown's outer surface, is ShellThickness thick where the abutment stays away and keeps
// ShellMargin clear of it; margin 0 cuts nothing; failures leave the crown alone; the record
// round-trips; a walked crown whose rim turns back on itself is hollowed.  The waxup stitcher's shell way gives the same kind of shell, and the shell
// reconstruction mixin keeps, feeds and stores its bottoms.
#include "../../tests/RecordProjectIO.h"
#include "ShellFixture.h"
#include "TMeshBoolean.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xShellReconstruction.h"
#include "xWaxupStitcher.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkPoints.h>
#include <vtkSTLReader.h>
#include <vtkSphereSource.h>
#include <vtkStaticCleanPolyData.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using shellfixture::Fixture;

struct ShellMeasures {
  double deepest = 0;                                          // farthest point from the outer surface
  double nearestAbutment = std::numeric_limits<double>::max();  // closest point to the abutment
  double worstWall = 0;        // largest |depth - thickness| over the inner wall away from the abutment
  int wallPoints = 0;
  double outerKept = 0;        // farthest crown point from the shell
};

ShellMeasures Measure(vtkPolyData* shell, float thickness, float margin) {
  ShellMeasures m;
  auto crown = shellfixture::Crown();
  auto abutment = shellfixture::Abutment();
  auto onCrown = shellfixture::Locator(crown);
  auto onAbutment = shellfixture::Locator(abutment);
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double p[3];
    shell->GetPoint(i, p);
    const double depth = shellfixture::Distance(onCrown, p);
    const double clearance = shellfixture::Distance(onAbutment, p);
    m.deepest = std::max(m.deepest, depth);
    m.nearestAbutment = std::min(m.nearestAbutment, clearance);
    if (depth > 0.5 * thickness && p[2] > 0.5 && clearance > margin + 0.3) {
      m.worstWall = std::max(m.worstWall, std::abs(depth - thickness));
      ++m.wallPoints;
    }
  }
  auto onShell = shellfixture::Locator(shell);
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i)
    m.outerKept = std::max(m.outerKept, shellfixture::Distance(onShell, crown->GetPoint(i)));
  return m;
}

vtkSmartPointer<vtkPolyData> WorldMesh(const xMeshLabel& label) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  label.GetWorldMesh(mesh);
  return mesh;
}

}  // namespace

TEST(ShellBottom, BuildMakesAClosedShellOfTheThicknessClearOfTheAbutment) {
  Fixture f(0.5f, 0.1f);
  ASSERT_TRUE(f.bottom->Build());
  EXPECT_EQ(f.messages, 0);
  auto shell = WorldMesh(*f.crown);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(shell), 0);
  EXPECT_GT(shrinkfixture::Volume(shell), 0.0);
  const ShellMeasures m = Measure(shell, 0.5f, 0.1f);
  EXPECT_LT(m.outerKept, 1e-3);
  EXPECT_LT(m.deepest, 0.5 + 0.05);
  EXPECT_GT(m.wallPoints, 20);
  EXPECT_LT(m.worstWall, 0.05);
  // Cut clear of the abutment, and hugging it where it reached into the wall.
  EXPECT_GT(m.nearestAbutment, 0.1 - 0.03);
  EXPECT_LT(m.nearestAbutment, 0.1 + 0.05);
  // The fit surface is protected, the outer surface is not.
  const auto& mask = f.crown->GetProtectionMask();
  ASSERT_EQ(mask.size(), size_t(shell->GetNumberOfPoints()));
  const long marked = std::count(mask.begin(), mask.end(), std::uint8_t(1));
  EXPECT_GT(marked, 0);
  EXPECT_LT(marked, shell->GetNumberOfPoints() - shellfixture::Crown()->GetNumberOfPoints());
  // The restore copy is the crown as it was.
  ASSERT_TRUE(f.bottom->CrownMergedMesh);
  EXPECT_EQ(f.bottom->CrownMergedMesh->GetNumberOfPolys(), shellfixture::Crown()->GetNumberOfPolys());
}

TEST(ShellBottom, MarginZeroMakesNoCutAndTheShellFollowsTheAbutment) {
  Fixture f(0.5f, 0.0f);
  vtkNew<vtkPolyData> grown;
  f.bottom->ExtrudeAbutment(grown);
  EXPECT_EQ(grown->GetNumberOfPoints(), 0);
  ASSERT_TRUE(f.bottom->Build());
  auto shell = WorldMesh(*f.crown);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(shell), 0);
  const ShellMeasures m = Measure(shell, 0.5f, 0.0f);
  EXPECT_LT(m.nearestAbutment, 0.02);
  EXPECT_LT(m.worstWall, 0.05);
}

TEST(ShellBottom, FailuresLeaveTheCrownAndASecondBuildKeepsTheFirstRestoreCopy) {
  {
    Fixture f;
    ASSERT_TRUE(f.bottom->Build());
    const vtkIdType shellPolys = f.crown->GetMesh()->GetNumberOfPolys();
    f.bottom->Build();
    EXPECT_EQ(f.bottom->CrownMergedMesh->GetNumberOfPolys(), shellfixture::Crown()->GetNumberOfPolys());
    // Whatever the second build made of the shell, the step back still reaches the crown.
    EXPECT_GT(shellPolys, 0);
  }
  {
    // Two crossing domes: the closed body intersects itself and the boolean refuses it.
    Fixture f;
    auto second = shellfixture::Crown();
    for (vtkIdType i = 0; i < second->GetNumberOfPoints(); ++i) {
      double p[3];
      second->GetPoint(i, p);
      second->GetPoints()->SetPoint(i, p[0] + 2.0, p[1], p[2]);
    }
    vtkNew<vtkPolyData> crossing;
    auto first = shellfixture::Crown();
    std::vector<vtkPolyData*> parts{first, second};
    AppendMeshes(parts, crossing, false, false, false);
    f.crown->SetMesh(crossing, false);
    const vtkIdType before = f.crown->GetMesh()->GetNumberOfPolys();
    EXPECT_FALSE(f.bottom->Build());
    EXPECT_EQ(f.crown->GetMesh()->GetNumberOfPolys(), before);
    EXPECT_EQ(f.messages, 1);
    EXPECT_TRUE(f.lastMessage.startsWith("The shell of tooth 11 could not be built; ")) << f.lastMessage.toStdString();
    EXPECT_FALSE(f.bottom->CrownMergedMesh && f.bottom->CrownMergedMesh->GetNumberOfPolys() > 0);
  }
  // Missing abutment, crown or shell values: nothing built, nothing said.
  for (int missing = 0; missing < 3; ++missing) {
    SCOPED_TRACE(missing);
    Fixture f;
    const vtkIdType before = f.crown->GetMesh()->GetNumberOfPolys();
    if (missing == 0) f.bottom->BottomLabelId = 9999;
    if (missing == 1) f.bottom->MergedId = -1;
    if (missing == 2) f.bottom = std::make_unique<xShellBottom>(f.abutment->GetId(), f.abutment->GetMesh(), &f.tooth);
    if (missing == 2) f.bottom->MergedId = f.crown->GetId();
    EXPECT_FALSE(f.bottom->Build());
    EXPECT_EQ(f.crown->GetMesh()->GetNumberOfPolys(), before);
    EXPECT_EQ(f.messages, 0);
  }
}

// A walked merged crown whose margin rim turns back on itself for a step where it drops steeply
// (seen along the insertion axis): the flat fan closing it folds through itself, which the
// hollowing's boolean refused ("The first mesh intersects itself.").  The rim is drawn in a hair
// first: the hollowing takes the crown and the shell comes out closed and sound.
TEST(ShellBottom, HollowingTakesACrownWhoseRimTurnsBackOnItself) {
  const std::string here = __FILE__;
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((here.substr(0, here.find_last_of('/')) + "/data/merged_crown_tucked_rim.stl").c_str());
  vtkNew<vtkStaticCleanPolyData> clean;
  clean->SetInputConnection(reader->GetOutputPort());
  clean->Update();
  vtkNew<vtkPolyData> crown;
  crown->DeepCopy(clean->GetOutput());
  ASSERT_GT(crown->GetNumberOfPolys(), 2000);
  ASSERT_TRUE(HasBoundaryEdges(crown));
  ASSERT_FALSE(TMeshBoolean::Inspect(crown).selfIntersecting) << "the crown itself is sound";
  // A ball well inside the crown stands for the inner wall.
  double bounds[6];
  crown->GetBounds(bounds);
  vtkNew<vtkSphereSource> ball;
  ball->SetCenter((bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, bounds[5] - 3.0);
  ball->SetRadius(1.0);
  ball->SetThetaResolution(24);
  ball->SetPhiResolution(12);
  vtkSmartPointer<vtkPolyData> wall = shrinkfixture::Triangulated(ball);
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> shell;
  std::string message;
  ASSERT_TRUE(xShellBottom::HollowOut(crown, wall, up, shell, &message)) << message;
  EXPECT_TRUE(TMeshBoolean::Inspect(shell).boundsVolume) << "closed, not crossing itself";
  EXPECT_GT(shell->GetNumberOfPolys(), crown->GetNumberOfPolys()) << "the outer surface, the hollow and the closing";
}

// Closing the inner wall against the abutment refused: the reason names the operand that crosses
// itself as the user knows it, not as the boolean's first or second mesh.
TEST(ShellBottom, AnInnerWallThatCannotBeClosedAgainstTheAbutmentNamesWhichCrossesItself) {
  const auto Ball = [](double x, double radius) {
    vtkNew<vtkSphereSource> ball;
    ball->SetCenter(x, 0, 2.0);
    ball->SetRadius(radius);
    ball->SetThetaResolution(32);
    ball->SetPhiResolution(16);
    return shrinkfixture::Triangulated(ball);
  };
  const auto Crossing = [&] {
    auto first = Ball(-0.8, 2.0);
    auto second = Ball(0.8, 2.0);
    std::vector<vtkPolyData*> parts{first, second};
    auto both = vtkSmartPointer<vtkPolyData>::New();
    AppendMeshes(parts, both, false, false, false);
    return both;
  };
  struct Case {
    bool wallCrosses;
    const char* named;
  };
  for (const Case& c : {Case{true, "The shell's inner wall intersects itself."},
                        Case{false, "The abutment intersects itself."}}) {
    SCOPED_TRACE(c.named);
    Fixture f;
    // A closed abutment is taken as it is.
    auto abutment = c.wallCrosses ? Ball(0, 2.0) : Crossing();
    xShellBottom bottom(f.abutment->GetId(), abutment, &f.tooth);
    auto wall = c.wallCrosses ? Crossing() : Ball(0.5, 3.0);
    vtkNew<vtkPolyData> pieces;
    std::string message;
    EXPECT_FALSE(bottom.BuildBottomPieces(wall, pieces, &message));
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_EQ(message.find("mesh"), std::string::npos) << message;
  }
}

TEST(ShellBottom, RecordRoundTripsAndRefusesDamagedValues) {
  Fixture f;
  f.bottom->CreatedId = 7;
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(*f.bottom, dir.path());
  EXPECT_TRUE(saved.xml.contains("<ShellBottom>"));
  xShellBottom read(&f.tooth);
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.BottomLabelId, f.abutment->GetId());
  EXPECT_EQ(read.CreatedId, 7);
  EXPECT_EQ(read.MergedId, f.crown->GetId());
  EXPECT_EQ(read.BottomMesh->GetNumberOfPoints(), f.abutment->GetMesh()->GetNumberOfPoints());
  EXPECT_EQ(read.BottomMesh->GetNumberOfPolys(), f.abutment->GetMesh()->GetNumberOfPolys());
  // The owner pushes the shell values; a read bottom has none of its own.
  EXPECT_FALSE(read.HasShellParameters());
  EXPECT_EQ(SaveRecord(read, dir.path()).xml, saved.xml);

  // An id of eight bytes does not fit the int32 and fails the record.
  SavedRecord damaged = saved;
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(damaged.xml));
  QDomElement id = doc.documentElement().firstChildElement().firstChildElement("BottomLabelId");
  ASSERT_FALSE(id.isNull());
  id.firstChild().setNodeValue("AQAAAAIAAAA=");
  damaged.xml = doc.toByteArray();
  xShellBottom broken(&f.tooth);
  EXPECT_FALSE(LoadRecord(damaged, dir.path(), broken));
}

TEST(ShellBottom, UpperJawFollowsTheToothsQuadrant) {
  xToothInfo upper(QString("21"), "{lib}", 0), lower(QString("36"), "{lib}", 0);
  EXPECT_TRUE(xShellBottom(&upper).IsUpperJaw());
  EXPECT_FALSE(xShellBottom(&lower).IsUpperJaw());
  EXPECT_FALSE(xShellBottom(nullptr).IsUpperJaw());
}

TEST(ShellBottom, StitcherCutsAWaxupIntoAShellOnTheAbutment) {
  Fixture f(0.5f, 0.1f);
  auto waxup = f.Add("Waxup", 12, shellfixture::Crown());
  const xWaxupStitcher::Bottoms bottoms{{0, f.bottom.get()}};
  vtkNew<vtkPolyData> shell;
  xWaxupStitcher(waxup.get(), bottoms).CutAtBottoms(shell, false);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(shell), 0);
  const ShellMeasures m = Measure(shell, 0.5f, 0.1f);
  EXPECT_LT(m.outerKept, 1e-3);
  EXPECT_GT(m.wallPoints, 20);
  EXPECT_LT(m.worstWall, 0.05);
  EXPECT_GT(m.nearestAbutment, 0.1 - 0.03);
  // The stitcher adds nothing to the document and leaves the waxup object as it was.
  EXPECT_EQ(waxup->GetMesh()->GetNumberOfPolys(), shellfixture::Crown()->GetNumberOfPolys());
}

TEST(ShellBottom, TheShellReconstructionHoldsItsBottomsPushesItsValuesAndStoresThem) {
  Fixture f;
  xToothInfo other(QString("12"), "{lib}", 0);
  xShellReconstruction owner;
  owner.ToothLookup = [&](int id) { return id == 3 ? &f.tooth : id == 5 ? &other : nullptr; };
  xShellReconstruction::ShellBottoms given;
  given[3] = std::make_unique<xShellBottom>(f.abutment->GetId(), f.abutment->GetMesh(), &f.tooth);
  given[5] = std::make_unique<xShellBottom>(&other);
  owner.SetShellBottoms(given);
  EXPECT_TRUE(given.empty());
  ASSERT_TRUE(owner.GetShellBottom(3));
  EXPECT_EQ(owner.GetShellBottom(4), nullptr);
  EXPECT_FLOAT_EQ(owner.GetShellBottom(3)->GetShellThickness(), 0.5f);
  owner.SetShellMargin(0.08f);
  for (int id : {3, 5}) EXPECT_FLOAT_EQ(owner.GetShellBottom(id)->GetShellMargin(), 0.08f);

  // Written under the owner's element and read back into a fresh owner: values, keys, teeth.
  QTemporaryDir dir;
  xSaveProject project(dir.path(), "p", 3);
  QDomDocument doc;
  QDomElement element = doc.createElement("Reconstruction");
  doc.appendChild(element);
  owner.WriteShellData(doc, element, &project);
  EXPECT_EQ(element.firstChildElement("ShellBottoms").attribute("Count"), "2");
  xLoadProject load(dir.path(), "p", 3);
  load.SetDataBytes(project.GetData());
  xShellReconstruction read;
  read.ToothLookup = owner.ToothLookup;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    bool known = false;
    ASSERT_TRUE(read.ReadShellData(child, &load, known));
    EXPECT_TRUE(known);
  }
  read.UpdateShellBottoms();
  EXPECT_FLOAT_EQ(read.GetShellMargin(), 0.08f);
  ASSERT_TRUE(read.GetShellBottom(3) && read.GetShellBottom(5));
  EXPECT_EQ(read.GetShellBottom(3)->GetToothInfo(), &f.tooth);
  EXPECT_EQ(read.GetShellBottom(3)->BottomLabelId, f.abutment->GetId());
  EXPECT_FLOAT_EQ(read.GetShellBottom(5)->GetShellMargin(), 0.08f);
  std::map<int, xReconstructionBottom*> collected;
  read.CollectShellBottoms(collected);
  EXPECT_EQ(collected.size(), 2u);

  // A thickness of eight bytes fails; a new owner writes its defaults and no bottoms.
  QDomElement wide = xSerialize::WriteArray64(doc, element, "ShellThickness", "12345678", 1);
  bool known = false;
  EXPECT_FALSE(read.ReadShellData(wide, &load, known));
  xShellReconstruction fresh;
  QDomElement empty = doc.createElement("Fresh");
  fresh.WriteShellData(doc, empty, &project);
  EXPECT_TRUE(empty.firstChildElement("ShellBottoms").isNull());
  EXPECT_FALSE(empty.firstChildElement("ShellMargin").isNull());
}

TEST(ShellBottom, StitcherJoinsEveryAbutmentOfABridgeWaxupInTurn) {
  // An elongated dome (half axes 9, 5, 5) over two smaller frustums at x = -3.5 and 3.5 whose top
  // edges reach into the 0.5 wall; each gets its own shell bottom.
  Fixture f(0.5f, 0.1f);
  auto waxupMesh = shellfixture::Crown();
  for (vtkIdType i = 0; i < waxupMesh->GetNumberOfPoints(); ++i) {
    double p[3];
    waxupMesh->GetPoint(i, p);
    waxupMesh->GetPoints()->SetPoint(i, 1.8 * p[0], p[1], p[2]);
  }
  auto waxup = f.Add("Waxup", 12, waxupMesh);
  std::vector<vtkSmartPointer<vtkPolyData>> stumps;
  std::vector<std::unique_ptr<xShellBottom>> shells;
  xWaxupStitcher::Bottoms bottoms;
  for (int i = 0; i < 2; ++i) {
    auto stump = shrinkfixture::FrustumStump(i ? 3.5 : -3.5, 2.6, 1.8, 4.7, 48);
    for (vtkIdType p = 0; p < stump->GetNumberOfPoints(); ++p) {
      double q[3];
      stump->GetPoint(p, q);
      stump->GetPoints()->SetPoint(p, q[0], q[1], q[2] - 1.0);
    }
    stumps.push_back(stump);
    auto label = f.Add("Abutment", 2, stump);
    shells.push_back(std::make_unique<xShellBottom>(label->GetId(), stump, &f.tooth));
    shells.back()->SetShellParameters(0.5f, 0.1f);
    bottoms[i] = shells.back().get();
  }
  vtkNew<vtkPolyData> shell;
  xWaxupStitcher(waxup.get(), bottoms).CutAtBottoms(shell, false);
  EXPECT_EQ(shrinkfixture::BoundaryEdgeCount(shell), 0);
  auto onWaxup = shellfixture::Locator(waxupMesh);
  double nearest[2] = {1e9, 1e9};
  for (int i = 0; i < 2; ++i) {
    auto onStump = shellfixture::Locator(stumps[size_t(i)]);
    for (vtkIdType p = 0; p < shell->GetNumberOfPoints(); ++p)
      nearest[i] = std::min(nearest[i], shellfixture::Distance(onStump, shell->GetPoint(p)));
    EXPECT_GT(nearest[i], 0.1 - 0.03) << "abutment " << i;
    EXPECT_LT(nearest[i], 0.1 + 0.05) << "abutment " << i << " reached the wall";
  }
  double deepest = 0;
  for (vtkIdType p = 0; p < shell->GetNumberOfPoints(); ++p)
    deepest = std::max(deepest, shellfixture::Distance(onWaxup, shell->GetPoint(p)));
  EXPECT_LT(deepest, 0.5 + 0.05);
  // No cut broke through the outer surface.
  auto onShell = shellfixture::Locator(shell);
  double outerKept = 0;
  for (vtkIdType p = 0; p < waxupMesh->GetNumberOfPoints(); ++p)
    outerKept = std::max(outerKept, shellfixture::Distance(onShell, waxupMesh->GetPoint(p)));
  EXPECT_LT(outerKept, 1e-3);
}

