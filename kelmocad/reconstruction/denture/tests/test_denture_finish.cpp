// The denture's gingiva and finish over a ball as the jaw model with its base over the cap and
// two ball teeth on it, one crossing the minimal-thickness surface, one standing in the base
// above it: the finish reduces only the first, cuts both sockets out of a closed base and keeps
// the base before it, which the revert gives back point for point and the project keeps (a tooth
// sunk into the model stops the finish with its name); the
// collars are closed, the growth takes what the rules say and nothing from outside seeds or
// uncovered rows; the cervical lines are closed loops on the teeth that Back clears; the denture
// workflow's Next and Back run them.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../../core/tests/TestLog.h"
#include "../../../scene/tests/VolumeGenerationFixture.h"
#include "DentureTestMeshes.h"
#include "TestSupport.h"
#include "xCADDefaults.h"
#include "xDenture.h"
#include "xDentureReconstruction.h"
#include "xDentureRecordIO.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xSaveProject.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QMessageBox>
#include <QStringList>

#include <vtkCellArray.h>
#include <vtkCubeSource.h>
#include <vtkFeatureEdges.h>
#include <vtkImageData.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

vtkSmartPointer<vtkPolyData> ToothBall(double x, double z, double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(x, 0, z);
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(40);
  sphere->SetPhiResolution(40);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// The record's object groups as "group: object object | ...", each object as its name.
std::string GroupsText(const xReconstruction& record) {
  QStringList groups;
  for (const xObjectsGroup::Entry& group : record.GetObjectGroups()) {
    QStringList names;
    for (const auto& held : group.objects) names << held.first->GetName();
    groups << group.name + ": " + names.join(' ');
  }
  return groups.join(" | ").toStdString();
}

// The jaw model, a ball of 3-degree facets (round to 0.01 mm): the base and the finish measure
// each voxel's distance to the triangles near it, and the volume tests' finer ball has four times
// as many, a precision no check here needs.
vtkSmartPointer<vtkPolyData> JawBall() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(volumetest::kRadius);
  sphere->SetThetaResolution(60);
  sphere->SetPhiResolution(60);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  mesh->GetPointData()->Initialize();
  return mesh;
}

// The base's volume and the collars' undercut volume at 250 samples a side instead of 350: voxels
// of 0.12 mm over this 30 mm jaw, fine enough for what these tests measure, and a third as many.
constexpr int kVolumeSamples = 250;

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

struct FinishFixture : ::testing::Test {
  FinishFixture() {
    vltest::App();
    GetCADDefaults()->SetDentureBaseSamples(kVolumeSamples);
    GetCADDefaults()->SetUndercutSamples(kVolumeSamples);
    xDocument* document = runtime.document.get();
    model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, document->NextObjectId(), JawBall(), false);
    document->AddObject(model, false);
    // Tooth 36 sinks to the model (it crosses the minimal thickness 0.7 above it); tooth 35 stands
    // in the base's outer half.
    teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
    teeth.push_back(std::make_unique<xToothInfo>(3, 5, "", 0));
    teeth[0]->SetId(36);
    teeth[1]->SetId(35);
    const double placed[2][3] = {{-2.5, 7.4, 1.5}, {2.5, 8.5, 1.0}};
    for (int i = 0; i < 2; ++i) {
      auto tooth = std::make_shared<xMeshLabel>(QStringLiteral("Tooth %1").arg(teeth[size_t(i)]->GetId()), 5,
                                                document->NextObjectId(),
                                                ToothBall(placed[i][0], placed[i][1], placed[i][2]), false);
      document->AddObject(tooth, false);
      objects.insert(teeth[size_t(i)]->GetId(), tooth->GetId());
      toothLabels.push_back(tooth);
    }
    denture.ModelProvider = [this] { return model.get(); };
    denture.TeethProvider = [this] {
      std::vector<xToothInfo*> list;
      for (const auto& tooth : teeth) list.push_back(tooth.get());
      return list;
    };
    denture.TeethObjectsProvider = [this] { return objects; };
    denture.RetentionProvider = [] { return 0.1f; };
  }
  // A denture record of the lower jaw's 36 and 35 on the model, their meshes the fixture's teeth.
  void ChooseTheTwoTeeth(xDentureReconstruction& record) const {
    xReconstructionRecord::Teeth chosen;
    chosen.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
    chosen.push_back(std::make_unique<xToothInfo>(3, 5, "", 0));
    record.AddTeeth(std::move(chosen));
    record.AddObjectId(model->GetId());
    for (xToothInfo* tooth : record.GetTeethOfJaw(0))
      record.SetToothMesh(*tooth, toothLabels[tooth->GetNumber() == 6 ? 0 : 1]->GetId());
  }
  vtkSmartPointer<vtkPoints> Outline() const {
    auto points = vtkSmartPointer<vtkPoints>::New();
    for (const vtkIdType id : volumetest::RingIds(model->GetMesh(), 50, 24))
      points->InsertNextPoint(model->GetMesh()->GetPoint(id));
    points->SetNumberOfPoints(points->GetNumberOfPoints() - 1);
    return points;
  }
  xMeshLabel* MakeBase() {
    xDentureParameters values;
    values.Thickness = 2.0f;
    const std::shared_ptr<xMeshLabel> base = denture.CreateDentureBase(values, Outline());
    if (!base) return nullptr;
    runtime.document->AddObject(base, false);
    denture.SetDentureBaseId(base->GetId());
    return base.get();
  }

  ~FinishFixture() override {
    GetCADDefaults()->SetDentureBaseSamples(defaultSamples);
    GetCADDefaults()->SetUndercutSamples(defaultUndercutSamples);
  }

  // Given back for the other suites of the program.
  const int defaultSamples = GetCADDefaults()->GetDentureBaseSamples();
  const int defaultUndercutSamples = GetCADDefaults()->GetUndercutSamples();
  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> model;
  std::vector<std::unique_ptr<xToothInfo>> teeth;
  std::vector<std::shared_ptr<xMeshLabel>> toothLabels;
  QMap<int, int> objects;
  xDenture denture;
};

}  // namespace

using denturetest::OpenOrSharedEdges;

TEST_F(FinishFixture, TheFinishReducesTheSinkingToothCutsTheSocketsAndTheRevertGivesTheBaseBack) {
  xMeshLabel* base = MakeBase();
  ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
  vtkNew<vtkPolyData> before;
  before->DeepCopy(base->GetMesh());
  const double plainVolume = Volume(before);

  const std::vector<std::shared_ptr<xMeshLabel>> made = denture.FinalizeDenture();
  ASSERT_EQ(made.size(), 1u) << "only tooth 36 crosses the minimal thickness " << denture.GetLastMessage().toStdString();
  EXPECT_TRUE(denture.GetLastMessage().isEmpty());
  EXPECT_EQ(made[0]->GetKind(), xDenture::kReducedCrownKind);
  EXPECT_EQ(made[0]->GetName(), "Tooth 36 Reduced") << "told apart from the tooth it was cut from";
  EXPECT_EQ(OpenOrSharedEdges(made[0]->GetMesh()), 0) << "the reduced crown is closed";
  EXPECT_LT(Volume(made[0]->GetMesh()), Volume(toothLabels[0]->GetMesh())) << "reduced";
  double nearest = 1e9;
  for (vtkIdType i = 0; i < made[0]->GetMesh()->GetNumberOfPoints(); ++i) {
    double p[3];
    made[0]->GetMesh()->GetPoint(i, p);
    nearest = std::min(nearest, std::sqrt(vtkMath::Dot(p, p)));
  }
  const double minimal = denture.GetParameters().MinDentureThickness + denture.GetParameters().Offset +
                         denture.GetParameters().TeethOffset;
  EXPECT_NEAR(nearest, volumetest::kRadius + minimal, 0.15) << "cut at the minimal thickness over the model";
  EXPECT_EQ(denture.GetReducedCrownIds().value(36, -1), made[0]->GetId());
  EXPECT_FALSE(denture.GetReducedCrownIds().contains(35));
  EXPECT_EQ(denture.GetDentureCopedId(), -1) << "no coping asked for";

  EXPECT_EQ(OpenOrSharedEdges(base->GetMesh()), 0) << "the base with its sockets is closed";
  EXPECT_LT(Volume(base->GetMesh()), plainVolume - 1.0) << "the sockets are cut out";
  ASSERT_EQ(denture.GetFinalizedDenture()->GetNumberOfPoints(), before->GetNumberOfPoints());

  // Kept by the project until the revert.
  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  xSaveProject saved("/nowhere", "p", 3);
  const QDomElement element = WriteDentureRecord(doc, root, denture, &saved);
  ASSERT_FALSE(element.firstChildElement("FinalizedDenture").isNull());
  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(saved.GetData());
  xDenture read;
  ASSERT_TRUE(ReadDentureRecord(element, read, &load));
  EXPECT_EQ(read.GetFinalizedDenture()->GetNumberOfPolys(), before->GetNumberOfPolys());
  QDomDocument again;
  QDomElement otherRoot = again.createElement("Root");
  again.appendChild(otherRoot);
  xSaveProject rewritten("/nowhere", "p", 3);
  WriteDentureRecord(again, otherRoot, read, &rewritten);
  EXPECT_EQ(again.toString(), doc.toString());
  EXPECT_EQ(rewritten.GetData(), saved.GetData());

  const std::vector<xMeshLabel*> removed = denture.RemoveReducedCrowns();
  ASSERT_EQ(removed.size(), 0u) << "the crown was never added to the document";
  EXPECT_TRUE(denture.GetReducedCrownIds().isEmpty());
  EXPECT_EQ(denture.GetFinalizedDenture()->GetNumberOfPoints(), 0);
  ASSERT_EQ(base->GetMesh()->GetNumberOfPoints(), before->GetNumberOfPoints());
  ASSERT_EQ(base->GetMesh()->GetNumberOfPolys(), before->GetNumberOfPolys());
  double worst = 0;
  for (vtkIdType i = 0; i < before->GetNumberOfPoints(); ++i) {
    double a[3], b[3];
    before->GetPoint(i, a);
    base->GetMesh()->GetPoint(i, b);
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
  }
  EXPECT_LT(worst, 1e-5) << "the base as it was";
  // A second revert has nothing to give back and leaves the base alone.
  EXPECT_TRUE(denture.RemoveReducedCrowns().empty());
  EXPECT_EQ(base->GetMesh()->GetNumberOfPolys(), before->GetNumberOfPolys());
}

// The insertion direction tilted 60 degrees towards +x: the minimal-thickness surface is carried
// along it, so it runs round the ball's shadow on the -x side (from the silhouette 30 degrees
// from the top on) at the minimal thickness.  A small tooth on that surface, 2.4 mm off the ball
// and far from its plain distance, crosses it and is reduced.
TEST_F(FinishFixture, TheMinimalThicknessIsCarriedAlongTheInsertionDirection) {
  const double tilt = 60 * M_PI / 180, d[3] = {std::sin(tilt), 0, std::cos(tilt)};
  model->SetUndercutDir(d);
  ASSERT_NE(MakeBase(), nullptr) << denture.GetLastMessage().toStdString();
  const double minimal = denture.GetParameters().MinDentureThickness + denture.GetParameters().Offset +
                         denture.GetParameters().TeethOffset;
  // The silhouette point, 5 mm on along the shadow, then out of it by the minimal thickness.
  const double edge[3] = {-volumetest::kRadius * 0.5, 0, volumetest::kRadius * std::sqrt(0.75)};
  const double out[3] = {-0.5, 0, std::sqrt(0.75)};
  double centre[3];
  for (int k = 0; k < 3; ++k) centre[k] = edge[k] - 5.0 * d[k] + minimal * out[k];
  ASSERT_GT(std::sqrt(vtkMath::Dot(centre, centre)), volumetest::kRadius + minimal + 1.0) << "far from the ball";
  teeth.push_back(std::make_unique<xToothInfo>(3, 7, "", 0));
  teeth.back()->SetId(37);
  auto shadowed = std::make_shared<xMeshLabel>(QStringLiteral("Tooth 37"), 5, runtime.document->NextObjectId(),
                                               ToothBall(centre[0], centre[2], 0.3), false);
  runtime.document->AddObject(shadowed, false);
  objects.insert(37, shadowed->GetId());

  denture.FinalizeDenture();
  EXPECT_TRUE(denture.GetReducedCrownIds().contains(37)) << "the tooth in the shadow crosses the surface "
                                                         << denture.GetLastMessage().toStdString();
}

// With coping: the coped denture comes first (kind 80), the base with the teeth's stumps cut out,
// and the revert hands it back for deleting.
TEST_F(FinishFixture, CopingMakesTheCopedDentureFirst) {
  xMeshLabel* base = MakeBase();
  ASSERT_NE(base, nullptr);
  xDentureParameters values = denture.GetParameters();
  values.ToothReductionCoping = true;
  denture.SetParameters(values);
  const double plainVolume = Volume(base->GetMesh());
  const std::vector<std::shared_ptr<xMeshLabel>> made = denture.FinalizeDenture();
  ASSERT_EQ(made.size(), 2u) << denture.GetLastMessage().toStdString();
  EXPECT_EQ(made[0]->GetKind(), xDenture::kCopedKind);
  EXPECT_EQ(denture.GetDentureCopedId(), made[0]->GetId());
  EXPECT_EQ(made[1]->GetKind(), xDenture::kReducedCrownKind);
  EXPECT_EQ(OpenOrSharedEdges(made[0]->GetMesh()), 0);
  EXPECT_LT(Volume(made[0]->GetMesh()), plainVolume - 1.0) << "the stumps are cut out";
  runtime.document->AddObject(made[0], false);
  const std::vector<xMeshLabel*> removed = denture.RemoveReducedCrowns();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], made[0].get());
  EXPECT_EQ(denture.GetDentureCopedId(), -1);
}

// The coped denture's stump: each tooth grown by the teeth's clearance and carried out along its
// insertion direction, then drawn on 10 mm beyond it. Over a thick slab standing in for the base
// round tooth 35 (the tooth wholly inside it, the slab 2 mm higher than the tooth), the socket
// is that body: open at the slab's top, as wide as the tooth and its clearance all the way out,
// the slab under the tooth and beside the socket kept, the rest of the slab untouched; for a
// tilted insertion direction the socket leans with it.
TEST_F(FinishFixture, TheCopingsStumpIsTheToothCarriedOutAlongItsInsertionDirection) {
  xMeshLabel* base = MakeBase();
  ASSERT_NE(base, nullptr) << denture.GetLastMessage().toStdString();
  objects.remove(36);
  vtkNew<vtkCubeSource> box;
  box->SetBounds(-0.5, 6.0, -3.0, 3.0, 6.6, 11.5);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(box->GetOutputPort());
  vtkNew<vtkLinearSubdivisionFilter> finer;
  finer->SetInputConnection(triangles->GetOutputPort());
  finer->SetNumberOfSubdivisions(3);
  finer->Update();
  vtkNew<vtkPolyData> slab;
  slab->DeepCopy(finer->GetOutput());
  xDentureParameters values = denture.GetParameters();
  values.ToothReductionCoping = true;
  denture.SetParameters(values);
  const double e = values.TeethOffset, toothRadius = 1.0, centre[3] = {2.5, 0.0, 8.5};

  struct Case {
    const char* name;
    double tiltDegrees;  // the insertion direction turned from +z towards +x
  };
  for (const Case& c : {Case{"upright", 0.0}, Case{"tilted", 20.0}}) {
    SCOPED_TRACE(c.name);
    denture.RemoveReducedCrowns();
    base->SetMesh(slab, true);
    const double tilt = c.tiltDegrees * M_PI / 180, up[3] = {std::sin(tilt), 0, std::cos(tilt)};
    toothLabels[1]->SetUndercutDir(up);
    const std::vector<std::shared_ptr<xMeshLabel>> made = denture.FinalizeDenture();
    ASSERT_EQ(made.size(), 1u) << "the coped denture alone " << denture.GetLastMessage().toStdString();
    xMeshLabel* coped = made[0].get();
    EXPECT_EQ(coped->GetKind(), xDenture::kCopedKind);
    EXPECT_EQ(denture.GetDentureCopedId(), coped->GetId());
    vtkNew<vtkPolyData> body;
    coped->GetWorldMesh(body);
    ASSERT_EQ(OpenOrSharedEdges(body), 0) << "closed";

    // Along the tooth's axis on the insertion direction: s from the centre, r across it.
    const auto at = [&](double s, double r) {
      return std::array<double, 3>{centre[0] + s * up[0] + r * up[2], 0.0, centre[2] + s * up[2] - r * up[0]};
    };
    vtkNew<vtkPoints> probes;
    const std::vector<std::pair<std::array<double, 3>, bool>> expected = {
        {at(0.0, 0.0), false},                            // the tooth itself
        {at(1.8, 0.0), false},                            // just beyond the tooth
        {at(2.6 / std::cos(tilt), 0.0), false},           // beyond it, 2.6 mm out, under the slab's top
        {at(2.0, toothRadius + e - 0.1), false},          // inside the socket's wall
        {at(2.0, toothRadius + e + 0.15), true},          // beside the socket
        {at(2.0, -(toothRadius + e + 0.15)), true},       // on its other side
        {at(-(toothRadius + e + 0.25), 0.0), true},       // under the tooth
        {{5.5, 2.5, 7.5}, true},                          // the slab far off
    };
    for (const auto& probe : expected) probes->InsertNextPoint(probe.first.data());
    vtkNew<vtkPolyData> points;
    points->SetPoints(probes);
    vtkNew<vtkSelectEnclosedPoints> inside;
    inside->SetInputData(points);
    inside->SetSurfaceData(body);
    inside->SetTolerance(1e-6);
    inside->Update();
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(inside->IsInside(vtkIdType(i)) != 0, expected[i].second)
          << "probe " << i << " at " << expected[i].first[0] << ", " << expected[i].first[2];
    // What goes: the lower half of the grown tooth and the column over it out to the slab's top.
    const double r = toothRadius + e, height = 11.5 - centre[2];
    const double column = M_PI * r * r * height / std::cos(tilt), cap = 2.0 / 3.0 * M_PI * r * r * r;
    EXPECT_NEAR(Volume(slab) - Volume(body), column + cap, 0.08 * (column + cap));
  }
}

// The digital waxup's merge: the teeth by ascending number, then the base, in one closed mesh
// of kind 8 named after the teeth.
TEST_F(FinishFixture, TheMergeUnitesTheTeethAndTheBase) {
  EXPECT_EQ(denture.MergeGingiva(true), nullptr) << "no base";
  xMeshLabel* base = MakeBase();
  ASSERT_NE(base, nullptr);
  const std::shared_ptr<xMeshLabel> merged = denture.MergeGingiva(true);
  ASSERT_NE(merged, nullptr) << denture.GetLastMessage().toStdString();
  EXPECT_EQ(merged->GetKind(), xDenture::kMergedKind);
  EXPECT_EQ(merged->GetName(), "Tooth 35-Tooth 36");
  EXPECT_EQ(OpenOrSharedEdges(merged->GetMesh()), 0);
  const double parts = Volume(base->GetMesh()) + Volume(toothLabels[0]->GetMesh()) + Volume(toothLabels[1]->GetMesh());
  EXPECT_LT(Volume(merged->GetMesh()), parts - 0.5) << "the teeth sink into the base: the overlaps count once";
  EXPECT_GT(Volume(merged->GetMesh()), Volume(base->GetMesh()));
  objects.clear();
  EXPECT_EQ(denture.MergeGingiva(true), nullptr) << "no teeth";
}

TEST_F(FinishFixture, NoFinishWithoutProvidersBaseOrVolume) {
  EXPECT_TRUE(denture.FinalizeDenture().empty()) << "no base";
  xMeshLabel* base = MakeBase();
  ASSERT_NE(base, nullptr);
  const vtkIdType points = base->GetMesh()->GetNumberOfPoints();
  denture.TeethProvider = nullptr;
  EXPECT_TRUE(denture.FinalizeDenture().empty());
  EXPECT_FALSE(denture.CreateGingiva());
  EXPECT_FALSE(denture.AttachGingiva());
  EXPECT_EQ(base->GetMesh()->GetNumberOfPoints(), points);
  EXPECT_EQ(denture.GetFinalizedDenture()->GetNumberOfPoints(), 0);

  // A tooth with a hole fails its boolean: the finish names it and changes nothing.
  denture.TeethProvider = [this] {
    std::vector<xToothInfo*> list;
    for (const auto& tooth : teeth) list.push_back(tooth.get());
    return list;
  };
  vtkNew<vtkPolyData> holed;
  holed->DeepCopy(toothLabels[0]->GetMesh());
  holed->DeleteCell(0);
  holed->RemoveDeletedCells();
  toothLabels[0]->SetMesh(holed, false);
  EXPECT_TRUE(denture.FinalizeDenture().empty());
  EXPECT_TRUE(denture.GetLastMessage().contains("36")) << denture.GetLastMessage().toStdString();
  EXPECT_EQ(base->GetMesh()->GetNumberOfPoints(), points) << "the base as it was";
  EXPECT_EQ(denture.GetFinalizedDenture()->GetNumberOfPoints(), 0);
  EXPECT_TRUE(denture.GetReducedCrownIds().isEmpty());
}

TEST_F(FinishFixture, ACollarIsAClosedCapOverTheMarginLineGoingOutAndDown) {
  denture.SetParameters(xDentureParameters{});
  vtkNew<vtkPoints> circle;
  for (int i = 0; i < 60; ++i) {
    const double a = 2 * M_PI * i / 60;
    circle->InsertNextPoint(3 * std::cos(a), 3 * std::sin(a), 1.0);
  }
  const float up[3] = {0, 0, 1};
  vtkNew<vtkPolyData> open, closed;
  ASSERT_TRUE(denture.BuildGingivaCollar(circle, up, 1.f, open, false));
  EXPECT_EQ(open->GetNumberOfPoints(), 1 + 125 * 25);
  EXPECT_EQ(open->GetNumberOfPolys(), 6125);
  EXPECT_EQ(OpenOrSharedEdges(open), 125) << "open only along its far rim";
  ASSERT_TRUE(denture.BuildGingivaCollar(circle, up, 1.f, closed, true));
  EXPECT_EQ(closed->GetNumberOfPolys(), 6250);
  EXPECT_EQ(OpenOrSharedEdges(closed), 0);
  double bounds[6];
  open->GetBounds(bounds);
  const xDentureParameters p;
  EXPECT_NEAR(bounds[1], 3 + 1.5 * p.GingivaExtension, 0.1) << "the widest loop reaches 1.5 x the extension";
  EXPECT_NEAR(bounds[4], 1 - 2 * p.GingivaThickness, 0.1) << "the far rim lies twice the thickness down";
  vtkNew<vtkPolyData> body;
  ASSERT_TRUE(denture.BuildToothCollar(circle, up, 1.f, body));
  EXPECT_EQ(OpenOrSharedEdges(body), 0) << "carried down and closed";
  body->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], 1 - 2 * p.GingivaThickness - 10, 0.1);
  vtkNew<vtkPoints> two;
  two->InsertNextPoint(0, 0, 0);
  two->InsertNextPoint(1, 0, 0);
  EXPECT_FALSE(denture.BuildGingivaCollar(two, up, 1.f, open, false));
  EXPECT_EQ(open->GetNumberOfPoints(), 0);
}

TEST_F(FinishFixture, TheGrowthTakesOutsideVoxelsNearTheCollarsInCoveredRowsFromTheSeeds) {
  // A row of 6 voxels along x in each of 2 rows; the base level 1.
  ASSERT_NE(MakeBase(), nullptr);
  denture.SetMaxOffset(1.0f);
  vtkImageData* mask = denture.GetVolumeMask();
  mask->Initialize();
  mask->SetDimensions(1, 2, 1);
  mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  static_cast<unsigned char*>(mask->GetScalarPointer())[0] = 1;
  static_cast<unsigned char*>(mask->GetScalarPointer())[1] = 0;
  const auto image = [](std::vector<double> values) {
    auto out = vtkSmartPointer<vtkImageData>::New();
    out->SetDimensions(6, 2, 1);
    out->AllocateScalars(VTK_DOUBLE, 1);
    std::copy(values.begin(), values.end(), static_cast<double*>(out->GetScalarPointer()));
    return out;
  };
  // Row 0: base values (a = value - 1) and collar distances g; row 1 (uncovered) alike.
  auto base = image({0.5, 1.3, 1.4, 2.0, 4.0, 5.0, /**/ 3, 3, 3, 3, 3, 3});
  auto gingiva = image({0, 0.02, 1.0, 0.1, 2.5, 0.0, /**/ 0, 0, 0, 0, 0, 0});
  vtkNew<vtkPoints> seeds;
  seeds->InsertNextPoint(1.4, 0.4, 0);  // rounds to (1, 0, 0)
  seeds->InsertNextPoint(20, 0, 0);     // outside: nothing
  EXPECT_EQ(denture.GrowGingiva(base, gingiva, seeds), 3);
  const auto* b = static_cast<const double*>(base->GetScalarPointer());
  EXPECT_DOUBLE_EQ(b[0], 0.5) << "inside the base: not taken";
  EXPECT_NEAR(b[1], 1.0 + 0.02 - 0.35, 1e-12) << "a 0.3, g 0.02 <= a - 0.25: c = g, both near: less 0.35";
  EXPECT_NEAR(b[2], 1.0 + 0.4, 1e-12) << "a 0.4 <= 1.5 and g 1.0 > a - 0.25: c = a";
  EXPECT_NEAR(b[3], 1.0 + 0.1, 1e-12) << "a 1.0, g 0.1: c = g";
  EXPECT_DOUBLE_EQ(b[4], 4.0) << "beyond the collars' reach: the growth stops";
  EXPECT_DOUBLE_EQ(b[5], 5.0) << "behind it: never reached";
  for (int i = 6; i < 12; ++i) EXPECT_DOUBLE_EQ(b[i], 3.0) << "an uncovered row stays";
  vtkNew<vtkPoints> none;
  none->InsertNextPoint(-3, 0, 0);
  EXPECT_EQ(denture.GrowGingiva(base, gingiva, none), 0);
}

TEST_F(FinishFixture, TheCervicalLinesAreClosedLoopsOnTheTeethAndGoAgain) {
  ASSERT_TRUE(denture.AttachGingiva());
  for (int i = 0; i < 2; ++i) {
    const xMarginLine* line = teeth[size_t(i)]->FindMarginLine(0);
    ASSERT_NE(line, nullptr);
    vtkPolyData* mesh = line->GetLine();
    ASSERT_GT(mesh->GetNumberOfPoints(), 30);
    ASSERT_EQ(mesh->GetNumberOfLines(), 1);
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetLines()->InitTraversal();
    mesh->GetLines()->GetNextCell(count, ids);
    EXPECT_EQ(count, mesh->GetNumberOfPoints() + 1);
    EXPECT_EQ(ids[0], ids[count - 1]) << "closed";
    double a[3], b[3];
    mesh->GetPoint(0, a);
    mesh->GetPoint(1, b);
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 0.1, 0.02);
    // On the tooth, round its widest part seen along the insertion direction.
    const double centre[2][3] = {{-2.5, 0, 7.4}, {2.5, 0, 8.5}};
    const double radius[2] = {1.5, 1.0};
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(a, centre[i])), radius[i], 0.15);
  }
  const float up[3] = {0, 0, 1};
  for (int i = 0; i < 2; ++i) {
    vtkNew<vtkPolyData> collar;
    ASSERT_TRUE(denture.BuildToothCollar(teeth[size_t(i)]->GetMarginLine(0)->GetLine()->GetPoints(), up, 1.f, collar));
    EXPECT_EQ(OpenOrSharedEdges(collar), 0) << "the collar round tooth " << i << " is closed";
  }
  denture.ClearTeethMarginLines();
  EXPECT_EQ(teeth[0]->FindMarginLine(0), nullptr);
  EXPECT_EQ(teeth[1]->FindMarginLine(0), nullptr);
}

TEST_F(FinishFixture, TheGingivaGrowsTheBaseRoundTheTeethAndUpdateBaseMeshTakesItBack) {
  xMeshLabel* base = MakeBase();
  ASSERT_NE(base, nullptr);
  const vtkIdType plainPoints = base->GetMesh()->GetNumberOfPoints();
  const double plainVolume = Volume(base->GetMesh());
  EXPECT_FALSE(denture.CreateGingiva()) << "no cervical lines yet";
  EXPECT_FALSE(denture.GetLastMessage().isEmpty());
  ASSERT_TRUE(denture.AttachGingiva());
  ASSERT_TRUE(denture.CreateGingiva()) << denture.GetLastMessage().toStdString();
  EXPECT_EQ(OpenOrSharedEdges(base->GetMesh()), 0) << "closed";
  EXPECT_GT(Volume(base->GetMesh()), plainVolume + 0.5) << "grown round the teeth";
  ASSERT_TRUE(denture.UpdateBaseMesh());
  EXPECT_EQ(base->GetMesh()->GetNumberOfPoints(), plainPoints);
  EXPECT_NEAR(Volume(base->GetMesh()), plainVolume, 1e-6);
}

// Neighbouring teeth whose collars overlap (tooth 35 moved next to tooth 36, 0.7 mm apart, its
// guide end still above the base): the collars are united by the boolean and the gingiva grows
// round both as one body.
TEST_F(FinishFixture, OverlappingCollarsAreUnitedAndTheGingivaGrowsRoundBoth) {
  toothLabels[1]->SetMesh(ToothBall(0.3, 9.0, 1.0), true);
  xMeshLabel* base = MakeBase();
  ASSERT_NE(base, nullptr);
  const double plainVolume = Volume(base->GetMesh());
  ASSERT_TRUE(denture.AttachGingiva());
  ASSERT_TRUE(denture.CreateGingiva()) << denture.GetLastMessage().toStdString();
  EXPECT_EQ(OpenOrSharedEdges(base->GetMesh()), 0) << "closed";
  EXPECT_GT(Volume(base->GetMesh()), plainVolume + 0.5) << "grown round the teeth";
}

// The denture workflow: Next from "Teeth Insert Direction" draws the cervical lines, from
// "Gingival Attachment" grows the gingiva, from "Finalize" adds the reduced crown to the document;
// Back from "Freeform" deletes it and gives the base back, from "Gingigva Freeform" takes the
// plain base again and from "Gingival Attachment" clears the lines.
TEST_F(FinishFixture, TheWorkflowStepsRunTheGingivaAndTheFinishAndBackUndoesThem) {
  xDentureReconstruction record;
  ChooseTheTwoTeeth(record);
  std::vector<xToothInfo*> jaw = record.GetTeethOfJaw(0);
  ASSERT_EQ(jaw.size(), 2u);
  ASSERT_TRUE(record.CreateDentureBase(0, [] {
    xDentureParameters values;
    values.Thickness = 2.0f;
    return values;
  }(), Outline()));
  xDenture* lower = record.GetDenture(0);
  xMeshLabel* base = lower->GetDentureBase();
  base->SetName("Base");
  const vtkIdType plainPolys = base->GetMesh()->GetNumberOfPolys();
  // The object tree: the jaw's model and base, then each tooth in arch order.
  const std::string plain = "Mandible: Model Base | 36: Tooth 36 | 35: Tooth 35";
  EXPECT_EQ(GroupsText(record), plain);
  QStringList told;
  runtime.document->ask = [&told](const QString& text, const QString&, const bool&) {
    told << text;
    return QMessageBox::Ok;
  };

  record.SetWizardStep(4);
  record.NextStep(0);
  for (xToothInfo* tooth : jaw) EXPECT_TRUE(tooth->FindMarginLine(0)) << tooth->GetFDIName().toStdString();
  record.NextStep(0);
  EXPECT_NE(base->GetMesh()->GetNumberOfPolys(), plainPolys) << "the gingiva grew";
  record.NextStep(0);
  const size_t withoutCrowns = runtime.document->GetObjects().size();
  record.NextStep(0);
  EXPECT_EQ(record.GetWizardStep(), 8);
  EXPECT_EQ(runtime.document->GetObjects().size(), withoutCrowns + 1) << "the reduced crown";
  EXPECT_EQ(lower->GetReducedCrownIds().size(), 1);
  EXPECT_TRUE(told.isEmpty()) << told.join("; ").toStdString();
  EXPECT_EQ(GroupsText(record), "Mandible: Model Base | 36: Tooth 36 Tooth 36 Reduced | 35: Tooth 35")
      << "the reduced crown stands with its tooth";

  record.PreviousStep();
  EXPECT_EQ(runtime.document->GetObjects().size(), withoutCrowns);
  EXPECT_EQ(GroupsText(record), plain);
  EXPECT_TRUE(lower->GetReducedCrownIds().isEmpty());
  record.PreviousStep();
  record.PreviousStep();
  EXPECT_EQ(base->GetMesh()->GetNumberOfPolys(), plainPolys) << "the plain base again";
  record.PreviousStep();
  EXPECT_EQ(record.GetWizardStep(), 4);
  for (xToothInfo* tooth : jaw) EXPECT_FALSE(tooth->FindMarginLine(0));
}

// A finish that fails (a tooth with a hole fails its boolean) keeps the workflow at "Finalize"
// with the reason told and nothing added or changed; once the tooth is whole, Next finishes and
// goes on to "Freeform".
TEST_F(FinishFixture, AFailedFinishKeepsTheWorkflowAtFinalize) {
  xDentureReconstruction record;
  ChooseTheTwoTeeth(record);
  xDentureParameters values;
  values.Thickness = 2.0f;
  ASSERT_TRUE(record.CreateDentureBase(0, values, Outline()));
  xDenture* lower = record.GetDenture(0);
  xMeshLabel* base = lower->GetDentureBase();
  const vtkIdType basePolys = base->GetMesh()->GetNumberOfPolys();
  QStringList told;
  runtime.document->ask = [&told](const QString& text, const QString&, const bool&) {
    told << text;
    return QMessageBox::Ok;
  };
  vtkNew<vtkPolyData> whole, holed;
  whole->DeepCopy(toothLabels[0]->GetMesh());
  holed->DeepCopy(whole);
  holed->DeleteCell(0);
  holed->RemoveDeletedCells();
  toothLabels[0]->SetMesh(holed, false);
  const size_t objectsBefore = runtime.document->GetObjects().size();

  TestLog log;
  record.SetWizardStep(7);
  record.NextStep(0);
  EXPECT_EQ(record.GetWizardStep(), 7) << "still at Finalize";
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains("36")) << told[0].toStdString();
  EXPECT_TRUE(log.Text().contains("not closed")) << "the boolean's reason is logged: " << log.Text().toStdString();
  EXPECT_EQ(runtime.document->GetObjects().size(), objectsBefore);
  EXPECT_EQ(base->GetMesh()->GetNumberOfPolys(), basePolys) << "the base as it was";
  EXPECT_EQ(lower->GetFinalizedDenture()->GetNumberOfPoints(), 0);
  EXPECT_TRUE(lower->GetReducedCrownIds().isEmpty());

  told.clear();
  toothLabels[0]->SetMesh(whole, false);
  record.NextStep(0);
  EXPECT_EQ(record.GetWizardStep(), 8);
  EXPECT_TRUE(told.isEmpty()) << told.join("; ").toStdString();
  EXPECT_EQ(runtime.document->GetObjects().size(), objectsBefore + 1) << "the reduced crown";
  EXPECT_GT(lower->GetFinalizedDenture()->GetNumberOfPoints(), 0);
}

// A tooth sunk wholly into the jaw model (as teeth placed upside down on a jaw end up) never
// crosses the minimal-thickness surface: the finish reduces nothing for it and would only hollow
// the base out, so Next from "Finalize" stays there and names the tooth; put back on the ridge,
// it is reduced and the workflow goes on.
TEST_F(FinishFixture, AToothSunkIntoTheModelKeepsTheWorkflowAtFinalizeAndIsNamed) {
  xDentureReconstruction record;
  ChooseTheTwoTeeth(record);
  xDentureParameters values;
  values.Thickness = 2.0f;
  ASSERT_TRUE(record.CreateDentureBase(0, values, Outline()));
  xDenture* lower = record.GetDenture(0);
  xMeshLabel* base = lower->GetDentureBase();
  const vtkIdType basePolys = base->GetMesh()->GetNumberOfPolys();
  QStringList told;
  runtime.document->ask = [&told](const QString& text, const QString&, const bool&) {
    told << text;
    return QMessageBox::Ok;
  };
  vtkNew<vtkPolyData> standing;
  standing->DeepCopy(toothLabels[0]->GetMesh());
  toothLabels[0]->SetMesh(ToothBall(-1.0, 3.5, 1.5), false);
  const size_t objectsBefore = runtime.document->GetObjects().size();

  record.SetWizardStep(7);
  record.NextStep(0);
  EXPECT_EQ(record.GetWizardStep(), 7) << "still at Finalize";
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith("Tooth 36 lies inside the jaw model")) << told[0].toStdString();
  EXPECT_FALSE(told[0].contains("35")) << "the tooth standing in the base is not named";
  EXPECT_EQ(runtime.document->GetObjects().size(), objectsBefore);
  EXPECT_EQ(base->GetMesh()->GetNumberOfPolys(), basePolys) << "the base as it was";
  EXPECT_EQ(lower->GetFinalizedDenture()->GetNumberOfPoints(), 0);
  EXPECT_TRUE(lower->GetReducedCrownIds().isEmpty());

  told.clear();
  toothLabels[0]->SetMesh(standing, false);
  record.NextStep(0);
  EXPECT_EQ(record.GetWizardStep(), 8);
  EXPECT_TRUE(told.isEmpty()) << told.join("; ").toStdString();
  EXPECT_EQ(lower->GetReducedCrownIds().size(), 1);
}
