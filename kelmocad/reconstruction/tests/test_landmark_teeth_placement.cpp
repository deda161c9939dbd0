// The library teeth of the denture and digital waxup placed when they leave "Teeth Landmark":
// one new crown per tooth from the teeth library, fitted onto the landmarks (the denture's rule
// judged against the landmark points and the library's closed-form tooth heights, the waxup's
// three-landmark rule against the similarity it must reproduce), added and selected, with their
// axes as undercut directions and the teeth chain through them; Back from "Teeth Placement"
// deletes them, a library without the reconstruction's GUID places nothing, and a saved project
// reopens with its placed teeth.

#include "../../core/tests/CADRuntimeFixture.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xLandmarkTeethPlacement.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xTeethChain.h"
#include "xTeethLibraries.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vtkCubeSource.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Point = std::array<double, 3>;

constexpr const char* kGuid = "{arch}";

// The project's fixture library laid out along an arch (tooth N of the lower left quadrant at
// (10 N, -N * N / 4, 0)), registered for the life of the fixture, and a lower jaw model.
struct PlacementFixture {
  PlacementFixture() {
    vltest::App();
    made = QProcess::execute("python3", {VL_SOURCE_SCRIPTS "/make_teeth_library.py", data.path() + "/teeth_libraries/a",
                                         "--guid", kGuid, "--arch"}) == 0;
    registry = std::make_unique<xTeethLibraries>(data.path() + "/");
    *GetTeethDatabaseSlot() = registry.get();
    vtkNew<vtkCubeSource> cube;
    cube->SetBounds(-80, 80, -20, 20, -3, 0);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(cube->GetOutputPort());
    triangles->Update();
    modelId = runtime.document->NextObjectId();
    model = std::make_shared<xMeshLabel>(QStringLiteral("model"), 0, modelId, triangles->GetOutput(), false);
    model->SetMaxilla(false);
    runtime.document->GetObjects().push_back(model);
  }
  ~PlacementFixture() { *GetTeethDatabaseSlot() = previous; }
  PlacementFixture(const PlacementFixture&) = delete;
  PlacementFixture& operator=(const PlacementFixture&) = delete;

  // A record of the kind on these lower teeth, at "Teeth Landmark", the given teeth's landmarks set.
  template <class Record>
  std::unique_ptr<Record> MakeRecord(int kind, const std::vector<std::string>& fdis,
                                     const std::vector<std::pair<std::string, Point>>& landmarks,
                                     const QString& guid = kGuid) {
    auto record = std::make_unique<Record>();
    record->SetIdentity("r", guid, kind);
    record->AddObjectId(modelId);
    xReconstructionRecord::Teeth teeth;
    for (const std::string& fdi : fdis) teeth.push_back(std::make_unique<xToothInfo>(QString::fromStdString(fdi), guid, 0));
    record->AddTeeth(std::move(teeth));
    for (const auto& [fdi, p] : landmarks) Tooth(*record, fdi)->GetMarginLine(0)->SetLinePoints({{float(p[0]), float(p[1]), float(p[2])}});
    record->SetWizardStep(1);
    return record;
  }
  static xToothInfo* Tooth(const xReconstructionRecord& record, const std::string& fdi) {
    for (const auto& tooth : record.GetTeeth())
      if (tooth->GetFDIName().toStdString() == fdi) return tooth.get();
    return nullptr;
  }
  // The meshes: a denture's tooth meshes, or a mock-up's (or waxup's) placed crowns.
  template <class Meshes>
  xMeshLabel* Label(const Meshes& meshes, const xReconstructionRecord& record, const std::string& fdi) const {
    return meshes.GetToothMesh(*Tooth(record, fdi));
  }
  bool Selected(const xVisualObject* object) const {
    const auto& selection = runtime.document->GetSelection();
    return std::find(selection.begin(), selection.end(), object) != selection.end();
  }

  xTeethLibraries* previous = GetTeethDatabase();
  QTemporaryDir data;
  CADRuntimeFixture runtime;
  bool made = false;
  std::unique_ptr<xTeethLibraries> registry;
  int modelId = -1;
  std::shared_ptr<xMeshLabel> model;
};

Point OriginOf(const xVisualObject& label) {
  Point o;
  const double zero[3] = {0, 0, 0};
  label.GetTransform()->TransformPoint(zero, o.data());
  return o;
}

Point CentreOf(const xVisualObject& label) {
  Point c;
  label.GetWorldCenterD(c.data());
  return c;
}

Point Sub(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Point UnitNormal(const Point& a, const Point& b, const Point& c) {
  Point u = Sub(c, b), v = Sub(a, b), n;
  vtkMath::Cross(u.data(), v.data(), n.data());
  vtkMath::Normalize(n.data());
  return n;
}

void ExpectNear(const Point& a, const Point& b, double tolerance, const char* what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[size_t(k)], b[size_t(k)], tolerance) << what << " [" << k << "]";
}

// 36, 35 and 34 with landmarks on the first and the last.
const std::vector<std::string> kThreeTeeth = {"36", "35", "34"};
const std::vector<std::pair<std::string, Point>> kTwoLandmarks = {{"36", {20, 0, 0}}, {"34", {5, 5, 0}}};

// Half the height of the lower jaw's library pontic of tooth N: a tetrahedron of edge 1 + N / 10.
double HalfPonticHeight(const std::string& fdi) { return (1.0 + (fdi[1] - '0') / 10.0) / 2.0; }

}  // namespace

// One landmark: the first tooth's library origin moves onto it; two: the line from the first to
// the last tooth's origin turns and stretches onto the landmarks'; three: the origins' plane also
// turns onto the landmarks'.  Then the set stands on them, raised along its axis by the mean half
// height of its teeth.
TEST(LandmarkTeethPlacement, TheDentureFitsTheLibraryTeethOntoTheLandmarksAndStandsThemOnThem) {
  const struct {
    const char* name;
    std::vector<std::string> teeth;
    std::vector<std::pair<std::string, Point>> landmarks;  // in arch order
  } cases[] = {
      {"one landmark", {"36"}, {{"36", {12, 3, 1}}}},
      {"two landmarks", {"36", "35", "34", "33"}, {{"36", {25, 4, 1}}, {"33", {8, 14, 2}}}},
      {"three landmarks",
       {"36", "33", "31", "41", "43", "46"},
       {{"36", {25, 5, 2}}, {"41", {0, 20, 7}}, {"46", {-25, 5, 2}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlacementFixture f;
    ASSERT_TRUE(f.made);
    auto record = f.MakeRecord<xDentureReconstruction>(14, c.teeth, c.landmarks);
    const size_t objects = f.runtime.document->GetObjects().size();
    record->NextStep(0);
    EXPECT_EQ(record->GetWizardStep(), 2);

    ASSERT_EQ(record->GetToothMeshIds().size(), c.teeth.size()) << "one mesh per tooth";
    EXPECT_EQ(f.runtime.document->GetObjects().size(), objects + c.teeth.size());
    double lift = 0;
    for (const std::string& fdi : c.teeth) {
      SCOPED_TRACE(fdi);
      xMeshLabel* label = f.Label(*record, *record, fdi);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetKind(), 2);
      EXPECT_TRUE(label->IsPontic());
      EXPECT_FALSE(label->IsMaxilla());
      EXPECT_EQ(label->GetName().toStdString(), fdi);
      EXPECT_TRUE(f.Selected(label));
      lift += HalfPonticHeight(fdi);
    }
    lift /= double(c.teeth.size());

    // One rigid motion and scale for the set: every axis the same, and it is each undercut direction.
    Point axis;
    LabelAxisInWorld(*f.Label(*record, *record, c.teeth.front()), axis.data());
    for (const std::string& fdi : c.teeth) {
      Point other, undercut;
      xMeshLabel* label = f.Label(*record, *record, fdi);
      LabelAxisInWorld(*label, other.data());
      label->GetUndercutDir(undercut.data());
      ExpectNear(other, axis, 1e-6, "axis");
      ExpectNear(undercut, axis, 1e-6, "undercut direction");
    }
    const Point raised = {lift * axis[0], lift * axis[1], lift * axis[2]};
    const Point& first = c.landmarks.front().second;
    ExpectNear(Sub(OriginOf(*f.Label(*record, *record, c.landmarks.front().first)), first), raised, 1e-4,
               "the first landmark tooth stands on its landmark");
    if (c.landmarks.size() >= 2) {
      const Point& last = c.landmarks.back().second;
      ExpectNear(Sub(OriginOf(*f.Label(*record, *record, c.landmarks.back().first)), last), raised, 1e-4,
                 "the last landmark tooth stands on its landmark");
    }
    if (c.landmarks.size() == 3) {
      Point q[3], l[3];
      for (size_t i = 0; i < 3; ++i) {
        q[i] = OriginOf(*f.Label(*record, *record, c.landmarks[i].first));
        l[i] = c.landmarks[i].second;
      }
      EXPECT_NEAR(vtkMath::Dot(UnitNormal(q[0], q[1], q[2]).data(), UnitNormal(l[0], l[1], l[2]).data()), 1.0, 1e-6)
          << "the arch's plane lies in the landmarks'";
    }

    // The teeth chain runs through the placed teeth, last tooth first.
    ASSERT_NE(record->GetTeethChain(), nullptr);
    const auto& chain = record->GetTeethChain()->GetIds(0);
    ASSERT_EQ(chain.size(), c.teeth.size());
    EXPECT_EQ(chain.front(), f.Label(*record, *record, c.teeth.back())->GetId());
  }
}

// Landmarks whose line runs against the library's first-to-last line still get the teeth onto
// them (a half turn, where the two lines give no axis to turn about), and two landmarks in one
// place move the set onto them without shrinking it to a point.
TEST(LandmarkTeethPlacement, TheDentureFitTurnsOppositeLinesAndKeepsTheSizeForOneLandmarkPlace) {
  PlacementFixture f;
  ASSERT_TRUE(f.made);
  const Point p0 = {0, 0, 0};
  const struct {
    const char* name;
    Point p1;
    bool sized;  // the distance of the origins is that of the landmarks (else the library's)
  } cases[] = {{"against the library", {30, -6.75, 0}, true}, {"in one place", {0, 0, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = f.MakeRecord<xDentureReconstruction>(14, {"36", "33"}, {{"36", p0}, {"33", c.p1}});
    const std::vector<xLibraryToothLabel> placed = MakeLibraryToothLabels(*record, true);
    ASSERT_EQ(placed.size(), 2u);
    const Point library = Sub(OriginOf(*placed[1].label), OriginOf(*placed[0].label));
    FitDentureTeeth(placed);
    const double lift = (HalfPonticHeight("36") + HalfPonticHeight("33")) / 2;
    Point axis;
    LabelAxisInWorld(*placed[0].label, axis.data());
    const Point raised = {lift * axis[0], lift * axis[1], lift * axis[2]};
    ExpectNear(Sub(OriginOf(*placed[0].label), p0), raised, 1e-4, "the first on its landmark");
    if (c.sized) {
      ExpectNear(Sub(OriginOf(*placed[1].label), c.p1), raised, 1e-4, "the last on its landmark");
    } else {
      Point apart = Sub(OriginOf(*placed[1].label), OriginOf(*placed[0].label));
      EXPECT_NEAR(vtkMath::Norm(apart.data()), vtkMath::Norm(library.data()), 1e-4) << "the library's size";
    }
  }
}

// Three landmarks that the label centres reach by a similarity: the centres land on them; the
// landmarks bend by more than a right angle at the middle one, so the set then turns about its
// first-to-last line until its mean axis lies along the model's undercut direction there.
TEST(LandmarkTeethPlacement, TheDigitalWaxupFitsThreeLandmarksByASimilarityAndTurnsOntoTheModelsDirection) {
  PlacementFixture f;
  ASSERT_TRUE(f.made);
  double undercut[3] = {0.0, 0.4, 1.0};
  vtkMath::Normalize(undercut);
  f.model->SetUndercutDir(undercut);
  const std::vector<std::string> teeth = {"36", "33", "31", "41", "43", "46"};
  const std::vector<std::string> marked = {"36", "41", "46"};

  // Where the library puts the centres, moved by a known similarity.
  auto probe = f.MakeRecord<xDigitalWaxupReconstruction>(15, teeth, {});
  std::vector<xLibraryToothLabel> library = MakeLibraryToothLabels(*probe, true);
  ASSERT_EQ(library.size(), teeth.size());
  vtkNew<vtkTransform> known;
  known->PostMultiply();
  known->RotateZ(20);
  known->Scale(0.4, 0.4, 0.4);
  known->Translate(3, 8, 2);
  std::vector<std::pair<std::string, Point>> landmarks;
  for (const std::string& fdi : marked)
    for (const xLibraryToothLabel& entry : library)
      if (entry.tooth->GetFDIName().toStdString() == fdi) {
        Point c = CentreOf(*entry.label);
        known->TransformPoint(c.data(), c.data());
        landmarks.emplace_back(fdi, c);
      }

  auto record = f.MakeRecord<xDigitalWaxupReconstruction>(15, teeth, landmarks);
  record->NextStep(0);
  ASSERT_EQ(record->GetToothMeshIds().size(), teeth.size());
  const Point first = CentreOf(*f.Label(*record, *record, "36"));
  const Point last = CentreOf(*f.Label(*record, *record, "46"));
  ExpectNear(first, landmarks[0].second, 1e-3, "the first centre on its landmark");
  ExpectNear(last, landmarks[2].second, 1e-3, "the last centre on its landmark, the turn keeps it");

  // The mean axis and the undercut direction, both seen along the first-to-last line, agree.
  Point d = Sub(last, first), mean = {0, 0, 0}, n = {undercut[0], undercut[1], undercut[2]};
  vtkMath::Normalize(d.data());
  for (const std::string& fdi : teeth) {
    Point a;
    LabelAxisInWorld(*f.Label(*record, *record, fdi), a.data());
    vtkMath::Add(mean.data(), a.data(), mean.data());
  }
  for (Point* v : {&mean, &n}) {
    const double along = vtkMath::Dot(v->data(), d.data());
    for (int k = 0; k < 3; ++k) (*v)[size_t(k)] -= along * d[size_t(k)];
    vtkMath::Normalize(v->data());
  }
  EXPECT_NEAR(vtkMath::Dot(mean.data(), n.data()), 1.0, 1e-5);

  // The mock-up places its teeth by the same rule.
  auto mockup = f.MakeRecord<xCrownBridgeMockupReconstruction>(11, teeth, landmarks);
  mockup->NextStep(0);
  ASSERT_EQ(mockup->GetToothMeshIds().size(), teeth.size());
  for (const std::string& fdi : teeth) {
    SCOPED_TRACE(fdi);
    ExpectNear(CentreOf(*f.Label(*mockup, *mockup, fdi)), CentreOf(*f.Label(*record, *record, fdi)), 1e-6, "as the waxup's");
  }
}

// Back from "Teeth Placement" deletes the placed teeth and the chain; Next places a fresh set.
// A reconstruction whose library is not installed goes on without teeth.
TEST(LandmarkTeethPlacement, BackFromTeethPlacementDeletesTheTeethAndALibraryMissingPlacesNone) {
  PlacementFixture f;
  ASSERT_TRUE(f.made);
  auto denture = f.MakeRecord<xDentureReconstruction>(14, kThreeTeeth, kTwoLandmarks);
  auto waxup = f.MakeRecord<xDigitalWaxupReconstruction>(15, kThreeTeeth, kTwoLandmarks);
  auto mockup = f.MakeRecord<xCrownBridgeMockupReconstruction>(11, kThreeTeeth, kTwoLandmarks);
  const size_t objects = f.runtime.document->GetObjects().size();
  auto Walk = [&](xReconstructionRecord& record, const auto& meshes) {
    record.NextStep(0);
    ASSERT_EQ(meshes.GetToothMeshIds().size(), 3u);
    const std::map<int, int> placed = meshes.GetToothMeshIds();
    record.PreviousStep();
    EXPECT_EQ(record.GetWizardStep(), 1);
    EXPECT_TRUE(meshes.GetToothMeshIds().empty());
    EXPECT_EQ(record.GetTeethChain(), nullptr);
    for (const auto& entry : placed) EXPECT_EQ(f.runtime.document->FindObject(entry.second), nullptr);
    EXPECT_EQ(f.runtime.document->GetObjects().size(), objects);
    record.NextStep(0);
    ASSERT_EQ(meshes.GetToothMeshIds().size(), 3u);
    for (const auto& entry : meshes.GetToothMeshIds()) EXPECT_NE(entry.second, placed.at(entry.first)) << "a fresh set";
    record.PreviousStep();
  };
  {
    SCOPED_TRACE("denture");
    Walk(*denture, *denture);
  }
  {
    SCOPED_TRACE("digital waxup");
    Walk(*waxup, *waxup);
  }
  {
    SCOPED_TRACE("mock-up");
    Walk(*mockup, *mockup);
  }

  auto unknown = f.MakeRecord<xDentureReconstruction>(14, kThreeTeeth, kTwoLandmarks, "{not installed}");
  unknown->NextStep(0);
  EXPECT_EQ(unknown->GetWizardStep(), 2);
  EXPECT_TRUE(unknown->GetToothMeshIds().empty());
  EXPECT_EQ(f.runtime.document->GetObjects().size(), objects);
}

// The placed teeth are part of the record: a saved project reopens with each tooth's mesh.
TEST(LandmarkTeethPlacement, ASavedProjectReopensWithItsPlacedTeeth) {
  PlacementFixture f;
  ASSERT_TRUE(f.made);
  auto denture = f.MakeRecord<xDentureReconstruction>(14, kThreeTeeth, kTwoLandmarks);
  auto waxup = f.MakeRecord<xDigitalWaxupReconstruction>(15, kThreeTeeth, kTwoLandmarks);
  denture->NextStep(0);
  waxup->NextStep(0);
  QTemporaryDir folder;
  xDentureReconstruction reopenedDenture;
  ASSERT_TRUE(LoadRecord(SaveRecord(*denture, folder.path()), folder.path(), reopenedDenture));
  EXPECT_EQ(reopenedDenture.GetToothMeshIds(), denture->GetToothMeshIds());
  xDigitalWaxupReconstruction reopenedWaxup;
  ASSERT_TRUE(LoadRecord(SaveRecord(*waxup, folder.path()), folder.path(), reopenedWaxup));
  EXPECT_EQ(reopenedWaxup.GetToothMeshIds(), waxup->GetToothMeshIds());
  EXPECT_EQ(reopenedWaxup.GetToothMeshIds().size(), 3u);
  auto mockup = f.MakeRecord<xCrownBridgeMockupReconstruction>(11, kThreeTeeth, kTwoLandmarks);
  mockup->NextStep(0);
  xCrownBridgeMockupReconstruction reopenedMockup;
  ASSERT_TRUE(LoadRecord(SaveRecord(*mockup, folder.path()), folder.path(), reopenedMockup));
  EXPECT_EQ(reopenedMockup.GetToothMeshIds(), mockup->GetToothMeshIds());
  EXPECT_EQ(reopenedMockup.GetToothMeshIds().size(), 3u);
}
