// The support bottom made from a support object in the document: its rim and origin, its
// "SupportBottom" record read back byte for byte (and by python's own decoders), an unresolved
// support written as -1, and the profile and pillar it refuses without support or margin line.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../crownbridge/tests/StitcherLoops.h"
#include "RecordProjectIO.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xSupportBottom.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkPolyData.h>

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
  EXPECT_EQ(bottom.GetBorderMesh()->GetNumberOfPolys(), 24);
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
  EXPECT_EQ(read.GetBorderMesh()->GetNumberOfPolys(), 24);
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
  EXPECT_EQ(lines[0], "SupportBottom CreatedId CrownId MergedId MinimalThicknessId EnableSupportBorder "
                      "HorizontalOffset Angle AngledLength VerticalOffset MinimalThickness SupportBottomOrigin "
                      "SupportId SupportBottomCurve SupportBottomBorderMesh");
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
