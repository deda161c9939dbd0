// The report data file's pictures decode in ImageMagick's identify at the sizes they were made
// at: the implant record's two density graphs and 3D picture and the pin's tangent view, read
// back from the saved file.

#include "../ImplantTestSupport.h"

#include "CXml.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using implanttest::ImplantTest;

// identify's "<width> <height>" of the picture bytes stored under the key.
QString IdentifiedSize(const CXml& store, const QString& key, const QString& folder) {
  const char* data = nullptr;
  unsigned length = 0;
  if (store.GetBinaryData(key, data, length) != 0 || !data || length == 0) return "<missing>";
  QFile file(folder + "/picture.bmp");
  if (!file.open(QIODevice::WriteOnly) || file.write(data, length) != qint64(length)) return "<unwritten>";
  file.close();
  QProcess identify;
  identify.start("identify", {"-format", "%w %h", file.fileName()});
  if (!identify.waitForFinished(30000) || identify.exitCode() != 0) {
    return "<failed: " + QString::fromLocal8Bit(identify.readAllStandardError()) + ">";
  }
  return QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
}

TEST_F(ImplantTest, ReportPicturesDecodeInIdentifyAtTheirSizes) {
  if (QStandardPaths::findExecutable("identify").isEmpty()) GTEST_SKIP() << "ImageMagick is not installed";
  implanttest::OpenSettings settings;
  QTemporaryDir folder;
  auto implant = Place({20, 15, 5}, {0, 0, 1});
  implant->SetName("36");
  const double cross[2] = {120, 90};
  const double graph[2] = {400, 300};
  const int ints[2] = {100, 100};
  implant->SetImplantReportDims(cross, graph, ints, "", Qt::black, graph);
  auto pin = Place({10, 15, 5}, {1, 0, 0}, 46);
  pin->SetName("P1");
  pin->SetImplantReportDims(cross, graph, ints, "", Qt::black, graph);

  CXml written;
  implant->CreateReportRecord(&written, "IMPLANT_0::");
  pin->CreateReportImages(&written, "PIN_0::");
  const QString path = folder.filePath("implantReport.xml");
  ASSERT_EQ(written.SaveToFile(path), 1);
  CXml store;
  ASSERT_EQ(store.LoadFromFile(path), 0);

  EXPECT_EQ(IdentifiedSize(store, "IMPLANT_0::DENSITY_GRAPH_OUTSIDE", folder.path()), "400 300");
  EXPECT_EQ(IdentifiedSize(store, "IMPLANT_0::DENSITY_GRAPH_INSIDE", folder.path()), "400 300");
  EXPECT_EQ(IdentifiedSize(store, "IMPLANT_0::IMPLANT_SCREENSHOT", folder.path()), "500 800");
  EXPECT_EQ(IdentifiedSize(store, "PIN_0::TANGENT_VIEW", folder.path()), "120 90");
}

}  // namespace
