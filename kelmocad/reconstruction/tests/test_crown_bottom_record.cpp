// The "CrownBottom" record: its tuning values go out and come back byte for byte, and a record
// written before they existed still reads with the defaults.
#include "../../core/tests/CADRuntimeFixture.h"
#include "CrownBottomFixtures.h"
#include "RecordProjectIO.h"
#include "xCrownBottom.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TEST(CrownBottomRecord, TuningValuesRoundTripAndOlderRecordsKeepTheDefaults) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  auto stump = stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.2);
  xCrownBottom bottom(stump, nullptr, 0.05f);
  bottom.BuildInitialBottom();
  bottom.TightConnectionSpacing = 0.4f;
  bottom.DistanceMapOffset = 0.01f;
  bottom.ExtrudeHeight = 1.5f;
  bottom.DistanceMapResolution = 120;
  const SavedRecord first = SaveRecord(bottom, dir.path());

  xCrownBottom read(nullptr, 0.05f);
  ASSERT_TRUE(LoadRecord(first, dir.path(), read));
  EXPECT_FLOAT_EQ(read.TightConnectionSpacing, 0.4f);
  EXPECT_FLOAT_EQ(read.DistanceMapOffset, 0.01f);
  EXPECT_FLOAT_EQ(read.ExtrudeHeight, 1.5f);
  EXPECT_EQ(read.DistanceMapResolution, 120);
  const SavedRecord second = SaveRecord(read, dir.path());
  EXPECT_EQ(second.xml, first.xml);
  EXPECT_EQ(second.data, first.data);

  // python's XML and Base64 readers: the keys after the stitching offset, and their values.
  QFile file(dir.path() + "/bottom.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(first.xml);
  file.close();
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "tags = [c.tag for c in r]\n"
      "i = tags.index('StitchingOffset')\n"
      "print(' '.join(tags[i + 1:i + 5]))\n"
      "v = lambda t, f: struct.unpack(f, base64.b64decode(r.find(t).text))[0]\n"
      "print('%.4f %.4f %.4f %d' % (v('TightConnectionSpacing', '<f'), v('TightOffset', '<f'),"
      " v('ExtrudeHeight', '<f'), v('VolumeSapling', '<i')))\n";
  QProcess python;
  python.start("python3", {"-c", script, file.fileName()});
  ASSERT_TRUE(python.waitForFinished(30000));
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2) << python.readAllStandardError().toStdString();
  EXPECT_EQ(lines[0], "TightConnectionSpacing TightOffset ExtrudeHeight VolumeSapling");
  EXPECT_EQ(lines[1], "0.4000 0.0100 1.5000 120");

  // Without the keys (as projects written before them): the defaults.
  SavedRecord older = first;
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(older.xml));
  QDomElement record = doc.documentElement().firstChildElement();
  for (const char* tag : {"TightConnectionSpacing", "TightOffset", "ExtrudeHeight", "VolumeSapling"})
    record.removeChild(record.firstChildElement(tag));
  older.xml = doc.toByteArray();
  xCrownBottom old(nullptr, 0.05f);
  ASSERT_TRUE(LoadRecord(older, dir.path(), old));
  EXPECT_FLOAT_EQ(old.TightConnectionSpacing, 0.25f);
  EXPECT_FLOAT_EQ(old.DistanceMapOffset, 0.0075f);
  EXPECT_EQ(old.DistanceMapResolution, 150);
}
