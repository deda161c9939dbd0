// The margin line element as an independent reader sees it: python3's xml.etree and
// base64/struct decode a 1,000-point line, the radius and an origin-only record to what we wrote.
#include "../RecordProjectIO.h"
#include "xMarginLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Passes the script through python3's -c, so the file path reaches it as sys.argv[1]. A timeout or
// a non-zero exit records a failure and returns an empty list, but the test runs on, so callers
// must check the size before indexing.
QStringList RunPython(const QString& script, const QString& file) {
  QProcess python;
  python.start("python3", {"-c", script, file});
  if (!python.waitForFinished(30000) || python.exitCode() != 0) {
    ADD_FAILURE() << python.readAllStandardError().toStdString();
    return {};
  }
  // Without trimmed() the newline after the last print would add an empty entry, and three printed
  // lines would count as four.
  return QString::fromLatin1(python.readAllStandardOutput()).trimmed().split('\n');
}

}  // namespace

TEST(MarginLineRecordPeer, PythonDecodesTheLineRadiusAndOrigin) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  xMarginLine detected;
  std::vector<Vec3f> loop;
  // The last point, i = 999, stops one step short of the full turn, so the start (4, 0, 1.25) is
  // not repeated.
  for (int i = 0; i < 1000; ++i) {
    const double a = 2 * M_PI * i / 1000;
    loop.push_back({float(4 * std::cos(a)), float(4 * std::sin(a)), 1.25f});
  }
  detected.SetLinePoints(loop);
  detected.SetRadius(2.5f);
  xMarginLine originOnly;
  originOnly.SetAnnotationOrigin(7.5f, -8.25f, 9.f);
  int k = 0;
  for (xMarginLine* line : {&detected, &originOnly}) {
    const SavedRecord saved = SaveRecord(*line, dir.path());
    QFile file(dir.filePath(QString("m%1.xml").arg(k++)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved.xml);
    file.close();
    // struct.unpack demands the exact byte count, 4 for the radius and 12000 for 1000 points; any
    // other length raises and python3 exits non-zero.
    const QString script =
        "import sys, base64, struct, xml.etree.ElementTree as ET\n"
        "m = ET.parse(sys.argv[1]).getroot().find('MarginLine')\n"
        "print(' '.join(e.tag for e in m))\n"
        "print('radius', *struct.unpack('<f', base64.b64decode(m.find('Radii').text)))\n"
        "line = m.find('MarginLine')\n"
        "if line is not None:\n"
        "    pts = line.find('Points')\n"
        "    xyz = struct.unpack('<%df' % (3 * int(pts.get('NumberOfPoints'))), base64.b64decode(pts.find('Data').text))\n"
        "    print('points', len(xyz) // 3, *xyz[:3], *xyz[-3:])\n"
        "o = m.find('AnnotationOrigin')\n"
        "if o is not None:\n"
        "    print('origin', o.get('Size'), *struct.unpack('<3f', base64.b64decode(o.text)))\n";
    const QStringList lines = RunPython(script, file.fileName());
    if (line == &detected) {
      ASSERT_EQ(lines.size(), 3);
      EXPECT_EQ(lines[0], "MarginLine MarginMesh Radii Transform");
      EXPECT_EQ(lines[1], "radius 2.5");
      const QStringList p = lines[2].split(' ');
      // The word "points", the count, then x y z of the first and of the last point: 1 + 1 + 3 + 3
      // = 8.
      ASSERT_EQ(p.size(), 8);
      EXPECT_EQ(p[1], "1000");
      EXPECT_DOUBLE_EQ(p[2].toDouble(), 4.0);
      EXPECT_DOUBLE_EQ(p[4].toDouble(), 1.25);
      EXPECT_FLOAT_EQ(p[5].toFloat(), loop.back()[0]);
      EXPECT_FLOAT_EQ(p[6].toFloat(), loop.back()[1]);
    } else {
      ASSERT_EQ(lines.size(), 3);
      EXPECT_EQ(lines[0], "MarginMesh Radii Transform AnnotationOrigin");
      // These values are exact in binary floats, so Python prints them without rounding digits.
      EXPECT_EQ(lines[2], "origin 3 7.5 -8.25 9.0");
    }
  }
}
