// The shrink base: the curve S, the depth rule of the modifier, the margin-graded shrink of a
// hemisphere crown judged by VTK (the depth under each point follows V (0.5 + 0.5 S(2g - 1, -0.3))),
// the refusal without a margin, and the "ShrinkAreas" record (an overrun fails the read).

#include "../../../core/tests/ScriptedCancel.h"
#include "../../../core/tests/TestLog.h"
#include "MeshChecks.h"
#include "MeshFixtures.h"
#include "MeshMeasures.h"
#include "TestSupport.h"
#include "xBaseShrink.h"
#include "xLoadProject.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xSaveProject.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <vtkAppendPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkImplicitPolyDataDistance.h>
#include <vtkMassProperties.h>
#include <vtkPointData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(BaseShrink, TheCurveKeepsItsEndsAndShapesBetween) {
  struct Case {
    float x, k, s;
  };
  for (const Case& c : {Case{-1, -0.3f, -1}, Case{0, -0.3f, 0}, Case{1, -0.3f, 1}, Case{0.5f, 0, 0.5f},
                        Case{0.5f, -0.3f, 1.3f * 0.5f / (0.7f + 0.3f)}, Case{0.25f, -1, 1}, Case{-0.25f, -1, -1},
                        Case{0, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.k);
    EXPECT_NEAR(xBaseShrink::Curve(c.x, c.k), c.s, 1e-6);
  }
}

TEST(BaseShrink, TheModifierLaysInTheDepthOfEachTerm) {
  struct Case {
    float g, g1, g2, shrink, custom;
    double depth;
  };
  const float none = -1.0f;
  for (const Case& c : {Case{0, none, none, 0.4f, 0.8f, 0.0}, Case{1, none, none, 0.4f, 0.8f, 0.4},
                        Case{0.5f, none, none, 0.4f, 0.8f, 0.2}, Case{1, 0.2f, none, 0.4f, 0.8f, 0.0},
                        Case{1, 0.8f, none, 0.4f, 0.8f, 0.4}, Case{1, none, 1, 0.4f, 0.8f, 0.8},
                        Case{0, none, 1, 0.4f, 0.8f, 0.0}, Case{1, none, 1, 0.4f, 0.2f, 0.2},
                        Case{1, none, 0, 0.4f, 0.8f, 0.4}}) {
    SCOPED_TRACE(testing::Message() << c.g << " " << c.g1 << " " << c.g2 << " " << c.custom);
    EXPECT_NEAR(xBaseShrink::ModifyDistance(-0.1, c.g, c.g1, c.g2, c.shrink, c.custom), -0.1 + c.depth, 1e-6);
  }
}

namespace {

vtkSmartPointer<vtkPolyData> Hemisphere(double radius) { return vltest::DomeMesh(96, 96, radius); }

vtkSmartPointer<vtkPolyData> Rim(vtkPolyData* mesh) { return vltest::BoundaryEdges(mesh); }

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

TEST(BaseShrink, AHemisphereCrownIsShrunkByTheMarginGradedDepth) {
  const double radius = 5.0;
  vtkSmartPointer<vtkPolyData> crown = Hemisphere(radius);
  vtkSmartPointer<vtkPolyData> rim = Rim(crown);
  ASSERT_GT(rim->GetNumberOfPoints(), 0);
  xBaseShrink shrink;
  const double up[3] = {0, 0, 1};
  vtkNew<vtkTransform> back;
  vtkNew<vtkImageData> image;
  QString message;
  ASSERT_TRUE(shrink.ComputeShrinkDistanceMap(crown, rim, nullptr, 0, crown->GetNumberOfPoints(), up, false, 5, back,
                                              image, message))
      << message.toStdString();
  vtkNew<vtkFlyingEdges3D> level;
  level->SetInputData(image);
  level->SetValue(0, 0.0);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetInputConnection(level->GetOutputPort());
  moved->SetTransform(back);
  moved->Update();
  vtkPolyData* shrunk = moved->GetOutput();
  ASSERT_GT(shrunk->GetNumberOfPolys(), 0);
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(shrunk);

  xBaseShrink::Ramps ramps;
  ASSERT_TRUE(xBaseShrink::ComputeRamps(crown, rim, nullptr, 0, crown->GetNumberOfPoints(), 5, ramps));
  double spacing[3];
  image->GetSpacing(spacing);
  const double tolerance = 0.75 * spacing[0];
  int far = 0, checked = 0, off = 0;
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double p[3];
    crown->GetPoint(i, p);
    if (p[2] < 0.5) continue;  // the rim's own band, where the open surface ends
    const float g = ramps.margin[size_t(i)];
    const double expected = shrink.ShrinkValue * (0.5 + 0.5 * xBaseShrink::Curve(2.0f * g - 1.0f, -0.3f));
    const double measured = std::abs(distance->EvaluateFunction(p));
    ++checked;
    if (g > 0.999f) ++far;
    if (std::abs(measured - expected) > tolerance) ++off;
  }
  EXPECT_GT(far, checked / 2) << "most of the dome is beyond the ramp";
  EXPECT_EQ(off, 0) << "of " << checked << " points, tolerance " << tolerance;
}

TEST(BaseShrink, WithoutMarginTheShrinkIsRefusedWithAMessage) {
  xBaseShrink shrink;
  vtkSmartPointer<vtkPolyData> crown = Hemisphere(3.0);
  vtkNew<vtkPolyData> noRim;
  const double up[3] = {0, 0, 1};
  vtkNew<vtkTransform> back;
  vtkNew<vtkImageData> image;
  QString message;
  EXPECT_FALSE(shrink.ComputeShrinkDistanceMap(crown, noRim, nullptr, 0, crown->GetNumberOfPoints(), up, false, 5, back,
                                               image, message));
  EXPECT_EQ(message, "The shrink needs the margin line of its crown.");
  EXPECT_EQ(image->GetNumberOfPoints(), 0);
}

// Cancel in the map's progress: no map to shrink by, and nothing to tell the user.
TEST(BaseShrink, ACancelledMapIsRefusedWithoutAMessage) {
  xBaseShrink shrink;
  vtkSmartPointer<vtkPolyData> crown = Hemisphere(3.0);
  const double up[3] = {0, 0, 1};
  vtkNew<vtkTransform> back;
  vtkNew<vtkImageData> image;
  QString message;
  ScriptedCancel cancel("Shrink Distance Map");
  EXPECT_FALSE(shrink.ComputeShrinkDistanceMap(crown, Rim(crown), nullptr, 0, crown->GetNumberOfPoints(), up, false, 5,
                                               back, image, message));
  EXPECT_EQ(cancel.asked, std::vector<std::string>{"Shrink Distance Map"});
  EXPECT_TRUE(message.isEmpty()) << message.toStdString();
  EXPECT_EQ(image->GetNumberOfPoints(), 0);
}

TEST(BaseShrink, TheFarPointsTakeTheRampsEndNotAPullTowardsTheMargin) {
  // Far beyond the propagation limit every point is 1 (the unreached mark is not smoothed in).
  vtkSmartPointer<vtkPolyData> crown = Hemisphere(5.0);
  xBaseShrink::Ramps ramps;
  ASSERT_TRUE(xBaseShrink::ComputeRamps(crown, Rim(crown), nullptr, 0, crown->GetNumberOfPoints(), 5, ramps));
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double p[3];
    crown->GetPoint(i, p);
    if (p[2] > 3.0) {
      EXPECT_NEAR(ramps.margin[size_t(i)], 1.0f, 1e-5) << i;
    }
    if (p[2] < 1e-6) {
      EXPECT_EQ(ramps.margin[size_t(i)], 0.0f) << i;
    }
  }
}

TEST(BaseShrink, TheExtensionBandIsFarFromEveryAreaOnAllThreeRamps) {
  // The work mesh: the crown's own points first, then a band the caller added (here a second
  // dome apart from the first, so that only the index decides what is band).
  vtkSmartPointer<vtkPolyData> crown = Hemisphere(5.0);
  const vtkIdType own = crown->GetNumberOfPoints();
  const double apart[3] = {20, 0, 0};
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(crown);
  append->AddInputData(vltest::DomeMesh(96, 96, 5.0, apart));
  append->Update();
  vtkPolyData* work = append->GetOutput();
  ASSERT_GT(work->GetNumberOfPoints(), own);
  // The whole crown above 2 is painted custom, one point at the top no-shrink.
  std::vector<std::uint8_t> areas(static_cast<size_t>(own), 0);
  vtkIdType top = 0;
  for (vtkIdType i = 0; i < own; ++i) {
    double p[3], t[3];
    crown->GetPoint(i, p);
    crown->GetPoint(top, t);
    if (p[2] > t[2]) top = i;
    if (p[2] > 2.0) areas[size_t(i)] = 2;
  }
  areas[size_t(top)] = 1;
  xBaseShrink::Ramps ramps;
  ASSERT_TRUE(xBaseShrink::ComputeRamps(work, Rim(crown), areas.data(), own, own, 5, ramps));
  ASSERT_FALSE(ramps.custom.empty());
  ASSERT_FALSE(ramps.noShrink.empty());
  for (vtkIdType i = own; i < work->GetNumberOfPoints(); ++i) {
    ASSERT_EQ(ramps.margin[size_t(i)], 0.0f) << i;
    ASSERT_EQ(ramps.noShrink[size_t(i)], 0.0f) << i;
    ASSERT_EQ(ramps.custom[size_t(i)], 0.0f) << i;
  }
  for (vtkIdType i = 0; i < own; ++i) {
    double p[3];
    crown->GetPoint(i, p);
    if (p[2] > 3.0 && p[2] < 4.5) {
      ASSERT_NEAR(ramps.custom[size_t(i)], 1.0f, 1e-5) << "inside the custom area";
    }
  }
}

TEST(BaseShrink, TheAreasRoundTripAndAnOverrunFailsTheRead) {
  QTemporaryDir dir;
  xBaseShrink shrink;
  shrink.ShrinkValue = 0.3f;
  shrink.ShrinkedId = 12;
  vtkUnsignedCharArray* areas = shrink.CreateShrinkAreas(5);
  for (int i = 0; i < 5; ++i) areas->SetValue(i, static_cast<unsigned char>(i % 3));
  xSaveProject save(dir.path(), "p", 3);
  QDomDocument doc;
  QDomElement element = doc.createElement("Shrink");
  doc.appendChild(element);
  shrink.WriteShrinkKeys(doc, element, &save);
  const QByteArray data = save.GetData();

  const auto read = [&](const QDomElement& from, const QByteArray& bytes, xBaseShrink& into) {
    xLoadProject load(dir.path(), "p", 3);
    load.SetDataBytes(bytes);
    bool all = true;
    for (QDomElement e = from.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
      bool ok = true;
      EXPECT_TRUE(into.ReadShrinkKey(e, &load, ok)) << e.tagName().toStdString();
      all = all && ok;
    }
    return all;
  };
  xBaseShrink back;
  ASSERT_TRUE(read(element, data, back));
  EXPECT_EQ(back.ShrinkValue, 0.3f);
  EXPECT_EQ(back.ShrinkedId, 12);
  ASSERT_NE(back.GetShrinkAreas(), nullptr);
  ASSERT_EQ(back.GetShrinkAreas()->GetNumberOfTuples(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(back.GetShrinkAreas()->GetValue(i), i % 3);

  // A count past what the record holds, and a record cut short by the end of the data file.
  QDomElement areasKey = element.firstChildElement("ShrinkAreas");
  areasKey.setAttribute("NumberOfTuples", "500");
  xBaseShrink tooMany;
  EXPECT_FALSE(read(element, data, tooMany));
  areasKey.setAttribute("NumberOfTuples", "5");
  xBaseShrink cut;
  EXPECT_FALSE(read(element, data.left(data.size() - 2), cut));
}

// The source is a ball of radius 5 standing on z = 0 and the shrunk body a ball 0.4 smaller; the
// channel (grown to radius 1.7) runs up the axis from the platform through both, crossing the
// source's surface at its foot and at its top.  The tube is the grown channel inside the source:
// it fills the shell round the channel at both ends and nothing of it stands out of the source.
// A source that crosses itself (a small ball through its surface) is refused only where the
// channel reaches it; the refusal calls the source the crown, as the user knows it.
TEST(BaseShrink, TheScrewAccessTubeIsTheChannelsWallInsideTheSourceOrNothingWhenItsCutFails) {
  vltest::App();
  const double centre[3] = {0, 0, 5};
  enum class Source { kClosed, kOpen, kCrossedFar, kCrossedNear };
  struct Case {
    const char* name;
    Source source;
    double channelX;  // where the channel stands
    bool wall;
    const char* refusal;  // the message of a refused cut; null when the tube joins
    const char* logged;
  };
  for (const Case& c :
       {Case{"through", Source::kClosed, 0.0, true, nullptr, nullptr},
        Case{"passing by", Source::kClosed, 10.0, false, nullptr, nullptr},
        Case{"crossing itself far from the channel", Source::kCrossedFar, 0.0, true, nullptr, nullptr},
        Case{"open source", Source::kOpen, 0.0, false, "Screw Access (1/2) failed: The crown is not closed.",
             "xBaseShrink: Screw Access (1/2) failed: xCarveProgress::The first mesh is not closed."},
        Case{"crossing itself where the channel leaves", Source::kCrossedNear, 0.0, false,
             "Screw Access (1/2) failed: The crown intersects itself.",
             "xBaseShrink: Screw Access (1/2) failed: xCarveProgress::The first mesh intersects itself."}}) {
    SCOPED_TRACE(c.name);
    const TestLog log;
    // The ball alone measures where the tube lies: a distance to a surface that crosses itself
    // has no sign to trust.
    const vtkSmartPointer<vtkPolyData> ball = vltest::SphereMesh(48, 48, 5.0, centre);
    vtkSmartPointer<vtkPolyData> source = c.source == Source::kOpen ? vltest::DomeMesh(48, 48, 5.0, centre) : ball;
    if (c.source == Source::kCrossedFar || c.source == Source::kCrossedNear) {
      // A small ball through the source's side at the height of the centre, or through its top.
      const double far[3] = {0, 4.9, 5}, near[3] = {0, 0, 9.9};
      vtkNew<vtkAppendPolyData> both;
      both->AddInputData(source);
      both->AddInputData(vltest::SphereMesh(16, 16, 0.6, c.source == Source::kCrossedFar ? far : near));
      both->Update();
      source = both->GetOutput();
    }
    vtkSmartPointer<vtkPolyData> result = vltest::SphereMesh(48, 48, 4.6, centre);
    const double volume = Volume(result);
    xBaseShrink shrink;
    xPillar pillar(nullptr, true);
    pillar.GetTransform()->Translate(c.channelX, 0, 0);
    vtkNew<vtkPolyData> tube, curve;
    QString message;
    EXPECT_EQ(shrink.AddScrewAccessTube(source, pillar, result, tube, curve, message), c.refusal == nullptr)
        << message.toStdString();
    if (c.refusal) {
      // The user reads the boolean's reason without the job's prefix; the log keeps it.
      EXPECT_EQ(message, c.refusal);
      EXPECT_TRUE(log.Text().contains(c.logged)) << log.Text().toStdString();
      EXPECT_EQ(tube->GetNumberOfPolys(), 0) << "no tube";
      EXPECT_DOUBLE_EQ(Volume(result), volume) << "the result is as it was";
      continue;
    }
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(vltest::OpenEdgeCount(result), 0);
    EXPECT_EQ(vltest::RegionCount(result), 1) << "nothing of the tube stands apart from the shrunk body";
    if (!c.wall) {
      EXPECT_EQ(tube->GetNumberOfPolys(), 0) << "no wall for a channel that misses the source";
      EXPECT_EQ(curve->GetNumberOfPoints(), 0);
      EXPECT_NEAR(Volume(result), volume, 1e-9);
      continue;
    }
    ASSERT_GT(tube->GetNumberOfPolys(), 0);
    EXPECT_GT(curve->GetNumberOfPoints(), 0) << "where the tube meets the source";
    EXPECT_LT(vltest::FarthestOutside(tube, ball), 1e-3) << "the tube lies inside the source";
    EXPECT_LT(vltest::FarthestOutside(result, ball), 1e-3) << "and so does the shrunk body with its tube";
    // The wall fills the shell between the two balls round the channel at its foot and its top:
    // twice a disc of radius 1.7 about 0.4 deep.
    EXPECT_NEAR(Volume(result) - volume, 2 * M_PI * 1.7 * 1.7 * 0.4, 1.0);
  }
}

TEST(BaseShrink, TheMinimalThicknessBodyJoinsTheShrunkBody) {
  vltest::App();
  vtkSmartPointer<vtkPolyData> crown = Hemisphere(5.0);
  xBaseShrink shrink;
  const double up[3] = {0, 0, 1};
  vtkNew<vtkTransform> back;
  vtkNew<vtkImageData> image;
  QString message;
  ASSERT_TRUE(shrink.ComputeShrinkDistanceMap(crown, Rim(crown), nullptr, 0, crown->GetNumberOfPoints(), up, false, 5,
                                              back, image, message));
  // A small ball in the shell between the crown and its shrunk surface, near the top.
  const double centre[3] = {0, 0, 4.8};
  xMeshLabel body("Min", 4, 1, vltest::SphereMesh(24, 24, 0.15, centre), false);
  body.SetUndercutDir(up);
  vtkNew<vtkTransform> toMap;
  toMap->DeepCopy(back);
  toMap->Inverse();
  double local[3];
  toMap->TransformPoint(centre, local);
  int ijk[3];
  double pcoords[3];
  ASSERT_NE(image->ComputeStructuredCoordinates(local, ijk, pcoords), 0);
  const vtkIdType voxel = image->ComputePointId(ijk);
  const double outside = image->GetPointData()->GetScalars()->GetComponent(voxel, 0);
  EXPECT_GT(outside, 0.0) << "the ball lies outside the shrunk body";
  shrink.AddMinimalThickness(body, image, back);
  EXPECT_LT(image->GetPointData()->GetScalars()->GetComponent(voxel, 0), 0.0) << "and then inside it";
}

TEST(BaseShrink, ASpherePonticGetsTheRadiusLessTheShrink) {
  for (double radius : {3.0, 5.0}) {
    SCOPED_TRACE(radius);
    xBaseShrink shrink;
    const double up[3] = {0, 0, 1};
    vtkNew<vtkPolyData> out;
    ASSERT_TRUE(shrink.ShrinkClosedSurface(vltest::SphereMesh(96, 96, radius), up, out));
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(out);
    mass->Update();
    const double measured = std::cbrt(3.0 * mass->GetVolume() / (4.0 * M_PI));
    EXPECT_NEAR(measured, radius - shrink.ShrinkValue, 0.01 * radius);
    EXPECT_EQ(vltest::OpenEdgeCount(out), 0);
  }
  xBaseShrink shrink;
  vtkNew<vtkPolyData> empty, out;
  const double up[3] = {0, 0, 1};
  EXPECT_FALSE(shrink.ShrinkClosedSurface(empty, up, out));
}
