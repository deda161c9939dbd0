// The collapsible titled pages.

#include "KitTestSupport.h"
#include "TStackedWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

namespace {

QLabel* Label(TStackedWidget& stack, int page, const char* name) {
  return stack.GetTitle(page)->findChild<QLabel*>(name);
}

void Click(QLabel* label) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(label, &press);
}

// Whether an arrow picture points down (its drawn part wider than tall) rather than right; the
// label may have shrunk the picture to fit.
bool PointsDown(const QImage& image) {
  QRect drawn;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) >= 128) drawn |= QRect(x, y, 1, 1);
  EXPECT_FALSE(drawn.isEmpty()) << "the arrow shows nothing";
  return drawn.width() > drawn.height();
}

// Which pages are open, as a string of 1 and 0.
QString Open(const TStackedWidget& stack) {
  QString open;
  for (int i = 0; i < stack.GetPageCount(); ++i) open += stack.GetPage(i)->isHidden() ? '0' : '1';
  return open;
}

class StackedWidgetTest : public ::testing::Test {
 protected:
  StackedWidgetTest() {
    vltest::App();
    stack.resize(300, 400);
    stack.show();
  }
  void Add(const QString& title, bool showTitle = true) { stack.AddPage(title, new QLabel(title), showTitle); }

  QApplication* app = vltest::App();  // before any widget
  TStackedWidget stack;
};

TEST_F(StackedWidgetTest, FirstPageOpensLaterOnesStartClosed) {
  kittest::StyleSheetWarnings warnings;
  QSignalSpy heights(&stack, &TStackedWidget::updateHeight);
  Add("GROUP 1");
  Add("GROUP 2");
  Add("GROUP 3");
  EXPECT_EQ(heights.count(), 3);
  EXPECT_EQ(Open(stack), "100");
  EXPECT_EQ(Label(stack, 1, "pageTitle")->text(), "GROUP 2");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Label(stack, i, "pageTitle")->property("index").toInt(), i);
    EXPECT_EQ(Label(stack, i, "iconLbl")->property("index").toInt(), i);
    EXPECT_EQ(Label(stack, i, "underLine")->styleSheet(), "QWidget { color: white; border-bottom: 1px solid white;}");
  }
  // Title 0, page 0, title 1, page 1, ... down the content panel.
  vltest::Settle();
  EXPECT_LT(stack.GetTitle(0)->y(), stack.GetPage(0)->y());
  EXPECT_LT(stack.GetPage(0)->y(), stack.GetTitle(1)->y());

  stack.grab();
  EXPECT_TRUE(warnings.Warnings().isEmpty()) << warnings.Warnings().join('\n').toStdString();

  stack.ClearPages();
  EXPECT_EQ(stack.GetPageCount(), 0);
  Add("AGAIN");
  EXPECT_EQ(Open(stack), "1");  // first again after clearing
}

TEST_F(StackedWidgetTest, ClicksOpenAndCloseButTheLastOpenPageStays) {
  Add("A");
  Add("B");
  Add("C");
  struct Step {
    int page;
    const char* label;  // title text or arrow: the same
    QString open;
    int heightSignals;
  };
  const Step steps[] = {
      {0, "pageTitle", "100", 0},  // the only open page cannot close
      {1, "iconLbl", "110", 1},
      {2, "pageTitle", "111", 1},
      {0, "iconLbl", "011", 1},
      {1, "pageTitle", "001", 1},
      {2, "iconLbl", "001", 0},
      {0, "pageTitle", "101", 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.label << " " << s.page);
    QSignalSpy heights(&stack, &TStackedWidget::updateHeight);
    Click(Label(stack, s.page, s.label));
    EXPECT_EQ(Open(stack), s.open);
    EXPECT_EQ(heights.count(), s.heightSignals);
    // Each arrow shows its page's state: down while open, right while closed.
    for (int i = 0; i < stack.GetPageCount(); ++i) {
      const QImage arrow = Label(stack, i, "iconLbl")->pixmap(Qt::ReturnByValue).toImage();
      ASSERT_FALSE(arrow.isNull()) << i;
      EXPECT_EQ(PointsDown(arrow), s.open[i] == '1') << i;
    }
  }
}

TEST_F(StackedWidgetTest, APageWithoutItsTitle) {
  Add("SHOWN");
  Add("HIDDEN", false);
  EXPECT_TRUE(stack.GetTitle(1)->isHidden());
  EXPECT_TRUE(stack.GetPage(1)->isHidden());
  EXPECT_FALSE(stack.GetTitle(0)->isHidden());
  // The first page keeps its page open even without a title.
  stack.ClearPages();
  Add("FIRST", false);
  EXPECT_TRUE(stack.GetTitle(0)->isHidden());
  EXPECT_EQ(Open(stack), "1");
}

}  // namespace
