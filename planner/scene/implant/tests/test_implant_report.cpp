// The implant report's texts and tables: the mount pictures chosen from drill length, implant
// length and diameter (and that each named picture ships), the size and abutment texts, the
// cross-section samples about the implant, the view object record and the cached picture.

#include "ImplantTestSupport.h"

#include "CXml.h"
#include "ImplantMath.h"
#include "TImageType.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <vector>

namespace {

using implanttest::ImplantTest;

// One row of the mount table: the three inputs of GetMountImage and the two outputs expected from
// them. Colour and file are separate results, so a row may expect a colour with no picture.
struct MountCase {
  double drill, length, diameter;
  Qt::GlobalColor colour;  // Qt::transparent for none
  const char* file;    // "" for none
};

TEST(ImplantReportMount, TableRowsInOrder) {
  // The drill length sets the colour and the implant length then picks the file: drill 17 stays
  // red at length 10.5 though no picture fits. The first row has drill 25, blue in later rows, but
  // diameter 3.0 turns it black. Drill 21 + 5e-7 still counts as 21, so the match has a tolerance,
  // while 22 gives neither colour nor file. File names need not repeat the length: 7 gets the
  // mount8 picture.
  const MountCase cases[] = {
      {25, 10, 3.0, Qt::black, ""},  // the diameter test comes first
      {17, 6, 4, Qt::red, "17_red_mount6.png"},
      {17, 10, 4, Qt::red, "17_red_mount10.png"},
      {17, 10.5, 4, Qt::red, ""},
      {21 + 5e-7, 11.5, 4, Qt::yellow, "21_yellow_mount11.5.png"},
      {21, 13.5, 4, Qt::yellow, ""},
      {25, 16, 4.1, Qt::blue, "25_blue_mount16.png"},
      {25, 7, 4.1, Qt::blue, "25_blue_mount8.png"},
      {30, 11.5, 5, Qt::green, "30_green_mount11.png"},
      {30, 16.5, 5, Qt::green, ""},
      {22, 10, 4, Qt::transparent, ""},
  };
  for (const MountCase& c : cases) {
    QColor colour;
    QString file;
    TImplant::GetMountImage(c.drill, c.length, c.diameter, colour, file);
    // An invalid colour is compared as an empty string, because QColor names both black and
    // transparent "#000000"; without the validity test the first and last rows could not be told
    // apart.
    EXPECT_EQ(colour.isValid() ? colour.name() : QString(),
              c.colour == Qt::transparent ? QString() : QColor(c.colour).name())
        << c.drill << " " << c.length;
    EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.drill << " " << c.length;
  }
}

TEST(ImplantReportMount, EveryNamedPictureShipsAndDecodes) {
  // The pictures as the build lays them out beside the program, else in the source tree (the
  // build tree sits in it).  The program's folder needs the application object.
  vltest::App();
  const QString bin = QCoreApplication::applicationDirPath();
  QDir mounts;
  for (const QString& candidate : {bin + "/../Resources/mounts", bin + "/../../Resources/mounts"}) {
    // One known picture identifies the folder, and the first candidate holding it wins. If neither
    // does, mounts stays at the current directory, so the decode checks below report the missing
    // pictures instead of being skipped.
    if (QFileInfo::exists(candidate + "/17_red_mount6.png")) {
      mounts.setPath(candidate);
      break;
    }
  }
  QSet<QString> checked;
  for (const double drill : {17.0, 21.0, 25.0, 30.0}) {
    for (const double length : {6.0, 8.0, 10.0, 11.5, 13.0, 16.0}) {
      QColor colour;
      QString file;
      TImplant::GetMountImage(drill, length, 4, colour, file);
      // Some drill and length pairs have a colour but no picture, so an empty name is no failure
      // here.
      if (file.isEmpty()) continue;
      const QImage picture(mounts.filePath(file));
      EXPECT_FALSE(picture.isNull()) << file.toStdString();
      checked.insert(file);
    }
  }
  // The 24 pairs must give 16 distinct names. This keeps the test from passing when the lookup
  // returns empty names and the loop skips everything.
  EXPECT_EQ(checked.size(), 16);
}

TEST(ImplantReportText, SizesAndGeneratedAbutment) {
  // Each text has its own number format: two fixed decimals here, while the pin text below leaves
  // the 2 bare and rounds 20.04 to 20.0.
  EXPECT_EQ(TImplant::ParametricSizeText(4.1, 10), QStringLiteral("phi4.10 mm x 10.00 mm"));
  EXPECT_EQ(TImplant::PinSizeText(2, 20.04), QString(QChar(0x00f8)) + "  2 mm x 20.0");
  EXPECT_EQ(TImplant::GeneratedAbutmentText(2, 2.5, 15, false),
            QString("H:2 CH:2.5 \nAngle:15") + QChar(0x00b0));
  // With the last argument true the CH part is left out, even though a cone height of 2.5 is still
  // passed in.
  EXPECT_EQ(TImplant::GeneratedAbutmentText(1.25, 2.5, 0, true),
            QString("H:1.25 \nAngle:0") + QChar(0x00b0));
}

// The outer samples lie about 1 mm either side of the centre, so the step follows the samples per
// mm but is at least 1. Clamping acts on each index alone: 1 - 4 = -3 becomes 0, and 98 + 4 = 102
// becomes 99. A curve of one sample repeats index 0 three times; an empty curve gives no samples.
TEST(ImplantReportCrossSections, StepOfWholeSamplesClampedToTheCurve) {
  struct Case {
    int c;
    double perMm;
    int count;
    std::vector<int> samples;
  };
  const Case cases[] = {
      {10, 4.0, 100, {6, 10, 14}},   // 0.25 mm samples: 4 apart
      {10, 2.0, 100, {8, 10, 12}},
      {10, 0.5, 100, {9, 10, 11}},   // 2 mm samples: never a step of 0
      {10, 0.0, 100, {9, 10, 11}},
      {1, 4.0, 100, {0, 1, 5}},      // clamped at the start
      {98, 4.0, 100, {94, 98, 99}},  // and at the end
      {0, 4.0, 1, {0, 0, 0}},
      {0, 4.0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TImplant::CrossSectionSamples(c.c, c.perMm, c.count), c.samples) << c.c << " " << c.perMm;
  }
}

TEST_F(ImplantTest, ReportWithoutPanoramicCurveWritesNoPanoramicKeys) {
  auto implant = Place({20, 15, 5}, {0, 0, 1});
  CXml store;
  implant->SaveCPRCrossectionsToXML(&store, "IMPLANT_0::");
  int count = -1;
  // The CXml getters return 0 when the key is found, so non-zero means that it was never written,
  // which differs from a stored count of 0.
  EXPECT_NE(store.GetIntData("IMPLANT_0::CROSS_SECTION_", count), 0);
  QPixmap picture;
  EXPECT_NE(store.GetPixmapData("IMPLANT_0::TANGENT_VIEW", picture), 0);
  // Having no curve is an ordinary state: the save skips its keys without telling the user.
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ImplantTest, ViewObjectRecordsAppendWithTheSectionOutline) {
  auto implant = Place({20, 15, 5}, {0, 0, 1});
  implant->SetName("36");
  scenetest::ViewPane pane(volume.Get(), AXIAL);
  // The slice is moved to the point where the implant was placed, so that the plane meets the body
  // and there is an outline to save.
  const double origin[3] = {20, 15, 5};
  pane.widget->GetProvider()->SetOrigin(origin);
  pane.widget->GetPresenter()->Render();
  CXml store;
  implant->SavePolyToXML(&store, "OBJECTS::", pane.widget->GetPresenter(), 3);
  // Saving again under the same prefix must add OBJECT_1 and raise the count to 2, not overwrite
  // OBJECT_0. The differing last arguments, 3 and 4, show which call wrote which record.
  implant->SavePolyToXML(&store, "OBJECTS::", pane.widget->GetPresenter(), 4);
  int count = 0;
  ASSERT_EQ(store.GetIntData("OBJECTS::OBJECTS_COUNT", count), 0);
  EXPECT_EQ(count, 2);
  QString name;
  store.GetStringData("OBJECTS::OBJECT_1::OBJECTS_NAME", name);
  EXPECT_EQ(name, "36");
  int owner = 0;
  store.GetIntData("OBJECTS::OBJECT_1::OBJECT_OWNER_INDEX", owner);
  EXPECT_EQ(owner, 4);
  double normal[3] = {0, 0, 0};
  store.GetDoubleArrayData("OBJECTS::OBJECT_0::NORMAL", normal, 3);
  EXPECT_NEAR(normal[2], 1, 1e-9);
  // The axial plane through the body cuts a circle: many segments, each end inside the view.
  int edges = 0;
  ASSERT_EQ(store.GetIntData("OBJECTS::OBJECT_0::IMPLANT_EDGE_COUNT", edges), 0);
  EXPECT_GT(edges, 8);
  // Starts at -1 so that a missing P1 key fails the checks below, as the getter's result is not
  // tested here.
  double p1[2] = {-1, -1};
  store.GetDoubleArrayData("OBJECTS::OBJECT_0::IMPLANT_EDGE_0::P1", p1, 2);
  EXPECT_GE(p1[0], 0);
  EXPECT_GE(p1[1], 0);
  int abutmentEdges = -1;
  EXPECT_NE(store.GetIntData("OBJECTS::OBJECT_0::ABUTMENT_EDGE_COUNT", abutmentEdges), 0);
}

// A default-built implant has no mesh. The presenter is null as well, so the mesh has to be
// checked before the view is used. The refusal leaves the store without even a count and reports
// exactly one message.
TEST_F(ImplantTest, ViewObjectRecordWithoutMeshIsRefused) {
  TImplant implant;
  CXml store;
  implant.SavePolyToXML(&store, "OBJECTS::", nullptr, 0);
  int count = -1;
  EXPECT_NE(store.GetIntData("OBJECTS::OBJECTS_COUNT", count), 0);
  EXPECT_EQ(CountMessages("Critical error! Please contact technical support. Error: implantHandle "
                          "is NULL in SavePolyToXML."),
            1);
}

TEST_F(ImplantTest, CachedPictureServesUntilColourOrSizeChange) {
  auto implant = Place({20, 15, 5}, {0, 0, 1});
  // A plain red 8 x 6 image is unlike any drawing of an implant, so getting it back shows that the
  // stored picture was served and not a new rendering.
  QImage red(8, 6, QImage::Format_RGB32);
  red.fill(Qt::red);
  implant->SetScreenshot(red);
  QImage out;
  implant->GetImplantScreenshot(out, 1);
  EXPECT_EQ(out, red);
  implant->SetColor(QColor(10, 20, 30));
  EXPECT_FALSE(implant->HasScreenshot());
  // The colour change has dropped the picture, so it is stored again; otherwise the last check
  // would pass whatever SetGenericMesh did.
  implant->SetScreenshot(red);
  implant->SetGenericMesh(5, 12);
  EXPECT_FALSE(implant->HasScreenshot());
}

TEST_F(ImplantTest, AbutmentHeightsInMillimetres) {
  auto implant = Place({20, 15, 5}, {0, 0, 1});
  implant->SetAbutmentHeight(2);
  implant->SetAbutmentConeHeight(2.5);
  // Stops the test here if no abutment exists, since the heights read below belong to it.
  ASSERT_TRUE(implant->GetAbutmentObject());
  EXPECT_NEAR(implant->GetAbutmentHeightMm(), 2, 1e-9);
  EXPECT_NEAR(implant->GetAbutmentConeHeightMm(), 2.5, 1e-9);
  // Without an abutment the height reads as exactly 0, so callers need not look for the object
  // first.
  TImplant bare;
  EXPECT_EQ(bare.GetAbutmentHeightMm(), 0);
}

}  // namespace
