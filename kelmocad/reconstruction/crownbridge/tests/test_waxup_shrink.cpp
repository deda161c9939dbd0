// The waxup shrink: the depth under the waxup away from its margins judged by VTK's distance
// filter, the shrunk waxup lightened back to the waxup's triangle count, one profile cut per
// bottom with its counted title (each tooth's piece kept), the refusal without bottoms (no frame from a zero direction),
// the stitch onto the bottoms as a kind 8 label, and the "WaxupShrink" record (with the shrunk
// waxup as sculpted once it exists).

#include "../../tests/ShrinkOpsFixture.h"
#include "MeshFixtures.h"
#include "xLoadProject.h"
#include "xMeshAppend.h"
#include "xCrownBottom.h"
#include "xSaveProject.h"
#include "xWaxupShrink.h"

#include <QApplication>
#include <QDialog>
#include <QDomDocument>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>

#include <vtkDistancePolyDataFilter.h>
#include <vtkPointData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace shrinkfixture;

// The texts of the progress dialogs shown while it lives.
class DialogTitles : public QObject {
 public:
  // The filter sits on qApp, so it sees the events of every object in the GUI thread. A
  // QApplication must therefore already exist, which is why the tests build the scene first.
  DialogTitles() { qApp->installEventFilter(this); }
  ~DialogTitles() override { qApp->removeEventFilter(this); }
  QStringList titles;

 protected:
  // Reads the labels at the moment a dialog is shown: a text set later is missed, and a dialog
  // shown twice is recorded twice. Returning false lets the event travel on, so watching changes
  // nothing.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched))
        for (const QLabel* label : dialog->findChildren<QLabel*>())
          if (!label->text().isEmpty()) titles << label->text();
    return false;
  }
};

vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, double dx) {
  vtkNew<vtkTransform> move;
  move->Translate(dx, 0, 0);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(mesh);
  filter->SetTransform(move);
  filter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  // The deep copy shares no points with the filter or the input mesh, so the result can be edited
  // or kept on its own.
  out->DeepCopy(filter->GetOutput());
  return out;
}

// A waxup of one open dome per tooth (rim in z = 0) over frustum stumps as the crown bottoms.
struct WaxupScene {
  // Declared first because members are initialised in order: the QApplication has to exist before
  // the runtime is built.
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  // Owns the bottoms that the map below points to with raw pointers, so the scene must outlive any
  // use of the map.
  std::vector<std::unique_ptr<xCrownBottom>> owned;
  xWaxupShrink::Bottoms bottoms;
  int waxupId = -1;

  // The stump radii follow from the dome's: 5.0 gives 3.5 and 2.5, 3.0 gives 1.5 and 0.5. A radius
  // of 2.5 or less would bring the second one to zero or below.
  explicit WaxupScene(const std::vector<double>& centres, double radius = 5.0) {
    std::vector<vtkSmartPointer<vtkPolyData>> domes;
    std::vector<vtkPolyData*> parts;
    for (double x : centres) {
      // domes keeps the meshes alive, since parts holds only raw pointers until the append has
      // run.
      domes.push_back(Moved(vltest::DomeMesh(96, 48, radius), x));
      parts.push_back(domes.back());
      auto bottom = std::make_unique<xCrownBottom>(nullptr);
      bottom->CreatedId = Add("Bottom", 3, FrustumStump(x, radius - 1.5, radius - 2.5, 3));
      // Uses the size before the push_back below, so the keys run 0, 1, ... in the order of the
      // centres. Moving the unique_ptr afterwards leaves the pointed-to bottom where it is.
      bottoms[int(owned.size())] = bottom.get();
      owned.push_back(std::move(bottom));
    }
    vtkNew<vtkPolyData> waxup;
    ::AppendMeshes(parts, waxup, false, false, false);
    waxupId = Add("Waxup", 12, waxup);
  }
  int Add(const QString& name, int kind, vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>(name, kind, runtime.document->NextObjectId(), mesh, false);
    runtime.document->AddObject(label, false);
    return label->GetId();
  }
  // Looked up by id on each call, so the label must still be in the document.
  vtkPolyData* Waxup() const { return runtime.document->FindMeshLabelById(waxupId)->GetMesh(); }
};

}  // namespace

TEST(WaxupShrink, AwayFromTheMarginsTheWaxupIsShrunkByTheShrinkValue) {
  WaxupScene scene({0.0});
  xWaxupShrink shrink(scene.bottoms, scene.waxupId, 0.05f);
  ASSERT_NE(shrink.GetShrinkAreas(), nullptr);
  // One area value per waxup point, so a point id indexes the array directly.
  EXPECT_EQ(shrink.GetShrinkAreas()->GetNumberOfTuples(), scene.Waxup()->GetNumberOfPoints());
  QString message;
  ASSERT_TRUE(shrink.CreateShrink(0.4f, 0.8f, 0.2f, message)) << message.toStdString();
  ASSERT_TRUE(shrink.HasWorkMesh());
  vtkPolyData* shrunk = shrink.GetWorkMesh()->GetMesh();

  vtkNew<vtkDistancePolyDataFilter> distance;
  // The order matters: the first input's points receive the distances, so tuple i below belongs to
  // point i of the shrunk mesh.
  distance->SetInputData(0, shrunk);
  distance->SetInputData(1, scene.Waxup());
  // The shrunk points lie beneath the waxup, so a signed result would bring the side into the
  // comparison with the plain depth of 0.4.
  distance->SignedDistanceOff();
  distance->ComputeSecondDistanceOff();
  distance->Update();
  vtkDataArray* d = distance->GetOutput()->GetPointData()->GetArray("Distance");
  ASSERT_NE(d, nullptr);
  int far = 0, off = 0;
  double highest = -1e9;
  for (vtkIdType i = 0; i < shrunk->GetNumberOfPoints(); ++i) {
    double p[3];
    shrunk->GetPoint(i, p);
    ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
    highest = std::max(highest, p[2]);
    // Skips a point only if it is both more than 3 from the axis and below z = 2: (4, 0, 1) is
    // left out, while (4, 0, 2.5) and (0, 0, 4.6) are judged.
    if (std::hypot(p[0], p[1]) > 3.0 && p[2] < 2.0) continue;  // the margin's ramp
    ++far;
    // Accepts depths from 0.32 to 0.48.
    if (std::abs(d->GetTuple1(i) - 0.4) > 0.08) ++off;
  }
  // Without this minimum the next check could pass on hardly any points.
  EXPECT_GT(far, 50);
  // Integer division allows about 2 %: 1 point of 51, 20 of 1000.
  EXPECT_LE(off, far / 50) << "of " << far << " points away from the margin";
  // The dome's top at z = 5 has to come down to about 4.6.
  EXPECT_NEAR(highest, 5.0 - 0.4, 0.1);

  // Lightened back to about the waxup's own triangle count.
  const double ratio = double(shrunk->GetNumberOfPolys()) / double(scene.Waxup()->GetNumberOfPolys());
  EXPECT_GT(ratio, 0.6);
  EXPECT_LT(ratio, 1.15);
}

TEST(WaxupShrink, EachBottomGetsOneCountedProfileCut) {
  struct Case {
    std::vector<double> centres;
    QStringList cuts;
  };
  // With radius 3 the domes at -6 and 6 span -9 to -3 and 3 to 9, so the two teeth start as
  // separate pieces.
  for (const Case& c : {Case{{0.0}, {"Cut Profile(1/1)"}}, Case{{-6.0, 6.0}, {"Cut Profile(1/2)", "Cut Profile(2/2)"}}}) {
    SCOPED_TRACE(c.centres.size());
    WaxupScene scene(c.centres, 3.0);
    xWaxupShrink shrink(scene.bottoms, scene.waxupId, 0.05f);
    // Installed right before the shrink, so only the dialogs shown from here on are recorded.
    DialogTitles seen;
    QString message;
    ASSERT_TRUE(shrink.CreateShrink(0.3f, 0.8f, 0.2f, message)) << message.toStdString();
    EXPECT_EQ(seen.titles.first(), "Extrude Mesh");
    QStringList cuts;
    for (const QString& title : seen.titles)
      if (title.startsWith("Cut Profile")) cuts << title;
    // Comparing whole lists checks order and number too: a missing, repeated or swapped cut fails.
    // Other dialogs in between are ignored.
    EXPECT_EQ(cuts, c.cuts);
    // Every tooth keeps its piece of the shrunk waxup.
    vtkNew<vtkPolyDataConnectivityFilter> pieces;
    pieces->SetInputData(shrink.GetWorkMesh()->GetMesh());
    pieces->SetExtractionModeToAllRegions();
    pieces->Update();
    EXPECT_EQ(pieces->GetNumberOfExtractedRegions(), int(c.centres.size()));
  }
}

TEST(WaxupShrink, WithoutBottomsTheShrinkIsRefusedAndNothingChanges) {
  WaxupScene scene({0.0}, 3.0);
  // The waxup id is valid here, so the missing bottoms are the sole reason for the refusal.
  xWaxupShrink shrink({}, scene.waxupId, 0.05f);
  QString message;
  EXPECT_FALSE(shrink.CreateShrink(0.4f, 0.8f, 0.2f, message));
  EXPECT_EQ(message, "The waxup can only be shrunk onto crown bottoms: create the crown bottoms first.");
  EXPECT_FALSE(shrink.HasWorkMesh());
  EXPECT_EQ(shrink.CreateWaxupStitch(), nullptr);

  // The reverse case: real bottoms, but an id that no object of this scene has.
  xWaxupShrink noWaxup(scene.bottoms, 999, 0.05f);
  EXPECT_FALSE(noWaxup.CreateShrink(0.4f, 0.8f, 0.2f, message));
  EXPECT_EQ(message, "There is no waxup to shrink.");
  EXPECT_EQ(noWaxup.GetShrinkAreas(), nullptr);
}

TEST(WaxupShrink, TheStitchIsANewBridgeMergedLabelOnTheBottoms) {
  WaxupScene scene({0.0}, 3.0);
  xWaxupShrink shrink(scene.bottoms, scene.waxupId, 0.05f);
  QString message;
  ASSERT_TRUE(shrink.CreateShrink(0.3f, 0.8f, 0.2f, message)) << message.toStdString();
  // Created after the shrink, so its dialogs cannot supply the title expected from the stitch.
  DialogTitles seen;
  std::shared_ptr<xMeshLabel> stitched = shrink.CreateWaxupStitch();
  ASSERT_NE(stitched, nullptr);
  EXPECT_TRUE(seen.titles.contains("Waxup Stitch"));
  EXPECT_EQ(stitched->GetKind(), 8);
  EXPECT_NE(stitched->GetId(), scene.waxupId);
  EXPECT_EQ(scene.runtime.document->FindMeshLabelById(stitched->GetId()), nullptr) << "the caller adds it";
  // A mere copy of the shrunk waxup would have an equal count and fail here.
  EXPECT_GT(stitched->GetMesh()->GetNumberOfPolys(), shrink.GetWorkMesh()->GetMesh()->GetNumberOfPolys());
}

TEST(WaxupShrink, TheRecordRoundTrips) {
  WaxupScene scene({0.0}, 3.0);
  QTemporaryDir dir;
  xWaxupShrink shrink(scene.bottoms, scene.waxupId, 0.07f);
  // Each field gets a different value, so two fields swapped in writing or reading would show up.
  shrink.ShrinkValue = 0.3f;
  shrink.CustomShrinkValue = 0.6f;
  shrink.TubeThickness = 0.15f;
  shrink.ShrinkedId = 41;
  vtkUnsignedCharArray* areas = shrink.GetShrinkAreas();
  // The repeating 0, 1, 2 reveals a shifted or constant array, which equal values would hide.
  for (vtkIdType i = 0; i < areas->GetNumberOfTuples(); ++i) areas->SetValue(i, static_cast<unsigned char>(i % 3));
  xSaveProject save(dir.path(), "p", 3);
  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  const QDomElement element = shrink.WriteData(doc, root, &save);
  EXPECT_EQ(element.tagName(), "WaxupShrink");
  EXPECT_FALSE(element.firstChildElement("WaxupId").isNull());
  EXPECT_TRUE(element.firstChildElement("MeshLabel").isNull()) << "not shrunk yet: no work mesh written";

  xLoadProject load(dir.path(), "p", 3);
  // The element alone is not enough to read the record: the bytes gathered by the save must be
  // handed over before ReadChildren.
  load.SetDataBytes(save.GetData());
  // Starts without waxup id or bottoms, so what is compared below has to come from the record.
  xWaxupShrink back;
  ASSERT_TRUE(xSerialize::ReadChildren(&back, element, &load, false));
  EXPECT_EQ(back.WaxupId, scene.waxupId);
  // Exact comparison: the floats must survive writing and reading without rounding.
  EXPECT_EQ(back.ShrinkValue, 0.3f);
  EXPECT_EQ(back.CustomShrinkValue, 0.6f);
  EXPECT_EQ(back.TubeThickness, 0.15f);
  EXPECT_EQ(back.StitchingOffset, 0.07f);
  EXPECT_EQ(back.ShrinkedId, 41);
  ASSERT_NE(back.GetShrinkAreas(), nullptr);
  ASSERT_EQ(back.GetShrinkAreas()->GetNumberOfTuples(), areas->GetNumberOfTuples());
  for (vtkIdType i = 0; i < areas->GetNumberOfTuples(); ++i) ASSERT_EQ(back.GetShrinkAreas()->GetValue(i), i % 3);
  EXPECT_TRUE(back.GetBottoms().empty()) << "the owner hands the bottoms again";
  EXPECT_FALSE(back.HasWorkMesh());

  // Written again it gives the same element.
  QDomDocument again;
  QDomElement root2 = again.createElement("Root");
  again.appendChild(root2);
  // Saved under another name, so the equality below also requires that neither the element nor the
  // data depends on it.
  xSaveProject save2(dir.path(), "q", 3);
  back.WriteData(again, root2, &save2);
  EXPECT_EQ(again.toString(), doc.toString());
  EXPECT_EQ(save2.GetData(), save.GetData());
}

TEST(WaxupShrink, TheRecordKeepsTheShrunkWaxupAsSculpted) {
  WaxupScene scene({0.0}, 3.0);
  QTemporaryDir dir;
  xWaxupShrink shrink(scene.bottoms, scene.waxupId, 0.05f);
  QString message;
  ASSERT_TRUE(shrink.CreateShrink(0.3f, 0.8f, 0.2f, message)) << message.toStdString();
  // A sculpt stroke's stand-in: one point moved, one protected.
  xMeshLabel* work = shrink.GetWorkMesh();
  vtkPolyData* mesh = work->GetMesh();
  double p[3];
  mesh->GetPoint(0, p);
  p[2] += 0.25;
  mesh->GetPoints()->SetPoint(0, p);
  mesh->Modified();
  std::vector<std::uint8_t> mask(size_t(mesh->GetNumberOfPoints()), 0);
  mask[1] = 1;
  // The getter returns a reference, so the assignment replaces the label's own mask, which holds
  // one entry per point.
  work->GetProtectionMask() = mask;

  xSaveProject save(dir.path(), "p", 3);
  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  const QDomElement element = shrink.WriteData(doc, root, &save);
  xLoadProject load(dir.path(), "p", 3);
  load.SetDataBytes(save.GetData());
  xWaxupShrink back;
  ASSERT_TRUE(xSerialize::ReadChildren(&back, element, &load, false));
  ASSERT_TRUE(back.HasWorkMesh());
  vtkPolyData* read = back.GetWorkMesh()->GetMesh();
  // Equal point counts come first, because the point and the mask are then compared by index.
  ASSERT_EQ(read->GetNumberOfPoints(), mesh->GetNumberOfPoints());
  EXPECT_EQ(read->GetNumberOfPolys(), mesh->GetNumberOfPolys());
  double q[3];
  read->GetPoint(0, q);
  EXPECT_NEAR(q[2], p[2], 1e-6) << "the sculpted point comes back";
  EXPECT_EQ(back.GetWorkMesh()->GetProtectionMask(), mask);
  EXPECT_EQ(back.GetWorkMesh()->GetKind(), work->GetKind());
}
