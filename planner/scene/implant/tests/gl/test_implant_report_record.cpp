// The implant's and the pin's report records: the keys of a parametric and of a library implant,
// the drill-mount keys under their style setting, the two density graphs at the graph size with
// the analysis left as it was, the implant picture rendered afresh in report capture (500 x 800)
// with the capture flag put back, and the pin's tangent view.

#include "../ImplantTestSupport.h"

#include "CXml.h"
#include "DataFolder.h"
#include "ImplantMath.h"
#include "ResourcePaths.h"
#include "TBoneDensity.h"

#include <QImage>
#include <QPixmap>

namespace {

using implanttest::ImplantTest;
using implanttest::OpenSettings;

// A null result becomes a visible "<missing>", so a failed comparison tells an absent key from one
// stored with other text.
QString Text(const CXml& store, const QString& key) {
  QString value;
  store.GetStringData(key, value);
  return value.isNull() ? QStringLiteral("<missing>") : value;
}

// The start value -12345 survives when the read writes nothing, so getting it back means the key
// is absent; DRILL_LEN is tested that way below.
int Int(const CXml& store, const QString& key) {
  int value = -12345;
  store.GetIntData(key, value);
  return value;
}

// A failed read gives (-1, -1), which differs from the (0, 0) of an empty pixmap.
QSize PictureSize(const CXml& store, const QString& key) {
  QPixmap picture;
  if (store.GetPixmapData(key, picture) != 0) return QSize(-1, -1);
  return picture.size();
}

class ImplantReportRecordTest : public ImplantTest {
 protected:
  // Declared in the derived class, so it is built after the application and volume of the base
  // fixture and destroyed before them.
  OpenSettings settings;
  // The destructor of OpenSettings does not remove these two groups. TearDown runs before the
  // members are destroyed, while the settings are still open; without it the edition switches
  // would carry over into later tests.
  void TearDown() override {
    for (const char* group : {"MainSettings", "BoneDensity"}) GlobalSettings()->remove(group);
  }
};

TEST_F(ImplantReportRecordTest, ParametricImplantRecord) {
  auto implant = Place({20, 15, 5}, {0, 0, 1});  // 4 mm wide, 10 mm long
  implant->SetName("24");
  implant->SetManufacturerName("Maker");
  implant->SetAbutmentHeight(2);
  implant->SetAbutmentConeHeight(2.5);
  implant->SetAbutmentAngle(15);
  implant->SetCollisionStatus(TImplant::kStatusTouch | TImplant::kStatusNerve);
  const double graph[2] = {300, 200};
  const double cross[2] = {120, 90};
  const int ints[2] = {100, 100};
  // The cross-section size differs from the graph size, so the 300 x 200 checks below would fail
  // if a density graph took the wrong one.
  implant->SetImplantReportDims(cross, graph, ints, "", Qt::black, graph);

  CXml store;
  implant->CreateReportRecord(&store, "IMPLANT_0::");
  EXPECT_EQ(Text(store, "IMPLANT_0::NUMBER"), "24");
  EXPECT_EQ(Text(store, "IMPLANT_0::MANUFACTURER"), "Maker");
  EXPECT_EQ(Text(store, "IMPLANT_0::MODEL"), "-");
  // The size is written in millimetres: 20 model units of 0.5 mm make 10.
  EXPECT_EQ(Text(store, "IMPLANT_0::SIZE"), TImplant::ParametricSizeText(4, 10));
  EXPECT_EQ(Int(store, "IMPLANT_0::IS_CUSTOM"), 1);
  EXPECT_EQ(Text(store, "IMPLANT_0::ABUTMENT_NAME"), QString("H:2 CH:2.5 \nAngle:15") + QChar(0x00b0));
  EXPECT_EQ(Text(store, "IMPLANT_0::ABUTMENT_MODEL"), "-");
  double height = 0;
  store.GetDoubleData("IMPLANT_0::ABUTMENT_HEIGHT", height);
  EXPECT_NEAR(height, 2, 1e-9);
  EXPECT_EQ(Int(store, "IMPLANT_0::COLLISION_STATUS"), TImplant::kStatusTouch | TImplant::kStatusNerve);
  // Drill and mount keys only in their report style.
  EXPECT_EQ(Int(store, "IMPLANT_0::DRILL_LEN"), -12345);
  EXPECT_EQ(PictureSize(store, "IMPLANT_0::DENSITY_GRAPH_OUTSIDE"), QSize(300, 200));
  EXPECT_EQ(PictureSize(store, "IMPLANT_0::DENSITY_GRAPH_INSIDE"), QSize(300, 200));
  EXPECT_EQ(PictureSize(store, "IMPLANT_0::IMPLANT_SCREENSHOT"), QSize(500, 800));
  // The analysis was off and stays off; the picture was made in capture mode, the flag put back.
  EXPECT_EQ(implant->GetBoneDensityFlag(), 0);
  // The list must be exactly on, then off: a flag left on would lack the 0, and a second capture
  // would add entries.
  EXPECT_EQ(services.reportCaptureValues, (std::vector<int>{1, 0}));
  EXPECT_EQ(implant->IsEnabled(), 0);
  EXPECT_EQ(implant->IsSelected(), 0);
  EXPECT_TRUE(messages.Messages().empty());

  // The rendering shows the implant: some pixels are not the black background.
  QPixmap shot;
  store.GetPixmapData("IMPLANT_0::IMPLANT_SCREENSHOT", shot);
  const QImage image = shot.toImage();
  int lit = 0;
  // Every fourth pixel each way gives 125 x 200 = 25000 samples of the 500 x 800 picture, so more
  // than 50 lit ones asks for just over 0.2 percent.
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) lit += qGray(image.pixel(x, y)) > 20 ? 1 : 0;
  EXPECT_GT(lit, 50);
}

TEST_F(ImplantReportRecordTest, LibraryImplantWithDrillMountStyle) {
  QTemporaryDir folder;
  const QString stl = folder.filePath("implant.stl");
  // Radius 2.05 makes the mesh 4.1 mm wide, in line with the original name set below, which is the
  // text SIZE must repeat as it stands.
  implanttest::WriteCylinderSTL(stl, 2.05, 10);
  auto implant = Place({20, 15, 5}, {0, 0, 1});
  ASSERT_EQ(implant->SetSTLFileName(stl), 1);
  implant->SetModelName("Line A");
  implant->SetOriginalName("4.1 x 10mm");
  implant->SetAbutmentName("Straight 2");
  // Set in model units, 25 mm being 50 of them, while the record gives DRILL_LEN back in
  // millimetres.
  implant->SetDrillLength(implantmath::MmToModel(25), 0);
  // Both switches must be set before the record is made. The parametric test sets neither and
  // finds no drill length.
  WriteSettingInt("MainSettings", "EditionLab", 1);
  WriteSettingInt("MainSettings", "EditionClinic", 1);

  CXml store;
  implant->CreateReportRecord(&store, "IMPLANT_1::");
  EXPECT_EQ(Text(store, "IMPLANT_1::MODEL"), "Line A");
  EXPECT_EQ(Text(store, "IMPLANT_1::SIZE"), "4.1 x 10mm");
  EXPECT_EQ(Int(store, "IMPLANT_1::IS_CUSTOM"), 0);
  EXPECT_EQ(Text(store, "IMPLANT_1::ABUTMENT_NAME"), "Straight 2");
  EXPECT_EQ(Int(store, "IMPLANT_1::DRILL_LEN"), 25);
  EXPECT_EQ(Text(store, "IMPLANT_1::MOUNT_IMAGE"),
            ResourceFolder() + "mounts/25_blue_mount10.png");
  EXPECT_EQ(Text(store, "IMPLANT_1::MOUNT_COLOR"), "#0000ff");
}

TEST_F(ImplantReportRecordTest, ShortAbutmentTextAndAnalysisKeptOn) {
  auto implant = Place({20, 15, 5}, {0, 0, 1});
  implant->SetAbutmentHeight(1.5);
  implant->SetAbutmentConeHeight(2.5);
  WriteSettingInt("MainSettings", "EditionClinic", 1);
  implant->CreateBoneDensitySectors(1);
  implant->UpdateBoneDensity(1);
  ASSERT_TRUE(implant->GetBoneDensity());
  // Read before the record, which makes an outside and an inside graph, to show that the analysis
  // ends with the radius and thickness it began with.
  const double inner = implant->GetBoneDensity()->GetInnerRadius();
  const double thickness = implant->GetBoneDensity()->GetThickness();

  CXml store;
  implant->CreateReportRecord(&store, "IMPLANT_0::");
  // The cone height is 2.5 as in the first test, but at abutment height 1.5 the text has no CH
  // part.
  EXPECT_EQ(Text(store, "IMPLANT_0::ABUTMENT_NAME"), QString("H:1.5 \nAngle:0") + QChar(0x00b0));
  EXPECT_EQ(implant->GetBoneDensityFlag(), 1);
  // Fetched again rather than kept from before, so the check holds even if the record replaced the
  // analysis object.
  ASSERT_TRUE(implant->GetBoneDensity());
  EXPECT_NEAR(implant->GetBoneDensity()->GetInnerRadius(), inner, 1e-9);
  EXPECT_NEAR(implant->GetBoneDensity()->GetThickness(), thickness, 1e-9);
}

TEST_F(ImplantReportRecordTest, PinRecordWithTangentView) {
  auto pin = Place({20, 15, 5}, {1, 0, 0}, 46);  // 23 mm long
  pin->SetName("P1");
  const double cross[2] = {64, 48};
  const int ints[2] = {100, 100};
  pin->SetImplantReportDims(cross, cross, ints, "", Qt::black, cross);
  CXml store;
  pin->CreateReportImages(&store, "PIN_0::");
  EXPECT_EQ(Text(store, "PIN_0::NUMBER"), "P1");
  EXPECT_EQ(Text(store, "PIN_0::SIZE"), TImplant::PinSizeText(4, 23));
  EXPECT_EQ(Int(store, "PIN_0::IS_CUSTOM"), 1);
  EXPECT_EQ(PictureSize(store, "PIN_0::TANGENT_VIEW"), QSize(64, 48));
}

TEST_F(ImplantReportRecordTest, RecordWithoutMeshStopsAfterTheKeys) {
  // No orientation or STL file is set, so there is no mesh; the text keys are still written, but
  // no picture follows.
  TImplant implant;
  implant.SetName("11");
  CXml store;
  implant.CreateReportRecord(&store, "IMPLANT_0::");
  EXPECT_EQ(Text(store, "IMPLANT_0::NUMBER"), "11");
  EXPECT_NE(Int(store, "IMPLANT_0::COLLISION_STATUS"), -12345);
  EXPECT_EQ(PictureSize(store, "IMPLANT_0::IMPLANT_SCREENSHOT"), QSize(-1, -1));
  // CountMessages compares the whole text, so rewording the message breaks this test. The count of
  // 1 also requires that it is reported just once.
  EXPECT_EQ(CountMessages("Critical error! Please contact technical support. Error: implantHandle "
                          "is NULL in CreateDenistyReport."),
            1);
}

}  // namespace
