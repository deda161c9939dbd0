// Liability form pages and items: places kept in percent through changes of resolution and
// paper, the surface size, and what an item draws (image scaled and centred, text inside its
// box, the optional frame).

#include "TBitmap.h"
#include "TLiabilityFormItem.h"
#include "TLiabilityFormPage.h"
#include "TestSupport.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(LiabilityFormPage, ItemsKeepTheirPercentPlacesThroughDpiAndPaperChanges) {
  vltest::App();
  TLiabilityFormPage page;
  EXPECT_EQ(page.Canvas()->width(), 4724);
  EXPECT_EQ(page.Canvas()->height(), 5905);
  TLiabilityFormItem* statement = page.CreateItem();
  statement->SetPercentRect(QRectF(10, 46, 80, 4), page.PageRect());

  page.SetDpi(180);
  page.SetPageSizeMm(210, 297);
  const QRectF rect = statement->Rect();
  EXPECT_NEAR(rect.left(), 148.82, 0.01);
  EXPECT_NEAR(rect.top(), 968.17, 0.01);
  EXPECT_NEAR(rect.width(), 1190.55, 0.01);
  EXPECT_NEAR(rect.height(), 84.19, 0.01);
  EXPECT_NEAR(page.PixelWidth(), 1488.19, 0.01);
  // Truncated, not rounded.
  EXPECT_EQ(page.Canvas()->width(), 1488);
  EXPECT_EQ(page.Canvas()->height(), 2104);
  EXPECT_EQ(page.size(), QSize(1488, 2104));
  EXPECT_EQ(statement->PercentRect(), QRectF(10, 46, 80, 4));
}

class LiabilityItemDrawing : public ::testing::Test {
 protected:
  // Members below are widgets: the application must exist before them.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } appFirst_;
  void SetUp() override {
    vltest::App();
    // 100 mm at 254 dpi: 1000 x 1000 pixels, so percent and pixels are easy to read.
    page_.SetDpi(254);
    page_.SetPageSizeMm(100, 100);
    ASSERT_EQ(page_.Canvas()->width(), 1000);
    page_.Canvas()->FillRect(0, 0, 1000, 1000, Qt::white);
  }
  TLiabilityFormItem* Item(const QRectF& percent, const QColor& background) {
    TLiabilityFormItem* item = page_.CreateItem();
    item->SetPercentRect(percent, page_.PageRect());
    item->SetBackgroundColor(background);
    return item;
  }
  QImage Drawn() {
    page_.DrawItems();
    return page_.Canvas()->toImage();
  }
  TLiabilityFormPage page_;
};

TEST_F(LiabilityItemDrawing, WideImageIsScaledToTheWidthAndCentredAndANullPixmapKeepsIt) {
  QPixmap wide(400, 100);
  wide.fill(Qt::red);
  TLiabilityFormItem* item = Item(QRectF(0, 0, 20, 20), Qt::white);  // 200 x 200
  item->SetPixmap(wide);
  item->SetPixmap(QPixmap());
  ASSERT_FALSE(item->Image().isNull());
  const QImage image = Drawn();
  // 200 x 50, from y 75 to 124.
  for (const QPoint p : {QPoint(1, 76), QPoint(100, 100), QPoint(198, 123)}) {
    EXPECT_EQ(image.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
  }
  for (const QPoint p : {QPoint(100, 70), QPoint(100, 130), QPoint(210, 100)}) {
    EXPECT_EQ(image.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
  }
}

TEST_F(LiabilityItemDrawing, FrameOnlyWhenItsColourIsSetAndTextStaysInItsBox) {
  Item(QRectF(30, 0, 20, 20), Qt::blue)->SetFrameColor(Qt::black);  // 300..499
  Item(QRectF(30, 30, 20, 20), Qt::blue);                           // no frame colour
  TLiabilityFormItem* text = Item(QRectF(0, 50, 60, 10), Qt::white);  // 600 x 100 at y 500
  text->SetFontSize(16);
  text->SetText("<p align=\"center\"><b>MMMM MMMM</b></p>");
  // An item with text draws no image.
  QPixmap green(50, 50);
  green.fill(Qt::green);
  text->SetPixmap(green);

  const QImage image = Drawn();
  EXPECT_EQ(image.pixelColor(300, 100), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(498, 100), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(400, 100), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(300, 400), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(400, 300), QColor(Qt::blue));

  int dark = 0;
  int green_ = 0;
  for (int y = 500; y < 600; ++y) {
    for (int x = 0; x < 600; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.lightness() < 100) ++dark;
      if (c == QColor(Qt::green)) ++green_;
    }
  }
  EXPECT_GT(dark, 100) << "the text is drawn";
  EXPECT_EQ(green_, 0);
  for (int x = 0; x < 1000; x += 7) {
    EXPECT_EQ(image.pixelColor(x, 605), QColor(Qt::white)) << x;
  }
}

}  // namespace

namespace {

// Bands of rows with dark pixels inside the rectangle: the lines of text drawn there.
int TextLines(const QImage& image, const QRect& box) {
  int lines = 0;
  bool inLine = false;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    bool dark = false;
    for (int x = box.left(); x <= box.right() && !dark; ++x) dark = image.pixelColor(x, y).lightness() < 128;
    if (dark && !inLine) ++lines;
    inLine = dark;
  }
  return lines;
}

TEST_F(LiabilityItemDrawing, TextTooLongForItsBoxIsSetSmallerInsteadOfCut) {
  TLiabilityFormItem* fits = Item(QRectF(0, 0, 60, 20), Qt::white);  // 600 x 200
  TLiabilityFormItem* tight = Item(QRectF(0, 50, 60, 6), Qt::white);  // 600 x 60
  const QString fiveLines = "<p>MMMM<br>MMMM<br>MMMM<br>MMMM<br>MMMM</p>";
  for (TLiabilityFormItem* item : {fits, tight}) {
    item->SetFontSize(16);
    item->SetText(fiveLines);
  }
  const QImage image = Drawn();
  EXPECT_EQ(TextLines(image, QRect(0, 0, 600, 200)), 5);
  EXPECT_EQ(TextLines(image, QRect(0, 500, 600, 60)), 5);
  EXPECT_EQ(TextLines(image, QRect(0, 560, 600, 40)), 0) << "nothing below the box";
}

}  // namespace
