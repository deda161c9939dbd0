// The support bottom made from a support object in the document: its rim and origin, the border
// band rising from the rim along the support's axis, its "SupportBottom" record read back byte
// for byte (and by python's own decoders), an unresolved support written as -1, a record without
// a border, the bottom of a support open only at its top, and the profile and pillar it refuses
// without support or margin line.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../crownbridge/tests/StitcherLoops.h"
#include "RecordProjectIO.h"
#include "xMarginLine.h"
#include "xMarginLineBorder.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xSupportBottom.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

// A support: a cap of 12 rim points at z 0 whose centre is lifted to z 2 (open below).
std::shared_ptr<xMeshLabel> AddSupport(CADRuntimeFixture& runtime, int id) {
  auto mesh = stitchtest::Disc(12, 2.0f, 0.0f, 2.0f);
  auto support = std::make_shared<xMeshLabel>(QString("support"), 1, id, mesh, false);
  runtime.document->AddObject(support, false);
  return support;
}

}  // namespace

TEST(SupportBottom, RimOriginAndRecordRoundTrip) {
  CADRuntimeFixture runtime;
  auto support = AddSupport(runtime, 7);
  xToothInfo tooth(QString("14"), "g", 0);
  xSupportBottom bottom(support.get(), &tooth, true);
  EXPECT_EQ(bottom.GetSupportId(), 7);
  EXPECT_EQ(bottom.GetCurve()->GetNumberOfPoints(), 12) << "the rim, closed by its line";
  EXPECT_NEAR(bottom.GetOrigin()[2], 0.0, 1e-6);
  EXPECT_NEAR(bottom.GetOrigin()[0], 0.0, 1e-5);
  // The border band of the rim, built along the support's axis: the 12 rim points, then three
  // rings of 12 (horizontal step, angled step, vertical step), three closed bands of 24.
  ASSERT_NE(bottom.GetBorder(), nullptr);
  EXPECT_FALSE(bottom.GetBorder()->IsTangential());
  EXPECT_FLOAT_EQ(bottom.GetBorder()->GetAngle(), 1.0471976f) << "60 degrees handed on in radians";
  EXPECT_FLOAT_EQ(bottom.GetBorder()->GetHorizontalOffset(), 0.05f);
  EXPECT_EQ(bottom.GetBorderMesh()->GetNumberOfPoints(), 12 + 3 * 12);
  EXPECT_EQ(bottom.GetBorderMesh()->GetNumberOfPolys(), 72);
  xSupportBottomParameters params = bottom.GetParams();
  params.Angle = 45.0f;
  params.MinimalThickness = 0.4f;
  bottom.SetParams(params);
  bottom.CreatedId = 11;

  QTemporaryDir dir;
  const SavedRecord first = SaveRecord(bottom, dir.path());
  xSupportBottom read(&tooth);
  ASSERT_TRUE(LoadRecord(first, dir.path(), read));
  EXPECT_EQ(read.GetSupportId(), 7);
  EXPECT_EQ(read.CreatedId, 11);
  EXPECT_FLOAT_EQ(read.GetParams().Angle, 45.0f);
  EXPECT_EQ(read.GetCurve()->GetNumberOfPoints(), 12);
  EXPECT_EQ(read.GetBorderMesh()->GetNumberOfPolys(), 72);
  ASSERT_NE(read.GetBorder(), nullptr);
  EXPECT_FLOAT_EQ(read.GetBorder()->GetAngle(), 0.7853982f);
  EXPECT_EQ(read.GetBorder()->GetBoundaryPoints()->GetNumberOfPoints(), 12);
  const SavedRecord second = SaveRecord(read, dir.path());
  EXPECT_EQ(second.xml, first.xml);
  EXPECT_EQ(second.data, first.data);

  QFile file(dir.path() + "/bottom.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(first.xml);
  file.close();
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "print(r.tag, ' '.join(c.tag for c in r))\n"
      "v = lambda k, f: struct.unpack(f, base64.b64decode(r.find(k).text))\n"
      "print(v('EnableSupportBorder', '<B')[0], '%g %g %g %g %g' % tuple(v(k, '<f')[0] for k in "
      "('HorizontalOffset', 'Angle', 'AngledLength', 'VerticalOffset', 'MinimalThickness')), "
      "len(v('SupportBottomOrigin', '<3f')), v('SupportId', '<i')[0], v('CreatedId', '<i')[0], "
      "v('SupportBottomCurve', '<q')[0] >= 0)\n";
  QProcess python;
  python.start("python3", {"-c", script, file.fileName()});
  ASSERT_TRUE(python.waitForFinished(30000));
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2) << python.readAllStandardError().toStdString();
  EXPECT_EQ(lines[0], "SupportBottom CreatedId CrownId MergedId MinimalThicknessId StitchingOffset "
                      "DecimateBeforeMilling CrownMergeMesh CrownMergedMesh EnableSupportBorder HorizontalOffset Angle AngledLength VerticalOffset "
                      "MinimalThickness SupportBottomOrigin SupportId SupportBottomCurve SupportBottomBorderMesh "
                      "MarginLineBorder");
  EXPECT_EQ(lines[1], "1 0.05 45 0.3 0.1 0.4 3 7 11 True");
}

TEST(SupportBottom, WithoutSupportOrMarginLineNothingIsMade) {
  CADRuntimeFixture runtime;
  auto support = AddSupport(runtime, 7);
  xToothInfo tooth(QString("14"), "g", 0);
  xSupportBottom bottom(support.get(), &tooth, false);
  EXPECT_EQ(bottom.GetBorderMesh()->GetNumberOfPolys(), 0);
  bottom.CreateEmergencyProfile();
  EXPECT_EQ(bottom.EmergencyProfile, nullptr) << "no margin line 0";
  auto pillar = bottom.CreatePillar();
  ASSERT_NE(pillar, nullptr);

  // The support leaves the document: written as -1, no pillar, no profile.
  runtime.document->RemoveObjects({support.get()});
  QTemporaryDir dir;
  const SavedRecord saved = SaveRecord(bottom, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  std::int32_t written = 0;
  const QDomElement id = doc.documentElement().firstChildElement().firstChildElement("SupportId");
  ASSERT_TRUE(xSerialize::ReadValues(id, &written, 1, 4));
  EXPECT_EQ(written, -1);
  EXPECT_EQ(bottom.CreatePillar(), nullptr);
  xSupportBottom read(&tooth);
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.GetSupportId(), -1);
  EXPECT_EQ(read.CreatePillar(), nullptr);
  EXPECT_EQ(read.GetCurve()->GetNumberOfPoints(), 12) << "the rim as stored";
}

// A support closed below and open only at its top (the cone turned down: its apex 2 under the
// rim) stands under its rim: the bottom is the cap over the rim and the band, without the
// support's surface, so that no rim edge is shared three ways; the minimal-thickness body is still
// built round the support.
TEST(SupportBottom, ASupportOpenOnlyAtItsTopLeavesItsWallOutOfTheBottom) {
  CADRuntimeFixture runtime;
  auto support = std::make_shared<xMeshLabel>(QString("support"), 1, 7, stitchtest::Disc(12, 2.0f, 0.0f, -2.0f), false);
  runtime.document->AddObject(support, false);
  auto crown = std::make_shared<xMeshLabel>(QString("crown"), 2, 8, stitchtest::Disc(8, 5.0f, 4.0f, 3.0f), false);
  runtime.document->AddObject(crown, false);
  xToothInfo tooth(QString("14"), "g", 0);
  xSupportBottom bottom(support.get(), &tooth, true);
  bottom.CrownId = 8;
  const auto labels = bottom.CreateBottomLabels(true);
  ASSERT_NE(labels.first, nullptr);
  // The cap over the rim (13 points, 12 triangles) and the band (48, 72).
  EXPECT_EQ(labels.first->GetNumberOfPoints(), 13 + 48);
  EXPECT_EQ(labels.first->GetNumberOfCells(), 12 + 72);
  ASSERT_NE(labels.second, nullptr);
  double bounds[6];
  labels.second->GetMesh()->GetBounds(bounds);
  EXPECT_LT(bounds[4], -1.5) << "the thickness reaches down round the support";
}

TEST(SupportBottom, LabelsProfileAndPillarFromTheSupport) {
  CADRuntimeFixture runtime;
  auto support = AddSupport(runtime, 7);
  auto mesh = stitchtest::Disc(8, 5.0f, 4.0f, 3.0f);
  auto crown = std::make_shared<xMeshLabel>(QString("crown"), 2, 8, mesh, false);
  runtime.document->AddObject(crown, false);
  xToothInfo tooth(QString("14"), "g", 0);
  xSupportBottom bottom(support.get(), &tooth, true);

  EXPECT_EQ(bottom.CreateBottomLabels(true).first, nullptr) << "no crown object yet";
  bottom.CrownId = 8;
  const size_t objects = runtime.document->GetObjects().size();
  const auto plain = bottom.CreateBottomLabels(false);
  ASSERT_NE(plain.first, nullptr);
  EXPECT_EQ(plain.second, nullptr) << "no minimal-thickness body asked for";
  EXPECT_EQ(plain.first->GetKind(), 3);
  EXPECT_EQ(plain.first->GetName(), "14");
  // The support (13 points, 12 triangles), the cap over its single rim (13, 12), the band (48, 72).
  EXPECT_EQ(plain.first->GetNumberOfPoints(), 13 + 13 + 48);
  EXPECT_EQ(plain.first->GetNumberOfCells(), 12 + 12 + 72);
  const auto both = bottom.CreateBottomLabels(true);
  ASSERT_NE(both.second, nullptr);
  EXPECT_EQ(both.second->GetKind(), 4);
  EXPECT_GT(both.second->GetNumberOfCells(), 0);
  {
    // The body stands the minimal thickness off the support at most, fading to it at the rim.
    vtkNew<vtkPolyData> body;
    vtkNew<vtkPolyData> surface;
    both.second->GetWorldMesh(body);
    both.first->GetWorldMesh(surface);
    vtkNew<vtkImplicitPolyDataDistance> distance;
    distance->SetInput(surface);
    double farthest = 0.0;
    for (vtkIdType i = 0; i < body->GetNumberOfPoints(); ++i)
      farthest = std::max(farthest, std::abs(distance->EvaluateFunction(body->GetPoint(i))));
    EXPECT_NEAR(farthest, bottom.GetParams().MinimalThickness, 0.08);
  }
  EXPECT_NE(both.first->GetId(), both.second->GetId());
  EXPECT_EQ(runtime.document->GetObjects().size(), objects) << "the caller adds them";

  // The profile from the band's upper rim to margin line 0 (a circle of radius 3 at z 1.5).
  EXPECT_EQ(bottom.CreateEmergencyProfileLabel(), nullptr) << "no profile yet";
  xMarginLine* line = tooth.GetMarginLine(0);
  ASSERT_NE(line, nullptr);
  for (int i = 0; i < 20; ++i) {
    const double a = 2 * M_PI * i / 20;
    line->AddLinePoint({float(3 * std::cos(a)), float(3 * std::sin(a)), 1.5f});
  }
  bottom.CreateEmergencyProfile();
  ASSERT_NE(bottom.EmergencyProfile, nullptr);
  vtkPolyData* profile = bottom.EmergencyProfile->GetProfileMesh();
  ASSERT_GT(profile->GetNumberOfCells(), 0);
  double bounds[6];
  profile->GetBounds(bounds);
  EXPECT_NEAR(bounds[4], 0.3 * std::sin(M_PI / 3) + 0.1, 1e-3)
      << "it starts on the band's upper rim: the angled and the vertical step above the support's rim";
  const auto label = bottom.CreateEmergencyProfileLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetKind(), 62);
  EXPECT_EQ(label->GetNumberOfPoints(), profile->GetNumberOfPoints());

  // The pillar stands on the top of the support, its radii the opening's mean radius.
  const auto pillar = bottom.CreatePillar();
  ASSERT_NE(pillar, nullptr);
  double at[3] = {0, 0, 0};
  pillar->GetTransform()->TransformPoint(at, at);
  EXPECT_NEAR(at[0], 0.0, 1e-6);
  EXPECT_NEAR(at[2], 2.0, 1e-6);
  EXPECT_NEAR(pillar->GetParams().SlotRadii, 2.0, 1e-4);
  EXPECT_NEAR(pillar->GetParams().InclinedBottomRadii, 2.2, 1e-4);
  EXPECT_FLOAT_EQ(pillar->GetParams().PillarHeight, 0.0f);
}

TEST(SupportBottom, DamagedRecordsFailTheRead) {
  CADRuntimeFixture runtime;
  auto support = AddSupport(runtime, 7);
  xToothInfo tooth(QString("14"), "g", 0);
  xSupportBottom bottom(support.get(), &tooth, true);
  QTemporaryDir dir;
  const SavedRecord good = SaveRecord(bottom, dir.path());
  const std::int64_t past = good.data.size() + 1000;
  const float two[2] = {1, 2};
  const struct {
    const char* what;
    const char* key;
    const void* value;
    int count;
    bool wide;
  } cases[] = {
      {"mesh offset past the data file", "SupportBottomBorderMesh", &past, 1, true},
      {"curve offset past the data file", "SupportBottomCurve", &past, 1, true},
      {"two values for one", "HorizontalOffset", two, 2, false},
      {"origin of two values", "SupportBottomOrigin", two, 2, false},
  };
  for (const auto& c : cases) {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(good.xml));
    QDomElement element = doc.documentElement().firstChildElement();
    QDomElement old = element.firstChildElement(c.key);
    ASSERT_FALSE(old.isNull()) << c.what;
    QDomElement replacement = c.wide ? xSerialize::WriteArray64(doc, element, c.key, c.value, c.count)
                                     : xSerialize::WriteArray32(doc, element, c.key, c.value, c.count);
    element.replaceChild(replacement, old);
    xSupportBottom read(&tooth);
    EXPECT_FALSE(LoadRecord({doc.toByteArray(), good.data}, dir.path(), read)) << c.what;
  }
}

// The band leaves the rim outward by the horizontal offset and rises along the support's axis;
// a record without a border keeps its stored band, and new parameters build a border on the
// stored rim.
TEST(SupportBottom, BandRisesFromTheRimAndARecordWithoutBorderKeepsItsBand) {
  CADRuntimeFixture runtime;
  auto support = AddSupport(runtime, 7);
  xToothInfo tooth(QString("14"), "g", 0);
  xSupportBottom bottom(support.get(), &tooth, true);
  vtkPolyData* band = bottom.GetBorderMesh();
  ASSERT_EQ(band->GetNumberOfPoints(), 48);
  const auto Radius = [](const double* p) { return std::hypot(p[0], p[1]); };
  for (vtkIdType i = 0; i < 12; ++i) {
    EXPECT_NEAR(band->GetPoint(i)[2], 0.0, 1e-6) << "the band starts on the rim";
    EXPECT_NEAR(Radius(band->GetPoint(i)), 2.0, 1e-5);
  }
  // Ring 1 the horizontal offset out; the last ring La sin(60) + v up, La cos(60) further out.
  // The rings are offsets of the 12-gon, so their points lie between its inner and outer radius.
  const double inner = std::cos(M_PI / 12);
  for (vtkIdType i = 12; i < 24; ++i) {
    EXPECT_NEAR(band->GetPoint(i)[2], 0.0, 1e-5);
    EXPECT_GT(Radius(band->GetPoint(i)), 2.0 * inner + 0.05 - 1e-3);
    EXPECT_LT(Radius(band->GetPoint(i)), 2.0 + 0.05 / inner + 1e-3);
  }
  for (vtkIdType i = 36; i < 48; ++i) {
    EXPECT_NEAR(band->GetPoint(i)[2], 0.3 * std::sin(M_PI / 3) + 0.1, 1e-5);
    EXPECT_GT(Radius(band->GetPoint(i)), 2.0 * inner + 0.05 + 0.15 - 1e-3);
  }

  QTemporaryDir dir;
  SavedRecord saved = SaveRecord(bottom, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(saved.xml));
  QDomElement record = doc.documentElement().firstChildElement();
  record.removeChild(record.firstChildElement("MarginLineBorder"));
  saved.xml = doc.toByteArray();
  xSupportBottom read(&tooth);
  ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
  EXPECT_EQ(read.GetBorder(), nullptr);
  EXPECT_EQ(read.GetBorderMesh()->GetNumberOfPolys(), 72) << "the stored band";
  xSupportBottomParameters wider = read.GetParams();
  wider.VerticalOffset = 0.0f;
  read.SetParams(wider);
  ASSERT_NE(read.GetBorder(), nullptr);
  EXPECT_EQ(read.GetBorderMesh()->GetNumberOfPolys(), 48) << "no vertical step: two bands of 24";
}
