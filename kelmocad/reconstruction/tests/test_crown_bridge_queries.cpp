// The crown-and-bridge queries: the objects each step edits, the joined result mesh, the
// insertion directions, the milling camera against a vtkCamera, and the emergency profile's
// record on its crown bottom.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "xAbutmentTelescopic.h"
#include "xCameraSetting.h"
#include "xCrownBridgeReconstruction.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <cmath>

namespace {

// The box is centred on its own origin and moved by the transform alone, through the x translation
// in row 0, column 3. Mesh and world coordinates therefore differ for a non-zero x, so a query
// that forgets the transform gives the wrong place.
std::shared_ptr<xMeshLabel> Box(int kind, int id, double x = 0) {
  auto label = std::make_shared<xMeshLabel>(QString("object %1").arg(id), kind, id, BoxMesh(10, 10, 10), false);
  vtkNew<vtkMatrix4x4> move;
  move->SetElement(0, 3, x);
  label->SetTransform(move);
  return label;
}

// The vector goes in unnormalised: the direction tests below rely on its length, such as 3 for (0,
// 0, 3), reaching the sum.
void SetDir(xMeshLabel& label, double x, double y, double z) {
  const double dir[3] = {x, y, z};
  label.SetUndercutDir(dir);
}

// Keeps the order of the list, so the comparisons below check the order of the objects as well as
// which ones are there.
std::vector<int> Ids(const xReconstruction::ObjectList& objects) {
  std::vector<int> ids;
  for (const xVisualObject* object : objects) ids.push_back(object->GetId());
  return ids;
}

// One object per id 1-12; the record names them in every list (99 never resolves).
struct QueryFixture {
  // Declared first so that the runtime and its document exist before the record and the objects,
  // and outlive them, since members are destroyed in reverse order.
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r{"Result", "g", 0};
  std::vector<std::shared_ptr<xMeshLabel>> objects;

  QueryFixture() {
    // Object n stands at x = 20n, so the centres are easy to work out: object 3 at 60, object 4 at
    // 80, object 5 at 100.
    for (int id = 1; id <= 12; ++id) objects.push_back(Box(2, id, 20.0 * id));
    runtime.document->GetObjects().assign(objects.begin(), objects.end());
    // Tooth 2 is named before tooth 0 on purpose: the queries must return object 1 before object
    // 2, by tooth and not by the order given.
    r.SetCrownMergedIds({{2, 2}, {0, 1}});
    r.BridgeMergedIds = {3, 99};
    r.UnitBridgeIds = {4, 5};
    auto shrink = std::make_shared<xCrownShrink>();
    // Shrink and abutment both sit at tooth 0 but name different objects, 6 and 7, so a query that
    // takes the wrong map shows at once.
    shrink->ShrinkedId = 6;
    r.CrownShrinks[0] = shrink;
    auto abutment = std::make_unique<xAbutmentTelescopic>();
    abutment->SetObjectId(7);
    r.Abutments[0] = std::move(abutment);
  }
  // Ids start at 1 and the vector at 0. There is no range check, so only ids 1 to 12 may be asked
  // for.
  xMeshLabel& Object(int id) { return *objects[size_t(id - 1)]; }
};

}  // namespace

TEST(CrownBridgeQueries, FreeformObjectsFollowTheStep) {
  QueryFixture f;
  // Each step offers one group for editing: 4 the merged crowns, 5 the merged bridge, 7, 10 and 20
  // the unit bridges, 11 the shrinks, 16 the abutments. Step 18 gives both kinds of bridge, and
  // the others in the table give an empty list.
  const struct {
    int step;
    std::vector<int> ids;
  } cases[] = {
      {0, {}}, {3, {}}, {4, {1, 2}}, {5, {3}}, {7, {4, 5}}, {10, {4, 5}}, {20, {4, 5}},
      {11, {6}}, {16, {7}}, {18, {4, 5, 3}}, {19, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    f.r.SetWizardStep(c.step);
    EXPECT_EQ(Ids(f.r.GetFreeformObjects()), c.ids) << "merged crowns in tooth order, unit bridges first, 99 left out";
  }
}

TEST(CrownBridgeQueries, ResultMeshJoinsTheResultsInTheWorldWithTheMiddleOnesLooks) {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("Result", "g", 0);
  EXPECT_EQ(r.GetResultMesh(), nullptr) << "no result yet";

  auto a = Box(11, 1, 0);
  auto b = Box(11, 2, 20);
  auto c = Box(11, 3, 40);
  // The second box gets a colour, jaw and kind of its own, so that the joined mesh shows which
  // source its looks were taken from.
  b->SetColor({0.1f, 0.2f, 0.3f, 1.0f});
  b->SetMaxilla(true);
  b->SetKind(8);
  runtime.document->GetObjects() = {a, b, c};
  // The results are counted with the unit bridges first and the merged ones after them, not in
  // document order. Of three, the middle index is 3 / 2 = 1, which here is object 3.
  r.UnitBridgeIds = {1, 3};
  r.BridgeMergedIds = {2};
  const auto result = r.GetResultMesh();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetName(), "Result");
  EXPECT_EQ(result->GetId(), 4) << "a new id";
  EXPECT_EQ(runtime.document->GetObjects().size(), 3u) << "not added to the document";
  EXPECT_EQ(result->GetColor(), c->GetColor()) << "index 1 of (1, 3, 2) is the third object";
  EXPECT_NE(result->GetColor(), b->GetColor());
  EXPECT_FALSE(result->IsMaxilla());
  EXPECT_EQ(result->GetKind(), 11);

  // Same three boxes, but now the order is 1, 2, 3, so index 1 falls on the second box and its
  // colour, jaw and kind must come through.
  r.UnitBridgeIds = {1, 2};
  r.BridgeMergedIds = {3};
  const auto middle = r.GetResultMesh();
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->GetColor(), b->GetColor());
  EXPECT_TRUE(middle->IsMaxilla());
  EXPECT_EQ(middle->GetKind(), 8);
  vtkNew<vtkPolyData> world;
  middle->GetWorldMesh(world);
  // Three boxes with 8 corners each leave 24 points once coincident ones are merged.
  EXPECT_EQ(world->GetNumberOfPoints(), 24) << "three boxes, their corners merged by the cleaning";
  double bounds[6];
  world->GetBounds(bounds);
  // With a half width of 5 and centres at 0, 20 and 40, the joined mesh runs from 0 - 5 to 40 + 5.
  // Without the transforms all three would lie between -5 and 5.
  EXPECT_NEAR(bounds[0], -5, 1e-9);
  EXPECT_NEAR(bounds[1], 45, 1e-9) << "each box where it stands in the world";
}

TEST(CrownBridgeQueries, InsertDirectionsSumTheirPartsAndNormalise) {
  QueryFixture f;
  // Filled with 9 so that a component the query fails to write cannot pass for a result.
  float out[3] = {9, 9, 9};
  SetDir(f.Object(7), 0, 0, 3);
  // The return value is the length of the sum before normalising, while the output is the unit
  // vector: (0, 0, 3) gives 3 and (0, 0, 1).
  EXPECT_FLOAT_EQ(f.r.GetPartsInsertDirection(out), 3.0f) << "the abutments count while there are any";
  EXPECT_FLOAT_EQ(out[2], 1.0f);

  // The bottoms are looked at only once there are no abutments, so the abutment goes before they
  // are added.
  f.r.Abutments.clear();
  for (int id : {8, 9}) {
    auto bottom = std::make_shared<xCrownBottom>();
    bottom->CreatedId = id;
    f.r.CrownBottoms[id] = bottom;
  }
  SetDir(f.Object(8), 1, 0, 0);
  SetDir(f.Object(9), -1, 0, 0);
  // A sum of length zero cannot be normalised. The query reports 0 and writes a zero vector, which
  // callers can tell from a real direction by the return value.
  EXPECT_EQ(f.r.GetPartsInsertDirection(out), 0.0f) << "opposite bottoms cancel";
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 0.0f);

  SetDir(f.Object(9), 0, 1, 0);
  // (1, 0, 0) + (0, 1, 0) = (1, 1, 0), of length 1.414, which normalises to 0.707 in x and y.
  EXPECT_NEAR(f.r.GetPartsInsertDirection(out), std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(out[0], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(out[1], std::sqrt(0.5), 1e-6);
  f.r.GetCrownsInsertDirection(out);
  EXPECT_NEAR(out[1], std::sqrt(0.5), 1e-6) << "the bottoms count while there are any";

  f.r.CrownBottoms.clear();
  SetDir(f.Object(1), 0, 0, 2);
  // A crown without a direction adds nothing: (0, 0, 2) + (0, 0, 0) still normalises to (0, 0, 1).
  SetDir(f.Object(2), 0, 0, 0);
  f.r.GetCrownsInsertDirection(out);
  EXPECT_EQ(out[2], 1.0f) << "without bottoms the merged crowns count";

  float centre[3];
  f.r.GetResultCenter(centre);
  // The centre is the mean over the results that resolve: (80 + 100 + 60) / 3 = 80. Counting the
  // unresolved id in the divisor would give 60.
  EXPECT_FLOAT_EQ(centre[0], 80.0f) << "the unit bridges at 80 and 100, the merged bridge at 60, 99 left out";
  // Abutments and bottoms were both cleared above, so the direction sum is empty. The first unit
  // bridge still gets its origin set, with a zero direction.
  f.r.PrepareMillingDirection();
  double dir[3];
  f.Object(4).GetUndercutDir(dir);
  EXPECT_EQ(dir[2], 0.0) << "no crown bottoms or abutments: no direction";
  EXPECT_NEAR(f.Object(4).GetUndercutOrigin()[0], 80, 1e-6);
}

TEST(CrownBridgeQueries, MillingCameraLooksAlongTheInsertionDirection) {
  // Diagonal of the 25 x 5 x 5 frame, about 25.98; the expected scale and distance are both
  // derived from it.
  const double s = std::sqrt(25.0 * 25.0 + 5.0 * 5.0 + 5.0 * 5.0);
  const struct {
    bool upper;
    double aspect;
    // Both up vectors are perpendicular to the insertion direction (0, 0.6, 0.8), as 0.8 * 0.6 -
    // 0.6 * 0.8 = 0. The upper jaw turns the picture round by negating the vector.
    double up[3];
  } cases[] = {
      {false, 1.0, {0, 0.8, -0.6}},
      {true, 0.5, {0, -0.8, 0.6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.upper);
    CADRuntimeFixture runtime;
    xCrownBridgeReconstruction r("Result", "g", 0);
    vtkNew<vtkRenderer> view;
    EXPECT_EQ(r.ComputeMillingViewCamera(view), nullptr) << "no result";

    auto first = Box(11, 1, 0);
    auto second = Box(11, 2, 20);
    // Jaw and direction are set on the first unit bridge only, and the expected camera follows
    // them.
    first->SetMaxilla(c.upper);
    SetDir(*first, 0, 0.6, 0.8);
    runtime.document->GetObjects() = {first, second};
    r.UnitBridgeIds = {1, 2};
    view->SetAspect(c.aspect, 1);
    const auto setting = r.ComputeMillingViewCamera(view);
    ASSERT_NE(setting, nullptr);

    // Boxes of 10 centred at x 0 and 20 reach a quarter of their extent: the frame is 25 x 5 x 5.
    const double scale = 0.55 * s;
    // The view angle is the full angle in degrees, so pi / 360 gives half of it in radians. At 30
    // degrees the distance is 14.29 / sin(15°), about 55.2, where a sphere of radius 14.29 just
    // touches the edges of the view.
    const double distance = scale / std::sin(view->GetActiveCamera()->GetViewAngle() * M_PI / 360);
    EXPECT_NEAR(setting->Distance, distance, 1e-9);
    // The parallel scale is half the view's height in world units. At aspect 0.5 the width is only
    // half the height, so the scale doubles from 14.29 to 28.58.
    EXPECT_NEAR(setting->ParallelScale, scale / c.aspect, 1e-9) << "a narrow view keeps the frame in its width";

    vtkNew<vtkCamera> camera;
    // The middle between the boxes at x 0 and 20. The setting's position is taken relative to
    // nothing else, so the camera must be given this same focus for the checks to hold.
    camera->SetFocalPoint(10, 0, 0);
    camera->SetPosition(setting->Position);
    camera->SetViewUp(setting->ViewUp);
    const double expectedPosition[3] = {10, 0.6 * distance, 0.8 * distance};
    double projection[3];
    camera->GetDirectionOfProjection(projection);
    // The camera stands out along the insertion direction and looks back at the focus, so its
    // projection is that direction negated.
    const double expectedDirection[3] = {0, -0.6, -0.8};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(camera->GetPosition()[i], expectedPosition[i], 1e-9);
      EXPECT_NEAR(projection[i], expectedDirection[i], 1e-9);
      EXPECT_NEAR(setting->Direction[i], expectedDirection[i], 1e-12);
      EXPECT_NEAR(camera->GetViewUp()[i], c.up[i], 1e-9) << "perpendicular to the direction already";
    }
    EXPECT_NEAR(camera->GetDistance(), distance, 1e-9);
  }
}

TEST(CrownBridgeQueries, EmergencyProfileRoundTripsOnItsCrownBottom) {
  CADRuntimeFixture runtime;
  auto profileObject = Box(62, 5);
  runtime.document->GetObjects() = {profileObject};

  xCrownBottom bottom;
  auto profile = std::make_shared<xEmergencyProfile>();
  // -1 stands for no object. The mesh is looked up in the document by this id, so it is null until
  // an id is set that the document holds.
  EXPECT_EQ(profile->GetCreatedId(), -1);
  EXPECT_EQ(profile->GetMeshLabel(), nullptr);
  profile->SetCreatedId(5);
  EXPECT_EQ(profile->GetMeshLabel(), profileObject.get());
  bottom.SetEmergencyProfile(profile);

  QDomDocument doc;
  QDomElement root = doc.createElement("Bottoms");
  doc.appendChild(root);
  const QDomElement element = bottom.WriteData(doc, root, nullptr);
  const QDomElement written = element.firstChildElement("EmergencyProfile");
  ASSERT_FALSE(written.isNull());
  // The order of the children is part of the stored format, so the shape must stay ahead of the
  // id.
  EXPECT_EQ(written.firstChildElement().tagName(), "TopShape");
  EXPECT_FALSE(written.firstChildElement("CreatedId").isNull());

  xCrownBottom read;
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
  ASSERT_NE(read.EmergencyProfile, nullptr);
  EXPECT_EQ(read.EmergencyProfile->GetCreatedId(), 5);
  EXPECT_EQ(read.EmergencyProfile->GetMeshLabel(), profileObject.get());

  xCrownBridgeReconstruction r("Result", "g", 0);
  r.CrownBottoms[3] = std::make_shared<xCrownBottom>(read);
  r.CrownBottoms[1] = std::make_shared<xCrownBottom>();
  ASSERT_EQ(r.GetEmergencyProfiles().size(), 1u) << "only the bottom that has one";
  EXPECT_EQ(r.GetEmergencyProfiles()[0]->GetCreatedId(), 5);

  read.SetEmergencyProfile(nullptr);
  // This adds a second bottom, without a profile, to the same root. The damaged copies below take
  // the first one, which still has its profile.
  QDomElement without = read.WriteData(doc, root, nullptr);
  EXPECT_TRUE(without.firstChildElement("EmergencyProfile").isNull());

  // One text that reads as id 7, then an empty one, one that is too short and one that is not
  // Base64. Each of the last three must fail the read of the whole bottom.
  const struct {
    const char* text;
    bool ok;
  } texts[] = {{"BwAAAA==", true}, {"", false}, {"BwA=", false}, {"!!", false}};
  for (const auto& c : texts) {
    SCOPED_TRACE(c.text);
    QDomDocument copy;
    copy.setContent(doc.toByteArray());
    QDomElement id = copy.documentElement()
                         .firstChildElement("CrownBottom")
                         .firstChildElement("EmergencyProfile")
                         .firstChildElement("CreatedId");
    while (id.hasChildNodes()) id.removeChild(id.firstChild());
    // The old text nodes were removed first; otherwise the new text would be read joined to the
    // old one.
    id.appendChild(copy.createTextNode(c.text));
    xCrownBottom bad;
    EXPECT_EQ(bad.ReadChildren(copy.documentElement().firstChildElement("CrownBottom"), nullptr), c.ok);
    if (c.ok) {
      ASSERT_NE(bad.EmergencyProfile, nullptr);
      EXPECT_EQ(bad.EmergencyProfile->GetCreatedId(), 7);
    } else {
      EXPECT_EQ(bad.EmergencyProfile, nullptr) << "a profile that fails is not kept";
    }
  }
}

TEST(CrownBridgeQueries, CrownMeshesBottomsAndToothLookupsFollowTheTeeth) {
  QueryFixture f;
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QString("14"), "g", 0));
  // Tooth 15 is made with 1 where its neighbours have 0. That makes it the pontic, which the kinds
  // below sort by: kind 0 gives its crown 9, kind 2 the other two crowns and kind 1 all three.
  teeth.push_back(std::make_unique<xToothInfo>(QString("15"), "g", 1));
  teeth.push_back(std::make_unique<xToothInfo>(QString("16"), "g", 0));
  f.r.AddTeeth(std::move(teeth));
  const auto& info = f.r.GetTeeth();
  // The ids are read back from the record after the teeth are added, and serve as keys for all the
  // maps below.
  const int t14 = info[0]->GetId();
  const int t15 = info[1]->GetId();
  const int t16 = info[2]->GetId();
  f.r.CrownMergedId.clear();
  // Given from tooth 16 down to 14, so the expected 8, 9, 10 also shows that the crowns come out
  // in tooth order.
  f.r.SetCrownMergedIds({{t16, 10}, {t15, 9}, {t14, 8}});
  const std::vector<int> bridges = {4, 5, 3};

  const struct {
    int kind;
    bool bridges;
    std::vector<int> ids;
  } cases[] = {
      {0, false, {9}}, {2, false, {8, 10}}, {1, false, {8, 9, 10}}, {0, true, bridges}, {2, true, bridges},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    f.r.UnitBridgeIds = c.bridges ? std::vector<std::int32_t>{4, 5} : std::vector<std::int32_t>{};
    f.r.BridgeMergedIds = c.bridges ? std::vector<std::int32_t>{3, 99} : std::vector<std::int32_t>{};
    // Starts with object 12 in the list to show that the query appends and leaves what the caller
    // already had.
    xReconstruction::ObjectList out{&f.Object(12)};
    f.r.GetCrownMeshes(out, c.kind);
    std::vector<int> expected{12};
    expected.insert(expected.end(), c.ids.begin(), c.ids.end());
    EXPECT_EQ(Ids(out), expected) << "appended, pontics by kind only before the bridges exist";
    EXPECT_EQ(f.r.HasPonticWithoutResult(), !c.bridges);
  }

  for (int tooth : {t16, t14}) {
    auto bottom = std::make_shared<xCrownBottom>();
    // Tooth 14 gets an id that no object has, so of two bottoms only one gives a minimal-thickness
    // mesh.
    bottom->MinimalThicknessId = tooth == t16 ? 11 : 99;
    f.r.CrownBottoms[tooth] = bottom;
  }
  // No tooth has the key 77. The list queries skip such a bottom, while the lookup by tooth
  // further down keeps it.
  f.r.CrownBottoms[77] = std::make_shared<xCrownBottom>();
  EXPECT_EQ(f.r.GetCrownBottoms().size(), 2u) << "only teeth of the record";
  ASSERT_EQ(f.r.GetCrownBottomList().size(), 2u);
  EXPECT_EQ(f.r.GetCrownBottomList()[0], f.r.GetCrownBottom(t14));
  ASSERT_EQ(f.r.GetMinimalThicknessMeshes().size(), 1u);
  EXPECT_EQ(f.r.GetMinimalThicknessMeshes()[0]->GetId(), 11);
  f.r.CrownBottoms[77]->MergedId = 3;
  const auto byTooth = f.r.GetBottomsByTooth();
  ASSERT_EQ(byTooth.size(), 3u) << "every bottom, of the record's teeth or not";
  EXPECT_EQ(byTooth.at(77).mergedId, 3);
  EXPECT_EQ(byTooth.at(77).secondId, -1);
  EXPECT_EQ(byTooth.at(t14).bottom, f.r.GetCrownBottom(t14));

  // The unit bridges 4 and 5 are still set from the last case above. Step 19 gives only the first
  // of them, and step 14 the one minimal-thickness mesh that resolves.
  const struct {
    int step;
    std::vector<int> ids;
  } steps[] = {{14, {11}}, {19, {4}}, {3, {}}};
  for (const auto& c : steps) {
    SCOPED_TRACE(c.step);
    f.r.SetWizardStep(c.step);
    EXPECT_EQ(Ids(f.r.GetInsertDirectionObjects()), c.ids);
  }

  f.r.SetCrownIds({{t15, 12}});
  EXPECT_EQ(f.r.GetCrownOfTooth(info[1].get()), &f.Object(12));
  EXPECT_EQ(f.r.GetCrownOfTooth(info[0].get()), nullptr);
  EXPECT_NE(f.r.GetAbutmentOfTooth(f.r.FindToothById(0)), nullptr) << "the fixture's abutment sits at tooth 0";
  EXPECT_EQ(f.r.GetAbutmentOfTooth(nullptr), nullptr);

  EXPECT_FALSE(f.r.HasNestedCrownShrink());
  // A shrink counts as nested once it carries a second one inside it; the map itself still has one
  // entry.
  f.r.CrownShrinks[0]->Secondary = std::make_unique<xCrownShrink>();
  EXPECT_TRUE(f.r.HasNestedCrownShrink());
  f.r.SetWizardStep(20);
  EXPECT_TRUE(f.r.CanProceedWithOverpress());
}
