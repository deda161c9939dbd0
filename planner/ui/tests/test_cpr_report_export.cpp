// The "CPR Report" export on a real panoramic curve: the panoramic view's export opens the dialog,
// Export writes the whole study into a new report tab (owner view, coronal and sagittal slices, a
// stack of panoramic slices, MIP and raysum slabs, cross sections), every picture with its pixels,
// and "Export 3D Objects" decides whether the nerve drawn on the pictures comes with them; the
// coronal and sagittal slices come also from panes the layout hides.
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "PlannerHost.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "T2DProvider.h"
#include "TPresenterWindow.h"
#include "TCPRCurve.h"
#include "TReportData.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QAbstractButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

namespace {

struct CprExportChoices {
  bool objects = false;
};

// What one report tab holds: its pictures by type name with their sizes and whether they show
// anything, and the kinds of its objects.
struct CprReportTab {
  QString type;
  struct Picture {
    QString type;
    int width = 0;
    int height = 0;
    bool shows = false;  // not one flat value
  };
  std::vector<Picture> pictures;
  std::map<int, int> objectKinds;  // OBJECTS_TYPE -> count
};

// A picture's own pixels: the raw 16-bit samples of slices and slabs, the stored image of cross
// sections.
CprReportTab::Picture ReadCprPicture(const CXml& store, const QString& key) {
  CprReportTab::Picture picture;
  store.GetStringData(key + "IMAGE_TYPE", picture.type);
  QPixmap pixmap;
  const QImage image = store.GetPixmapData(key + "QIMAGE", pixmap) == 0 ? pixmap.toImage() : QImage();
  if (!image.isNull()) {
    picture.width = image.width();
    picture.height = image.height();
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height() && !picture.shows; ++y)
      for (int x = 0; x < image.width() && !picture.shows; ++x) picture.shows = image.pixel(x, y) != first;
    return picture;
  }
  int dims[2] = {0, 0};
  store.GetIntArrayData(key + "IMAGE_DIMENSION", dims, 2);
  const char* raw = nullptr;
  unsigned length = 0;
  store.GetBinaryData(key + "RAW_DATA", raw, length);
  if (dims[0] < 1 || dims[1] < 1 || !raw || length != unsigned(dims[0] * dims[1] * 2)) return picture;
  picture.width = dims[0];
  picture.height = dims[1];
  const auto* samples = reinterpret_cast<const short*>(raw);
  const auto range = std::minmax_element(samples, samples + dims[0] * dims[1]);
  picture.shows = *range.first != *range.second;
  return picture;
}

CprReportTab ReadCprTab(const CXml& store, int t) {
  CprReportTab tab;
  const QString prefix = QStringLiteral("TAB_%1::").arg(t);
  store.GetStringData(prefix + "TAB_TYPE", tab.type);
  int images = 0;
  store.GetIntData(prefix + "IMAGES::IMAGE_COUNT", images);
  for (int k = 0; k < images; ++k)
    tab.pictures.push_back(ReadCprPicture(store, prefix + QStringLiteral("IMAGES::IMAGE_%1::").arg(k)));
  int objects = 0;
  store.GetIntData(prefix + "OBJECTS::OBJECTS_COUNT", objects);
  for (int m = 0; m < objects; ++m) {
    int kind = -1;
    store.GetIntData(prefix + QStringLiteral("OBJECTS::OBJECT_%1::OBJECTS_TYPE").arg(m), kind);
    ++tab.objectKinds[kind];
  }
  return tab;
}

class CPRReportExport : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    host = std::make_unique<vltest::PlannerHost>(vltest::RampPlannerHost());
    ASSERT_EQ(host->Create(), 1);
    GlobalSettings()->remove(QStringLiteral("CPRExportDefaults"));
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
    vltest::DrawRampArch(frmmainform->GetSliceView(AXIAL));
    items = frmmainform->GetItem3DCollection();
    ASSERT_NE(items->GetCurrentCPR(), nullptr);
    AddNerve();
  }
  void TearDown() override { delete frmmainform; }

  // A canal across the arch in the axial slice, so every panoramic picture cuts it.
  void AddNerve() {
    auto* nerve = dynamic_cast<TNerve*>(items->AddObject(_NERVE, 0));
    ASSERT_NE(nerve, nullptr);
    TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
    for (double x : {10.0, 20.0, 30.0}) {
      const double world[3] = {x, 20, 12};
      double pixel[2];
      axial->WorldToScreen(world, pixel);
      ASSERT_TRUE(nerve->AppendPoint(pixel, axial));
    }
    nerve->RebuildTubes();
    nerve->FinishDrawing();
  }

  // The panoramic view's export, with the dialog filled in and Export pressed as a user does.
  void ExportThroughTheDialog(const CprExportChoices& choices) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->windowTitle() != "CPR Report") return;
      seen = true;
      dialog->findChild<QCheckBox*>("cprSlices")->setChecked(true);
      auto* count = dialog->findChild<QComboBox*>("cprStackCount");
      count->setCurrentIndex(count->findText("3"));
      dialog->findChild<QDoubleSpinBox*>("cprStackOffset")->setValue(2);
      dialog->findChild<QCheckBox*>("mip")->setChecked(true);
      dialog->findChild<QCheckBox*>("raysum")->setChecked(true);
      dialog->findChild<QCheckBox*>("export3DObjects")->setChecked(choices.objects);
      dialog->findChild<QDoubleSpinBox*>("sboxStart")->setValue(0);
      dialog->findChild<QDoubleSpinBox*>("sboxEnd")->setValue(10);
      dialog->findChild<QDoubleSpinBox*>("sboxStep")->setValue(5);
      dialog->findChild<QDoubleSpinBox*>("sboxImageSize")->setValue(20);
      dialog->findChild<QAbstractButton*>("exportButton")->click();
      dialog->findChild<QAbstractButton*>("cancelButton")->click();
    });
    static_cast<TViewServices*>(frmmainform)->OpenPanoramicExport();
    EXPECT_TRUE(seen) << "the export did not open the CPR Report dialog";
  }

  std::unique_ptr<vltest::PlannerHost> host;
  vltest::MessageRecorder boxes;
  TItem3DCollection* items = nullptr;
};

TEST_F(CPRReportExport, WholeStudyGoesIntoANewTabWithItsPixels) {
  ASSERT_NE(tReportData, nullptr);
  ExportThroughTheDialog({});
  EXPECT_TRUE(boxes.Messages().empty());
  int tabs = 0;
  tReportData->store.GetIntData("TAB_COUNT", tabs);
  ASSERT_EQ(tabs, 1);
  CprReportTab tab = ReadCprTab(tReportData->store, 0);
  EXPECT_EQ(tab.type, "CPR_Cross_Section");
  // Owner view, coronal, sagittal, three panoramic slices, MIP, raysum, two cross sections.
  ASSERT_EQ(tab.pictures.size(), 10u);
  const QStringList expected = {"AXIAL", "CORONAL", "SAGITTAL", "CPR", "CPR", "CPR", "CPR", "CPR",
                                "CROSS_SECTION", "CROSS_SECTION"};
  for (size_t k = 0; k < tab.pictures.size(); ++k) {
    const CprReportTab::Picture& p = tab.pictures[k];
    EXPECT_EQ(p.type, expected[int(k)]) << "picture " << k;
    EXPECT_GT(p.width, 5) << "picture " << k;
    EXPECT_GT(p.height, 5) << "picture " << k;
    EXPECT_TRUE(p.shows) << "picture " << k << " is blank";
  }
  // The slices lie at -2, 0 and +2 mm: along the arch the inner one is shorter, the outer one
  // longer; the slabs follow the curve itself.
  EXPECT_LT(tab.pictures[3].width, tab.pictures[4].width);
  EXPECT_LT(tab.pictures[4].width, tab.pictures[5].width);
  EXPECT_EQ(tab.pictures[6].width, tab.pictures[4].width);
  EXPECT_EQ(tab.pictures[7].width, tab.pictures[4].width);
  // Without "Export 3D Objects" only the curve of each slice and the slabs' two borders each.
  EXPECT_EQ(tab.objectKinds.count(_NERVE), 0u);
  EXPECT_EQ(tab.objectKinds[_CPR_CURVE], 3 + 2);
  EXPECT_EQ(tab.objectKinds[_CURVE], 4);
  EXPECT_FALSE(items->GetExportObjects());
  // The curve is back at its own place after the stack.
  EXPECT_DOUBLE_EQ(items->GetCurrentCPR()->GetOffset(), 0.0);
}

TEST_F(CPRReportExport, ExportObjectsAddsTheNerveOfEachPicture) {
  ExportThroughTheDialog({true});
  CprReportTab tab = ReadCprTab(tReportData->store, 0);
  ASSERT_EQ(tab.pictures.size(), 10u);
  EXPECT_TRUE(items->GetExportObjects());
  // The nerve comes with every picture that has objects (all but the coronal and sagittal
  // slices), once each.
  EXPECT_EQ(tab.objectKinds[_NERVE], 8);
  EXPECT_EQ(tab.objectKinds[_CPR_CURVE], 3 + 2);
}

}  // namespace

// A layout that hides the coronal and sagittal panes still exports their slices: the export draws
// them itself, on the slice each hidden pane is on.
TEST_F(CPRReportExport, HiddenSlicePanesStillGiveTheirPictures) {
  std::map<int, std::array<int, 2>> sizes;
  for (int type : {CORONAL, SAGITTAL}) {
    TPresenterWindow* pane = frmmainform->GetPresenterWindow(type, 1);
    ASSERT_NE(pane, nullptr) << type;
    pane->hide();
    ASSERT_EQ(frmmainform->GetPresenterWindow(type, 0), nullptr) << type;
    T2DProvider* provider = pane->GetWidget2D()->GetProvider();
    sizes[type] = {provider->GetWidth(), provider->GetHeight()};
  }
  ExportThroughTheDialog({});
  CprReportTab tab = ReadCprTab(tReportData->store, 0);
  ASSERT_EQ(tab.pictures.size(), 10u);
  for (const auto& [k, type, name] : {std::tuple{1, CORONAL, "CORONAL"}, std::tuple{2, SAGITTAL, "SAGITTAL"}}) {
    const CprReportTab::Picture& p = tab.pictures[size_t(k)];
    EXPECT_EQ(p.type, name);
    EXPECT_TRUE(p.shows) << name << " is blank";
    EXPECT_EQ(p.width, sizes[type][0]) << name;
    EXPECT_EQ(p.height, sizes[type][1]) << name;
  }
}
