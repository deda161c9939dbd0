// The "CrownBottom" record: its tuning values go out and come back byte for byte, and a record
// written before they existed still reads with the defaults.
#include "../../core/tests/CADRuntimeFixture.h"
#include "CrownBottomFixtures.h"
#include "RecordProjectIO.h"
#include "xCrownBottom.h"
#include "xDocument.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

// The bottom is built and saved, loaded into a fresh object and saved again; the two saves must
// match in both the XML and the data bytes. A python reader that shares no code with the writer
// then checks key order and number formats, which a matching write and read error would otherwise
// hide.
TEST(CrownBottomRecord, TuningValuesRoundTripAndOlderRecordsKeepTheDefaults) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  auto stump = stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.2);
  xCrownBottom bottom(stump, nullptr, 0.05f);
  bottom.BuildInitialBottom();
  // These differ from the values a record without the keys gives (0.25, 0.0075 and 150 at the end
  // of this test), so a key that is not read back cannot pass unnoticed.
  bottom.TightConnectionSpacing = 0.4f;
  bottom.DistanceMapOffset = 0.01f;
  bottom.ExtrudeHeight = 1.5f;
  bottom.DistanceMapResolution = 120;
  bottom.DecimateBeforeMilling = false;
  vtkNew<vtkPolyData> path;
  {
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> line;
    // The cell announces three ids, so the loop has to insert exactly three. InsertNextPoint
    // returns 0, 1, 2 for the points (0, 1, 2), (0.5, 1, 2) and (1, 1, 2); all these coordinates
    // are exact in a float, so python can print them without rounding noise.
    line->InsertNextCell(3);
    for (int i = 0; i < 3; ++i) line->InsertCellPoint(points->InsertNextPoint(0.5 * i, 1.0, 2.0));
    path->SetPoints(points);
    path->SetLines(line);
  }
  bottom.SetExternalMillingPath(path);
  const SavedRecord first = SaveRecord(bottom, dir.path());

  // Made without a mesh, so the polygon and rim counts compared below have to come from the
  // record.
  xCrownBottom read(nullptr, 0.05f);
  ASSERT_TRUE(LoadRecord(first, dir.path(), read));
  EXPECT_FLOAT_EQ(read.TightConnectionSpacing, 0.4f);
  EXPECT_FLOAT_EQ(read.DistanceMapOffset, 0.01f);
  EXPECT_FLOAT_EQ(read.ExtrudeHeight, 1.5f);
  EXPECT_EQ(read.DistanceMapResolution, 120);
  EXPECT_FALSE(read.DecimateBeforeMilling);
  EXPECT_EQ(read.GetExternalMillingPath()->GetNumberOfPoints(), 3);
  EXPECT_EQ(read.GetExternalMillingPath()->GetNumberOfLines(), 1);
  EXPECT_EQ(read.GetCrownBottomMesh()->GetNumberOfPolys(), bottom.GetCrownBottomMesh()->GetNumberOfPolys());
  EXPECT_EQ(read.GetBorderLine()->GetNumberOfPoints(), bottom.GetBorderLine()->GetNumberOfPoints());
  ASSERT_NE(read.GetBottomLabel(), nullptr);
  // Saving what was read also covers the fields that have no expectation of their own.
  const SavedRecord second = SaveRecord(read, dir.path());
  EXPECT_EQ(second.xml, first.xml);
  EXPECT_EQ(second.data, first.data);

  // python's XML and Base64 readers: the keys after the stitching offset, and their values.
  QFile file(dir.path() + "/bottom.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(first.xml);
  // Closing flushes the buffered bytes to disk before the python process opens the file.
  file.close();
  QFile data(dir.path() + "/bottom.dat");
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write(first.data);
  data.close();
  // Meshes and paths are stored in the XML as an int64 offset into the data file. At offset o lies
  // the point count n, then 3n floats, the line count m, the id count k and k int64 ids. With n =
  // 3 the floats take 36 bytes from o + 8, the two counts start at o + 44 and the ids at o + 60.
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "tags = [c.tag for c in r]\n"
      "i = tags.index('StitchingOffset')\n"
      "print(' '.join(tags[i + 1:]))\n"
      "v = lambda t, f: struct.unpack(f, base64.b64decode(r.find(t).text))[0]\n"
      "print('%.4f %.4f %.4f %d' % (v('TightConnectionSpacing', '<f'), v('TightOffset', '<f'),"
      " v('ExtrudeHeight', '<f'), v('VolumeSapling', '<i')))\n"
      "d = open(sys.argv[2], 'rb').read()\n"
      "o = v('ExternalMillingPath', '<q')\n"
      "n = struct.unpack_from('<q', d, o)[0]\n"
      "xyz = struct.unpack_from('<%df' % (3 * n), d, o + 8)\n"
      "m, k = struct.unpack_from('<qq', d, o + 8 + 12 * n)\n"
      "ids = struct.unpack_from('<%dq' % k, d, o + 24 + 12 * n)\n"
      "print(n, m, k, ids, xyz[3:6])\n";
  QProcess python;
  python.start("python3", {"-c", script, file.fileName(), data.fileName()});
  ASSERT_TRUE(python.waitForFinished(30000));
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
  // A script that fails part way prints fewer lines, so its error output is shown here before any
  // line is indexed.
  ASSERT_EQ(lines.size(), 3) << python.readAllStandardError().toStdString();
  EXPECT_EQ(lines[0],
            "DecimateBeforeMilling CrownMergeMesh CrownMergedMesh TightConnectionSpacing TightOffset ExtrudeHeight "
            "VolumeSapling MeshLabel MarginLineBorder InitialCrownBottomMesh InitialCrownBottomPoints ClippedMeshBottom "
            "MarginBorderMesh CrownBottomMesh ClippingPointsTop ClippingMeshTop ClippingMeshBottom "
            "ClippingPointsBottom ExternalMillingPath")
      << "no ModelId without a model";
  // Two element names differ from their members: TightOffset holds DistanceMapOffset (0.01) and
  // VolumeSapling holds DistanceMapResolution (120).
  EXPECT_EQ(lines[1], "0.4000 0.0100 1.5000 120");
  EXPECT_EQ(lines[2], "3 1 3 (0, 1, 2) (0.5, 1.0, 2.0)") << "the milling path's polyline record";

  // Without the keys (as projects written before them): the defaults.
  SavedRecord older = first;
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(older.xml));
  QDomElement record = doc.documentElement().firstChildElement();
  // Only the XML loses keys; the data bytes stay as they were, so the offsets in the remaining
  // elements still point at their records.
  for (const char* tag : {"TightConnectionSpacing", "TightOffset", "ExtrudeHeight", "VolumeSapling"})
    record.removeChild(record.firstChildElement(tag));
  older.xml = doc.toByteArray();
  xCrownBottom old(nullptr, 0.05f);
  ASSERT_TRUE(LoadRecord(older, dir.path(), old));
  EXPECT_FLOAT_EQ(old.TightConnectionSpacing, 0.25f);
  EXPECT_FLOAT_EQ(old.DistanceMapOffset, 0.0075f);
  EXPECT_EQ(old.DistanceMapResolution, 150);
}

// "ModelId" names the jaw model; read back it is kept only when it names a mesh label already
// in the document, else the bottom has no model and writes none.
TEST(CrownBottomRecord, ModelIdIsKeptOnlyWhenItResolvesToAMeshLabel) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  auto model = std::make_shared<xMeshLabel>("Model", 0, 7, stumpfixture::StumpArch({{0, 0}}, -5, 5, -5, 5, 0.5), false);
  // The local shared pointer keeps the label alive after the list is cleared below, so the raw
  // pointer given to the bottom stays valid.
  runtime.document->GetObjects() = {model};
  xCrownBottom bottom(model.get(), nullptr, 0.05f);
  const SavedRecord saved = SaveRecord(bottom, dir.path());
  ASSERT_TRUE(saved.xml.contains("<ModelId"));
  // The order matters: the list is cleared in the second pass and not filled again.
  for (bool present : {true, false}) {
    SCOPED_TRACE(present);
    if (!present) runtime.document->GetObjects().clear();
    xCrownBottom read(nullptr, 0.05f);
    // An id that finds no label must not fail the load; saving again then shows whether the model
    // was kept.
    ASSERT_TRUE(LoadRecord(saved, dir.path(), read));
    EXPECT_EQ(SaveRecord(read, dir.path()).xml.contains("<ModelId"), present);
  }
}

// The tooth's description lists the bottom mesh's rim as "InternalCrownGapLimit" points.
TEST(CrownBottomRecord, ToothDescriptionListsTheRimAsTheInternalGapLimit) {
  CADRuntimeFixture runtime;
  auto stump = stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.2);
  xCrownBottom bottom(stump, nullptr, 0.05f);
  bottom.BuildInitialBottom();
  QDomDocument doc;
  QDomElement tooth = doc.createElement("Tooth");
  doc.appendChild(tooth);
  // QDomElement equality means the same node, so the points are added to the given element and not
  // to a copy.
  EXPECT_EQ(bottom.WriteToothDescription(doc, tooth), tooth);
  const QDomElement limit = tooth.firstChildElement("InternalCrownGapLimit");
  ASSERT_FALSE(limit.isNull());
  const QDomNodeList points = limit.elementsByTagName("Vec3");
  EXPECT_EQ(points.size(), bottom.GetBorderLine()->GetNumberOfPoints()) << "one rim, every point once";
  for (int i = 0; i < points.size(); ++i) {
    const QDomElement p = points.item(i).toElement();
    const double x = p.firstChildElement("x").text().toDouble();
    const double y = p.firstChildElement("y").text().toDouble();
    // On a square of half side 3.8 about the origin the larger of |x| and |y| is 3.8: (3.8, 1.2)
    // passes, while an inner point such as (2, 1) gives 2 and fails.
    EXPECT_NEAR(std::max(std::abs(x), std::abs(y)), 3.8, 1e-4) << "on the square rim of the fixture";
  }
}
