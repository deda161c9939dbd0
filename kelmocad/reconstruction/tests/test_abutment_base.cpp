// The abutment base: the screw channel cut out of a box takes exactly the channel's volume and
// protects its wall; the tube and notch steps run only when set; a failing boolean keeps the body
// and tells the user and the log why; every key survives a project round trip, also inside a
// container, a second save is byte-identical, and a short Base64 value fails the read.
#include "AbutmentBaseFixture.h"
#include "RecordProjectIO.h"
#include "xAbutmentNotch.h"
#include "xPillar.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkFeatureEdges.h>
#include <vtkStaticCellLocator.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace abutmentbase;

namespace {

constexpr double kEdge = 10.0;

// The number of mask entries set.
int Protected(const xMeshLabel& label) {
  int n = 0;
  for (std::uint8_t v : label.GetProtectionMask()) n += v ? 1 : 0;
  return n;
}

// The cross-section of the pillar's channel as built (a polygon, not the circle).
double ChannelArea(xPillar& pillar) {
  vtkNew<vtkPolyData> channel;
  pillar.GetMesh(channel);
  return Volume(channel) / (channel->GetBounds()[5] - channel->GetBounds()[4]);
}

// A mesh's rim edges and its edges with more than two faces.
struct EdgeCounts {
  vtkIdType boundary = 0;
  vtkIdType nonManifold = 0;
};
EdgeCounts Edges(vtkPolyData* mesh) {
  EdgeCounts counts;
  for (const bool rim : {true, false}) {
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(mesh);
    edges->FeatureEdgesOff();
    edges->ManifoldEdgesOff();
    edges->SetBoundaryEdges(rim);
    edges->SetNonManifoldEdges(!rim);
    edges->Update();
    (rim ? counts.boundary : counts.nonManifold) = edges->GetOutput()->GetNumberOfLines();
  }
  return counts;
}

// The largest distance of a point of mesh from surface.
double FarthestFrom(vtkPolyData* mesh, vtkPolyData* surface) {
  vtkNew<vtkStaticCellLocator> locator;
  locator->SetDataSet(surface);
  locator->BuildLocator();
  double farthest = 0.0;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double nearest[3], d2 = 0.0;
    vtkIdType cell = -1;
    int sub = 0;
    locator->FindClosestPoint(mesh->GetPoint(i), nearest, cell, sub, d2);
    farthest = std::max(farthest, std::sqrt(d2));
  }
  return farthest;
}

// The longest segment of a polyline mesh.
double LongestSegment(vtkPolyData* lines) {
  double longest = 0.0;
  vtkNew<vtkIdList> ids;
  vtkCellArray* cells = lines->GetLines();
  cells->InitTraversal();
  while (cells->GetNextCell(ids)) {
    for (vtkIdType k = 0; k + 1 < ids->GetNumberOfIds(); ++k) {
      double a[3], b[3];
      lines->GetPoint(ids->GetId(k), a);
      lines->GetPoint(ids->GetId(k + 1), b);
      longest = std::max(longest, std::sqrt(vtkMath::Distance2BetweenPoints(a, b)));
    }
  }
  return longest;
}

}  // namespace

TEST(AbutmentBase, CutScrewAccessTakesTheChannelOutOfTheBoxAndProtectsItsWall) {
  Fixture f;
  PlainAbutment abutment(&f.bottom, -1);
  const int id = f.AddLabel(Box(kEdge));
  abutment.SetShrinkedId(id);
  xPillar pillar(nullptr, true);
  const double r = pillar.GetParams().SlotRadii;
  const double area = ChannelArea(pillar);
  ASSERT_NEAR(area, M_PI * r * r, 0.02 * M_PI * r * r) << "the channel is round to 2 %";

  ASSERT_TRUE(abutment.CutScrewAccess(&pillar, false));
  EXPECT_TRUE(f.Messages().empty());
  xMeshLabel* label = f.Label(id);
  vtkNew<vtkPolyData> cut;
  label->GetWorldMesh(cut);
  EXPECT_NEAR(Volume(cut), kEdge * kEdge * kEdge - area * kEdge, 1e-6 * kEdge * kEdge * kEdge);
  EXPECT_NEAR(Volume(cut), kEdge * kEdge * kEdge - M_PI * r * r * kEdge, 0.02 * M_PI * r * r * kEdge);
  // The channel's wall is held (within the tube's wall and a little more), the box's corners not.
  ASSERT_EQ(label->GetProtectionMask().size(), size_t(cut->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < cut->GetNumberOfPoints(); ++i) {
    const double* p = cut->GetPoint(i);
    const double radial = std::hypot(p[0], p[1]);
    if (radial < r + 0.1) { EXPECT_TRUE(label->GetProtectionMask()[size_t(i)]) << i; }
    if (radial > kEdge / 2) { EXPECT_FALSE(label->GetProtectionMask()[size_t(i)]) << i; }
  }
  EXPECT_EQ(abutment.CutScrewAccess(nullptr, false), false) << "no pillar: nothing to cut";
  PlainAbutment unlinked(&f.bottom, -1);
  EXPECT_FALSE(unlinked.CutScrewAccess(&pillar, false)) << "no displayed label";
}

// A body that crosses itself (two overlapping boxes in one mesh, as a top joined with its bottom
// surface and band can give) still gets its channel: it is cut as the volume it encloses.
TEST(AbutmentBase, ASelfIntersectingBodyGetsItsChannelCutFromItsVolume) {
  Fixture f;
  PlainAbutment abutment(&f.bottom, -1);
  vtkNew<vtkAppendPolyData> both;
  vtkNew<vtkTransform> shift;
  shift->Translate(3, 0, 0);
  vtkNew<vtkTransformPolyDataFilter> shifted;
  shifted->SetInputData(Box(kEdge));
  shifted->SetTransform(shift);
  shifted->Update();
  both->AddInputData(Box(kEdge));
  both->AddInputData(shifted->GetOutput());
  both->Update();
  const int id = f.AddLabel(both->GetOutput());
  abutment.SetShrinkedId(id);
  xPillar pillar(nullptr, true);
  const double area = ChannelArea(pillar);
  ASSERT_TRUE(abutment.CutScrewAccess(&pillar, false));
  EXPECT_TRUE(f.Messages().empty());
  vtkNew<vtkPolyData> cut;
  f.Label(id)->GetWorldMesh(cut);
  EXPECT_NEAR(Volume(cut), (kEdge + 3) * kEdge * kEdge - area * kEdge, 1e-3 * kEdge * kEdge * kEdge);
  EXPECT_EQ(Edges(cut).boundary, 0);
}

TEST(AbutmentBase, TheTubeAndTheNotchRunOnlyWhenSet) {
  struct Case {
    const char* name;
    float tube;
    bool pillar;
    int notch;  // -1 none, else its Subtract flag
  };
  const Case cases[] = {{"tube", 0.2f, true, -1},   {"tube off", 0.0f, true, -1}, {"no pillar", 0.2f, false, -1},
                        {"notch cut", 0.0f, false, 1}, {"notch added", 0.0f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    PlainAbutment abutment(&f.bottom, -1);
    vtkSmartPointer<vtkPolyData> box = Box(kEdge);
    abutment.GetShrinkedMesh()->DeepCopy(box);
    const int id = f.AddLabel(vtkSmartPointer<vtkPolyData>::New());
    abutment.SetShrinkedId(id);
    abutment.SetTubeThickness(c.tube);
    if (c.notch >= 0) {
      auto notch = std::make_unique<xAbutmentNotch>();
      xAbutmentNotchParameters values;
      values.Subtract = static_cast<unsigned char>(c.notch);
      notch->SetParameters(values);
      // Half in the box's side wall, half out of it.
      vtkNew<vtkTransform> place;
      place->Translate(0, kEdge / 2, 3);
      ASSERT_TRUE(notch->SetTransformMatrix(place->GetMatrix()));
      abutment.SetNotch(std::move(notch));
    }
    xPillar pillar(nullptr, true);
    ASSERT_TRUE(abutment.BuildAbutmentMesh(c.pillar ? &pillar : nullptr, false));
    EXPECT_TRUE(f.Messages().empty());
    xMeshLabel* label = f.Label(id);
    vtkNew<vtkPolyData> built;
    label->GetWorldMesh(built);
    const bool tube = c.tube > 0 && c.pillar;
    if (c.notch < 0) { EXPECT_EQ(abutment.GetNotchIntersectionCurve()->GetNumberOfPoints(), 0); }
    if (!tube && c.notch < 0) {
      EXPECT_EQ(built->GetNumberOfPolys(), box->GetNumberOfPolys()) << "the body as it was shrunk";
      EXPECT_EQ(Protected(*label), 0) << "a closed body has no rim to hold";
    }
    if (tube) {
      // The box's faces gain the tube's crossing and keep their shape, its wall is held.
      EXPECT_GT(built->GetNumberOfPoints(), box->GetNumberOfPoints());
      EXPECT_NEAR(Volume(built), Volume(box), 1e-9 * Volume(box));
      EXPECT_EQ(Edges(built).boundary + Edges(built).nonManifold, 0) << "nothing of the tube inside";
      EXPECT_GT(pillar.GetTubeBoundaryCurve()->GetNumberOfPoints(), 0) << "the tube's crossing curve";
      EXPECT_GT(Protected(*label), 0);
      EXPECT_FLOAT_EQ(pillar.GetAppliedOffset(), 0.f) << "the pillar is back at its own size";
    }
    if (c.notch >= 0) {
      EXPECT_GT(abutment.GetNotchIntersectionCurve()->GetNumberOfPoints(), 0);
      // The boolean took the notch's refined world mesh: the crossing follows its short edges
      // across the box's two large faces.
      EXPECT_LE(LongestSegment(abutment.GetNotchIntersectionCurve()), xAbutmentNotch::kWorldEdgeLength + 1e-4);
      if (c.notch == 1) { EXPECT_LT(Volume(built), Volume(box) - 0.1); }
      if (c.notch == 0) { EXPECT_GT(Volume(built), Volume(box) + 0.1); }
      EXPECT_GT(Protected(*label), 0) << "the notch's faces are held";
      abutment.RestoreShrinkedMesh();
      EXPECT_EQ(abutment.GetNotchIntersectionCurve()->GetNumberOfPoints(), 0);
      EXPECT_EQ(f.Label(id)->GetNumberOfCells(), box->GetNumberOfPolys());
    }
  }
}

TEST(AbutmentBase, AFailedBooleanKeepsTheBodyAndSaysWhy) {
  Fixture f;
  PlainAbutment abutment(&f.bottom, -1);
  // Two boxes that overlap, appended into one mesh: closed, but it crosses itself, so it is no
  // operand and both booleans fail.
  vtkSmartPointer<vtkPolyData> body = Box(kEdge);
  {
    vtkSmartPointer<vtkPolyData> second = Box(kEdge);
    vtkNew<vtkTransform> shift;
    shift->Translate(kEdge / 3, kEdge / 4, kEdge / 5);
    vtkNew<vtkPoints> moved;
    shift->TransformPoints(second->GetPoints(), moved);
    const vtkIdType offset = body->GetNumberOfPoints();
    for (vtkIdType i = 0; i < moved->GetNumberOfPoints(); ++i) body->GetPoints()->InsertNextPoint(moved->GetPoint(i));
    vtkNew<vtkIdList> ids;
    second->GetPolys()->InitTraversal();
    while (second->GetPolys()->GetNextCell(ids))
      body->GetPolys()->InsertNextCell({ids->GetId(0) + offset, ids->GetId(1) + offset, ids->GetId(2) + offset});
    body->Modified();
  }
  abutment.GetShrinkedMesh()->DeepCopy(body);
  const int id = f.AddLabel(body);
  abutment.SetShrinkedId(id);
  xPillar pillar(nullptr, true);

  EXPECT_FALSE(abutment.BuildAbutmentMesh(&pillar, false));
  EXPECT_EQ(f.Label(id)->GetNumberOfPoints(), body->GetNumberOfPoints()) << "the body kept";
  ASSERT_EQ(f.Messages().size(), 1u);
  EXPECT_EQ(f.Messages()[0].title, "Screw Access Protection");
  EXPECT_TRUE(f.Messages()[0].text.startsWith("The abutment was left as it was: the boolean failed."));
  EXPECT_TRUE(f.Messages()[0].text.contains("intersects itself")) << f.Messages()[0].text.toStdString();
  EXPECT_TRUE(f.log.Text().contains("Screw Access Protection")) << f.log.Text().toStdString();
  EXPECT_TRUE(f.log.Text().contains("intersects itself"));

  // A crossing body is cut as its volume (below); a body open at its top is no operand at all.
  vtkSmartPointer<vtkPolyData> open = Box(kEdge);
  {
    vtkNew<vtkCellArray> kept;
    vtkNew<vtkIdList> ids;
    open->GetPolys()->InitTraversal();
    while (open->GetPolys()->GetNextCell(ids)) {
      bool top = true;
      for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) top = top && open->GetPoint(ids->GetId(k))[2] > kEdge - 1e-9;
      if (!top) kept->InsertNextCell(ids);
    }
    open->SetPolys(kept);
  }
  f.Label(id)->SetMesh(open, true);
  EXPECT_FALSE(abutment.CutScrewAccess(&pillar, false));
  EXPECT_EQ(f.Label(id)->GetNumberOfPoints(), open->GetNumberOfPoints()) << "the label keeps its mesh";
  ASSERT_EQ(f.Messages().size(), 2u);
  EXPECT_EQ(f.Messages()[1].title, "Screw Access");
}

// The tube laid onto the abutment keeps its shape and its rims: an abutment top not yet joined to
// its bottom (open along its rim, as "Proceed With Crown And Bridge" builds it) takes its tube, and
// a closed body protected by its tube still takes the notch and the channel cut after it.
TEST(AbutmentBase, TheTubeKeepsTheBodysShapeSoOpenTopsTakeItAndLaterBooleansRun) {
  {
    SCOPED_TRACE("an open top");
    Fixture f;
    PlainAbutment abutment(&f.bottom, -1);
    vtkSmartPointer<vtkPolyData> dome = vltest::DomeMesh(48, 24, 4.0);
    abutment.GetShrinkedMesh()->DeepCopy(dome);
    const int id = f.AddLabel(vtkSmartPointer<vtkPolyData>::New());
    abutment.SetShrinkedId(id);
    xPillar pillar(nullptr, true);
    ASSERT_TRUE(abutment.BuildAbutmentMesh(&pillar, false));
    EXPECT_TRUE(f.Messages().empty());
    vtkNew<vtkPolyData> built;
    f.Label(id)->GetWorldMesh(built);
    EXPECT_GT(built->GetNumberOfPoints(), dome->GetNumberOfPoints()) << "the tube's crossing laid on";
    EXPECT_EQ(Edges(built).boundary, Edges(dome).boundary) << "the rim as it was, nothing of the tube or cap";
    EXPECT_EQ(Edges(built).nonManifold, 0);
    EXPECT_LT(FarthestFrom(built, dome), 1e-6) << "every point on the dome";
    EXPECT_GT(pillar.GetTubeBoundaryCurve()->GetNumberOfPoints(), 0);
    EXPECT_LT(FarthestFrom(pillar.GetTubeBoundaryCurve(), dome), 1e-6) << "the crossing lies on the top";
    EXPECT_GT(Protected(*f.Label(id)), 0) << "the wall around the channel is held";
  }
  {
    SCOPED_TRACE("a closed body with a notch, then its channel");
    Fixture f;
    PlainAbutment abutment(&f.bottom, -1);
    vtkSmartPointer<vtkPolyData> box = Box(kEdge);
    abutment.GetShrinkedMesh()->DeepCopy(box);
    const int id = f.AddLabel(vtkSmartPointer<vtkPolyData>::New());
    abutment.SetShrinkedId(id);
    auto notch = std::make_unique<xAbutmentNotch>();
    xAbutmentNotchParameters values;
    values.Subtract = 1;
    notch->SetParameters(values);
    vtkNew<vtkTransform> place;
    place->Translate(0, kEdge / 2, 3);
    ASSERT_TRUE(notch->SetTransformMatrix(place->GetMatrix()));
    abutment.SetNotch(std::move(notch));
    xPillar pillar(nullptr, true);
    ASSERT_TRUE(abutment.BuildAbutmentMesh(&pillar, false));
    EXPECT_TRUE(f.Messages().empty()) << f.Messages()[0].text.toStdString();
    vtkNew<vtkPolyData> built;
    f.Label(id)->GetWorldMesh(built);
    EXPECT_EQ(Edges(built).boundary + Edges(built).nonManifold, 0) << "closed, two faces at each edge";
    const double notched = Volume(built);
    EXPECT_LT(notched, Volume(box) - 0.1) << "the notch is cut";
    ASSERT_TRUE(abutment.CutScrewAccess(&pillar, false));
    EXPECT_TRUE(f.Messages().empty());
    vtkNew<vtkPolyData> cut;
    f.Label(id)->GetWorldMesh(cut);
    EXPECT_NEAR(Volume(cut), notched - ChannelArea(pillar) * kEdge, 1e-3 * notched) << "the channel is cut";
  }
}

TEST(AbutmentBase, EveryKeySurvivesAProjectAlsoInsideAContainer) {
  Fixture f;
  QTemporaryDir dir;
  PlainAbutment written(&f.bottom, 41);
  written.SetShrinkedId(42);
  written.SetTubeThickness(0.35f);
  const double lean[3] = {0.3, 0.1, 0.9};
  written.SetFrame(lean);
  written.GetShrinkedMesh()->DeepCopy(Box(3));
  written.GetMergedTopMesh()->DeepCopy(vltest::DomeMesh(12, 6, 2.0));
  vtkNew<vtkPoints> curvePoints;
  vtkNew<vtkCellArray> curveLines;
  const vtkIdType line[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) curvePoints->InsertNextPoint(i, 2.0 * i, 0.5);
  curveLines->InsertNextCell(3, line);
  written.GetNotchIntersectionCurve()->SetPoints(curvePoints);
  written.GetNotchIntersectionCurve()->SetLines(curveLines);
  written.GetWorkLabel()->SetMesh(vltest::SphereMesh(8, 8, 1.0), false);
  auto notch = std::make_unique<xAbutmentNotch>();
  xAbutmentNotchParameters values;
  values.Width = 2.25f;
  values.Subtract = 0;
  notch->SetParameters(values);
  written.SetNotch(std::move(notch));
  // The held notch handed in again stays the one notch.
  xAbutmentNotch* held = written.GetNotch();
  written.SetNotch(std::unique_ptr<xAbutmentNotch>(held));
  EXPECT_EQ(written.GetNotch(), held);

  auto check = [&written](const PlainAbutment& read) {
    EXPECT_EQ(read.GetScrewAccessId(), 41);
    EXPECT_EQ(read.GetShrinkedId(), 42);
    EXPECT_EQ(read.GetTubeThickness(), 0.35f);
    double a[3], b[3], c[3], d[3];
    written.GetInsDir(a);
    read.GetInsDir(b);
    written.GetInsDirPer(c);
    read.GetInsDirPer(d);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(float(a[k]), float(b[k]));
      EXPECT_EQ(float(c[k]), float(d[k]));
    }
    EXPECT_EQ(read.GetShrinkedMesh()->GetNumberOfPolys(), written.GetShrinkedMesh()->GetNumberOfPolys());
    EXPECT_EQ(read.GetMergedTopMesh()->GetNumberOfPoints(), written.GetMergedTopMesh()->GetNumberOfPoints());
    EXPECT_EQ(read.GetNotchIntersectionCurve()->GetNumberOfPoints(), 3);
    EXPECT_EQ(read.GetNotchIntersectionCurve()->GetNumberOfLines(), 1);
    ASSERT_NE(read.GetNotch(), nullptr);
    EXPECT_EQ(read.GetNotch()->GetParameters().Width, 2.25f);
    EXPECT_EQ(read.GetNotch()->GetParameters().Subtract, 0);
    ASSERT_NE(read.GetWorkLabel(), nullptr);
    EXPECT_EQ(read.GetWorkLabel()->GetName(), "Temp");
    EXPECT_EQ(read.GetWorkLabel()->GetKind(), xAbutmentBase::kShrinkedKind);
    EXPECT_EQ(read.GetWorkMesh()->GetNumberOfPoints(), written.GetWorkMesh()->GetNumberOfPoints());
  };
  {
    const SavedRecord saved = SaveRecord(written, dir.path());
    PlainAbutment read(nullptr, -1);
    ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
    check(read);
    EXPECT_FALSE(QString(saved.xml).contains("<Sizes")) << "the notch writes its own keys";
    // Saved again: the same document and the same data file, byte for byte.
    const SavedRecord again = SaveRecord(read, dir.path());
    EXPECT_EQ(again.xml, saved.xml);
    EXPECT_EQ(again.data, saved.data);
  }
  {
    // The keys one level down, in an element of another tag.
    xSaveProject project(dir.path(), "p", 3);
    QDomDocument doc;
    QDomElement root = doc.createElement("Reconstructions");
    doc.appendChild(root);
    QDomElement element = doc.createElement("PlainAbutment");
    root.appendChild(element);
    QDomElement wrapper = doc.createElement("Wrapper");
    element.appendChild(wrapper);
    written.xAbutmentBase::WriteData(doc, wrapper, &project);
    PlainAbutment read(nullptr, -1);
    ASSERT_TRUE(LoadRecord({doc.toByteArray(), project.GetData()}, dir.path(), read));
    check(read);
  }
  {
    // Without a notch and without a work label: none, and the fresh "Temp" label.
    QDomDocument doc;
    QDomElement root = doc.createElement("Reconstructions");
    doc.appendChild(root);
    PlainAbutment bare(nullptr, 7);
    const QDomElement element = bare.WriteData(doc, root, nullptr);
    EXPECT_TRUE(element.firstChildElement("AbutmentNotch").isNull());
    PlainAbutment read(nullptr, -1);
    read.SetNotch(std::make_unique<xAbutmentNotch>());
    read.ResetNotch();
    ASSERT_TRUE(read.ReadChildren(element, nullptr));
    EXPECT_EQ(read.GetScrewAccessId(), 7);
    EXPECT_EQ(read.GetNotch(), nullptr);
    EXPECT_EQ(read.GetWorkLabel()->GetName(), "Temp");
  }
  {
    // A Base64 value shorter than its field fails the read.
    QDomDocument doc;
    QDomElement element = doc.createElement("PlainAbutment");
    QDomElement id = doc.createElement("ShrinkedId");
    id.setAttribute("Size", 1);
    id.appendChild(doc.createTextNode(QByteArray("\x01\x02", 2).toBase64()));
    element.appendChild(id);
    PlainAbutment read(nullptr, -1);
    EXPECT_FALSE(read.ReadChildren(element, nullptr));
    EXPECT_EQ(read.GetShrinkedId(), -1);
  }
}
