// Connectors between neighbouring crowns: which exist and start enabled, where they meet their
// crowns, the anchors' tilt against Eigen's rotations, the pontics' refinement, the shrunk
// crowns, and the refusal for a missing crown.

#include "BridgeFixture.h"
#include "xConnectorContacts.h"
#include "xCrownConnector.h"
#include "xLoadProject.h"
#include "xSaveProject.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <Eigen/Geometry>

#include <cmath>

namespace {

// Widens to double so that the comparisons below run in Eigen's double precision; V narrows back
// to float where the tested functions take Vec3f.
Eigen::Vector3d E(const Vec3f& v) { return {v[0], v[1], v[2]}; }
Vec3f V(const Eigen::Vector3d& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

// The tests use this as the sphere's centre, so a distance measured from it can be compared with
// the radius.
Eigen::Vector3d Centre(const xMeshLabel& label) {
  double c[3];
  label.GetWorldCenterD(c);
  return {c[0], c[1], c[2]};
}

}  // namespace

// A connector exists for each adjacent pair, and the enabled flag is a separate matter: 11 next to
// 13 still yields one, switched off. The pair 11 and 21 expects an enabled one although the whole
// numbers differ by ten, so a comparison of whole FDI numbers would fail here; the last digits 1
// and 1 differ by 0, those of 11 and 13 by 2. A single tooth succeeds with an empty list.
TEST(InitializeConnectors, OneConnectorPerNeighbourEnabledWhenTheNumbersDifferByAtMostOne) {
  const struct {
    const char* name;
    std::vector<CrownPlace> crowns;
    std::vector<bool> enabled;
  } cases[] = {
      {"central incisors 11 and 21", {{"11", 0}, {"21", 5}}, {true}},
      {"13 next to 11", {{"11", 0}, {"13", 5}}, {false}},
      {"a row 11 12 13", {{"11", 0}, {"12", 5}, {"13", 10}}, {true, true}},
      {"one tooth", {{"11", 0}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeFixture f;
    f.AddCrowns(c.crowns);
    ASSERT_TRUE(f.r.InitializeConnectors(false));
    EXPECT_TRUE(f.Messages().empty());
    // An assertion rather than an expectation, because the loop indexes Connectors by j and would
    // run past the end of a shorter list.
    ASSERT_EQ(f.r.Connectors.size(), c.enabled.size());
    // The order of GetTeeth, not the order of the case's crowns, decides which crown is left and
    // which is right: connector j joins teeth j and j + 1.
    const auto& teeth = f.r.GetTeeth();
    for (size_t j = 0; j < c.enabled.size(); ++j) {
      const xCrownConnector& connector = *f.r.Connectors[j];
      EXPECT_EQ(connector.IsEnabled(), c.enabled[j]);
      const xMeshLabel* left = f.Crown(teeth[j]->GetFDIName().toLatin1().constData());
      const xMeshLabel* right = f.Crown(teeth[j + 1]->GetFDIName().toLatin1().constData());
      EXPECT_EQ(connector.LeftId, left->GetId()) << "tooth j on the left";
      EXPECT_EQ(connector.RightId, right->GetId());
      EXPECT_EQ(connector.GetName(), left->GetName() + "-" + right->GetName());
      // The connection points lie on the crowns' facing sides, the middle between them.
      ASSERT_EQ(connector.ConnectionPoints.size(), 3u);
      const Eigen::Vector3d p0 = E(connector.ConnectionPoints[0]), p2 = E(connector.ConnectionPoints[2]);
      const Eigen::Vector3d cl = Centre(*left), cr = Centre(*right);
      // The crown is a faceted sphere, so a point on its surface may lie slightly off the nominal
      // radius, hence the wide tolerance.
      EXPECT_NEAR((p0 - cl).norm(), BridgeFixture::kRadius, 0.1);
      EXPECT_NEAR((p2 - cr).norm(), BridgeFixture::kRadius, 0.1);
      // A cosine above 0.9 allows about 26 degrees off the line between the centres, enough to
      // prove the side without fixing the exact point.
      EXPECT_GT((p0 - cl).normalized().dot((cr - cl).normalized()), 0.9) << "towards the right crown";
      EXPECT_GT((p2 - cr).normalized().dot((cl - cr).normalized()), 0.9) << "towards the left crown";
      EXPECT_LT((E(connector.ConnectionPoints[1]) - 0.5 * (p0 + p2)).norm(), 1e-5);
      // The sign counts as well as the axis: the normal runs from the left crown's point to the
      // right one's.
      EXPECT_LT((E(connector.CenterNormal) - (p2 - p0).normalized()).norm(), 1e-5);
    }
  }
}

TEST(InitializeConnectors, AnchorTiltsTenDegreesFromSidewaysTowardsTheInsertion) {
  // The anchor direction for equal half extents is the sideways direction side * (t x d) turned
  // about the tangent by 10 degrees towards d.
  const struct {
    Eigen::Vector3d t, d;
    double side;
  } cases[] = {
      {{1, 0, 0}, {0, 0, 1}, 1},
      {{1, 0, 0}, {0, 0, 1}, -1},
      {Eigen::Vector3d(0.6, 0.8, 0), {0, 0, -1}, 1},
      {Eigen::Vector3d(0, 1, 1).normalized(), Eigen::Vector3d(0, -1, 1).normalized(), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    const Eigen::Vector3d sideways = c.side * c.t.cross(c.d);
    // The angle's sign follows side so that both jaws tilt towards d. With t = x, d = z and side
    // 1, sideways is (0, -1, 0) and turning by -10 degrees gives (0, -0.985, 0.174); with side -1
    // it is (0, 1, 0), and +10 degrees gives (0, 0.985, 0.174). A fixed sign would tilt one of
    // them away from d.
    const Eigen::Vector3d expected = Eigen::AngleAxisd(-c.side * M_PI / 18, c.t) * sideways;
    const Eigen::Vector3d ours = E(ConnectorAnchorDirection(V(c.t), V(c.d), 3.0, 3.0, c.side));
    // The expected vector has length one, as t and d are perpendicular unit vectors, so this
    // checks the result's length along with its direction.
    EXPECT_LT((ours - expected).norm(), 1e-6);
  }
  // The upper jaw mirrors the sideways part only.
  const Eigen::Vector3d lower = E(ConnectorAnchorDirection({1, 0, 0}, {0, 0, 1}, 4.0, 2.0, 1));
  const Eigen::Vector3d upper = E(ConnectorAnchorDirection({1, 0, 0}, {0, 0, 1}, 4.0, 2.0, -1));
  EXPECT_NEAR(lower.y(), -upper.y(), 1e-6);
  EXPECT_NEAR(lower.z(), upper.z(), 1e-6);
  // Unequal half extents scale the two parts separately: sideways by 4, along the insertion by 2.
  // The tilt is then atan(2 sin 10° / (4 cos 10°)), about 5 degrees instead of 10. The y part is
  // negated because the sideways direction for side 1 points along -y.
  EXPECT_NEAR(std::atan2(lower.z(), -lower.y()), std::atan2(2.0 * std::sin(M_PI / 18), 4.0 * std::cos(M_PI / 18)), 1e-6);
}

// Three spheres of radius 4 stand 10 apart along x, leaving gaps of 2. Anchors come one per crown,
// surface points two per crown: index 2k faces the left neighbour and 2k + 1 the right.
TEST(InitializeConnectors, AnchorsSitTwoMillimetresInsideTheCrownAlongTheirDirection) {
  std::vector<xConnectorCrown> crowns(3);
  const double radius = 4.0;
  for (int k = 0; k < 3; ++k) {
    const double centre[3] = {10.0 * k, 0, 0};
    crowns[size_t(k)].worldMesh = SphereMesh(radius, 64, centre);
  }
  crowns[1].maxilla = true;  // the last pair's left crown: the upper jaw's side
  const xConnectorContacts contacts = ComputeConnectorContacts(crowns);
  ASSERT_EQ(contacts.anchors.size(), 3u);
  // All three anchors are expected on side -1, although only the middle crown is marked as upper
  // jaw: one crown's flag settles the side for the whole row.
  const Eigen::Vector3d u = E(ConnectorAnchorDirection({1, 0, 0}, {0, 0, 1}, radius, radius, -1));
  for (int k = 0; k < 3; ++k) {
    const Eigen::Vector3d offset = E(contacts.anchors[size_t(k)]) - Eigen::Vector3d(10.0 * k, 0, 0);
    EXPECT_NEAR(offset.norm(), radius - 2.0, 0.15) << k;
    // A cosine of 0.999 is about 2.6 degrees. A missing tilt of 10 degrees would give 0.985 and
    // fail.
    EXPECT_GT(offset.normalized().dot(u), 0.999) << k;
  }
  ASSERT_EQ(contacts.surfacePoints.size(), 6u);
  // The zero vector stands for "no point". It can't be mistaken for a contact here, since no
  // sphere's surface passes through the origin.
  EXPECT_EQ(contacts.surfacePoints[0], (Vec3f{0, 0, 0})) << "the first crown has no left neighbour";
  EXPECT_EQ(contacts.surfacePoints[5], (Vec3f{0, 0, 0})) << "the last crown has no right neighbour";
  EXPECT_GT(contacts.surfacePoints[1][0], 0.0f);
  EXPECT_LT(contacts.surfacePoints[2][0], 10.0f);
  // A lone crown has no pair, so it gets no anchor at all rather than one with zero points.
  EXPECT_TRUE(ComputeConnectorContacts({crowns[0]}).anchors.empty());
}

TEST(InitializeConnectors, PonticsAreRefinedShrunkCrownsAreMeasuredAsTheyAre) {
  BridgeFixture f;
  f.AddCrowns({{"11", 0}, {"12", 5, 0, 1}, {"13", 10}});
  // Counted before the call, because refinement changes the crown objects held in the document.
  const vtkIdType crownPoints = f.Crown("11")->GetNumberOfPoints();
  ASSERT_TRUE(f.r.InitializeConnectors(false));
  EXPECT_EQ(f.Crown("11")->GetNumberOfPoints(), crownPoints) << "crowns on stumps stay";
  // Halving every edge of a closed triangle mesh once turns V points into V + E = 4V - 6, so a
  // count above 4V takes more than a single round of halving.
  EXPECT_GT(f.Crown("12")->GetNumberOfPoints(), 4 * crownPoints) << "the pontic's edges split to 0.2";

  // The shrunk crowns: other objects, measured without refinement.
  BridgeFixture g;
  g.AddCrowns({{"11", 0}, {"12", 5, 0, 1}});
  for (const auto& tooth : g.r.GetTeeth()) {
    // The shrunk spheres sit at y = 20, away from the original crowns, so the y of a connection
    // point tells which mesh was measured.
    const double centre[3] = {tooth->GetId() * 5.0, 20, 0};
    // Gives ids 50 and 51 for tooth ids 0 and 1, which the checks on LeftId and RightId rely on.
    const int id = 50 + tooth->GetId();
    g.runtime.document->AddObject(std::make_shared<xMeshLabel>("shrunk", 7, id, SphereMesh(2, 24, centre), false), false);
    auto shrink = std::make_shared<xCrownShrink>();
    shrink->ShrinkedId = id;
    // The map is keyed by the tooth's id, and ShrunkedId leads from there to the object in the
    // document.
    g.r.CrownShrinks[tooth->GetId()] = shrink;
  }
  ASSERT_TRUE(g.r.InitializeConnectors(true));
  ASSERT_EQ(g.r.Connectors.size(), 1u);
  EXPECT_EQ(g.r.Connectors[0]->LeftId, 50);
  EXPECT_EQ(g.r.Connectors[0]->RightId, 51);
  EXPECT_NEAR(g.r.Connectors[0]->ConnectionPoints[0][1], 20.0f, 0.3f) << "on the shrunk crown";
  // Object 51 belongs to tooth 12, the pontic, so its unchanged point count shows that the shrunk
  // path skips refinement even for pontics.
  EXPECT_EQ(g.Label(51)->GetNumberOfPoints(), SphereMesh(2, 24)->GetNumberOfPoints()) << "no refinement";
}

// The first run deletes crown 12, so the message names 12. The second keeps both crowns but
// registers no shrunk ones, so both are missing, yet a single message naming 11 is expected: the
// search stops at the first gap.
TEST(InitializeConnectors, AMissingCrownRefusesWithAMessageAndChangesNothing) {
  for (bool shrunk : {false, true}) {
    SCOPED_TRACE(shrunk);
    BridgeFixture f;
    f.AddCrowns({{"11", 0}, {"12", 5}});
    if (!shrunk) f.runtime.document->DeleteObject(f.Crown("12"), false);
    // Taken after the deletion, so that a difference can come only from InitializeConnectors.
    const size_t before = f.ObjectCount();
    EXPECT_FALSE(f.r.InitializeConnectors(shrunk)) << "with shrunk crowns none exist";
    ASSERT_EQ(f.Messages().size(), 1u);
    EXPECT_TRUE(f.Messages()[0].contains(shrunk ? "11" : "12")) << f.Messages()[0].toStdString();
    EXPECT_TRUE(f.r.Connectors.empty());
    EXPECT_EQ(f.ObjectCount(), before);
  }
}

// Zero end normals count as unset, and parallel ones give planes x = 0 and x = 2 that never meet;
// both fall back to the chord (2, 4, 0) / √20. Coinciding points must give the zero vector, not a
// division by zero. For the meeting planes the middle plane contains (0, 0, 1) and (1, -2, 0),
// whose cross product is (2, 1, 0), normalised by √5.
TEST(CrownConnector, CenterNormalIsTheChordUntilTheEndNormalsMeet) {
  const Vec3f zero{0, 0, 0};
  const float root5 = std::sqrt(5.0f);
  const struct {
    const char* name;
    Vec3f p0, p2, left, right, expected;
  } cases[] = {
      {"no end normals", {0, 0, 0}, {2, 4, 0}, zero, zero, {1 / root5, 2 / root5, 0}},
      {"parallel end normals", {0, 0, 0}, {2, 4, 0}, {1, 0, 0}, {1, 0, 0}, {1 / root5, 2 / root5, 0}},
      {"no gap", {1, 1, 1}, {1, 1, 1}, zero, zero, zero},
      // The planes x = 0 and y = 4 meet in the line (0, 4, t): the middle plane holds it and (1, 2, 0).
      {"meeting end planes", {0, 0, 0}, {2, 4, 0}, {1, 0, 0}, {0, 1, 0}, {2 / root5, 1 / root5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3f normal = xCrownConnector::CenterNormalOf(c.p0, c.p2, c.left, c.right);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[size_t(k)], c.expected[size_t(k)], 1e-6);
  }
}

namespace {

// Flattens the points in index order, so comparing two results also catches reordered points.
// GetPoint hands out doubles, and a float survives the trip to double and back unchanged.
std::vector<float> Coordinates(vtkPolyData* mesh) {
  std::vector<float> out;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    out.insert(out.end(), {float(p[0]), float(p[1]), float(p[2])});
  }
  return out;
}

// Places seven points on a rising arc of 5.4 radians, short of a full turn, so no two coincide.
// With triangles, a fan around point 0 adds five cells; without, the mesh holds points only, as
// the contours in the round trip do.
void FillLoop(vtkPolyData* mesh, float radius, bool triangles) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  for (int k = 0; k < 7; ++k) points->InsertNextPoint(radius * std::cos(0.9f * k), radius * std::sin(0.9f * k), 0.1f * k);
  mesh->SetPoints(points);
  if (!triangles) return;
  vtkNew<vtkCellArray> cells;
  for (vtkIdType k = 1; k + 1 < 7; ++k) {
    const vtkIdType t[3] = {0, k, k + 1};
    cells->InsertNextCell(3, t);
  }
  mesh->SetPolys(cells);
}

}  // namespace

// Thirds, sevenths and sines have no short decimal form, so a value written with too few digits
// would fail the exact comparisons.
TEST(CrownConnector, RecordRoundTripsBitForBit) {
  xCrownConnector connector(17, 30);
  // A fresh connector is enabled, so only a false flag can reveal that it was lost on the way.
  connector.SetEnabled(false);
  // The order must match readVectors below, as the two lists are compared index by index.
  Vec3f* vectors[] = {&connector.InsDir,       &connector.InsDirPer,   &connector.RightNormal,
                      &connector.LeftNormal,   &connector.CenterNormal, &connector.CenterInitialNormal,
                      &connector.RightTangent, &connector.LeftTangent, &connector.CenterTangent};
  for (int k = 0; k < 9; ++k) *vectors[k] = {0.1f * float(k) + 1e-7f, -1.0f / 3.0f, float(k) / 7.0f};
  connector.MajorAxis = 1.0f / 3.0f;
  connector.MinorAxis = 0.9f;
  connector.ConnectionPoints = {{1, 2, 3}, {4.1f, 5, 6}, {7, 8, 9.3f}};
  FillLoop(connector.ConnectionMesh, 1.5f, true);
  FillLoop(connector.ReducedConnectionMesh, 1.25f, true);
  FillLoop(connector.LeftContour, 1.0f, false);
  FillLoop(connector.RightContour, 2.0f / 3.0f, false);
  FillLoop(connector.MiddleContour, 0.7f, false);
  // Rotation and translation together fill the matrix with uneven doubles, which are later
  // compared without tolerance.
  connector.GetMiddlePlane()->GetTransform()->RotateWXYZ(33.3, 0.2, 0.5, 1.0);
  connector.GetMiddlePlane()->GetTransform()->Translate(0.1, 2.0 / 3.0, -4.0);

  QTemporaryDir dir;
  xSaveProject save(dir.path(), "p", 3);
  QDomDocument doc;
  QDomElement root = doc.createElement("Connectors");
  doc.appendChild(root);
  const QDomElement element = connector.WriteData(doc, root, &save);
  EXPECT_EQ(element.tagName(), "CrownConnector");
  QStringList tags;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    tags << child.tagName();
  // The list comparison fixes the order of the elements as well as their names.
  EXPECT_EQ(tags, QStringList({"InsDir", "InsDirPer", "RightNormal", "LeftNormal", "CenterNormal",
                               "CenterInitialNormal", "RightTangent", "LeftTangent", "CenterTangent", "MajorAxis",
                               "MinorAxis", "ConnectionPoints", "ConnectionMesh", "ReducedConnectionMesh",
                               "LeftContour", "RightContour", "MiddleContour", "LeftCrownId", "RightCrownId",
                               "Enabled", "MiddlePlaneLabelTransform"}));

  xLoadProject load(dir.path(), "p", 3);
  load.SetDataBytes(save.GetData());
  QDomDocument text;
  // Parsing the serialised text again puts the XML form itself under test, not just the tree in
  // memory.
  ASSERT_TRUE(text.setContent(doc.toByteArray()));
  xCrownConnector read;
  ASSERT_TRUE(read.ReadChildren(text.documentElement().firstChildElement(), &load));
  EXPECT_EQ(read.LeftId, 17);
  EXPECT_EQ(read.RightId, 30);
  EXPECT_FALSE(read.IsEnabled());
  const Vec3f* readVectors[] = {&read.InsDir,       &read.InsDirPer,   &read.RightNormal,
                                &read.LeftNormal,   &read.CenterNormal, &read.CenterInitialNormal,
                                &read.RightTangent, &read.LeftTangent, &read.CenterTangent};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(*readVectors[k], *vectors[k]) << k;
  EXPECT_EQ(read.MajorAxis, connector.MajorAxis);
  EXPECT_EQ(read.MinorAxis, 0.9f);
  EXPECT_EQ(read.ConnectionPoints, connector.ConnectionPoints);
  const std::pair<vtkPolyData*, vtkPolyData*> meshes[] = {
      {connector.ConnectionMesh, read.ConnectionMesh}, {connector.ReducedConnectionMesh, read.ReducedConnectionMesh},
      {connector.LeftContour, read.LeftContour},       {connector.RightContour, read.RightContour},
      {connector.MiddleContour, read.MiddleContour}};
  for (const auto& mesh : meshes) {
    EXPECT_EQ(Coordinates(mesh.second), Coordinates(mesh.first));
    EXPECT_EQ(mesh.second->GetNumberOfPolys(), mesh.first->GetNumberOfPolys());
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(read.GetMiddlePlane()->GetTransform()->GetMatrix()->GetElement(r, c),
                connector.GetMiddlePlane()->GetTransform()->GetMatrix()->GetElement(r, c));
  // The plane is the connector's own hidden overlay disk, never a document object.
  EXPECT_EQ(read.GetMiddlePlane()->GetName(), "Plane");
  EXPECT_EQ(read.GetMiddlePlane()->GetId(), -1);
  EXPECT_FALSE(read.GetMiddlePlane()->IsVisible());
  EXPECT_TRUE(read.GetMiddlePlane()->IsRenderOverlay());

  // A fresh connector reads back no points, enabled, and the plane at the identity.
  xCrownConnector fresh(1, 2), freshRead;
  const QDomElement freshElement = fresh.WriteData(doc, root, &save);
  // The same save took the second connector too, so the loader needs its bytes again after that
  // write.
  load.SetDataBytes(save.GetData());
  ASSERT_TRUE(freshRead.ReadChildren(freshElement, &load));
  EXPECT_TRUE(freshRead.ConnectionPoints.empty());
  EXPECT_TRUE(freshRead.IsEnabled());
  EXPECT_TRUE(freshRead.GetMiddlePlane()->GetTransform()->GetMatrix()->IsIdentity());
}

TEST(CrownConnector, OlderRecordsAndBrokenOnesRead) {
  // The record of earlier versions: the crowns as "LeftId"/"RightId", the points inline.
  QDomDocument doc;
  QDomElement element = doc.createElement("CrownConnector");
  doc.appendChild(element);
  const std::int32_t left = 4, right = 9;
  const float points[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  xSerialize::WriteArray32(doc, element, "LeftId", &left, 1);
  xSerialize::WriteArray32(doc, element, "RightId", &right, 1);
  xSerialize::WriteArray32(doc, element, "ConnectionPoints", points, 9);
  xCrownConnector old;
  // A null loader is enough because this record carries all its values inline. The nine floats are
  // grouped in threes into points.
  ASSERT_TRUE(old.ReadChildren(element, nullptr));
  EXPECT_EQ(old.LeftId, 4);
  EXPECT_EQ(old.RightId, 9);
  EXPECT_EQ(old.ConnectionPoints, (std::vector<Vec3f>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));

  // A lost connection surface is rebuilt later and does not stop the load; a lost contour does.
  QTemporaryDir dir;
  // This loader is never given any bytes, so a record that refers to stored data finds nothing.
  xLoadProject empty(dir.path(), "p", 3);
  const std::int64_t past = 1 << 20;
  const struct {
    const char* tag;
    bool ok;
  } cases[] = {{"ConnectionMesh", true}, {"ReducedConnectionMesh", true}, {"LeftContour", false},
               {"ConnectionPoints", false}};
  for (const auto& c : cases) {
    // Each element holds a single tag, so the result depends on that tag alone; the absence of the
    // others must not fail the read.
    QDomElement broken = doc.createElement("CrownConnector");
    // ConnectionPoints was an inline array of 32-bit floats above. Here it holds one 64-bit value,
    // which must be refused rather than taken for coordinates.
    xSerialize::WriteArray64(doc, broken, c.tag, &past, 1);
    xCrownConnector read;
    EXPECT_EQ(read.ReadChildren(broken, &empty), c.ok) << c.tag;
  }
}
