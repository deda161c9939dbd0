// Crown shrinks and emergency profiles on the arch of ShrinkOpsFixture.h: the kind 6 and 7
// objects with their ids, names and protection, the refinement to 0.25, the shrunk surface
// closed against the bottom (vtkFeatureEdges), nested and partial shrinks (of a crown: its copy;
// of a pontic: the part inside a drawn loop, logged), the screw-access tube, the record with its
// partial shrink and pillar (and older records), a reopened shrinking step going back and on
// with its shrunk crowns, the profile band against the frustum's
// closed-form area, and teeth whose objects are gone.

#include "MeshFixtures.h"
#include "MessageSink.h"
#include "RecordProjectIO.h"
#include "DomeOnLowStump.h"
#include "ShrinkOpsFixture.h"
#include "xBottomSurface.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownShrink.h"
#include "xEmergencyProfile.h"
#include "xLoadProject.h"
#include "xMeshAppend.h"
#include "xMeshLabel.h"
#include "xOverpressReconstruction.h"
#include "xPillar.h"
#include "xProjectElements.h"
#include "xSaveProject.h"

#include <vtkImplicitPolyDataDistance.h>
#include <vtkMassProperties.h>
#include <vtkPlaneSource.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>

#include <QDomDocument>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <algorithm>
#include <set>

using shrinkfixture::Area;
using shrinkfixture::BoundaryEdgeCount;
using shrinkfixture::Fixture;

namespace {

// The longest edge with both ends above the height.
double LongestEdgeAbove(vtkPolyData* mesh, double zMin) {
  double longest = 0;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    mesh->GetCellPoints(c, ids);
    for (int k = 0; k < 3; ++k) {
      double p[3], q[3];
      mesh->GetPoint(ids->GetId(k), p);
      mesh->GetPoint(ids->GetId((k + 1) % 3), q);
      if (p[2] > zMin && q[2] > zMin) longest = std::max(longest, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
    }
  }
  return longest;
}

// The radius of the ball of the mesh's volume.
double EquivalentRadius(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return std::cbrt(3.0 * mass->GetVolume() / (4.0 * M_PI));
}

// Collects the boxes the record shows instead of showing them.
struct Told {
  std::vector<vl::MessageRequest> boxes;
  vl::MessageSink previous;
  Told() {
    previous = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      boxes.push_back(r);
      return int(QMessageBox::Ok);
    });
  }
  ~Told() { vl::SetMessageSink(previous); }
};

// A shrink of tooth 14's dome whose bottom is a strip standing radially off the dome's side, as
// a stump's steep wall can give it: seen from the crown its rim is a line gone over twice, which
// encloses nothing of the shrunk surface.
std::shared_ptr<xCrownShrink> UnenclosingShrink(double x = 3.6) {
  vtkSmartPointer<vtkPolyData> dome = shrinkfixture::Dome(0.0, 3.5);
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(x, 0.0, 0.3);
  plane->SetPoint1(x + 2.0, 0.0, 0.3);
  plane->SetPoint2(x, 0.0, 2.8);
  plane->SetResolution(8, 10);
  vtkSmartPointer<vtkPolyData> strip = shrinkfixture::Triangulated(plane);
  const float up[3] = {0, 0, 1};
  return std::make_shared<xCrownShrink>(dome, strip, true, up, false, 0.05f);
}

size_t Protected(const xMeshLabel& label) {
  const auto& mask = label.GetProtectionMask();
  return size_t(std::count(mask.begin(), mask.end(), std::uint8_t(1)));
}

}  // namespace

TEST(CrownShrinks, OneRefinedShrinkObjectPerMergedCrownBottomsFirstThenThePontic) {
  Fixture f;
  const size_t before = f.ObjectCount();
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  ASSERT_EQ(f.record.CrownShrinks.size(), 3u);
  EXPECT_EQ(f.ObjectCount(), before + 3);
  const auto& selection = f.runtime.document->GetSelection();
  ASSERT_EQ(selection.size(), 3u) << "the new objects at the end of the selection";

  std::set<int> ids;
  for (int tooth : {0, 1, 2}) {
    SCOPED_TRACE(tooth);
    const xCrownShrink& shrink = *f.record.CrownShrinks.at(tooth);
    xMeshLabel* object = f.Find(shrink.CrownShrinkId);
    ASSERT_NE(object, nullptr);
    ids.insert(object->GetId());
    const xMeshLabel* crown = f.Find(f.record.CrownMergedId.at(tooth));
    EXPECT_EQ(object->GetKind(), 6);
    EXPECT_EQ(object->GetColor(), GetDefaultObjectColor(6).ToArray());
    EXPECT_EQ(object->GetName(), crown->GetName());
    EXPECT_NE(object->GetId(), crown->GetId());
    EXPECT_TRUE(object->IsMaxilla());
    EXPECT_EQ(shrink.IsPontic(), tooth == 1);
    EXPECT_EQ(shrink.MinimalThicknessId, tooth == 1 ? -1 : f.record.GetCrownBottom(tooth)->MinimalThicknessId);
    EXPECT_EQ(shrink.GetInnerMesh() == nullptr, tooth == 1);
    vtkNew<vtkPolyData> world;
    object->GetWorldMesh(world);
    // The margin's edges stay as they were (the band joins them), so the triangles along it keep
    // longer sides; a millimetre above it every edge is refined.
    EXPECT_LE(LongestEdgeAbove(world, tooth == 1 ? -100.0 : 1.0), 0.25 + 1e-6);
    EXPECT_GT(world->GetNumberOfPoints(), crown->GetNumberOfPoints() * 4);
    EXPECT_EQ(BoundaryEdgeCount(world), BoundaryEdgeCount(crown->GetMesh())) << "the margin keeps its edges";
  }
  EXPECT_EQ(ids.size(), 3u);

  // The shrunk surface of a tooth on a bottom: crown, band and turned bottom make one closed skin.
  vtkNew<vtkPolyData> shrunk;
  f.record.CrownShrinks.at(0)->GetStitchedMesh(shrunk);
  EXPECT_GT(shrunk->GetNumberOfCells(), 0);
  EXPECT_EQ(BoundaryEdgeCount(shrunk), 0) << "closed and manifold along the stitched margin";
}

TEST(CrownShrinks, PostprocessingMakesShrunkCrownsProtectedOnTheBottomEachTimeItRuns) {
  Fixture f;
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  EXPECT_FALSE(f.record.CrownShrinks.at(0)->IsDone()) << "not shrunk yet: the shrinking step waits for Shrink";
  EXPECT_FALSE(xCrownShrink().IsDone()) << "no geometry, no shrunk crown";
  const size_t before = f.ObjectCount();
  ASSERT_TRUE(f.record.PostprocessShrinks());
  EXPECT_EQ(f.ObjectCount(), before + 3);
  vtkNew<vtkPolyData> stump;
  ASSERT_TRUE(BuildBottomSurface(*f.record.GetCrownBottom(0), stump));
  for (int tooth : {0, 1, 2}) {
    SCOPED_TRACE(tooth);
    xCrownShrink& shrink = *f.record.CrownShrinks.at(tooth);
    EXPECT_TRUE(shrink.IsDone());
    xMeshLabel* object = f.Find(shrink.ShrinkedId);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), 7);
    EXPECT_EQ(object->GetColor(), GetDefaultObjectColor(7).ToArray());
    EXPECT_EQ(object->GetName(), f.Find(f.record.CrownMergedId.at(tooth))->GetName());
    if (tooth == 1) {
      EXPECT_TRUE(object->GetProtectionMask().empty()) << "a pontic has no bottom to keep";
      // Its crown surface (the closed, faceted ball of radius 3) moved inward by the shrink value.
      EXPECT_NEAR(EquivalentRadius(object->GetMesh()), EquivalentRadius(shrink.GetOuterMesh()) - 0.4, 0.02);
      continue;
    }
    // Exactly the bottom's points are protected: the stump's 49 and nothing of the crown.
    EXPECT_EQ(Protected(*object), size_t(stump->GetNumberOfPoints()));
  }
  const int first = f.record.CrownShrinks.at(0)->ShrinkedId;
  ASSERT_TRUE(f.record.PostprocessShrinks());
  EXPECT_EQ(f.ObjectCount(), before + 6) << "the earlier shrunk crowns stay";
  EXPECT_NE(f.record.CrownShrinks.at(0)->ShrinkedId, first);
  EXPECT_NE(f.Find(first), nullptr);
}

TEST(CrownShrinks, TeethWhoseCrownsAreGoneAreSkippedAndNoMapEntryIsInserted) {
  Fixture f;
  f.Delete(f.record.CrownMergedId.at(1));      // the pontic's merged crown
  f.record.GetCrownBottom(2)->MergedId = 999;  // a bottom naming nothing
  f.record.CrownMergedId.erase(2);
  const auto merged = f.record.CrownMergedId;
  ASSERT_TRUE(f.record.CreateCrownShrinks(true));
  EXPECT_EQ(f.record.CrownShrinks.size(), 1u);
  EXPECT_EQ(f.record.CrownShrinks.count(0), 1u);
  EXPECT_EQ(f.record.CrownMergedId, merged) << "looked up, not inserted: no id 0 for a later rollback to delete";
  ASSERT_TRUE(f.record.PostprocessShrinks());
  EXPECT_EQ(f.record.CrownMergedId, merged);
  EXPECT_NE(f.record.CrownShrinks.at(0)->ShrinkedId, -1);

  Fixture empty;
  empty.record.CrownBottoms.clear();
  empty.record.CrownMergedId.clear();
  const size_t before = empty.ObjectCount();
  EXPECT_FALSE(empty.record.CreateCrownShrinks(false));
  EXPECT_FALSE(empty.record.PostprocessShrinks());
  EXPECT_EQ(empty.ObjectCount(), before);
  EXPECT_TRUE(empty.record.CrownMergedId.empty());
}

TEST(CrownShrinks, TheInnermostNestedShrinkBuildsTheSurfaceAndLendsItsResult) {
  Fixture f;
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  xCrownShrink& outer = *f.record.CrownShrinks.at(0);
  const xMeshLabel* crown = f.Find(f.record.CrownMergedId.at(1));
  vtkNew<vtkPolyData> ball;
  crown->GetWorldMesh(ball);
  const float up[3] = {0, 0, 1};
  outer.Secondary = std::make_unique<xCrownShrink>(ball, nullptr, true, up, true, 0.05f);
  EXPECT_EQ(&outer.GetInnermost(), outer.Secondary.get());
  QString message;
  ASSERT_TRUE(outer.Secondary->Shrink(0.4f, 0.8f, 0.2f, message)) << message.toStdString();
  EXPECT_EQ(outer.GetShrinkResultLabel(), outer.Secondary->GetShrinkResultLabel());
  EXPECT_TRUE(outer.HasShrinkResult());
  vtkNew<vtkPolyData> shrunk;
  outer.GetStitchedMesh(shrunk);
  // The nested shrink's surface (the pontic ball, moved inward), not the outer's.
  EXPECT_NEAR(EquivalentRadius(shrunk), EquivalentRadius(ball) - 0.4, 0.02);

  // A shrink read back from a project has no geometry: its shrink object stands in.
  xCrownShrink loaded;
  loaded.CrownShrinkId = outer.CrownShrinkId;
  loaded.Secondary = std::make_unique<xCrownShrink>();
  EXPECT_FALSE(loaded.HasShrinkResult());
  vtkNew<vtkPolyData> fromObject;
  loaded.GetStitchedMesh(fromObject);
  EXPECT_EQ(fromObject->GetNumberOfPoints(), f.Find(outer.CrownShrinkId)->GetNumberOfPoints());
}

TEST(EmergencyProfiles, OneUntwistedBandPerBottomOfAToothThatIsNoPontic) {
  Fixture f;
  // The emergence line of 14: a circle of radius 4 one millimetre below the margin, drawn the
  // other way round and from another start than the stump's rim.
  f.DrawEmergenceLine(40, 7, true);
  // The pontic gets a bottom too: its type alone keeps it from a profile.
  auto ponticBottom = std::make_shared<xCrownBottom>(f.record.FindToothById(1));
  ponticBottom->CreatedId = f.record.GetCrownBottom(0)->CreatedId;
  f.record.CrownBottoms[1] = ponticBottom;

  ASSERT_TRUE(f.record.BuildEmergencyProfiles());
  EXPECT_EQ(ponticBottom->EmergencyProfile, nullptr);
  const auto first = f.record.GetCrownBottom(0)->EmergencyProfile;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(f.record.GetCrownBottom(2)->EmergencyProfile, nullptr) << "a line never drawn still gives a profile";
  EXPECT_EQ(f.record.GetCrownBottom(2)->EmergencyProfile->GetProfileMesh()->GetNumberOfCells(), 0);
  // Frustum between r 3 at z 0 and r 4 at z -1: pi (3 + 4) sqrt(2); the spline columns bow a
  // little beyond it.  A band that twisted would cross the axis and come out far larger.
  const double band = Area(first->GetProfileMesh());
  EXPECT_NEAR(band, M_PI * 7 * std::sqrt(2.0), 0.08 * M_PI * 7 * std::sqrt(2.0));
  EXPECT_EQ(BoundaryEdgeCount(first->GetProfileMesh()) > 0, true);

  ASSERT_TRUE(f.record.BuildEmergencyProfiles());
  EXPECT_NE(f.record.GetCrownBottom(0)->EmergencyProfile, first) << "built afresh";
  EXPECT_EQ(f.record.GetEmergencyProfiles().size(), 2u);
}

TEST(EmergencyProfiles, ObjectsAreNamedAfterTheirTeethWithTheirBordersProtected) {
  Fixture f;
  f.DrawEmergenceLine(30);
  const double tilt[3] = {0, 0.6, 0.8};
  f.Find(f.record.GetCrownBottom(0)->CreatedId)->SetUndercutDir(tilt);
  ASSERT_TRUE(f.record.BuildEmergencyProfiles());
  f.record.GetCrownBottom(2)->EmergencyProfile.reset();
  const size_t before = f.ObjectCount();
  ASSERT_TRUE(f.record.CreateEmergencyProfiles());
  EXPECT_EQ(f.ObjectCount(), before + 1) << "a bottom without profile makes no object";
  const xEmergencyProfile& profile = *f.record.GetCrownBottom(0)->EmergencyProfile;
  xMeshLabel* object = profile.GetMeshLabel();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetKind(), 62);
  EXPECT_EQ(object->GetName(), "14");
  EXPECT_TRUE(object->IsMaxilla());
  double dir[3];
  object->GetUndercutDir(dir);
  EXPECT_NEAR(dir[1], 0.6, 1e-6);
  EXPECT_EQ(object->GetNumberOfPoints(), profile.GetProfileMesh()->GetNumberOfPoints());
  const size_t rim = size_t(profile.GetBottomPoints()->GetNumberOfPoints() - 1);
  EXPECT_EQ(Protected(*object), 2 * rim) << "the two curves, of the bottom rim's count, are the border, nothing else";
  EXPECT_EQ(f.runtime.document->GetSelection().back(), object);

  // The bottom surface now reaches down the profile.
  vtkNew<vtkPolyData> surface;
  ASSERT_TRUE(BuildBottomSurface(*f.record.GetCrownBottom(0), surface));
  double bounds[6];
  surface->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], -1.0, 0.02) << "the columns end on the line, bowing little past it";

  f.record.CrownBottoms.clear();
  EXPECT_FALSE(f.record.CreateEmergencyProfiles());
}

TEST(CrownShrinks, PonticOnlyTeethGetShrinksButNoProfilesAbutmentsOrSurface) {
  Fixture f;
  f.record.CrownBottoms.clear();  // as if every tooth were a pontic: merged crowns without bottoms
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  ASSERT_EQ(f.record.CrownShrinks.size(), 3u);
  for (const auto& entry : f.record.CrownShrinks) EXPECT_TRUE(entry.second->IsPontic());
  ASSERT_TRUE(f.record.PostprocessShrinks());
  for (const auto& entry : f.record.CrownShrinks)
    EXPECT_TRUE(f.Find(entry.second->ShrinkedId)->GetProtectionMask().empty());
  const size_t before = f.ObjectCount();
  EXPECT_FALSE(f.record.BuildEmergencyProfiles());
  EXPECT_FALSE(f.record.CreateEmergencyProfiles());
  EXPECT_FALSE(f.record.CreateTelescopicAbutments());
  EXPECT_FALSE(f.record.CreateAbutmentObjects(true));
  EXPECT_EQ(f.ObjectCount(), before) << "nothing made, nothing deleted";
  f.record.UnitBridgeIds = {f.record.CrownMergedId.at(0)};
  ASSERT_TRUE(f.record.InitializeCrowns());
  EXPECT_EQ(f.record.Overpress->GetObjectIds().front(), -1) << "no bottoms, no overpress surface";
  EXPECT_EQ(f.record.Overpress->CrownId.size(), 3u);
}

TEST(CrownShrinks, AShrinkWithItsPartialShrinkAndPillarReadsBackAsItWasWritten) {
  Fixture f;
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  xCrownShrink& written = *f.record.CrownShrinks.at(0);
  written.ShrinkValue = 0.3f;
  written.ScrewAccessId = 17;
  written.CreateShrinkAreas(written.GetOuterMesh()->GetNumberOfPoints())->SetValue(7, 2);
  written.SetPillar(std::make_shared<xPillar>(nullptr, true));
  ASSERT_TRUE(written.CreatePartialShrink(nullptr));
  QTemporaryDir dir;
  xSaveProject save(dir.path(), "p", 3);
  QDomDocument doc;
  QDomElement root = doc.createElement("Shrinks");
  doc.appendChild(root);
  written.WriteData(doc, root, &save);
  f.record.CrownShrinks.at(1)->WriteData(doc, root, &save);

  xLoadProject load(dir.path(), "p", 3);
  load.SetDataBytes(save.GetData());
  QDomDocument read;
  ASSERT_TRUE(read.setContent(doc.toByteArray()));
  xCrownShrink shrink;
  ASSERT_TRUE(shrink.ReadChildren(read.documentElement().firstChildElement(), &load));
  ASSERT_TRUE(shrink.HasGeometry());
  EXPECT_EQ(shrink.CrownShrinkId, written.CrownShrinkId);
  EXPECT_EQ(shrink.MinimalThicknessId, written.MinimalThicknessId);
  EXPECT_EQ(shrink.ScrewAccessId, 17);
  EXPECT_EQ(shrink.ShrinkValue, 0.3f);
  EXPECT_TRUE(shrink.IsMaxilla());
  EXPECT_FALSE(shrink.IsPontic());
  float dirA[3], dirB[3], perA[3], perB[3];
  written.GetDirection(dirA);
  shrink.GetDirection(dirB);
  written.GetDirectionPerpendicular(perA);
  shrink.GetDirectionPerpendicular(perB);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dirA[i], dirB[i]);
    EXPECT_EQ(perA[i], perB[i]);
  }
  EXPECT_EQ(shrink.GetOuterMesh()->GetNumberOfPoints(), written.GetOuterMesh()->GetNumberOfPoints());
  ASSERT_NE(shrink.GetInnerMesh(), nullptr);
  EXPECT_EQ(shrink.GetInnerMesh()->GetNumberOfPolys(), written.GetInnerMesh()->GetNumberOfPolys());
  EXPECT_EQ(shrink.GetBoundaryPoints()->GetNumberOfPoints(), written.GetBoundaryPoints()->GetNumberOfPoints());
  EXPECT_GT(shrink.GetBoundaryPoints()->GetNumberOfLines(), 0);
  ASSERT_NE(shrink.GetShrinkAreas(), nullptr);
  EXPECT_EQ(shrink.GetShrinkAreas()->GetValue(7), 2);
  ASSERT_NE(shrink.Secondary, nullptr) << "the nested partial shrink";
  EXPECT_EQ(shrink.Secondary->GetOuterMesh()->GetNumberOfPoints(), written.GetOuterMesh()->GetNumberOfPoints());
  EXPECT_NE(shrink.GetPillar(), nullptr);
  EXPECT_NE(shrink.GetRootPillar(), nullptr) << "the partial shrink's copy of the pillar";
  EXPECT_NE(shrink.GetRootPillar(), shrink.GetPillar());
  vtkNew<vtkPolyData> before, after;
  written.GetStitchedMesh(before);
  shrink.GetStitchedMesh(after);
  EXPECT_EQ(after->GetNumberOfPoints(), before->GetNumberOfPoints());
  EXPECT_EQ(BoundaryEdgeCount(after), 0) << "still closed against its bottom";

  xCrownShrink pontic;
  ASSERT_TRUE(pontic.ReadChildren(read.documentElement().firstChildElement().nextSiblingElement(), &load));
  EXPECT_TRUE(pontic.IsPontic());
  EXPECT_EQ(pontic.GetInnerMesh(), nullptr);

  // A crown record past the data file fails the read.
  QDomElement crown = read.documentElement().firstChildElement().firstChildElement("Crown");
  const std::int64_t past = save.GetDataOffset() + 1000;
  crown.firstChild().setNodeValue(QByteArray(reinterpret_cast<const char*>(&past), 8).toBase64());
  xCrownShrink damaged;
  EXPECT_FALSE(damaged.ReadChildren(read.documentElement().firstChildElement(), &load));
}

TEST(CrownShrinks, AReopenedShrinkingStepGoesBackToItsShrunkCrownsAndOnAgain) {
  Fixture f;
  f.record.SetWizardStep(8);
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  QString message;
  ASSERT_TRUE(f.record.CrownShrinks.at(0)->Shrink(0.4f, 0.8f, 0.0f, message)) << message.toStdString();
  // A sculpt stroke's stand-in on the shrunk crown: the reopened project must give it back.
  vtkPolyData* result = f.record.CrownShrinks.at(0)->GetShrinkResultMesh();
  double p[3];
  result->GetPoint(0, p);
  p[2] += 0.25;
  result->GetPoints()->SetPoint(0, p);
  result->Modified();
  const vtkIdType points = result->GetNumberOfPoints();
  f.record.NextStep(1);
  ASSERT_EQ(f.record.GetWizardStep(), 11);

  QTemporaryDir dir;
  xCrownBridgeReconstruction loaded;
  ASSERT_TRUE(LoadRecord(SaveRecord(f.record, dir.path()), dir.path(), loaded));
  ASSERT_EQ(loaded.GetWizardStep(), 11);
  loaded.PreviousStep();
  ASSERT_EQ(loaded.GetWizardStep(), 8);
  ASSERT_EQ(loaded.CrownShrinks.size(), 3u);
  ASSERT_TRUE(loaded.CrownShrinks.at(0)->HasShrinkResult());
  vtkPolyData* back = loaded.CrownShrinks.at(0)->GetShrinkResultMesh();
  ASSERT_EQ(back->GetNumberOfPoints(), points);
  double q[3];
  back->GetPoint(0, q);
  EXPECT_NEAR(q[2], p[2], 1e-6) << "the shrunk crown as it was sculpted";
  EXPECT_TRUE(loaded.CanGoNext(message, 1)) << message.toStdString();
  loaded.NextStep(1);
  ASSERT_EQ(loaded.GetWizardStep(), 11);
  for (int tooth : {0, 1, 2}) {
    const xMeshLabel* shrunk = f.Find(loaded.CrownShrinks.at(tooth)->ShrinkedId);
    ASSERT_NE(shrunk, nullptr) << tooth;
    EXPECT_EQ(shrunk->GetKind(), 7);
  }
}

TEST(CrownShrinks, AnOlderRecordsGeometryStillReads) {
  Fixture f;
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  const xCrownShrink& source = *f.record.CrownShrinks.at(0);
  QTemporaryDir dir;
  xSaveProject save(dir.path(), "p", 3);
  QDomDocument doc;
  QDomElement element = doc.createElement("CrownShrink");
  doc.appendChild(element);
  const float up[3] = {0, 0, 1};
  const char on = 1;
  xSerialize::WriteBytes(doc, element, "Maxilla", &on, 1);
  xSerialize::WriteArray32(doc, element, "Direction", up, 3);
  WritePolyDataElement(doc, element, "OuterMesh", source.GetOuterMesh(), &save);
  WritePolyDataElement(doc, element, "InnerMesh", source.GetInnerMesh(), &save);
  WritePolyDataElement(doc, element, "WorkMesh", source.GetOuterMesh(), &save);
  xLoadProject load(dir.path(), "p", 3);
  load.SetDataBytes(save.GetData());
  xCrownShrink old;
  ASSERT_TRUE(old.ReadChildren(element, &load));
  EXPECT_TRUE(old.IsMaxilla());
  EXPECT_EQ(old.GetOuterMesh()->GetNumberOfPoints(), source.GetOuterMesh()->GetNumberOfPoints());
  ASSERT_NE(old.GetInnerMesh(), nullptr);
  EXPECT_FALSE(old.HasShrinkResult()) << "the working copy is dropped: it is shrunk afresh";
  EXPECT_FALSE(old.IsDone()) << "so it waits for Shrink again";
}

TEST(CrownShrinks, AClosedCrownWithoutBottomHasNoMarginAndIsRefusedWithAMessage) {
  // No rim on the crown and no bottom: nothing seeds the margin ramp, so there is no depth to
  // grade and the user is told instead of getting a guessed shrink.
  Fixture f;  // for the document
  const float up[3] = {0, 0, 1};
  xCrownShrink shrink(vltest::SphereMesh(48, 48, 4.0), nullptr, true, up, false, 0.05f);
  QString message;
  EXPECT_FALSE(shrink.Shrink(0.4f, 0.8f, 0.0f, message));
  EXPECT_EQ(message, "The shrink needs the margin line of its crown.");
  EXPECT_FALSE(shrink.HasShrinkResult());
}

TEST(CrownShrinks, AScrewAccessTubeJoinsTheShrunkCrownOnlyWithAPillarAndAWall) {
  struct Row {
    bool pillar;
    float tube;
    bool tubeExpected;
  };
  size_t plainPolys = 0;
  // Without a pillar the tube step is skipped as with a wall of 0 (the same branch).
  for (const Row& row : {Row{true, 0.0f, false}, Row{true, 0.2f, true}}) {
    SCOPED_TRACE(testing::Message() << "pillar " << row.pillar << " tube " << row.tube);
    Fixture f;  // for the document
    // A dome of radius 5 over a low stump, joined at the margin by a band: a closed crown.
    const shrinkfixture::DomeOnLowStump crown;
    ASSERT_TRUE(crown.stitched);
    const float up[3] = {0, 0, 1};
    xCrownShrink shrink(crown.dome, crown.bottom, true, up, false, 0.05f);
    if (row.pillar) {
      auto pillar = std::make_shared<xPillar>(nullptr, true);
      xPillarParameters params = pillar->GetParameters();
      params.PillarOuterRadii = 1.2f;
      params.PillarInnerRadii = 0.8f;
      params.SlotRadii = 0.5f;  // inside the wall
      pillar->SetParams(params);
      shrink.SetPillar(pillar);
    }
    QString message;
    ASSERT_TRUE(shrink.Shrink(0.4f, 0.8f, row.tube, message)) << message.toStdString();
    EXPECT_EQ(shrink.TubeThickness, row.tube);
    xMeshLabel* result = shrink.GetShrinkResultLabel();
    const size_t boundary = size_t(BoundaryEdgeCount(result->GetMesh()));
    if (!row.tubeExpected) {
      EXPECT_EQ(Protected(*result), boundary) << "only the rim is kept";
      plainPolys = size_t(result->GetMesh()->GetNumberOfPolys());
      continue;
    }
    EXPECT_GT(Protected(*result), boundary) << "the tube's points are kept too";
    EXPECT_NE(size_t(result->GetMesh()->GetNumberOfPolys()), plainPolys);
    EXPECT_NEAR(shrink.GetPillar()->GetAppliedOffset(), row.tube, 1e-6);
    vtkNew<vtkPolyData> stitched;
    shrink.GetStitchedMesh(stitched);
    EXPECT_EQ(BoundaryEdgeCount(stitched), 0) << "the tube joins the crown closed on its bottom";

    // The pillar keeps the line where the grown tube meets the crown: on both surfaces.
    vtkPolyData* curve = shrink.GetPillar()->GetTubeBoundaryCurve();
    ASSERT_GT(curve->GetNumberOfPoints(), 8);
    EXPECT_GT(curve->GetNumberOfLines(), 0);
    vtkNew<vtkPolyData> grownTube;
    shrink.GetPillar()->GetMesh(grownTube);
    vtkNew<vtkImplicitPolyDataDistance> toTube, toDome, toBottom;
    toTube->SetInput(grownTube);
    toDome->SetInput(crown.dome);
    toBottom->SetInput(crown.bottom);
    double worst = 0;
    for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i) {
      double p[3];
      curve->GetPoint(i, p);
      const double onCrown = std::min(std::abs(toDome->EvaluateFunction(p)), std::abs(toBottom->EvaluateFunction(p)));
      worst = std::max({worst, onCrown, std::abs(toTube->EvaluateFunction(p))});
    }
    EXPECT_LT(worst, 0.02);

    // Handed on: a partial shrink's pillar copy and the saved record carry the same curve.
    const vtkIdType curvePoints = curve->GetNumberOfPoints();
    ASSERT_TRUE(shrink.CreatePartialShrink(nullptr));
    ASSERT_NE(shrink.GetRootPillar(), shrink.GetPillar());
    EXPECT_EQ(shrink.GetRootPillar()->GetTubeBoundaryCurve()->GetNumberOfPoints(), curvePoints);
    QTemporaryDir dir;
    xSaveProject save(dir.path(), "p", 3);
    QDomDocument doc;
    QDomElement root = doc.createElement("Shrinks");
    doc.appendChild(root);
    shrink.WriteData(doc, root, &save);
    xLoadProject load(dir.path(), "p", 3);
    load.SetDataBytes(save.GetData());
    QDomDocument read;
    ASSERT_TRUE(read.setContent(doc.toByteArray()));
    xCrownShrink reread;
    ASSERT_TRUE(reread.ReadChildren(read.documentElement().firstChildElement(), &load));
    ASSERT_NE(reread.GetPillar(), nullptr);
    EXPECT_EQ(reread.GetPillar()->GetTubeBoundaryCurve()->GetNumberOfPoints(), curvePoints);
    EXPECT_EQ(reread.GetRootPillar()->GetTubeBoundaryCurve()->GetNumberOfPoints(), curvePoints);
  }
}

TEST(CrownShrinks, APartialShrinkOfACrownIsItsCopyAndAnswersForIt) {
  Fixture f;
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  xCrownShrink& shrink = *f.record.CrownShrinks.at(0);
  shrink.MinimalThicknessId = 42;
  shrink.CreateShrinkAreas(shrink.GetOuterMesh()->GetNumberOfPoints())->SetValue(3, 1);
  auto placed = std::make_shared<xPillar>(nullptr, true);
  placed->GetTransform()->RotateX(10);
  placed->GetTransform()->Translate(1, 2, 3);
  placed->GetSlotTransform()->Translate(0.5, 0, 0);
  shrink.SetPillar(placed);
  ASSERT_TRUE(shrink.CreatePartialShrink(nullptr));
  ASSERT_NE(shrink.Secondary, nullptr);
  const xCrownShrink& child = *shrink.Secondary;
  {
    // The copy stands where its source stands, and its slot still follows its own moves: the
    // pillar tool edits the copy (the root pillar) once the partial shrink exists.
    xPillar& copy = *child.GetPillar();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(copy.GetTotalTransform()->GetMatrix()->GetElement(r, c),
                    placed->GetTotalTransform()->GetMatrix()->GetElement(r, c), 1e-12);
    const double zero[3] = {0, 0, 0};
    double before[3], moved[3];
    copy.GetTotalTransform()->TransformPoint(zero, before);
    copy.GetSlotTransform()->Translate(0, 0, 4);
    copy.GetTransform()->PostMultiply();
    copy.GetTransform()->Translate(0, 7, 0);
    copy.GetTotalTransform()->TransformPoint(zero, moved);
    EXPECT_NEAR(moved[0], before[0], 1e-9);
    EXPECT_NEAR(moved[1], before[1] + 7, 1e-9);
    EXPECT_NEAR(moved[2], before[2] + 4, 1e-9);
  }
  EXPECT_EQ(child.GetOuterMesh()->GetNumberOfPoints(), shrink.GetOuterMesh()->GetNumberOfPoints());
  EXPECT_EQ(child.GetInnerMesh()->GetNumberOfPolys(), shrink.GetInnerMesh()->GetNumberOfPolys());
  EXPECT_EQ(child.GetBoundaryPoints()->GetNumberOfPoints(), shrink.GetBoundaryPoints()->GetNumberOfPoints());
  EXPECT_EQ(child.MinimalThicknessId, 42);
  EXPECT_TRUE(child.IsMaxilla());
  ASSERT_NE(child.GetShrinkAreas(), nullptr);
  EXPECT_EQ(child.GetShrinkAreas()->GetNumberOfTuples(), child.GetOuterMesh()->GetNumberOfPoints());
  EXPECT_EQ(child.GetShrinkAreas()->GetValue(3), 0) << "painted afresh";
  ASSERT_NE(child.GetPillar(), nullptr);
  EXPECT_NE(child.GetPillar(), shrink.GetPillar()) << "a copy";
  EXPECT_EQ(shrink.GetRootPillar(), child.GetPillar());

  EXPECT_FALSE(shrink.HasShrinkResult());
  shrink.Secondary->MinimalThicknessId = -1;
  QString message;
  ASSERT_TRUE(shrink.Secondary->Shrink(0.4f, 0.8f, 0.0f, message)) << message.toStdString();
  EXPECT_TRUE(shrink.HasShrinkResult());
  EXPECT_EQ(shrink.GetShrinkResultMesh(), child.GetShrinkResultMesh());
  shrink.ResetShrinkResult();
  EXPECT_FALSE(shrink.HasShrinkResult());
  shrink.RemovePartialShrink();
  EXPECT_EQ(shrink.Secondary, nullptr);
}

TEST(CrownShrinks, APonticsPartialShrinkIsThePartInsideTheLoopOnTheRestAndIsLogged) {
  Fixture f;
  QTemporaryDir folder;
  xCADLog log((folder.path() + "/").toStdString());
  xCADLog* previous = GetCADLog();
  *GetCADLogSlot() = &log;
  ASSERT_TRUE(f.record.CreateCrownShrinks(false));
  xCrownShrink& pontic = *f.record.CrownShrinks.at(1);
  ASSERT_TRUE(pontic.IsPontic());
  EXPECT_GT(pontic.GetBoundaryPoints()->GetNumberOfPoints(), 8) << "the section at the centre height";
  // A loop round the ball's top (the ball of radius 3 about (10, 0, 3)), 1.5 from the axis.
  vtkNew<vtkPolyData> loop;
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 32; ++i) {
    const double a = 2.0 * M_PI * i / 32;
    points->InsertNextPoint(10.0 + 1.5 * std::cos(a), 1.5 * std::sin(a), 3.0 + std::sqrt(9.0 - 2.25));
  }
  loop->SetPoints(points);
  ASSERT_TRUE(pontic.CreatePartialShrink(loop));
  *GetCADLogSlot() = previous;
  ASSERT_NE(pontic.Secondary, nullptr);
  const xCrownShrink& child = *pontic.Secondary;
  EXPECT_FALSE(child.IsPontic());
  double b[6];
  child.GetOuterMesh()->GetBounds(b);
  EXPECT_GT(b[4], 5.0) << "the cap inside the loop";
  ASSERT_NE(child.GetInnerMesh(), nullptr);
  const vtkIdType whole = pontic.GetOuterMesh()->GetNumberOfPolys();
  EXPECT_GT(child.GetInnerMesh()->GetNumberOfPolys(), whole / 2) << "the rest of the pontic is its bottom";
  double first[3];
  child.GetBoundaryPoints()->GetPoint(0, first);
  EXPECT_NEAR(std::hypot(first[0] - 10.0, first[1]), 1.5, 0.2) << "its margin is the rest's border at the loop";

  QFile file(QString::fromStdString(log.GetPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  const QString count = QString::number(pontic.GetOuterMesh()->GetNumberOfPoints());
  ASSERT_GE(lines.size(), 4 + 32 + 1);
  EXPECT_EQ(lines[0], "CREATE PARTIAL SHRINK " + count);
  EXPECT_EQ(lines[1], "pBoundaryPoints->GetPoints()->Reset();");
  EXPECT_EQ(lines[2], "if(mpCrown->GetNumberOfPoints() == " + count + " && mpCrown->GetNumberOfPolys() == " +
                          QString::number(whole) + ")");
  EXPECT_EQ(lines[3], "{");
  EXPECT_EQ(lines[4], "\tpBoundaryPoints->GetPoints()->InsertNextPoint(11.5, 0, 5.59808);");
  EXPECT_EQ(lines[4 + 32], "}");
}

// The strip the line runs round stands in the crown's wall, beside it or off it: whatever the
// shrunk surface and the body behind the strip make round the track, the line encloses none of it.
TEST(CrownShrinks, AMarginLineThatRunsUpAndBackDownItsOwnTrackIsRefusedWithTheReason) {
  Fixture f;
  for (const double x : {3.0, 3.4, 3.6, 4.2})
    for (const float depth : {0.4f, 0.8f}) {
      SCOPED_TRACE(testing::Message() << "strip at " << x << ", depth " << depth);
      const std::shared_ptr<xCrownShrink> shrink = UnenclosingShrink(x);
      QString message;
      EXPECT_FALSE(shrink->Shrink(depth, 0.0f, 0.0f, message));
      EXPECT_EQ(message,
                "The shrunk crown could not be made: its margin line does not enclose the shrunk surface. Please "
                "check the margin line.");
      EXPECT_FALSE(shrink->HasShrinkResult()) << "nothing half-made is kept";
    }
}

// A crown whose merge onto its bottom was refused stays open, and a shrink of it is only that open
// crown again, even where the shrinking tool made a result of it.  Next names the tooth and stays
// at "Shrinking" with nothing made; the pontic and the closed crown are not named.  The refusal
// survives a reopened project.
TEST(CrownShrinks, ACrownTheMergeLeftOpenIsNamedAndKeepsTheShrinkingStep) {
  const std::string refusal =
      "The shrunk crown could not be made: the crown could not be closed onto its bottom. Please mend it at "
      "Modelation.";
  for (const int option : {0, 1}) {
    SCOPED_TRACE(option);
    Fixture f;
    f.KeepOpenCrownsForTheMerge();
    f.record.SetWizardStep(8);
    ASSERT_TRUE(f.record.CreateCrownShrinks(false));
    Told told;
    ASSERT_EQ(f.record.BuildBottoms(false, false, false), std::set<int>{0});
    ASSERT_EQ(told.boxes.size(), 1u) << "the merge's own refusal";
    vtkNew<vtkPolyData> closed;
    f.Find(f.record.CrownMergedId.at(2))->GetWorldMesh(closed);
    ASSERT_EQ(BoundaryEdgeCount(closed), 0) << "tooth 16 closed onto its bottom";
    EXPECT_EQ(f.record.UnclosedCrownRefusal(0).toStdString(), refusal);
    for (int tooth : {1, 2}) EXPECT_TRUE(f.record.UnclosedCrownRefusal(tooth).isEmpty()) << tooth;

    QString message;
    ASSERT_TRUE(f.record.CrownShrinks.at(0)->Shrink(0.4f, 0.8f, 0.0f, message)) << message.toStdString();
    const std::set<int> before = shrinkfixture::ObjectIds(*f.runtime.document);
    f.record.NextStep(option);
    EXPECT_EQ(f.record.GetWizardStep(), 8);
    ASSERT_EQ(told.boxes.size(), 2u) << "the reason once";
    EXPECT_EQ(told.boxes[1].title.toStdString(), "Crown & bridge error");
    EXPECT_EQ(told.boxes[1].text.toStdString(), "Tooth 14: " + refusal);
    EXPECT_EQ(shrinkfixture::ObjectIds(*f.runtime.document), before) << "no shrunk crown, not even of the others";

    QTemporaryDir dir;
    xCrownBridgeReconstruction loaded;
    ASSERT_TRUE(LoadRecord(SaveRecord(f.record, dir.path()), dir.path(), loaded));
    EXPECT_EQ(loaded.UnclosedCrownRefusal(0).toStdString(), refusal);
    EXPECT_TRUE(loaded.UnclosedCrownRefusal(2).isEmpty());
  }
}

// Finish Work on a crown whose merge is refused: the merge names the crown and why, and the bridge
// step that then cannot take the open crown stays silent about it, so the user reads one cause.
TEST(CrownShrinks, FinishWorkGivesARefusedCrownOneCause) {
  Fixture f;
  f.KeepOpenCrownsForTheMerge();
  f.record.SetWizardStep(4);
  vltest::MessageRecorder told{int(QMessageBox::No)};
  f.record.NextStep(2);
  EXPECT_EQ(f.record.GetWizardStep(), 4);
  std::vector<std::string> errors;
  for (const vl::MessageRequest& box : told.Messages())
    if (box.title == "Crown & bridge error") errors.push_back(box.text.toStdString());
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string() : errors.back());
  EXPECT_EQ(errors[0].rfind("The crown 14 could not be created:\n", 0), 0u) << errors[0];
  EXPECT_TRUE(f.record.BridgeMergedIds.empty());
}

// The shrink way (0) and the connectors way (1) out of Modelation with tooth 14's crown refused by
// the merge: the crown is named once, in the box and in the CAD log, the step stays at Modelation
// with nothing of the next step made, and tooth 16's crown, which did close, is given back open as Back gives it.  Mended, the
// shrink way goes on.
TEST(CrownShrinks, ModelationKeepsItsStepWhileACrownCannotBeClosed) {
  for (const int option : {0, 1}) {
    SCOPED_TRACE(option);
    Fixture f;
    f.KeepOpenCrownsForTheMerge();
    f.record.SetWizardStep(4);
    const std::set<int> before = shrinkfixture::ObjectIds(*f.runtime.document);
    QTemporaryDir folder;
    xCADLog log((folder.path() + "/").toStdString());
    xCADLog* previous = GetCADLog();
    *GetCADLogSlot() = &log;
    Told told;
    f.record.NextStep(option);
    *GetCADLogSlot() = previous;
    EXPECT_EQ(f.record.GetWizardStep(), 4);
    ASSERT_EQ(told.boxes.size(), 1u);
    EXPECT_EQ(told.boxes[0].text.toStdString().rfind("The crown 14 could not be created:\n", 0), 0u)
        << told.boxes[0].text.toStdString();
    QFile file(QString::fromStdString(log.GetPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(told.boxes[0].text)) << "the box is in the log too";
    EXPECT_EQ(shrinkfixture::ObjectIds(*f.runtime.document), before) << "nothing of the next step";
    EXPECT_TRUE(f.record.CrownShrinks.empty());
    EXPECT_TRUE(f.record.Connectors.empty());
    vtkNew<vtkPolyData> crown16;
    f.Find(f.record.CrownMergedId.at(2))->GetWorldMesh(crown16);
    EXPECT_GT(BoundaryEdgeCount(crown16), 0) << "tooth 16 given back as it was designed";

    if (option != 0) continue;
    f.Find(f.record.CrownMergedId.at(0))->SetMesh(shrinkfixture::CrownOverStump(f.kToothX[0]), true);
    f.record.NextStep(option);
    EXPECT_EQ(f.record.GetWizardStep(), 8);
    EXPECT_EQ(told.boxes.size(), 1u);
    EXPECT_EQ(f.record.CrownShrinks.size(), 3u);
  }
}

TEST(CrownShrinks, NextKeepsTheShrinkingStepWhileACrownCannotBeShrunk) {
  // Both ways on: to the connectors of the shrunk crowns (0, three shrinks) and to the end (1).
  for (const int option : {0, 1}) {
    SCOPED_TRACE(option);
    Fixture f;
    f.record.SetWizardStep(8);
    ASSERT_TRUE(f.record.CreateCrownShrinks(false));
    const std::shared_ptr<xCrownShrink> made = f.record.CrownShrinks.at(0);
    const std::shared_ptr<xCrownShrink> refused = UnenclosingShrink();
    refused->CrownShrinkId = made->CrownShrinkId;
    f.record.CrownShrinks[0] = refused;
    const std::set<int> before = shrinkfixture::ObjectIds(*f.runtime.document);

    // "Shrink" as the panel presses it: the refused tooth says why and stays unshrunk.
    const auto pressShrink = [&f] {
      QStringList why;
      for (const auto& entry : f.record.CrownShrinks) {
        xCrownShrink& innermost = entry.second->GetInnermost();
        QString message;
        if (!innermost.Shrink(innermost.ShrinkValue, innermost.CustomShrinkValue, innermost.TubeThickness, message))
          why << message;
      }
      return why;
    };
    EXPECT_EQ(pressShrink(), QStringList{"The shrunk crown could not be made: its margin line does not enclose the "
                                         "shrunk surface. Please check the margin line."});
    // The wizard asks the step before it takes Next, and is refused.
    QString message;
    EXPECT_FALSE(f.record.CanGoNext(message, option));
    EXPECT_EQ(message.toStdString(), "Shrunk crowns have to be defined first.");
    EXPECT_EQ(shrinkfixture::ObjectIds(*f.runtime.document), before) << "no shrunk crown, not even of the others";
    for (const auto& entry : f.record.CrownShrinks) EXPECT_EQ(entry.second->ShrinkedId, -1) << entry.first;
    EXPECT_FALSE(refused->HasShrinkResult());

    // Once the tooth can be shrunk and is, Next goes on with a shrunk crown for every tooth.
    f.record.CrownShrinks[0] = made;
    EXPECT_FALSE(f.record.CanGoNext(message, option)) << "not shrunk yet";
    EXPECT_TRUE(pressShrink().isEmpty());
    Told told;
    ASSERT_TRUE(f.record.CanGoNext(message, option)) << message.toStdString();
    f.record.NextStep(option);
    EXPECT_EQ(f.record.GetWizardStep(), option == 0 ? 9 : 11);
    EXPECT_TRUE(told.boxes.empty()) << "refused by the step's own check, nothing shrunk by itself";
    for (const auto& entry : f.record.CrownShrinks) {
      const xMeshLabel* shrunk = f.Find(entry.second->ShrinkedId);
      ASSERT_NE(shrunk, nullptr) << entry.first;
      EXPECT_EQ(shrunk->GetKind(), 7);
    }
  }
}
