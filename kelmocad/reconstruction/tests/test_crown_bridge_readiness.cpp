// The readiness checks and the record operations the steps and the variants share: connectors,
// shrinks and bottoms ready or not, bottoms handed over between records, the result meshes' restore
// copies, the minimal-thickness directions and the emergency-profile objects.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "xCrownBridgeReconstruction.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

// The record finds its objects by id in the document, so the box takes the next free id and is
// added there. The caller shares ownership and can still look at a box after the record has
// removed it.
std::shared_ptr<xMeshLabel> AddBox(xDocument& document, int kind, double side = 2) {
  auto label = std::make_shared<xMeshLabel>("box", kind, document.NextObjectId(), BoxMesh(side, side, side), false);
  document.GetObjects().push_back(label);
  return label;
}

}  // namespace

TEST(CrownBridgeReadiness, ConnectorsAreDefinedWhenNoneIsEnabledOrTheUserEditedThem) {
  // Connectors count as defined when the user has edited them or when none is enabled. One enabled
  // connector among disabled ones is enough to leave them undefined, as the last row shows.
  const struct {
    std::vector<bool> enabled;
    bool modified, defined;
  } cases[] = {
      {{}, false, true},
      {{true}, false, false},
      {{true}, true, true},
      {{false, false}, false, true},
      {{false, true}, false, false},
  };
  for (const auto& c : cases) {
    xCrownBridgeReconstruction r("B", "", 0);
    for (bool on : c.enabled) {
      r.Connectors.push_back(std::make_unique<xCrownConnector>(1, 2));
      r.Connectors.back()->SetEnabled(on);
    }
    r.SetConnectorsModify(c.modified);
    EXPECT_EQ(r.AreConnectorsDefined(), c.defined) << c.enabled.size() << " connectors, modified " << c.modified;
  }
}

TEST(CrownBridgeReadiness, ShrinksAndBottomsAreNotDoneWhileThereAreNone) {
  xCrownBridgeReconstruction r("B", "", 0);
  EXPECT_FALSE(r.AreShrinksDone());
  EXPECT_FALSE(r.AreCrownBottomsDone());
  // Every entry must exist and name its object. With ids on one of two the answer is no, with both
  // it is yes, and a null entry added later turns it back to no.
  r.CrownShrinks[0] = std::make_shared<xCrownShrink>();
  r.CrownShrinks[1] = std::make_shared<xCrownShrink>();
  r.CrownShrinks[0]->ShrinkedId = 5;
  EXPECT_FALSE(r.AreShrinksDone()) << "one shrink is not done";
  r.CrownShrinks[1]->ShrinkedId = 6;
  EXPECT_TRUE(r.AreShrinksDone());
  r.CrownShrinks[2] = nullptr;
  EXPECT_FALSE(r.AreShrinksDone()) << "a lost shrink is not done";
}

TEST(CrownBridgeReadiness, TakenBottomsMoveOverAndLeaveTheirKeysEmpty) {
  xCrownBridgeReconstruction r("B", "", 0);
  auto kept = std::make_shared<xCrownBottom>();
  r.CrownBottoms[0] = std::make_shared<xCrownBottom>();
  r.CrownBottoms[1] = kept;
  auto first = std::make_shared<xCrownBottom>(), third = std::make_shared<xCrownBottom>();
  // Key 0 is in both maps and is replaced, key 1 only in the record and is kept, key 3 only in the
  // given map and is added: three bottoms in all.
  std::map<int, std::shared_ptr<xCrownBottom>> given{{0, first}, {3, third}};
  r.TakeCrownBottoms(given);
  EXPECT_EQ(r.CrownBottoms.size(), 3u);
  EXPECT_EQ(r.CrownBottoms[0], first);
  EXPECT_EQ(r.CrownBottoms[1], kept);
  EXPECT_EQ(r.CrownBottoms[3], third);
  // The size is checked before the lookups because operator[] would add a null entry for a missing
  // key and hide its loss.
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[0], nullptr);
  EXPECT_EQ(given[3], nullptr);
}

TEST(CrownBridgeReadiness, ResultCopiesComeBackAfterAnEdit) {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("B", "", 0);
  auto unit = AddBox(*runtime.document, 11), merged = AddBox(*runtime.document, 8);
  r.UnitBridgeIds = {unit->GetId(), 99};
  // The copies are taken of the results named at this moment. The merged bridge is added to the
  // record afterwards and so has none, and id 99 finds no object and is passed over.
  r.SaveResultCopies();
  r.BridgeMergedIds = {merged->GetId()};  // no copy saved for it
  // Counted before the mesh is replaced by the sphere, as this is what the restore has to bring
  // back.
  const vtkIdType points = unit->GetNumberOfPoints();
  for (const auto& label : {unit, merged}) label->SetMesh(SphereMesh(), false);
  r.RestoreResultCopies();
  EXPECT_EQ(unit->GetNumberOfPoints(), points) << "the unit bridge is as it was saved";
  EXPECT_EQ(merged->GetNumberOfPoints(), SphereMesh()->GetNumberOfPoints()) << "without a copy the mesh stays";
}

TEST(CrownBridgeReadiness, MinimalThicknessObjectsTakeTheirBottomsDirection) {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("B", "", 0);
  auto created = AddBox(*runtime.document, 3), thickness = AddBox(*runtime.document, 4), lonely = AddBox(*runtime.document, 4);
  // Two different axes, so that a copied direction (x = 1) cannot be mistaken for one left alone
  // (z = 1).
  const double right[3] = {1, 0, 0}, up[3] = {0, 0, 1};
  created->SetUndercutDir(right);
  for (const auto& label : {thickness, lonely}) label->SetUndercutDir(up);
  r.CrownBottoms[0] = std::make_shared<xCrownBottom>();
  r.CrownBottoms[0]->CreatedId = created->GetId();
  r.CrownBottoms[0]->MinimalThicknessId = thickness->GetId();
  r.CrownBottoms[1] = std::make_shared<xCrownBottom>();
  r.CrownBottoms[1]->MinimalThicknessId = lonely->GetId();  // its created object is gone
  // The direction goes from a bottom's created object to its minimal-thickness object. Where the
  // created one does not resolve, the target keeps its own and is not zeroed.
  r.CopyCreatedDirections();
  double dir[3];
  thickness->GetUndercutDir(dir);
  EXPECT_EQ(dir[0], 1);
  lonely->GetUndercutDir(dir);
  EXPECT_EQ(dir[2], 1) << "nothing to take it from";
}

TEST(CrownBridgeReadiness, EmergencyProfileObjectsGoWhileTheProfilesStay) {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("B", "", 0);
  auto object = AddBox(*runtime.document, 62);
  auto profile = std::make_shared<xEmergencyProfile>();
  profile->SetCreatedId(object->GetId());
  r.CrownBottoms[0] = std::make_shared<xCrownBottom>();
  r.CrownBottoms[0]->SetEmergencyProfile(profile);
  r.CrownBottoms[1] = std::make_shared<xCrownBottom>();  // none
  // Takes the object out of the document and sets the profile's id back to -1, so that it does not
  // point at a removed object. The profile stays on its bottom until it is cleared separately, and
  // a bottom without one is passed over.
  r.DeleteEmergencyProfileObjects();
  EXPECT_TRUE(runtime.document->GetObjects().empty());
  EXPECT_EQ(profile->GetCreatedId(), -1);
  EXPECT_EQ(r.CrownBottoms[0]->EmergencyProfile, profile);
  r.ClearEmergencyProfiles();
  EXPECT_EQ(r.CrownBottoms[0]->EmergencyProfile, nullptr);
}

TEST(CrownBridgeReadiness, EnteringModelationRecentresTheCrownsWhereTheyStand) {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("B", "", 0);
  auto crown = AddBox(*runtime.document, 2);
  vtkNew<vtkPolyData> moved;
  moved->DeepCopy(BoxMesh(2, 2, 2));
  // The shift of 10 is put into the vertices and not the transform, so the mesh lies off centre in
  // its own frame.
  for (vtkIdType i = 0; i < moved->GetNumberOfPoints(); ++i) {
    double p[3];
    moved->GetPoint(i, p);
    p[0] += 10;
    moved->GetPoints()->SetPoint(i, p);
  }
  crown->SetMesh(moved, false);
  const double zero[3] = {0, 0, 0};
  crown->SetOrigin(zero);
  r.SetCrownIds({{0, crown->GetId()}});
  r.SetWizardStep(3);
  // Going from step 3 to 4 moves the offset from the mesh to the transform: the translation goes
  // from 0 to 10 and the mesh centre from 10 to 0. Their sum, the place in the world, stays 10.
  r.NextStep(0);
  double centre[3];
  EXPECT_NEAR(crown->GetTransform()->GetMatrix()->GetElement(0, 3), 10, 1e-9) << "the frame moved into the crown";
  crown->GetWorldCenterD(centre);
  EXPECT_NEAR(centre[0], 10, 1e-9) << "and the crown did not move";
  EXPECT_EQ(r.GetWizardStep(), 4);
}
