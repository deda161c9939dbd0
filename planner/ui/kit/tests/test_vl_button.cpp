// The kit buttons: the kit look a dialog relies on and the hit test of the button base.

#include "FontSubstitutes.h"
#include "TVLButton.h"
#include "TestSupport.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStringList>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const char* const kKitStyle =
    "TVLButton {color: white; background-color: transparent; border: 1px solid #646464; "
    "padding-left: 3px; }TVLButton::icon{subcontrol-origin: content;subcontrol-position: "
    "right;spacing: 3px;}TVLButton:hover{color: white; background-color: transparent; border: 1px "
    "solid #a0a0a0; }TVLButton:pressed{color: white; background-color: transparent; border: 1px "
    "solid #a0a0a0; }TVLButton:checked {color: white; background-color: transparent; border: 1px "
    "solid #FF8C3C; }TVLButton:disabled {color: white; background-color: transparent; border: 1px "
    "solid rgba(100, 100, 100, 50%); }TVLButton:!enabled {color: white; background-color: "
    "transparent; border: 1px solid rgba(100, 100, 100, 50%); }TVLButton::menu-indicator {image: "
    "none; }TVLButton QToolTip {color: black; }";

TEST(VLButton, ConstructionAndApplyStyleGiveTheKitLook) {
  vltest::App();
  const QSize screen = QGuiApplication::screens().first()->geometry().size();
  // 45 x 25 on a 1920 x 1080 screen, scaled with the first screen.
  const QSize icon(static_cast<int>(std::floor(screen.width() * 45.0 / 1920 + 0.5)),
                   static_cast<int>(std::floor(screen.height() * 25.0 / 1080 + 0.5)));

  QWidget parent;
  TVLButton kit(&parent);
  QPushButton plain(&parent);
  plain.setStyleSheet("QPushButton { color: red; }");
  plain.setContentsMargins(4, 4, 4, 4);
  TVLButton::ApplyStyle(&plain);
  TVLButton::ApplyStyle(nullptr);

  for (QAbstractButton* button :
       {static_cast<QAbstractButton*>(&kit), static_cast<QAbstractButton*>(&plain)}) {
    SCOPED_TRACE(button->metaObject()->className());
    EXPECT_EQ(button->styleSheet(), kKitStyle);
    EXPECT_EQ(button->iconSize(), icon);
    EXPECT_EQ(button->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  }
  EXPECT_FALSE(kit.dialogButton || kit.smallIcon || kit.imageText || kit.noDisabledCover ||
               kit.solidDisabledCover || kit.gradientDisabledCover);

  kit.SetText("Apply", Qt::ToolButtonTextOnly);
  EXPECT_EQ(kit.text(), "Apply");
  EXPECT_EQ(kit.GetCaption(), "Apply");
  EXPECT_EQ(kit.toolButtonStyle(), Qt::ToolButtonTextOnly);

  // A kit button is clickable like any button.
  QSignalSpy clicked(&kit, &QAbstractButton::clicked);
  kit.click();
  EXPECT_EQ(clicked.count(), 1);
}

// Every kit sheet hides a button's menu arrow without an image file: painting a button with a menu
// opens no file (an empty url() made Qt try to open a file without a name on every paint, one
// warning each), and the button looks as it does without a menu.
QStringList g_unnamedOpens;
void RecordUnnamedOpen(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (text.contains(QLatin1String("No file name specified"))) g_unnamedOpens << text;
}

TEST(VLButton, TheKitSheetsHideTheMenuArrowWithoutOpeningAFile) {
  vltest::App();
  const struct {
    const char* name;
    std::function<QToolButton*(QWidget*)> make;
    QString sheet;
  } cases[] = {
      {"kit", [](QWidget* p) { return new TVLButton(p); }, TVLButton::KitStyleSheet()},
      {"flat", [](QWidget* p) { return new TVLButton(p); }, TVLButton::FlatStyleSheet("black", "gray")},
      {"default", [](QWidget* p) { return new TButton(p); }, TButton::DefaultStyleSheet()},
      {"frame", [](QWidget* p) { return new TButton(p); }, TButton::FrameStyleSheet("black")},
  };
  const QtMessageHandler previous = qInstallMessageHandler(RecordUnnamedOpen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_unnamedOpens.clear();
    QWidget parent;
    QMenu menu;
    menu.addAction("Entry");
    QImage pictures[2];
    for (const bool withMenu : {true, false}) {
      QToolButton* button = c.make(&parent);
      button->setText("Add holder");
      button->resize(160, 40);
      if (withMenu) button->setMenu(&menu);
      button->setStyleSheet(c.sheet);
      pictures[withMenu ? 0 : 1] = button->grab().toImage();
      delete button;
    }
    EXPECT_TRUE(g_unnamedOpens.isEmpty()) << g_unnamedOpens.size() << " opens of a file without a name";
    EXPECT_EQ(pictures[0], pictures[1]) << "the menu arrow shows";
  }
  qInstallMessageHandler(previous);
}

TEST(VLButton, ContainsPointRoundsToWholePixelsAndIncludesTheEdges) {
  vltest::App();
  QWidget parent;
  TButton button(&parent);
  button.setGeometry(10, 0, 20, 10);
  QSignalSpy right(&button, &TButton::rightButtonSignal);
  const struct {
    double x, y;
    bool inside;
  } cases[] = {{9.6, 0.4, true},
               {9.4, 0.0, false},
               {29.4, 9.4, true},
               {29.6, 5.0, false},
               {15.0, -0.6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(button.ContainsPoint(QPointF(c.x, c.y)), c.inside);
  }
  QTest::mousePress(&button, Qt::RightButton);
  QTest::mouseRelease(&button, Qt::RightButton);
  QTest::mousePress(&button, Qt::LeftButton);
  QTest::mouseRelease(&button, Qt::LeftButton);
  EXPECT_EQ(right.count(), 1);
}

}  // namespace

namespace {

// The rows and the rightmost column of the tile's caption (its white pixels).
struct CaptionInk {
  int lines = 0;
  int left = -1;
  int right = -1;
};

CaptionInk InkOf(const QImage& image) {
  CaptionInk ink;
  bool inLine = false;
  for (int y = 0; y < image.height(); ++y) {
    bool any = false;
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 200 || c.green() < 200 || c.blue() < 200) continue;
      any = true;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      ink.right = std::max(ink.right, x);
    }
    if (any && !inLine) ++ink.lines;
    inLine = any;
  }
  return ink;
}

// An import chooser tile breaks a caption longer than its room onto two lines, 12 pixels clear
// of its right edge; a short one stays on one line.
TEST(VLButton, ADialogTileBreaksALongCaptionInsideItsRoom) {
  vltest::App();
  const struct {
    const char* caption;
    int lines;
  } cases[] = {{"Only Axial DICOM files from folder", 2}, {"DICOM files", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    QWidget chooser;  // a kit button paints only inside a parent
    auto* tile = new TVLButton(&chooser);
    tile->dialogButton = true;
    tile->SetText(QString::fromLatin1(c.caption), Qt::ToolButtonTextBesideIcon);
    tile->resize(260, 90);
    const CaptionInk ink = InkOf(tile->grab().toImage());
    EXPECT_EQ(ink.lines, c.lines);
    EXPECT_GT(ink.right, 0);
    EXPECT_LE(ink.right, tile->width() - 12);
  }
}

// A question's tiles show their whole captions: the ink of each is as wide as the same text
// drawn freely in the tile's font, the last letter included (the "l" of "Cancel" was cut).
TEST(VLButton, ADialogTileShowsItsWholeCaption) {
  vltest::App();
  InstallFontSubstitutes();  // the faces the program draws with
  for (const char* caption : {"OK", "Cancel", "Delete", "Apply all"}) {
    SCOPED_TRACE(caption);
    QWidget chooser;  // a kit button paints only inside a parent
    auto* tile = new TVLButton(&chooser);
    tile->dialogButton = true;
    tile->SetText(QString::fromLatin1(caption), Qt::ToolButtonTextBesideIcon);
    tile->resize(300, 60);
    const QImage shot = tile->grab().toImage();
    const CaptionInk shown = InkOf(shot);

    // The same text on the tile's own background, so that its edge pixels blend alike.
    QImage free(shot.size(), QImage::Format_ARGB32_Premultiplied);
    free.fill(shot.pixelColor(shot.width() / 2, 4));
    {
      QPainter painter(&free);
      painter.setFont(QFont("Segoe UI", 11));
      painter.setPen(Qt::white);
      painter.drawText(QPoint(20, 40), QString::fromLatin1(caption));
    }
    const CaptionInk whole = InkOf(free);
    ASSERT_GT(whole.right, whole.left);
    EXPECT_EQ(shown.lines, 1);
    EXPECT_NEAR(shown.right - shown.left, whole.right - whole.left, 1);
    // Inside the tile, clear of its frame.
    EXPECT_LT(shown.right, tile->width() - 2);
  }
}

}  // namespace
