// The bar of kind 16 over its parametric abutments: made once and laid through the abutments'
// mid-height points, turned into the document's "Bar" object and taken away again, the merged
// bar as the record's result, and the record's "BarMergedId" and "Bar" through write and read.

#include "BarAbutmentSites.h"
#include "MessageSink.h"
#include "x3DMeshRepresentation.h"

#include "MeshChecks.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QMessageBox>

#include <vtkCell.h>
#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <limits>

using barsites::Sites;

namespace {

// Collects what the record tells the user instead of showing it.
struct Told {
  std::vector<QString> texts;
  vl::MessageSink previous;
  Told() {
    previous = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      texts.push_back(r.text);
      return int(QMessageBox::Ok);
    });
  }
  ~Told() { vl::SetMessageSink(previous); }
};

QDomElement Written(xBarCustomAbutmentReconstruction& record, QDomDocument& doc) {
  QDomElement root = doc.createElement("Reconstructions");
  doc.appendChild(root);
  return record.WriteData(doc, root, nullptr);
}

}  // namespace

TEST(BarCustomAbutment, EnsureBarLaysOneBarThroughTheAbutmentsAndOnlyOnce) {
  vltest::App();
  Sites f;
  xBarCustomAbutmentReconstruction& r = f.record;
  r.EnsureBar(false);
  EXPECT_EQ(r.GetBar(), nullptr) << "nothing is made unless asked";
  r.EnsureBar(true);
  xBar<xAbutmentParametric>* bar = r.GetBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->ControlPoints.size(), 5u) << "three abutments and an extension at either end";
  EXPECT_EQ(bar->NumOfInitControlPts, 5);
  EXPECT_EQ(bar->GetCrossSections().size(), 5u);
  EXPECT_NEAR(bar->Axis[2], 1.f, 1e-5f) << "the abutments' common insertion direction";
  std::vector<xAbutmentParametric*> supports;
  for (const auto& entry : r.Abutments) supports.push_back(entry.second.get());
  ASSERT_EQ(bar->GetPillars(), supports) << "the abutments in ascending tooth Id";
  for (size_t i = 0; i < 3; ++i) {
    double mid[3];
    supports[i]->GetMidHeightPoint(mid);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(bar->ControlPoints[i + 1][size_t(k)], mid[k], 1e-4) << i;
  }
  // The ends reach the bottom ring's radius plus 2 mm out along the row.
  const double reach0 = supports.front()->GetBottomRadius() + 2.0, reach1 = supports.back()->GetBottomRadius() + 2.0;
  EXPECT_NEAR(bar->ControlPoints[0][0], bar->ControlPoints[1][0] - reach0, 1e-3);
  EXPECT_NEAR(bar->ControlPoints[4][0], bar->ControlPoints[3][0] + reach1, 1e-3);
  EXPECT_GT(bar->GetBarPolyData()->GetNumberOfCells(), 0) << "the set-up sweeps the bar";

  // Again with a bar: the provider is installed anew, the user's points stay.
  bar->ControlPoints[2][2] += 1.5f;
  const auto edited = bar->ControlPoints;
  r.EnsureBar(true);
  EXPECT_EQ(r.GetBar(), bar);
  EXPECT_EQ(bar->ControlPoints, edited);
  EXPECT_EQ(bar->GetPillars(), supports);
  // The bar tools reach it through the bar interface.
  EXPECT_EQ(static_cast<xIBarReconstruction&>(r).GetBar(), static_cast<xIBar*>(bar));
}

// Abutments -> bar path -> section -> the "Bar" object, judged against a gum surface: the bar's
// section is centred on each abutment's mid height, its major diameter along the insertion
// direction and its minor one across the row, with no offset to the gum.  On abutments shorter
// than the section's height the bar's floor therefore reaches below the abutments' foot, by half
// the difference; lifting the control points along the axis is how the bar is raised.
TEST(BarCustomAbutment, TheBarSectionIsCentredOnTheAbutmentsMidHeightAndReachesTheGumOnlyByItsHeight) {
  vltest::App();
  struct Case {
    const char* what;
    std::int32_t shape;
    float major, minor, lift;
  };
  const Case cases[] = {
      {"default square", xParametricCrossSection::Square, 5.f, 3.f, 0.f},
      {"ellipse", xParametricCrossSection::Ellipse, 4.f, 2.f, 0.f},
      {"square lifted along the axis", xParametricCrossSection::Square, 5.f, 3.f, 1.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sites f;
    xBarCustomAbutmentReconstruction& r = f.record;
    r.EnsureBar(true);
    xBar<xAbutmentParametric>* bar = r.GetBar();
    ASSERT_NE(bar, nullptr);
    xParametricCrossSection section;
    section.SetMajorDiameter(c.major);
    section.SetMinorDiameter(c.minor);
    section.SetShape(c.shape);
    for (auto& p : bar->ControlPoints) p[2] += c.lift;
    bar->SetCrossSectionForAll(section);
    ASSERT_TRUE(r.CreateBarMesh());
    vtkNew<vtkPolyData> barWorld;
    f.Find(bar->BarId)->GetWorldMesh(barWorld);

    // The gum where the abutments leave it: a surface through their working meshes' foot.
    double foot = std::numeric_limits<double>::max(), mid[3] = {0, 0, 0};
    for (const auto& entry : r.Abutments) {
      vtkPolyData* work = entry.second->GetWorkMesh();
      ASSERT_NE(work, nullptr);
      foot = std::min(foot, work->GetBounds()[4]);
    }
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(-20, -10, foot);
    plane->SetPoint1(20, -10, foot);
    plane->SetPoint2(-20, 10, foot);
    plane->SetResolution(40, 20);
    plane->Update();
    vtkNew<vtkImplicitPolyDataDistance> gum;
    gum->SetInput(plane->GetOutput());

    for (const auto& entry : r.Abutments) {
      entry.second->GetMidHeightPoint(mid);
      double low = 1e9, high = -1e9, wide = 0, deepest = 1e9;
      for (vtkIdType i = 0; i < barWorld->GetNumberOfPoints(); ++i) {
        double p[3];
        barWorld->GetPoint(i, p);
        if (std::abs(p[0] - mid[0]) > 0.3) continue;
        low = std::min(low, p[2]);
        high = std::max(high, p[2]);
        wide = std::max(wide, std::abs(p[1] - mid[1]));
        deepest = std::min(deepest, gum->EvaluateFunction(p));  // negative below the gum
      }
      const double centre = mid[2] + c.lift;
      EXPECT_NEAR(low, centre - 0.5 * c.major, 0.05) << entry.first << ": the major diameter runs along the axis";
      EXPECT_NEAR(high, centre + 0.5 * c.major, 0.05) << entry.first;
      EXPECT_NEAR(wide, 0.5 * c.minor, 0.05) << entry.first << ": the minor diameter runs across the row";
      // Signed height of the bar's floor over the gum: the section's half height from the centre.
      EXPECT_NEAR(deepest, centre - 0.5 * c.major - foot, 0.05) << entry.first;
    }
  }
}

TEST(BarCustomAbutment, TheBarObjectAndTheMergedBarComeAndGoWithTheirIds) {
  vltest::App();
  Sites f;
  xBarCustomAbutmentReconstruction& r = f.record;
  EXPECT_FALSE(r.CreateBarMesh()) << "no bar yet";
  EXPECT_TRUE(r.MergeBar()) << "without the bar object the merge does nothing";
  EXPECT_EQ(r.GetBarMergedId(), -1);
  r.EnsureBar(true);
  ASSERT_TRUE(r.CreateBarMesh());
  xMeshLabel* barLabel = f.Find(r.GetBar()->BarId);
  ASSERT_NE(barLabel, nullptr);
  EXPECT_EQ(barLabel->GetKind(), 56);
  EXPECT_EQ(barLabel->GetName(), QStringLiteral("Bar"));
  EXPECT_FALSE(r.HasResult());

  ASSERT_TRUE(r.MergeBar());
  xMeshLabel* merged = f.Find(r.GetBarMergedId());
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetKind(), 83);
  EXPECT_EQ(merged->GetName(), QStringLiteral("Bar Merged"));
  EXPECT_NE(merged->GetId(), barLabel->GetId());
  EXPECT_TRUE(r.HasResult()) << "the merged bar is the result";
  EXPECT_EQ(r.GetResultMeshes(), std::vector<xMeshLabel*>{merged});
  // The posts joined the bar: the merged mesh reaches their feet (z = -1) and beyond the bar.
  vtkNew<vtkPolyData> barWorld, mergedWorld;
  barLabel->GetWorldMesh(barWorld);
  merged->GetWorldMesh(mergedWorld);
  EXPECT_NEAR(mergedWorld->GetBounds()[4], std::min(barWorld->GetBounds()[4], -1.0), 1e-3) << "the posts' feet";
  EXPECT_NEAR(mergedWorld->GetBounds()[5], std::max(barWorld->GetBounds()[5], 5.0), 1e-3) << "the posts' tops";

  const int mergedId = r.GetBarMergedId(), barId = r.GetBar()->BarId;
  r.DeleteMergedBar();
  EXPECT_EQ(r.GetBarMergedId(), -1);
  EXPECT_EQ(f.Find(mergedId), nullptr);
  EXPECT_FALSE(r.HasResult());
  r.DeleteBarMesh();
  EXPECT_EQ(r.GetBar()->BarId, -1);
  EXPECT_EQ(f.Find(barId), nullptr);
  r.GetBar()->AddAttachment(std::make_shared<xBarAttachment>());
  r.ClearBarAttachments();
  EXPECT_TRUE(r.GetBar()->Attachments.empty());
  std::vector<std::unique_ptr<x3DMeshRepresentation>> shown;
  r.GetBarRepresentation(shown);
  r.GetAbutmentRepresentations(shown);
  EXPECT_EQ(shown.size(), 4u) << "the bar and the three abutments for the panel";
  r.DeleteBar();
  EXPECT_EQ(r.GetBar(), nullptr);
  shown.clear();
  r.GetBarRepresentation(shown);
  EXPECT_TRUE(shown.empty());

  // A bar of 0.4 mm has no mesh: no object is made.
  r.EnsureBar(true);
  r.GetBar()->ControlPoints = {{{0.f, 0.f, 2.f}}, {{0.4f, 0.f, 2.f}}};
  r.GetBar()->SetCrossSectionForAll(xParametricCrossSection::MakeCircle(2.f));
  const size_t objects = f.runtime.document->GetObjects().size();
  EXPECT_FALSE(r.CreateBarMesh());
  EXPECT_EQ(f.runtime.document->GetObjects().size(), objects);
  EXPECT_EQ(r.GetBar()->BarId, -1);
}

namespace {

// The middle post losing its last faces: it encloses nothing.
vtkSmartPointer<vtkPolyData> OpenPost(vtkPolyData* mesh) {
  vtkNew<vtkCellArray> kept;
  for (vtkIdType c = 0; c + 4 < mesh->GetNumberOfPolys(); ++c) kept->InsertNextCell(mesh->GetCell(c)->GetPointIds());
  auto open = vtkSmartPointer<vtkPolyData>::New();
  open->SetPoints(mesh->GetPoints());
  open->SetPolys(kept);
  return open;
}

// The middle post with a point of its top rim pulled down through its foot: closed, one part, but
// partly inside out, as an abutment joined through its bottom's walls is.
vtkSmartPointer<vtkPolyData> PiercedPost(vtkPolyData* mesh) {
  auto pierced = vtkSmartPointer<vtkPolyData>::New();
  pierced->DeepCopy(mesh);
  vtkIdType top = 0;
  for (vtkIdType i = 0; i < pierced->GetNumberOfPoints(); ++i)
    if (pierced->GetPoint(i)[2] > pierced->GetPoint(top)[2] + 1e-9) top = i;
  double p[3];
  pierced->GetPoint(top, p);
  pierced->GetPoints()->SetPoint(top, p[0] * 0.1, p[1] * 0.1, -3.0);
  pierced->GetPoints()->Modified();
  return pierced;
}

}  // namespace

// A post the merge cannot join leaves its tooth out of the merged bar, and the user hears which
// tooth and why in the merge's words, not the boolean's "second mesh"; the other posts are merged.
TEST(BarCustomAbutment, AFailedBooleanIsToldByToothAndTheMergeGoesOnWithoutIt) {
  vltest::App();
  struct Case {
    const char* name;
    int shape;  // 0 open, 1 pierced, 2 no displayed mesh at all
    const char* why;
  };
  const QString lead = QStringLiteral("Bar Merge: tooth 35 has no abutment in the merged bar: ");
  for (const Case& c : {Case{"open", 0, "its abutment is not closed."},
                        Case{"pierced", 1, "its abutment intersects itself."},
                        Case{"no mesh", 2, "its abutment has no mesh."}}) {
    SCOPED_TRACE(c.name);
    Told told;
    Sites f;
    xBarCustomAbutmentReconstruction& r = f.record;
    xAbutmentParametric* middle = r.Abutments.at(barsites::kTeeth[1]).get();
    xMeshLabel* post = middle->GetAbutmentMesh();
    if (c.shape == 0) post->SetMesh(OpenPost(post->GetMesh()), false);
    if (c.shape == 1) post->SetMesh(PiercedPost(post->GetMesh()), false);
    if (c.shape == 2) middle->SetShrinkedId(-1);
    r.EnsureBar(true);
    ASSERT_TRUE(r.CreateBarMesh());
    EXPECT_FALSE(r.MergeBar());
    ASSERT_EQ(told.texts.size(), 1u);
    const QString& text = told.texts[0];
    EXPECT_TRUE(text.contains(lead + QLatin1String(c.why))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("mesh intersects"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("The second mesh"))) << text.toStdString();
    xMeshLabel* merged = f.Find(r.GetBarMergedId());
    ASSERT_NE(merged, nullptr) << "the other posts are merged all the same";
    vtkNew<vtkPolyData> world, barWorld;
    merged->GetWorldMesh(world);
    f.Find(r.GetBar()->BarId)->GetWorldMesh(barWorld);
    EXPECT_NEAR(world->GetBounds()[4], std::min(barWorld->GetBounds()[4], -1.0), 1e-3) << "the outer posts' feet";
  }
}

TEST(BarCustomAbutment, APostThatCrossesItselfIsMergedAsTheVolumeItEncloses) {
  vltest::App();
  Told told;
  Sites f;
  xBarCustomAbutmentReconstruction& r = f.record;
  // The middle post as two overlapping cylinders in one mesh: closed, but crossing itself, as an
  // abutment joined from a folded top and its bottom does.
  xMeshLabel* post = r.Abutments.at(barsites::kTeeth[1])->GetAbutmentMesh();
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(barsites::Post(barsites::kX[1]));
  both->AddInputData(barsites::Moved(barsites::Post(barsites::kX[1]), 1.0, 1.0, 0.0));
  both->Update();
  post->SetMesh(both->GetOutput(), false);
  r.EnsureBar(true);
  ASSERT_TRUE(r.CreateBarMesh());
  EXPECT_TRUE(r.MergeBar()) << (told.texts.empty() ? std::string() : told.texts[0].toStdString());
  EXPECT_TRUE(told.texts.empty());
  xMeshLabel* merged = f.Find(r.GetBarMergedId());
  ASSERT_NE(merged, nullptr);
  vtkNew<vtkPolyData> world;
  merged->GetWorldMesh(world);
  EXPECT_NEAR(world->GetBounds()[3], 1.0 + 2.5, 1e-2) << "the moved cylinder of the post is united";
  EXPECT_EQ(vltest::OpenEdgeCount(world, vltest::kWithNonManifold), 0);
}

// A merged bar that is closed but crosses itself is no solid a mill takes: the merge says so and
// names the teeth nearest to the crossings, and only those.  The bar object gets two rods through
// it beside the outer sites, left apart in one mesh; the posts are taken away so that no union
// resolves them.
TEST(BarCustomAbutment, AMergedBarThatCrossesItselfIsToldByTheTeethNearTheCrossings) {
  vltest::App();
  Told told;
  Sites f;
  xBarCustomAbutmentReconstruction& r = f.record;
  r.EnsureBar(true);
  ASSERT_TRUE(r.CreateBarMesh());
  xMeshLabel* barLabel = f.Find(r.GetBar()->BarId);
  ASSERT_NE(barLabel, nullptr);
  vtkNew<vtkAppendPolyData> crossed;
  crossed->AddInputData(barLabel->GetMesh());
  crossed->AddInputData(barsites::Post(barsites::kX[0] - 0.5, 0.8));
  crossed->AddInputData(barsites::Post(barsites::kX[2] + 0.5, 0.8));
  crossed->Update();
  barLabel->SetMesh(crossed->GetOutput(), false);
  for (const auto& entry : r.Abutments) entry.second->SetShrinkedId(-1);

  EXPECT_FALSE(r.MergeBar());
  ASSERT_EQ(told.texts.size(), 1u);
  EXPECT_TRUE(told.texts[0].contains(QStringLiteral("The merged bar crosses itself near tooth 34, 36.")))
      << told.texts[0].toStdString();
  EXPECT_NE(f.Find(r.GetBarMergedId()), nullptr) << "the merged bar stands all the same";
}

TEST(BarCustomAbutment, TheMergedIdAndTheBarSurviveWriteAndRead) {
  // Before the bar exists: "BarMergedId" is written as -1 and no "Bar".
  {
    vltest::App();
    Sites f(false);
    QDomDocument doc;
    const QDomElement element = Written(f.record, doc);
    EXPECT_EQ(element.tagName(), QStringLiteral("BarCustomAbutmentReconstruction"));
    EXPECT_FALSE(element.firstChildElement("BarMergedId").isNull());
    EXPECT_TRUE(element.firstChildElement("Bar").isNull());
    xBarCustomAbutmentReconstruction read;
    ASSERT_TRUE(read.ReadChildren(element, nullptr));
    EXPECT_EQ(read.GetBar(), nullptr);
    EXPECT_EQ(read.GetBarMergedId(), -1);
  }
  vltest::App();
  Sites f;
  xBarCustomAbutmentReconstruction& r = f.record;
  r.EnsureBar(true);
  ASSERT_TRUE(r.CreateBarMesh());
  ASSERT_TRUE(r.MergeBar());
  r.GetBar()->SetRoundedEnd(true);
  QDomDocument doc;
  const QDomElement element = Written(r, doc);
  xBarCustomAbutmentReconstruction read;
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
  EXPECT_EQ(read.GetBarMergedId(), r.GetBarMergedId());
  ASSERT_NE(read.GetBar(), nullptr);
  EXPECT_EQ(read.GetBar()->ControlPoints, r.GetBar()->ControlPoints);
  EXPECT_EQ(read.GetBar()->BarId, r.GetBar()->BarId);
  EXPECT_TRUE(read.GetBar()->GetRoundedEnd());
  EXPECT_EQ(read.GetBar()->GetBarPolyData()->GetNumberOfPoints(), r.GetBar()->GetBarPolyData()->GetNumberOfPoints())
      << "the read bar links up into its mesh";

  // A crafted id of the wrong width fails the read and leaves the id as it was.
  QDomDocument crafted;
  QDomElement e = Written(r, crafted);
  QDomElement id = e.firstChildElement("BarMergedId");
  id.removeChild(id.firstChild());
  id.appendChild(crafted.createTextNode(QStringLiteral("AAAAAAAA")));
  xBarCustomAbutmentReconstruction bad;
  EXPECT_FALSE(bad.ReadChildren(e, nullptr));
  EXPECT_EQ(bad.GetBarMergedId(), -1);
}
