// The cavity bottom record on a dome-shaped tooth with a bowl cavity: construction by jaw, the
// undercut frame and the model cut along the margin loop, the segmentation of the natural crown,
// the library crown fitted back from a known similarity, its adaptation onto the bottom's rim,
// the element written and read back (well-formed by xmllint), the bottom surfaces, records
// worked on in parallel, and bad input left unchanged.
#include "../../../core/tests/TestLog.h"
#include "CavityToothFixture.h"

#include "xCavityBottom.h"
#include "xInlayOnlayReconstruction.h"
#include "xLoadProject.h"
#include "xSaveProject.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkFeatureEdges.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMassProperties.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

using cavitytest::CavityToothFixture;

struct CavityBottomTest : ::testing::Test, CavityToothFixture {
  // The library crown placed in the world by a known similarity away from the natural crown.
  std::shared_ptr<xMeshLabel> AddCrown(xCavityBottom& bottom, vtkMatrix4x4* placement) {
    auto crown = std::make_shared<xMeshLabel>(QStringLiteral("36"), 1, runtime.document->NextObjectId(),
                                              cavitytest::LibraryCrown(), false);
    crown->SetTransform(placement);
    runtime.document->AddObject(crown, false);
    bottom.SetCrownId(crown->GetId());
    return crown;
  }
  // The cavity surface as the created bottom (kind 86): its rim is the margin loop.
  void AddCreatedBottom(xCavityBottom& bottom) {
    auto created = std::make_shared<xMeshLabel>(QStringLiteral("36"), 86, runtime.document->NextObjectId(),
                                                cavitytest::CavitySurface(), false);
    runtime.document->AddObject(created, false);
    bottom.SetCreatedId(created->GetId());
  }
};

double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

// The largest distance of the mesh's points (those passing keep) from the surface.
template <typename Keep>
double LargestDistance(vtkPolyData* points, vtkPolyData* surface, Keep keep) {
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(surface);
  double worst = 0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    if (keep(p)) worst = std::max(worst, std::abs(distance->EvaluateFunction(p)));
  }
  return worst;
}

vtkSmartPointer<vtkMatrix4x4> Similarity(double degrees, double scale, const double shift[3]) {
  vtkNew<vtkTransform> t;
  t->PostMultiply();
  t->Scale(scale, scale, scale);
  t->RotateX(degrees);
  t->RotateY(-degrees / 2);
  t->Translate(shift);
  auto m = vtkSmartPointer<vtkMatrix4x4>::New();
  m->DeepCopy(t->GetMatrix());
  return m;
}

}  // namespace

TEST_F(CavityBottomTest, ConstructionFollowsTheJawAndTheResetsEmptyTheRecord) {
  struct Case {
    int quadrant;
    double z;
  };
  for (const Case c : {Case{3, 1.0}, Case{2, -1.0}}) {
    SCOPED_TRACE(c.quadrant);
    xToothInfo other(c.quadrant, 6, QString(), 0);
    xCavityBottom bottom(model->GetId(), &other);
    EXPECT_EQ(bottom.ModelId, model->GetId());
    EXPECT_EQ(bottom.GetCavityLabel()->GetKind(), 3);
    EXPECT_EQ(bottom.GetCavityLabel()->GetName(), other.GetFDIName());
    double dir[3];
    bottom.GetCavityLabel()->GetUndercutDir(dir);
    EXPECT_DOUBLE_EQ(dir[2], c.z);
    EXPECT_EQ(bottom.IsMaxilla(), c.quadrant < 3);
    EXPECT_FALSE(bottom.HasBottomMeshes());
    EXPECT_EQ(bottom.GetSegmentedCrownScalars(), nullptr);
  }
  xCavityBottom loading(nullptr);
  EXPECT_EQ(loading.ModelId, -1);
  EXPECT_FALSE(loading.IsMaxilla());
}

TEST_F(CavityBottomTest, TheUndercutFrameTurnsTheDirectionOntoMinusXAndCutsAtTheMargin) {
  xCavityBottom bottom(model->GetId(), &tooth);
  ASSERT_TRUE(bottom.PrepareUndercut());
  // The frame maps the undercut frame to the world: the undercut direction (+z for the lower
  // jaw) comes from -X.
  double minusX[3] = {-1, 0, 0}, world[3];
  bottom.GetUndercutTransform()->TransformVector(minusX, world);
  EXPECT_NEAR(world[0], 0, 1e-6);
  EXPECT_NEAR(world[1], 0, 1e-6);
  EXPECT_NEAR(world[2], 1, 1e-6);

  // The inside part is the cavity, the outside part a band of about 2 mm round it.
  const double cavityArea = Area(tooth.GetMarginLine(0)->GetMarginMesh());
  EXPECT_NEAR(Area(bottom.GetUndercutBottomMesh()), cavityArea, 0.05 * cavityArea);
  vtkNew<vtkPolyData> band;
  band->DeepCopy(bottom.GetUndercutOffsetMesh());
  vtkNew<vtkTransformPolyDataFilter> toWorld;
  toWorld->SetInputData(band);
  toWorld->SetTransform(bottom.GetUndercutTransform());
  toWorld->Update();
  double bounds[6];
  toWorld->GetOutput()->GetBounds(bounds);
  // (2 mm along the sloping dome from a rim drawn on the 0.25 mm grid)
  EXPECT_NEAR(bounds[1], cavitytest::kCavityRadius + 1.75, 0.25);
  EXPECT_NEAR(bounds[0], -cavitytest::kCavityRadius - 1.75, 0.25);
  // The inside point lies about 1 mm in from the rim.
  double inside[3];
  const double frameInside[3] = {bottom.ClosestInsidePt[0], bottom.ClosestInsidePt[1], bottom.ClosestInsidePt[2]};
  bottom.GetUndercutTransform()->TransformPoint(frameInside, inside);
  EXPECT_NEAR(std::hypot(inside[0], inside[1]), cavitytest::kCavityRadius - 1.0, 0.3);

  bottom.ClearUndercut();
  EXPECT_EQ(bottom.GetUndercutBottomMesh()->GetNumberOfPoints(), 0);
  EXPECT_TRUE(bottom.GetUndercutTransform()->GetMatrix()->IsIdentity());
}

TEST_F(CavityBottomTest, BadInputLeavesTheRecordUnprepared) {
  // No model in the document.
  xCavityBottom orphan(12345, &tooth);
  EXPECT_FALSE(orphan.PrepareUndercut());
  EXPECT_FALSE(orphan.SegmentCrown());
  EXPECT_EQ(orphan.GetSegmentedCrown()->GetNumberOfPoints(), 0);
  // No margin loop: the tooth has an empty margin line.
  xToothInfo bare(3, 7, QString(), 0);
  xCavityBottom unmarked(model->GetId(), &bare);
  EXPECT_FALSE(unmarked.PrepareUndercut());
  EXPECT_EQ(unmarked.GetUndercutBottomMesh()->GetNumberOfPoints(), 0);
  // An empty model.
  auto empty = std::make_shared<xMeshLabel>(QStringLiteral("Empty"), 0, runtime.document->NextObjectId(),
                                            nullptr, false);
  runtime.document->AddObject(empty, false);
  xCavityBottom hollow(empty->GetId(), &tooth);
  EXPECT_FALSE(hollow.PrepareUndercut());
  // Without segmentation nothing is placed or adapted.
  xCavityBottom plain(model->GetId(), &tooth);
  const double none[3] = {0, 0, 0};
  auto crown = AddCrown(plain, Similarity(0, 1, none));
  EXPECT_FALSE(plain.RefineCrownPlacement());
  EXPECT_TRUE(crown->GetTransform()->GetMatrix()->IsIdentity());
  EXPECT_EQ(plain.ICPCrownCenter[0], 0.0);
  EXPECT_FALSE(plain.PrepareCrownMerge(0.8f, 0.05f, 0));
  EXPECT_EQ(plain.CrownMergeMesh->GetNumberOfPoints(), 0);
}

TEST_F(CavityBottomTest, TheSegmentedCrownMarksTheCavityAndTheCrownIsFittedAndAdapted) {
  xCavityBottom bottom(model->GetId(), &tooth);
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  vtkIntArray* labels = bottom.GetSegmentedCrownScalars();
  ASSERT_NE(labels, nullptr);
  vtkPolyData* segmented = bottom.GetSegmentedCrown();
  ASSERT_EQ(labels->GetNumberOfTuples(), segmented->GetNumberOfPoints());
  // Points on the cavity surface carry 4, the dome around it 2.
  vtkNew<vtkImplicitPolyDataDistance> cavity;
  cavity->SetInput(tooth.GetMarginLine(0)->GetMarginMesh());
  int onCavity = 0, cavityLabelled = 0, crownLabelled = 0, ring = 0;
  for (vtkIdType i = 0; i < segmented->GetNumberOfPoints(); ++i) {
    double p[3];
    segmented->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]);
    if (std::abs(cavity->EvaluateFunction(p)) < 0.005 && r < cavitytest::kCavityRadius - 0.3) {
      ++onCavity;
      cavityLabelled += labels->GetValue(i) == xCavityBottom::kCavityLabel;
    }
    if (r > 2.5 && r < 4.0) {
      ++ring;
      crownLabelled += labels->GetValue(i) == xCavityBottom::kNaturalCrownLabel;
    }
  }
  ASSERT_GT(onCavity, 20);
  EXPECT_EQ(cavityLabelled, onCavity);
  EXPECT_GT(crownLabelled, 0.75 * ring) << crownLabelled << " of " << ring;
  ASSERT_NE(tooth.GetMarginLine(0)->GetAnnotationOrigin(), nullptr);

  // The crown placed 0.8 mm off, turned by 4 degrees and 3 % too large comes back onto the
  // natural crown (away from the cavity, where the library crown has no hollow).
  const double shift[3] = {0.5, -0.4, 0.8};
  auto crown = AddCrown(bottom, Similarity(4, 1.03, shift));
  ASSERT_TRUE(bottom.RefineCrownPlacement());
  vtkNew<vtkPolyData> placed;
  crown->GetWorldMesh(placed);
  const auto awayFromCavity = [](const double* p) {
    const double r = std::hypot(p[0], p[1]);
    return r > 2.6 && r < 4.0;
  };
  EXPECT_LT(LargestDistance(placed, model->GetMesh(), awayFromCavity), 0.05);
  EXPECT_NEAR(bottom.ICPCrownDirection[2], 1.0, 1e-3);
  EXPECT_DOUBLE_EQ(bottom.CrownDirection[2], 1.0);

  // Adapted: the crown's rim lies on the bottom's rim, the crown above the cavity stays.
  AddCreatedBottom(bottom);
  ASSERT_TRUE(bottom.PrepareCrownMerge(0.8f, 0.05f, 0));
  vtkPolyData* merged = bottom.CrownMergeMesh;
  ASSERT_GT(merged->GetNumberOfPolys(), 0);
  vtkNew<vtkFeatureEdges> rims;
  rims->SetInputData(merged);
  rims->BoundaryEdgesOn();
  rims->FeatureEdgesOff();
  rims->NonManifoldEdgesOff();
  rims->ManifoldEdgesOff();
  rims->Update();
  ASSERT_GT(rims->GetOutput()->GetNumberOfPoints(), 10);
  // Every rim point lies on the bottom's rim: on the bottom surface, within 1e-4.
  EXPECT_LT(LargestDistance(rims->GetOutput(), cavitytest::CavitySurface(), [](const double*) { return true; }),
            1e-4);
  // The part kept is the crown over the cavity, bent only a little off the fitted crown.
  EXPECT_LT(LargestDistance(merged, placed, [](const double*) { return true; }), 0.2);
  double b[6];
  merged->GetBounds(b);
  EXPECT_LT(std::max(std::abs(b[0]), std::abs(b[1])), cavitytest::kCavityRadius + 0.2);

  // Moved 5.1 mm from its fitted place: merged as it stands.
  vtkNew<vtkMatrix4x4> away;
  away->SetElement(0, 3, 5.1);
  crown->ConcatenateTransform(away, 2);
  EXPECT_FALSE(bottom.PrepareCrownMerge(0.8f, 0.05f, 0));
  vtkNew<vtkPolyData> world;
  crown->GetWorldMesh(world);
  ASSERT_EQ(bottom.CrownMergeMesh->GetNumberOfPoints(), world->GetNumberOfPoints());
  double p[3], q[3];
  bottom.CrownMergeMesh->GetPoint(7, p);
  world->GetPoint(7, q);
  EXPECT_DOUBLE_EQ(p[0], q[0]);
}

TEST_F(CavityBottomTest, TheElementReadsBackAndDamagedLabelsFail) {
  xCavityBottom bottom(model->GetId(), &tooth);
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  bottom.ICPCrownCenter[1] = 2.5;
  const auto write = [](xCavityBottom& record, QDomDocument& doc, xSaveProject& save) {
    QDomElement root = doc.createElement("Root");
    doc.appendChild(root);
    return record.WriteData(doc, root, &save);
  };
  QDomDocument first;
  xSaveProject saved("/nowhere", "p", 3);
  QDomElement element = write(bottom, first, saved);
  EXPECT_EQ(element.tagName(), "CavityBottom");
  const QDomElement scalars = element.firstChildElement("SegmentedCrownScalars");
  ASSERT_FALSE(scalars.isNull());
  EXPECT_EQ(scalars.attribute("NumberOfTuples").toLongLong(), bottom.GetSegmentedCrown()->GetNumberOfPoints());

  // Well-formed for an outside reader.
  QTemporaryDir folder;
  const QString path = folder.filePath("cavity.xml");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(first.toByteArray());
  }
  QProcess lint;
  lint.start("xmllint", {"--noout", path});
  ASSERT_TRUE(lint.waitForFinished(30000));
  EXPECT_EQ(lint.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(saved.GetData());
  xCavityBottom read(&tooth);
  ASSERT_TRUE(read.ReadData(element, &load));
  EXPECT_EQ(read.ModelId, bottom.ModelId);
  EXPECT_DOUBLE_EQ(read.ICPCrownCenter[1], 2.5);
  EXPECT_FLOAT_EQ(read.ClosestInsidePt[2], bottom.ClosestInsidePt[2]);
  ASSERT_NE(read.GetSegmentedCrownScalars(), nullptr);
  EXPECT_EQ(read.GetSegmentedCrownScalars()->GetValue(3), bottom.GetSegmentedCrownScalars()->GetValue(3));
  EXPECT_EQ(read.GetSegmentedCrown()->GetNumberOfPoints(), bottom.GetSegmentedCrown()->GetNumberOfPoints());
  EXPECT_EQ(read.GetUndercutBottomMesh()->GetNumberOfPolys(), bottom.GetUndercutBottomMesh()->GetNumberOfPolys());
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(read.GetUndercutTransform()->GetMatrix()->GetElement(i / 4, i % 4),
                bottom.GetUndercutTransform()->GetMatrix()->GetElement(i / 4, i % 4), 1e-12);
  QDomDocument second;
  xSaveProject again("/nowhere", "p", 3);
  write(read, second, again);
  EXPECT_EQ(second.toString(), first.toString());

  // The tuple count: 0 leaves no labels; negative, not a number or disagreeing with the stored
  // block fails; an offset past the data gives all-zero labels.
  struct Case {
    const char* tuples;
    std::int64_t offset;  // -1: the written one
    bool reads;
    int labels;  // -1: no array
  };
  const std::int64_t past = saved.GetData().size() + 100;
  for (const Case c : {Case{"0", -1, true, -1}, Case{"-3", -1, false, -1}, Case{"x", -1, false, -1},
                       Case{"5", -1, false, -1}, Case{"5", past, true, 5}}) {
    SCOPED_TRACE(c.tuples);
    QDomDocument doc;
    QDomElement root = doc.createElement("Root");
    doc.appendChild(root);
    QDomElement damaged = root.appendChild(doc.importNode(element, true)).toElement();
    QDomElement labelElement = damaged.firstChildElement("SegmentedCrownScalars");
    labelElement.setAttribute("NumberOfTuples", c.tuples);
    if (c.offset >= 0) {
      damaged.removeChild(labelElement);
      xSerialize::WriteArray64(doc, damaged, "SegmentedCrownScalars", &c.offset, 1)
          .setAttribute("NumberOfTuples", c.tuples);
    }
    xCavityBottom other(&tooth);
    EXPECT_EQ(other.ReadData(damaged, &load), c.reads);
    if (c.labels < 0) {
      EXPECT_EQ(other.GetSegmentedCrownScalars(), nullptr);
    } else {
      ASSERT_NE(other.GetSegmentedCrownScalars(), nullptr);
      EXPECT_EQ(other.GetSegmentedCrownScalars()->GetNumberOfTuples(), c.labels);
      for (int i = 0; i < c.labels; ++i) EXPECT_EQ(other.GetSegmentedCrownScalars()->GetValue(i), 0);
    }
  }
}

TEST_F(CavityBottomTest, ExtractSegmentsAndTheMergedCrownLabel) {
  xCavityBottom bottom(model->GetId(), &tooth);
  ASSERT_TRUE(bottom.PrepareUndercut());
  ASSERT_TRUE(bottom.SegmentCrown());
  vtkNew<vtkPolyData> cavityPart;
  bottom.ExtractSegments(cavityPart, {xCavityBottom::kCavityLabel});
  const double cavityArea = Area(tooth.GetMarginLine(0)->GetMarginMesh());
  EXPECT_NEAR(Area(cavityPart), cavityArea, 0.15 * cavityArea);
  EXPECT_EQ(bottom.GetSegmentedCrown()->GetPointData()->GetArray("SegmentedCrownScalars"), nullptr);

  // Without a created label no merged crown; with one a kind 5 copy under a new id, and the
  // second time the existing merged label takes the mesh.
  EXPECT_EQ(bottom.CreateMergedCrown(), nullptr);
  AddCreatedBottom(bottom);
  bottom.CrownMergeMesh->DeepCopy(cavitytest::LibraryCrown());
  auto merged = bottom.CreateMergedCrown();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetKind(), 5);
  EXPECT_NE(merged->GetId(), bottom.CreatedId);
  EXPECT_EQ(merged->GetNumberOfPoints(), bottom.CrownMergeMesh->GetNumberOfPoints());
  runtime.document->AddObject(merged, false);
  bottom.SetMergedId(merged->GetId());
  bottom.CrownMergeMesh->DeepCopy(cavitytest::CavitySurface());
  EXPECT_EQ(bottom.CreateMergedCrown(), nullptr);
  EXPECT_EQ(merged->GetNumberOfPoints(), bottom.CrownMergeMesh->GetNumberOfPoints());

  bottom.ClearSegmentation();
  EXPECT_EQ(bottom.GetSegmentedCrownScalars(), nullptr);
  EXPECT_EQ(tooth.GetMarginLine(0)->GetAnnotationOrigin(), nullptr);
}

TEST_F(CavityBottomTest, TheInlayOnlayReconstructionHoldsOneBottomPerPreparedTooth) {
  xInlayOnlayReconstruction reconstruction;
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(3, 6, QString(), 0));
  teeth.push_back(std::make_unique<xToothInfo>(3, 5, QString(), 1));
  teeth.front()->GetMarginLine(0)->GetMarginMesh()->DeepCopy(cavitytest::CavitySurface());
  teeth.front()->GetMarginLine(0)->SetLinePoints(cavitytest::RimOf(cavitytest::CavitySurface()));
  reconstruction.AddTeeth(std::move(teeth));
  reconstruction.CreateCavityBottoms(-1);
  EXPECT_TRUE(reconstruction.GetCavityBottoms().empty());
  reconstruction.CreateCavityBottoms(model->GetId());
  ASSERT_EQ(reconstruction.GetCavityBottoms().size(), 1u);
  const auto& entry = *reconstruction.GetCavityBottoms().begin();
  EXPECT_EQ(entry.second->GetTooth()->GetNumber(), 6);
  ASSERT_TRUE(entry.second->PrepareUndercut());

  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  xSaveProject saved("/nowhere", "p", 3);
  const QDomElement element = reconstruction.WriteData(doc, root, &saved);
  const QDomElement list = element.firstChildElement("CavityBottoms");
  ASSERT_FALSE(list.isNull());
  EXPECT_EQ(list.attribute("Count"), "1");
  EXPECT_EQ(list.firstChildElement("CavityBottom").attribute("Key"), QString::number(entry.first));

  xLoadProject load("/nowhere", "p", 3);
  load.SetDataBytes(saved.GetData());
  xInlayOnlayReconstruction read;
  ASSERT_TRUE(read.ReadChildren(element, &load));
  ASSERT_EQ(read.GetCavityBottoms().size(), 1u);
  xCavityBottom* back = read.FindCavityBottom(entry.first);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ModelId, model->GetId());
  EXPECT_EQ(back->GetUndercutBottomMesh()->GetNumberOfPolys(),
            entry.second->GetUndercutBottomMesh()->GetNumberOfPolys());
  EXPECT_EQ(back->GetTooth()->GetNumber(), 6);

  // Without bottoms no element.
  reconstruction.DeleteCavityBottoms();
  QDomDocument empty;
  QDomElement emptyRoot = empty.createElement("Root");
  empty.appendChild(emptyRoot);
  xSaveProject none("/nowhere", "p", 3);
  EXPECT_TRUE(reconstruction.WriteData(empty, emptyRoot, &none).firstChildElement("CavityBottoms").isNull());
}

TEST_F(CavityBottomTest, TheBottomKeepsTheGapInsideAndHugsTheMargin) {
  xCavityBottom bottom(model->GetId(), &tooth);
  xCavityBottomParameters parameters;
  EXPECT_FALSE(bottom.FinalizeBottom(parameters));  // no preprocessing yet
  EXPECT_FALSE(bottom.BuildBorderBand(xCavityBorderParameters()));
  ASSERT_TRUE(bottom.PrepareUndercut());
  parameters.NoGapWidth = 0.3f;
  parameters.Gap = 0.06f;
  ASSERT_TRUE(bottom.FinalizeBottom(parameters));
  vtkPolyData* core = bottom.GetBottomCoreMesh();
  ASSERT_GT(core->GetNumberOfPolys(), 0);
  vtkNew<vtkImplicitPolyDataDistance> cavity;
  cavity->SetInput(tooth.GetMarginLine(0)->GetMarginMesh());
  double inner = 0, outer = 0;
  int innerCount = 0, outerCount = 0;
  for (vtkIdType i = 0; i < core->GetNumberOfPoints(); ++i) {
    double p[3];
    core->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]), d = std::abs(cavity->EvaluateFunction(p));
    if (r < 1.0) inner += d, ++innerCount;
    if (r > 1.5) outer = std::max(outer, d), ++outerCount;
  }
  ASSERT_GT(innerCount, 10);
  ASSERT_GT(outerCount, 10);
  // The gap inside (within the 0.08 mm voxels' accuracy), the margin offset along the rim.
  EXPECT_NEAR(inner / innerCount, 0.06, 0.01);
  EXPECT_LT(outer, 0.02);
  EXPECT_FALSE(bottom.HasBottomMeshes());

  xCavityBorderParameters border;
  border.HorizontalOffset = 0.2f;
  border.Angle = 0.5f;
  border.AngledLength = 0.3f;
  ASSERT_TRUE(bottom.BuildBorderBand(border));
  EXPECT_TRUE(bottom.HasBottomMeshes());

  // The label shows at the same place whatever the library tooth's frame.
  const double shift[3] = {1, 2, 3};
  for (vtkSmartPointer<vtkMatrix4x4> placement : {vtkSmartPointer<vtkMatrix4x4>(), Similarity(10, 1, shift)}) {
    vtkNew<vtkTransform> frame;
    if (placement) frame->SetMatrix(placement);
    auto label = bottom.CreateBottomLabel(placement ? frame.Get() : nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetKind(), 86);
    EXPECT_EQ(label->GetName(), "36");
    if (!placement) {
      EXPECT_TRUE(label->GetTransform()->GetMatrix()->IsIdentity());
    }
    vtkNew<vtkPolyData> world;
    label->GetWorldMesh(world);
    double a[6], b[6];
    world->GetBounds(a);
    core->GetBounds(b);
    EXPECT_NEAR(a[4], b[4], 0.05);
    EXPECT_GT(a[1], b[1] - 0.05);
  }
  // The minimal thickness: about the thickness over the bottom inside, on it at the margin.
  EXPECT_EQ(bottom.FinalizeMinimalThickness(nullptr, 0.0f), nullptr);
  auto thick = bottom.FinalizeMinimalThickness(nullptr, 0.5f);
  ASSERT_NE(thick, nullptr);
  EXPECT_EQ(thick->GetKind(), 4);
  vtkNew<vtkPolyData> shell;
  thick->GetWorldMesh(shell);
  ASSERT_GT(shell->GetNumberOfPolys(), 0);
  double centre = 0, rim = 0;
  int centreCount = 0;
  for (vtkIdType i = 0; i < shell->GetNumberOfPoints(); ++i) {
    double p[3];
    shell->GetPoint(i, p);
    const double r = std::hypot(p[0], p[1]), d = std::abs(cavity->EvaluateFunction(p));
    if (r < 0.8) centre += d, ++centreCount;
    if (r > 1.7) rim = std::max(rim, d);
  }
  ASSERT_GT(centreCount, 5);
  EXPECT_NEAR(centre / centreCount, 0.06 + 0.5, 0.05);
  EXPECT_LT(rim, 0.25);

  bottom.ClearWorkMeshes();
  EXPECT_FALSE(bottom.HasBottomMeshes());
  EXPECT_EQ(bottom.FinalizeMinimalThickness(nullptr, 0.5f), nullptr);
  EXPECT_EQ(bottom.CreateBottomLabel(nullptr), nullptr);
}

TEST_F(CavityBottomTest, RecordsPreparedAndSegmentedInParallelMatchOneAtATime) {
  // Each record reads the shared model and writes only its own members and its tooth's line.
  constexpr int kRecords = 6;
  std::vector<std::unique_ptr<xToothInfo>> teeth;
  std::vector<std::unique_ptr<xCavityBottom>> parallel, serial;
  for (int k = 0; k < 2 * kRecords; ++k) {
    teeth.push_back(std::make_unique<xToothInfo>(3, k % 8 + 1, QString(), 0));
    teeth.back()->GetMarginLine(0)->GetMarginMesh()->DeepCopy(cavitytest::CavitySurface());
    teeth.back()->GetMarginLine(0)->SetLinePoints(cavitytest::RimOf(cavitytest::CavitySurface()));
    (k < kRecords ? parallel : serial).push_back(std::make_unique<xCavityBottom>(model->GetId(), teeth.back().get()));
  }
  for (auto& record : serial) {
    ASSERT_TRUE(record->PrepareUndercut());
    ASSERT_TRUE(record->SegmentCrown());
  }
  std::vector<int> prepared(kRecords, 0), segmented(kRecords, 0);
  // One thread per record, as the step's tasks run them.
  const auto inParallel = [&](auto work) {
    std::vector<std::thread> workers;
    for (int k = 0; k < kRecords; ++k) workers.emplace_back(work, std::size_t(k));
    for (auto& worker : workers) worker.join();
  };
  inParallel([&](std::size_t k) { prepared[k] = parallel[k]->PrepareUndercut(); });
  inParallel([&](std::size_t k) { segmented[k] = parallel[k]->SegmentCrown(); });
  const auto cavityCount = [](const xCavityBottom& record) {
    int count = 0;
    for (vtkIdType i = 0; i < record.GetSegmentedCrownScalars()->GetNumberOfTuples(); ++i)
      count += record.GetSegmentedCrownScalars()->GetValue(i) == xCavityBottom::kCavityLabel;
    return count;
  };
  for (int k = 0; k < kRecords; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(prepared[std::size_t(k)] && segmented[std::size_t(k)]);
    const xCavityBottom& a = *parallel[std::size_t(k)];
    const xCavityBottom& b = *serial[std::size_t(k)];
    EXPECT_EQ(a.GetUndercutBottomMesh()->GetNumberOfPolys(), b.GetUndercutBottomMesh()->GetNumberOfPolys());
    EXPECT_EQ(a.GetUndercutOffsetMesh()->GetNumberOfPolys(), b.GetUndercutOffsetMesh()->GetNumberOfPolys());
    EXPECT_EQ(a.GetSegmentedCrown()->GetNumberOfPoints(), b.GetSegmentedCrown()->GetNumberOfPoints());
    ASSERT_NE(a.GetSegmentedCrownScalars(), nullptr);
    EXPECT_EQ(cavityCount(a), cavityCount(b));
    // The inside point may be any of the points 1 mm in (the tooth is round): the same distance
    // from the frame's centre.
    const auto norm = [](const float* p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); };
    EXPECT_NEAR(norm(a.ClosestInsidePt), norm(b.ClosestInsidePt), 1e-3);
  }
}

TEST_F(CavityBottomTest, AnticipatedMillingLeavesASmoothBowlsBottomInPlace) {
  // The tool works along sharp edges: over the smooth bowl the bottom stays where the plain gap
  // put it, and the margin strip and core are still made.  The bottom says that it was not
  // milled, with the reason, instead of passing for milled.
  TestLog log;
  xCavityBottomParameters parameters;
  parameters.NoGapWidth = 0.3f;
  parameters.Gap = 0.06f;
  const auto meanInnerOffset = [&](const xCavityBottomParameters& p) {
    xCavityBottom bottom(model->GetId(), &tooth);
    EXPECT_TRUE(bottom.PrepareUndercut());
    EXPECT_TRUE(bottom.FinalizeBottom(p));
    EXPECT_EQ(bottom.GetMilling(),
              p.AnticipateMilling ? xCavityBottom::Milling::NothingToMill : xCavityBottom::Milling::NotAsked);
    EXPECT_EQ(bottom.GetMillingPositions(), 0);
    vtkNew<vtkImplicitPolyDataDistance> cavity;
    cavity->SetInput(tooth.GetMarginLine(0)->GetMarginMesh());
    double sum = 0;
    int count = 0;
    vtkPolyData* core = bottom.GetBottomCoreMesh();
    for (vtkIdType i = 0; i < core->GetNumberOfPoints(); ++i) {
      double p3[3];
      core->GetPoint(i, p3);
      if (std::hypot(p3[0], p3[1]) < 1.0) sum += std::abs(cavity->EvaluateFunction(p3)), ++count;
    }
    return count ? sum / count : -1.0;
  };
  const double plain = meanInnerOffset(parameters);
  parameters.AnticipateMilling = true;
  parameters.ToolDiameter = 3.0f;
  const double milled = meanInnerOffset(parameters);
  ASSERT_GT(plain, 0);
  ASSERT_GT(milled, 0);
  EXPECT_NEAR(milled, plain, 0.005);
  EXPECT_TRUE(log.Text().contains("CavityBottom: tooth 36: the milling tool finds no edge it cannot follow (0 tool "
                                  "positions); the bottom is not milled"));
}
