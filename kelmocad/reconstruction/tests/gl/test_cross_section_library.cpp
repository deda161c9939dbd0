// Bar cross-sections stored in the library on a real X server: each entry's thumbnail is a PNG
// that pngcheck accepts, drawn white on the library's blue at the snapshot size; every file pair
// parses in python's xml.etree; a built-in and a drawn section come back equivalent after a
// rename, and a default-constructed section is what a loaded one starts from.

#include "xArc2DLabel.h"
#include "xCrossSectionThumbnail.h"
#include "xCrossSectionsDatabase.h"
#include "xLoadProject.h"
#include "xParametricCrossSection.h"
#include "xPolyLine2DLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Writes bar sections into a library in a temporary folder, then opens a second database on the
// same folder, so the reloaded entries and sections have been through the files. One test hands
// what was stored to outside judges, pngcheck for the pictures and python3 for the XML, both run
// through RunTool. The other compares reloaded sections with the ones still in memory after a
// rename, then stores an empty drawing. Both use the half disc built first below as their drawn
// section.
xParametricCrossSection Drawn() {
  xParametricCrossSection section;
  section.SetShape(xParametricCrossSection::Custom);
  // The straight side runs from (-1,0) to (1,0) and the arc goes from (1,0) back to (-1,0), so the
  // two pieces share their end points and close the outline.
  section.AddObject(std::make_unique<xPolyLine2DLabel>(std::vector<std::array<float, 3>>{{{-1, 0, 0}}, {{1, 0, 0}}}));
  auto arc = std::make_unique<xArc2DLabel>();
  const float start[3] = {1, 0, 0}, end[3] = {-1, 0, 0}, through[3] = {0, 1, 0};
  // The point the arc passes through is added last, after both ends, not in the order met along
  // the curve.
  arc->AddPoint(start);
  arc->AddPoint(end);
  arc->AddPoint(through);
  section.AddObject(std::move(arc));
  section.SetMaxilla(true);
  section.Update();
  return section;
}

int RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  // False after 20 seconds or when the program could not be started; output is then left
  // untouched, so the caller's message stays empty.
  if (!process.waitForFinished(20000)) return -1;
  if (output) *output = QString::fromUtf8(process.readAll());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Pixels of the image that are white.
int WhitePixels(const QImage& image) {
  // Only exact opaque white counts, so a blended edge pixel is left out; a null image gives 0.
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
  return count;
}

}  // namespace

TEST(CrossSectionLibraryGL, ThumbnailsArePngsAndPairsAreXml) {
  if (QStandardPaths::findExecutable("pngcheck").isEmpty()) GTEST_SKIP() << "pngcheck is not installed";
  // Declared before the databases so that it is destroyed after them; its destructor removes the
  // folder.
  QTemporaryDir root;
  xCrossSectionsDatabase db(root.path());
  // The square is left as constructed: its shape and size are the class's defaults.
  xParametricCrossSection square, drawn = Drawn();
  ASSERT_TRUE(db.AddCrossSection("Square 5x3", square));
  ASSERT_TRUE(db.AddCrossSection("Half moon", drawn));

  xCrossSectionsDatabase again(root.path());
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.GetEntries().size(), 2u);
  xLoadProject meta(db.GetFolder(), "meta_data", xCrossSectionsDatabase::kProjectKind);
  ASSERT_TRUE(meta.ReadProjectFiles());
  QDomDocument listing;
  ASSERT_TRUE(listing.setContent(meta.GetProjectBytes()));
  const QDomNodeList thumbnails = listing.elementsByTagName("Thumbnail");
  // Fatal on purpose: the loop below indexes both elements and both entries without further
  // checks.
  ASSERT_EQ(thumbnails.count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The expected height is the scaled one without its fraction: 150 * 250 / 247 = 151.8, hence
    // 151.
    const QImage& image = again.GetEntries()[size_t(i)]->Thumbnail;
    // 247 x 150 asked, raised to 250 wide at the same aspect.
    EXPECT_EQ(image.size(), QSize(250, 151));
    EXPECT_EQ(image.pixel(1, 1), qRgb(41, 110, 179)) << "the library's background";
    EXPECT_GT(WhitePixels(image), 100) << "the outline is drawn";
    // The XML element carries only an offset and a byte count; the picture's bytes are read from
    // the record at that offset.
    std::int64_t offset = 0;
    QByteArray png;
    ASSERT_TRUE(xLoadProject::ReadOffset(thumbnails.at(i).toElement(), offset));
    ASSERT_TRUE(meta.ReadBytesRecord(offset, png));
    EXPECT_EQ(thumbnails.at(i).toElement().attribute("ByteCount").toInt(), png.size());
    const QString file = root.filePath(QString("thumbnail%1.png").arg(i));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png);
    // Closing flushes the buffered bytes, so pngcheck sees the whole file.
    out.close();
    QString said;
    EXPECT_EQ(RunTool("pngcheck", {file}, &said), 0) << said.toStdString();
  }

  QStringList pairs;
  for (const QString& name : QDir(db.GetFolder()).entryList({"*.cspr"}, QDir::Files)) pairs << db.GetFolder() + "/" + name;
  // One file for each of the two sections, plus the meta_data listing.
  ASSERT_EQ(pairs.size(), 3);
  QString said;
  // A parse error or failed assertion makes python exit non-zero, and its traceback reaches the
  // failure message through the merged channels.
  EXPECT_EQ(RunTool("python3", QStringList{"-c",
                                       "import sys, xml.etree.ElementTree as E\n"
                                       "for f in sys.argv[1:]:\n"
                                       "    r = E.parse(f).getroot()\n"
                                       "    assert r.tag in ('CrossSectionsDatabase', 'ParametricCrossSection'), r.tag\n"
                                       "    assert r.get('Timestamp'), f\n"} + pairs,
                &said),
            0)
      << said.toStdString();
}

TEST(CrossSectionLibraryGL, StoredSectionsComeBackAfterARename) {
  QTemporaryDir root;
  xCrossSectionsDatabase db(root.path());
  xParametricCrossSection ellipse;
  ellipse.SetMajorDiameter(4.0f);
  ellipse.SetMinorDiameter(2.0f);
  ellipse.SetShape(xParametricCrossSection::Ellipse);
  xParametricCrossSection drawn = Drawn();
  ASSERT_TRUE(db.AddCrossSection("Ellipse", ellipse));
  ASSERT_TRUE(db.AddCrossSection("Moon", drawn));
  ASSERT_TRUE(db.RenameCrossSection("Moon", "Moon|upper"));
  // The bar character becomes an underscore in the file name only; the section is still looked up
  // as "Moon|upper" below.
  EXPECT_TRUE(QFile::exists(db.GetFolder() + "/Moon_upper.csbd"));

  xCrossSectionsDatabase again(root.path());
  ASSERT_TRUE(again.Load());
  const auto ellipseBack = again.LoadCrossSection<xParametricCrossSection>("Ellipse");
  const auto drawnBack = again.LoadCrossSection<xParametricCrossSection>("Moon|upper");
  ASSERT_NE(ellipseBack, nullptr);
  ASSERT_NE(drawnBack, nullptr);
  EXPECT_TRUE(ellipseBack->IsEquivalentTo(ellipse));
  EXPECT_TRUE(drawnBack->IsEquivalentTo(drawn)) << "the outline is rebuilt on loading";
  EXPECT_EQ(drawnBack->GetOutlinePoints()->GetNumberOfPoints(), drawn.GetOutlinePoints()->GetNumberOfPoints());
  EXPECT_EQ(again.LoadCrossSection<xParametricCrossSection>("Moon"), nullptr);

  // A drawing without pieces has nothing to draw: it is stored without a picture.
  xParametricCrossSection empty;
  empty.SetShape(xParametricCrossSection::Custom);
  QImage image;
  EXPECT_FALSE(RenderCrossSectionThumbnail(empty, image, 247, 150, Qt::black, 1.0));
  EXPECT_TRUE(image.isNull());
  ASSERT_TRUE(again.AddCrossSection("Empty", empty));
  EXPECT_TRUE(again.GetEntries().back()->Thumbnail.isNull());

  // Pictures are saved only on request, into a folder that must already exist, since QImage::save
  // creates none.
  if (!qEnvironmentVariableIsEmpty("VL_SHOTS")) {
    again.GetEntries()[0]->Thumbnail.save(qEnvironmentVariable("VL_SHOTS") + "/ellipse.png");
    again.GetEntries()[1]->Thumbnail.save(qEnvironmentVariable("VL_SHOTS") + "/moon.png");
  }
}
