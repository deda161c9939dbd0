// The PDF implant report's layout lookup, items, entries and page composition.

#include "CXml.h"
#include "GlobalSettings.h"
#include "ReportFixture.h"
#include "TBitmap.h"
#include "TImplantReportAdvanced.h"
#include "TImplantReportItem.h"
#include "TImplantReportPage.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

void SetBox(CXml& store, const QString& prefix, double left, double top, double right, double bottom) {
  store.SetDoubleData(prefix + "RECT::TOP", left);
  store.SetDoubleData(prefix + "RECT::LEFT", top);
  store.SetDoubleData(prefix + "RECT::WIDTH", right);
  store.SetDoubleData(prefix + "RECT::HEIGHT", bottom);
}

void AddItem(CXml& store, int page, int item, const QString& name, double l, double t, double r, double b) {
  const QString prefix = QStringLiteral("PAGE_%1::ITEM_%2::").arg(page).arg(item);
  store.SetStringData(prefix + "CONTENT_TYPE", name);
  SetBox(store, prefix, l, t, r, b);
}

class ImplantReport : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    GlobalSettingsOpen();
    GlobalSettings()->remove(QStringLiteral("ReportLogo"));
  }
  // The composer on the fixture's stores, pages composed, not printed.
  void Compose(TImplantReportAdvanced& composer, int implants, int pins, int type = 1) {
    reportfixture::WriteReport(report, implants, pins, type);
    reportfixture::WriteSettings(settings);
    composer.SetLayoutFile(reportfixture::ShippedLayout());
    composer.settingsStore = &settings;
    composer.reportStore = &report;
    composer.LoadSettings(settings, folder.filePath("implantSettings.ini"));
    composer.LoadCprImage(report);
    composer.ComposePages();
    composer.SetPageNumbers();
  }
  QTemporaryDir folder;
  CXml report;
  CXml settings;
};

// Every text of a page's items, in drawing order.
QStringList Texts(const TImplantReportPage& page) {
  QStringList texts;
  for (const TImplantReportItem* item : page.items) texts << item->text;
  return texts;
}

const TImplantReportItem* ItemWithText(const TImplantReportPage& page, const QString& text) {
  for (const TImplantReportItem* item : page.items)
    if (item->text == text) return item;
  return nullptr;
}

TEST_F(ImplantReport, LayoutLookupTurnsEdgesIntoPercentBoxesByItsRules) {
  CXml store;
  SetBox(store, "LOGO::", 0.1, 0.2, 0.4, 0.5);
  store.SetIntData("PAGE_0::ITEM_COUNT", 2);
  AddItem(store, 0, 0, "LOGO", 0.5, 0.5, 0.6, 0.6);
  AddItem(store, 0, 1, "HEADER", 0.0, 0.1, 0.5, 0.3);
  store.SetIntData("PAGE_1::ITEM_COUNT", 2);
  AddItem(store, 1, 0, "AXIAL", 0.0, 0.0, 0.2, 0.2);
  AddItem(store, 1, 1, "AXIAL", 0.3, 0.4, 0.9, 0.8);
  const QString path = folder.filePath("layout.xml");
  ASSERT_EQ(store.SaveToFile(path), 1);

  struct Case {
    int page;
    const char* name;
    QRectF expected;  // (-1, ...) : the outputs stay as they were
  };
  const Case cases[] = {
      {0, "LOGO", QRectF(10, 20, 30, 30)},    // the top-level entry wins over the page item
      {0, "HEADER", QRectF(0, 10, 50, 20)},   // no top-level HEADER: the page-0 item
      {1, "AXIAL", QRectF(30, 40, 60, 40)},   // two items of one name: the later one
      {1, "axial", QRectF(-1, -1, -1, -1)},   // names are compared exactly
      {2, "AXIAL", QRectF(-1, -1, -1, -1)},   // a page without items
  };
  TImplantReportAdvanced composer;
  composer.SetLayoutFile(path);
  for (const Case& c : cases) {
    double x = -1, y = -1, w = -1, h = -1;
    composer.GetLayoutRect(c.page, QString::fromLatin1(c.name), x, y, w, h);
    EXPECT_NEAR(x, c.expected.x(), 1e-9) << c.name << " on page " << c.page;
    EXPECT_NEAR(y, c.expected.y(), 1e-9) << c.name;
    EXPECT_NEAR(w, c.expected.width(), 1e-9) << c.name;
    EXPECT_NEAR(h, c.expected.height(), 1e-9) << c.name;
  }

  TImplantReportAdvanced missing;
  missing.SetLayoutFile(folder.filePath("none.xml"));
  double x = 7, y = 7, w = 7, h = 7;
  missing.GetLayoutRect(0, "LOGO", x, y, w, h);
  EXPECT_EQ(QRectF(x, y, w, h), QRectF(7, 7, 7, 7));
}

TEST_F(ImplantReport, TheShippedLayoutBoxesEveryContentNameInsideItsLandscapePage) {
  const std::vector<std::pair<int, QStringList>> names = {
      {0, {"3D", "CPR", "SCREEN_CAPTURE", "AXIAL", "SCOUT", "CORONAL", "SAGITTAL", "HEADER", "LOGO"}},
      {1, {"AXIAL", "SCOUT", "SAGITTAL", "CORONAL"}},
      {2, {"AXIAL", "SCOUT", "CORONAL", "SAGITTAL", "3D", "CPR"}},
      {3, {"AXIAL", "SCOUT", "CORONAL", "SAGITTAL", "3D", "SCREEN_CAPTURE", "CROSS_SECTION", "CPR"}}};
  TImplantReportAdvanced composer;
  composer.SetLayoutFile(reportfixture::ShippedLayout());
  for (const auto& page : names) {
    for (const QString& name : page.second) {
      double x = -1, y = -1, w = -1, h = -1;
      composer.GetLayoutRect(page.first, name, x, y, w, h);
      EXPECT_GT(w, 0) << name.toStdString() << " on page " << page.first;
      EXPECT_GT(h, 0) << name.toStdString();
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      // Above the footer (91.5 %) and inside the page.
      EXPECT_LE(x + w, 100) << name.toStdString();
      EXPECT_LE(y + h, 91.5) << name.toStdString() << " on page " << page.first;
    }
  }
}

TEST_F(ImplantReport, ItemsFitTextsAndPicturesAndSkipMarksWithoutAPicture) {
  TImplantReportPage page(180, 297, 210);
  page.DrawItems();  // the surface, so measurements use its resolution
  const QRectF pageRect = page.PageRect();

  // A box of zero size stops shrinking at the smallest size and draws no text.
  TImplantReportItem* empty = page.AddItem(2);
  empty->SetPercentRect(QRectF(10, 10, 0, 0), pageRect);
  empty->SetFontSize(&page, 30);
  empty->SetText(QStringLiteral("Does not fit anywhere"));
  double points = 0;
  QString fitted;
  empty->FitText(&page, points, fitted);
  EXPECT_EQ(points, TImplantReportItem::kSmallestFontSize);

  // Two words joined by " - ", too wide: two lines, the first ending with the dash, smaller.
  TImplantReportItem* dash = page.AddItem(2);
  dash->SetPercentRect(QRectF(10, 20, 6, 10), pageRect);
  dash->SetFontSize(&page, 22);
  dash->SetText(QStringLiteral("Maxillary - Mandibular"));
  dash->FitText(&page, points, fitted);
  EXPECT_EQ(fitted, QStringLiteral("Maxillary -\nMandibular"));
  EXPECT_LE(points, 21.5);

  // A short text keeps its size.
  TImplantReportItem* shortText = page.AddItem(2);
  shortText->SetPercentRect(QRectF(10, 40, 30, 10), pageRect);
  shortText->SetFontSize(&page, 12);
  shortText->SetText(QStringLiteral("11"));
  shortText->FitText(&page, points, fitted);
  EXPECT_EQ(points, 12);

  // A picture twice as wide as its box takes the box's width, centred vertically.
  TImplantReportItem* wide = page.AddItem(3);
  wide->SetPercentRect(QRectF(50, 10, 20, 20), pageRect);
  wide->SetImage(QPixmap::fromImage(reportfixture::Picture(400, 100, Qt::red)));
  const QRect placed = wide->ImagePlacement();
  EXPECT_EQ(placed.width(), static_cast<int>(wide->rect.width()));
  EXPECT_NEAR(placed.center().y(), wide->rect.center().y(), 1.0);

  // A marker and an arrow into items without a picture are left out.
  TImplantReportItem* blank = page.AddItem(10);
  blank->SetPercentRect(QRectF(50, 50, 20, 20), pageRect);
  blank->SetMarker(QPointF(5, 5));
  TImplantReportItem* pointer = page.AddItem(3);
  pointer->SetPercentRect(QRectF(10, 60, 10, 10), pageRect);
  pointer->SetArrow(QPointF(3, 3), blank);
  page.DrawItems();
  const QImage drawn = page.Canvas()->toImage();
  EXPECT_EQ(drawn.pixelColor(blank->rect.center().toPoint()), QColor(Qt::white));
  EXPECT_EQ(page.FindItem(12), nullptr);
}

TEST_F(ImplantReport, EntriesReadSizesManufacturersAndPins) {
  CXml store;
  reportfixture::WriteReport(store, 3, 1);
  store.SetIntData("IMPLANT_1::IS_CUSTOM", 1);
  store.SetStringData("IMPLANT_2::SIZE", QStringLiteral("PHI3.5"));
  store.SetStringData("IMPLANT_0::ABUTMENT_NAME", QString::fromUtf8("Str\xef\xbf\xbd" "aight"));
  TImplantReportAdvanced composer;
  composer.implantType = QStringLiteral("Custom line");
  composer.LoadImplants(store);
  composer.LoadPins(store);
  ASSERT_EQ(composer.implants.size(), 3);
  EXPECT_EQ(composer.implants[0].size, QString::fromUtf8("\xce\xa6" "4.1x10"));
  EXPECT_EQ(composer.implants[2].size, QStringLiteral("PHI3.5"));
  EXPECT_EQ(composer.implants[0].manufacturer, QStringLiteral("Acme"));
  EXPECT_EQ(composer.implants[1].manufacturer, QStringLiteral("Custom line"));
  EXPECT_EQ(composer.implants[0].abutmentName, QStringLiteral("Straight"));
  EXPECT_EQ(composer.implants[1].schemePosition, QPointF(30, 35));
  ASSERT_EQ(composer.pins.size(), 1);
  EXPECT_EQ(composer.pins[0].collisionStatus, 0);
  EXPECT_FALSE(composer.pins[0].viewImage.isNull());

  CXml none;
  TImplantReportAdvanced empty;
  empty.LoadImplants(none);
  empty.LoadPins(none);
  EXPECT_TRUE(empty.implants.isEmpty());
  EXPECT_TRUE(empty.pins.isEmpty());
}

TEST_F(ImplantReport, SixImplantsAndTwoPinsMakeThirteenPagesWithTheirWarnings) {
  // A name left by an earlier report never reaches this one.
  WriteSettingString("ReportLogo", "DefaultPatientName", "Earlier Patient");
  TImplantReportAdvanced composer;
  Compose(composer, 6, 2);
  const auto& pages = composer.Pages();
  ASSERT_EQ(pages.size(), 13u);
  EXPECT_EQ(pages[2]->FindItem(12)->text, QStringLiteral("Page 3/13"));
  EXPECT_TRUE(Texts(*pages[0]).contains(QStringLiteral("Patient: Not Set\nDate of birth: 01/02/1960\nProject: ")));

  // The overview's table: the implants in order, their warnings and colours.
  const TImplantReportPage& overview = *pages[1];
  const TImplantReportItem* collision = ItemWithText(overview, QStringLiteral("Collision with implant\n"));
  ASSERT_NE(collision, nullptr);
  EXPECT_EQ(collision->backgroundColor, QColor(Qt::red));
  const TImplantReportItem* near = ItemWithText(overview, QStringLiteral("Implant too near\nto another implant\n"));
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->backgroundColor, QColor(Qt::darkYellow));
  const TImplantReportItem* clear = ItemWithText(overview, QStringLiteral("No collision"));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->backgroundColor, QColor(Qt::green));
  EXPECT_TRUE(Texts(overview).contains(QStringLiteral("S2"))) << "the project marker leaves the sleeve name";
  EXPECT_TRUE(Texts(overview).contains(QStringLiteral("46"))) << "all six rows fit on the overview page";

  // Scheme pages: details 4 + 2, pictures 4 + 2, one pin page; then the implant pages.
  EXPECT_TRUE(Texts(*pages[2]).contains(QStringLiteral("PLANNING SCHEME")));
  EXPECT_TRUE(Texts(*pages[6]).contains(QStringLiteral("Pin name: Pin 1\n")));
  const TImplantReportPage& page36 = *pages[11];
  EXPECT_TRUE(Texts(page36).contains(QStringLiteral("Notes: \nShort implant, check the nerve")));
  EXPECT_TRUE(Texts(page36).contains(QStringLiteral("36")));
}

TEST_F(ImplantReport, PageCountsFollowTheEntries) {
  struct Case {
    int implants, pins, type;
    size_t pages;
  };
  // No entries: info and overview only.  Seven implants: the seventh row goes on a continuation
  // page.  Five implants: the second details page lays out one box.
  const Case cases[] = {{0, 0, 1, 2}, {7, 0, 1, 2 + 1 + 2 + 2 + 7}, {5, 0, -1, 2 + 2 + 2 + 5}};
  for (const Case& c : cases) {
    TImplantReportAdvanced composer;
    report.Clear();
    Compose(composer, c.implants, c.pins, c.type);
    EXPECT_EQ(composer.Pages().size(), c.pages) << c.implants << " implants";
    const int count = static_cast<int>(composer.Pages().size());
    EXPECT_EQ(composer.Pages().back()->FindItem(12)->text,
              QStringLiteral("Page %1/%2").arg(count).arg(count));
  }
  // The seventh implant's row sits at 27 % under a header at 19 % on the continuation page.
  TImplantReportAdvanced composer;
  report.Clear();
  Compose(composer, 7, 0);
  const TImplantReportItem* row = nullptr;
  for (const TImplantReportItem* item : composer.Pages()[2]->items)
    if (item->text == reportfixture::Teeth()[0]) row = item;
  ASSERT_NE(row, nullptr);
  EXPECT_NEAR(row->percentRect.y(), 27, 1e-9);

  // Report type -1: the scheme pages list the implants from last to first, the implant pages not.
  TImplantReportAdvanced reversed;
  report.Clear();
  Compose(reversed, 5, 0, -1);
  EXPECT_TRUE(Texts(*reversed.Pages()[2]).join('|').contains(QStringLiteral("Implant number: 36")));
  EXPECT_TRUE(Texts(*reversed.Pages()[6]).contains(QStringLiteral("11")));
}

TEST_F(ImplantReport, TheDialogsFontSizeScalesEveryText) {
  // The sizes every item of every page gets at the default size 10.
  const auto sizes = [this](const int* fontSize) {
    TImplantReportAdvanced composer;
    report.Clear();
    settings.Clear();
    if (fontSize) settings.SetIntData("FontSize", *fontSize);
    Compose(composer, 2, 1);
    // A larger footer text wraps within its own box, never under the page number.
    const TImplantReportPage& first = *composer.Pages().front();
    int footers = 0;
    for (const TImplantReportItem* item : first.items) {
      if (!item->text.startsWith(QStringLiteral("The image scale"))) continue;
      ++footers;
      EXPECT_FALSE(item->percentRect.intersects(first.FindItem(12)->percentRect));
    }
    EXPECT_EQ(footers, 1);
    std::vector<double> all;
    for (const auto& page : composer.Pages())
      for (const TImplantReportItem* item : page->items)
        if (item->fontSize > 0) all.push_back(item->fontSize);
    return std::make_pair(all, ReadSettingInt("ReportLogo", "BaseFontSize", -1));
  };
  const auto [base, baseSetting] = sizes(nullptr);
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(baseSetting, 10);
  // The dialog's range is 6 to 30; a store with something else is held to it.
  const struct {
    int stored, used;
  } cases[] = {{10, 10}, {20, 20}, {6, 6}, {3, 6}, {99, 30}};
  for (const auto& c : cases) {
    const auto [scaled, setting] = sizes(&c.stored);
    ASSERT_EQ(scaled.size(), base.size()) << c.stored;
    for (size_t i = 0; i < base.size(); ++i)
      EXPECT_DOUBLE_EQ(scaled[i], base[i] * c.used / 10.0) << "FontSize " << c.stored << ", text " << i;
    EXPECT_EQ(setting, c.used) << c.stored;
  }
}

TEST_F(ImplantReport, WithoutTheLayoutFileThePagesStillComposeAndDraw) {
  TImplantReportAdvanced composer;
  reportfixture::WriteReport(report, 2, 1);
  reportfixture::WriteSettings(settings);
  composer.SetLayoutFile(folder.filePath("no layout.xml"));
  composer.settingsStore = &settings;
  composer.reportStore = &report;
  composer.LoadSettings(settings, folder.filePath("implantSettings.ini"));
  composer.ComposePages();
  composer.SetPageNumbers();
  ASSERT_EQ(composer.Pages().size(), 2u + 1 + 1 + 1 + 2);
  // The laid-out boxes are empty; the fixed ones (footer, page number, tables) keep their places.
  const TImplantReportItem* title = ItemWithText(*composer.Pages()[1], QStringLiteral("PLANNING OVERVIEW"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->percentRect, QRectF());
  for (int i = 0; i < static_cast<int>(composer.Pages().size()); ++i) composer.RenderPage(i);
  EXPECT_EQ(composer.Pages()[0]->FindItem(12)->text, QStringLiteral("Page 1/7"));
}

}  // namespace
