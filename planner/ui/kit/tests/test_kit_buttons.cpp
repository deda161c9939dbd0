// The kit buttons: pictures per icon mode, the canvas icon, fitting, the swatch and colour
// question, the custom paint modes of TVLButton and the fading TAnimButton.

#include "ColourChooser.h"
#include "KitTestSupport.h"
#include "ResourcePaths.h"
#include "TAnimButton.h"
#include "TButton.h"
#include "TColorButton.h"
#include "TVLButton.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The tests check buttons by what they show: small one-colour pictures go in, the icon or a
// rendering of the button comes out, and single pixels tell which picture or cover was used.
// Colour questions are answered by a replacement chooser instead of a dialog. That chooser and the
// application's override cursor are shared by the whole program, so the tests that change them put
// them back before they end.
QRgb Centre(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  return image.pixel(image.width() / 2, image.height() / 2);
}

// The picture the icon gives for a mode and state (invalid rgb when the icon has none).
QRgb IconColour(const QIcon& icon, QIcon::Mode mode, QIcon::State state) {
  const QPixmap pixmap = icon.pixmap(QSize(42, 42), mode, state);
  return pixmap.isNull() ? 0u : Centre(pixmap);
}

TEST(KitButton, SetIconsFillsEachModeAndStateAndFallsBackToTheCheckedPicture) {
  vltest::App();
  kittest::StyleSheetWarningsFail strict;
  QTemporaryDir dir;
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), grey = qRgb(128, 128, 128),
             white = qRgb(255, 255, 255);
  // Each picture has its own colour, so a single centre pixel is enough to tell which file ended
  // up in which mode and state.
  const QString normal = kittest::SolidPng(dir, "n.png", red);
  const QString checked = kittest::SolidPng(dir, "c.png", green);
  const QString hover = kittest::SolidPng(dir, "h.png", blue);
  const QString hoverChecked = kittest::SolidPng(dir, "hc.png", white);
  const QString disabled = kittest::SolidPng(dir, "d.png", grey);

  QWidget parent;
  TButton button(&parent);
  button.SetIcons(normal, checked, hover, hoverChecked, disabled);
  const QIcon full = button.icon();
  const struct {
    QIcon::Mode mode;
    QIcon::State state;
    QRgb expected;
  } all[] = {{QIcon::Normal, QIcon::Off, red},       {QIcon::Normal, QIcon::On, green},
             {QIcon::Active, QIcon::Off, blue},      {QIcon::Active, QIcon::On, white},
             {QIcon::Selected, QIcon::Off, green},   {QIcon::Selected, QIcon::On, green},
             {QIcon::Disabled, QIcon::Off, grey},    {QIcon::Disabled, QIcon::On, grey}};
  // All eight combinations are read. The selected mode has no picture of its own and takes the
  // checked one in both states, and the disabled picture serves both states too.
  for (const auto& c : all) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " state " << c.state);
    EXPECT_EQ(IconColour(full, c.mode, c.state), c.expected);
  }
  EXPECT_EQ(button.GetIconName(), normal);
  EXPECT_EQ(button.styleSheet(), TButton::DefaultStyleSheet());
  EXPECT_TRUE(button.autoRaise());
  EXPECT_EQ(button.popupMode(), QToolButton::InstantPopup);
  EXPECT_TRUE(button.hasMouseTracking());

  // Normal and checked only: hover takes the checked picture, and nothing is added for
  // the disabled mode (Qt then derives a greyed picture from the normal one).
  button.SetIcons(normal, checked, "", "", "");
  const QIcon pair = button.icon();
  EXPECT_EQ(IconColour(pair, QIcon::Active, QIcon::Off), green);
  EXPECT_EQ(IconColour(pair, QIcon::Active, QIcon::On), green);
  // The grey picture from the first call must be gone, which shows that SetIcons starts a new icon
  // instead of adding to the old one.
  EXPECT_NE(IconColour(pair, QIcon::Disabled, QIcon::Off), grey);
  EXPECT_EQ(pair.availableSizes(QIcon::Disabled, QIcon::Off).size(), 0);

  // Neither normal nor checked: the icon stays, the name is cleared, the style applied again.
  button.setStyleSheet("TButton { color: red; }");
  button.SetIcons("", "", hover, "", disabled);
  // The hover and disabled pictures passed in this call do not matter: without a normal or checked
  // picture the icon of the previous call, red in its normal mode, is left alone.
  EXPECT_EQ(IconColour(button.icon(), QIcon::Normal, QIcon::Off), red);
  EXPECT_TRUE(button.GetIconName().isEmpty());
  EXPECT_EQ(button.styleSheet(), TButton::DefaultStyleSheet());
  button.ensurePolished();
}

TEST(KitButton, SetIconOnCanvasCentresThePictureFourPixelsHigh) {
  vltest::App();
  QTemporaryDir dir;
  // Ten pixels wide and twenty high, so on the 25 x 25 canvas both the free space on the right and
  // the vertical shift can be measured.
  const QString image = kittest::SolidPng(dir, "bar.png", Qt::red, QSize(10, 20));
  QWidget parent;
  const struct {
    int buttonHeight;
    int expectedTop;
  } cases[] = {{40, 6}, {20, -4}, {31, 2}};  // round((h - 20) / 2) - 4; 5.5 rounds to 6
  // The position depends on the height of the button, not on that of the canvas. For 40 it is (40
  // - 20) / 2 - 4 = 6; for 31 the half of 11 is rounded up to 6 and gives 2; for 20 it is -4,
  // above the canvas edge.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttonHeight);
    TButton button(&parent);
    button.resize(30, c.buttonHeight);
    button.SetIcon(image, true);
    EXPECT_EQ(button.iconSize(), QSize(25, 25));
    const QImage canvas = button.icon().pixmap(25, 25).toImage();
    ASSERT_EQ(canvas.size(), QSize(25, 25));
    // The first opaque row of the left column is the picture's top.
    int top = -100;
    // If no row is opaque, top keeps its value of -100, so a missing picture fails the check and
    // cannot pass for one that starts at row 0.
    for (int y = 0; y < 25; ++y)
      if (qAlpha(canvas.pixel(0, y)) == 255) {
        top = y;
        break;
      }
    // A picture that starts at -4 loses its upper four rows, and the first visible row is then 0,
    // hence the max.
    EXPECT_EQ(top, std::max(c.expectedTop, 0));
    EXPECT_EQ(qAlpha(canvas.pixel(12, 12)), 0);  // right of the 10-pixel-wide picture
  }

  // Without the canvas the picture itself, and a relative name is a kit-folder picture.
  TButton plain(&parent);
  plain.SetIcon(image, false);
  // The size tells the two ways apart: the bare picture keeps its 10 x 20 pixels, while the canvas
  // would report 25 x 25.
  EXPECT_EQ(plain.icon().availableSizes().value(0), QSize(10, 20));
  EXPECT_EQ(TButton::ImagePath("back.png"), ResourceVLFolder() + "back.png");
}


TEST(KitButton, FittingGivesTheIconTheHeightLeftBesideTheText) {
  vltest::App();
  QWidget parent;
  TButton button(&parent);
  // The width of 33 is used as given, while the height of -1 is replaced by the fitted one.
  button.fitIconSize = QSize(33, -1);
  const int font = QFontMetrics(QFont()).height();
  const struct {
    bool fitting;
    const char* text;
    int height;
    QSize expected;
  } cases[] = {{true, "Zoom", 60, {33, 60 - font - 10}},
               {true, "Zoom\nin", 60, {33, 60 - 2 * font - 10}},
               {false, "Zoom", 80, {33, 60 - 2 * font - 10}}};  // fitting off: unchanged
  // One button runs through all the cases, so their order matters. With a font height of 16, one
  // line at height 60 leaves 60 - 16 - 10 = 34 and two lines leave 18. The last case must still
  // show 18, although fitting at height 80 would give 54.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    button.fitIconToHeight = c.fitting;
    button.setText(c.text);
    button.resize(50, c.height);
    // The button is never shown, so Qt would hold back its resize event; it is sent by hand to
    // make the fitting run.
    QResizeEvent event(QSize(50, c.height), QSize(50, c.height - 1));
    QApplication::sendEvent(&button, &event);
    EXPECT_EQ(button.iconSize(), c.expected);
  }
}

TEST(KitButton, ColourQuestionsChangeTheSwatchOnlyWhenAnswered) {
  vltest::App();
  QColor answer;
  int asked = 0;
  QColor initial;
  // The replacement answers at once with whatever answer holds, and an invalid QColor stands for a
  // cancelled question. It refers to locals of this test, so it has to be replaced again before
  // they go out of scope.
  const auto previous = vl::kit::SetColourChooser([&](const QColor& start) {
    ++asked;
    initial = start;
    return answer;
  });
  QWidget parent;

  // TButton: a full-size swatch; a cancel keeps the colour.
  TButton swatch(&parent);
  swatch.resize(30, 20);
  answer = QColor(Qt::yellow);
  swatch.showColorDialogue();
  EXPECT_EQ(swatch.GetColor(), QColor(Qt::yellow));
  EXPECT_EQ(swatch.icon().availableSizes().value(0), QSize(30, 20));
  // A default-constructed QColor is invalid, which plays the part of a cancel; yellow must survive
  // it.
  answer = QColor();
  swatch.showColorDialogue();
  EXPECT_EQ(swatch.GetColor(), QColor(Qt::yellow));

  // TColorButton: every press or key (Escape too) asks, starting on white, and reports a click.
  TColorButton colour(&parent);
  QSignalSpy clicked(&colour, &QAbstractButton::clicked);
  answer = QColor(Qt::blue);
  QTest::keyClick(&colour, Qt::Key_Escape);
  EXPECT_EQ(colour.GetColor(), QColor(Qt::blue));
  EXPECT_EQ(initial, QColor(Qt::white));
  EXPECT_EQ(colour.icon().availableSizes().value(0), QSize(16, 16));
  answer = QColor();
  // Only a press is sent, without a release, so the question is asked on the press and not on a
  // completed click.
  QTest::mousePress(&colour, Qt::LeftButton);
  EXPECT_EQ(colour.GetColor(), QColor(Qt::blue));
  // Two questions from the swatch and two from the colour button. The cancelled ones count as
  // well, so every trigger reached the chooser exactly once.
  EXPECT_EQ(asked, 4);
  // At least one click for each of the two questions, the cancelled one included. The assertion
  // also guards the last() call below against an empty list.
  ASSERT_GE(clicked.count(), 2);
  EXPECT_FALSE(clicked.last().at(0).toBool());
  vl::kit::SetColourChooser(previous);
}

TEST(KitButton, FrameStylesAndBorderRule) {
  vltest::App();
  kittest::StyleSheetWarningsFail strict;
  QWidget parent;
  TButton button(&parent);
  button.ApplyGreenFrameStyle();
  EXPECT_EQ(button.styleSheet(), TButton::FrameStyleSheet("rgba(0, 150, 0, 100%)"));
  EXPECT_TRUE(button.styleSheet().contains("TButton {color: white; background-color: rgba(0, 150, 0, 100%); text-align: center; }"));
  // The rule is added behind the existing sheet, so the green frame set above stays in place.
  // Width and radius are passed as bare numbers, and the px is added to them.
  TButton::AppendBorderStyle(&button, "2", "4", "#FF8C3C");
  EXPECT_TRUE(button.styleSheet().endsWith(
      "TButton {border-style: outset;border-width: 2px; border-radius: 4px; border-color: #FF8C3C;}"));
  button.ensurePolished();
  TButton::SetTextUnderIcon(&button, true);
  EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  TButton::SetTextUnderIcon(&button, false);
  EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// Paints the button onto a magenta image without its window background, so only what
// paintEvent draws shows.
QImage Painted(QWidget& button) {
  QImage image(button.size(), QImage::Format_ARGB32);
  // White at the middle would not show whether the button painted it or left it out; magenta is a
  // colour that none of these buttons draws.
  image.fill(Qt::magenta);
  button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST(KitButton, DisabledCoversOfTheKitButton) {
  vltest::App();
  kittest::StyleSheetWarningsFail strict;
  kittest::ScreenSize screen({1920, 1080});
  QWidget parent;
  parent.setStyleSheet("background-color: white;");
  // The values are single bits so that a case can combine them, as the one with image text and no
  // cover does.
  enum Flags { kNone = 0, kImageText = 1, kNoCover = 2, kSolid = 4, kGradient = 8 };
  const struct {
    int flags;
    bool enabled;
    bool darkened;  // the middle is covered darker than the white behind
  } cases[] = {{kNone, true, false},       {kNone, false, true},   {kNoCover, false, false},
               {kImageText, false, true},  {kImageText | kNoCover, false, true},
               {kSolid, false, true},      {kGradient, false, true}};
  // Two cases differ in one bit only: noDisabledCover removes the cover of a plain disabled
  // button, but has no effect once the button is in its image-and-text mode, which is dimmed
  // either way.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " enabled " << c.enabled);
    TVLButton button(&parent);
    button.resize(120, 40);
    button.noDisabledCover = c.flags & kNoCover;
    button.solidDisabledCover = c.flags & kSolid;
    button.gradientDisabledCover = c.flags & kGradient;
    if (c.flags & kImageText) button.SetImageAndText("", "");
    button.setEnabled(c.enabled);
    // Added at the end of the button's own sheet, so for equal selectors this later background
    // wins and each case starts from white.
    button.setStyleSheet(button.styleSheet() + "TVLButton { background-color: white; }");
    const QImage image = Painted(button);
    const QColor middle = image.pixelColor(60, 20);
    // Lightness runs from 0 to 255 and white has 255, so a value below 128 at the centre means a
    // dark cover lies on top.
    EXPECT_EQ(middle.lightness() < 128, c.darkened) << middle.name().toStdString();
  }

  // Without a parent nothing at all is painted.
  TVLButton orphan;
  orphan.resize(60, 30);
  EXPECT_EQ(Painted(orphan).pixelColor(30, 15), QColor(Qt::magenta));
}

TEST(KitButton, ImageAndTextKeepsTheCaptionOffTheButtonText) {
  vltest::App();
  QWidget parent;
  TVLButton button(&parent);
  button.SetIcon("first.png", false);
  // Gives the button an ordinary text first, so that the empty text() below shows it was taken
  // away and had not simply been missing.
  button.SetText("Caption", Qt::ToolButtonTextOnly);
  button.SetImageAndText("Export", "");
  EXPECT_TRUE(button.imageText);
  EXPECT_TRUE(button.text().isEmpty());
  // The caption has a place of its own, apart from the button's text: code that needs the visible
  // wording in this mode has to ask GetCaption, because text() is empty.
  EXPECT_EQ(button.GetCaption(), "Export");
  EXPECT_EQ(button.GetImageName(), "first.png");  // an empty name keeps the image
  button.SetImageAndText("Import", "second.png");
  EXPECT_EQ(button.GetImageName(), "second.png");
}

TEST(KitButton, AnimButtonFadesItsIconAndKeepsTheOverrideCursorOffIt) {
  vltest::App();
  QTemporaryDir dir;
  QWidget parent;
  parent.resize(100, 100);
  TAnimButton button(&parent);
  button.setGeometry(10, 10, 26, 26);
  button.SetIcon(kittest::SolidPng(dir, "nav.png", Qt::white, QSize(26, 26)), false);
  button.SetOpacity(55);

  // Fading in uses the value as the opacity, and fading out uses 100 minus the value, so a
  // fade-out of 30 gives 70.
  const struct {
    bool fadeOut;
    int value;
    double opacity;
  } steps[] = {{false, 40, 40}, {true, 30, 70}, {false, 100, 100}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.value);
    s.fadeOut ? button.buttonFadeOut(s.value) : button.buttonFadeIn(s.value);
    EXPECT_DOUBLE_EQ(button.GetOpacity(), s.opacity);
    EXPECT_EQ(button.IsFadingOut(), s.fadeOut);
  }
  button.buttonFadeIn(40);
  // The white icon at 40 % over magenta.
  const QColor faded = Painted(button).pixelColor(13, 13);
  // White and magenta both have full red and blue, so green alone shows the blend: 0.4 x 255 = 102
  // from the icon and nothing from behind it.
  EXPECT_NEAR(faded.green(), 0.4 * 255, 3);

  // Override cursors form a stack. With two entries on it, the test can see that a point outside
  // the button takes off just the upper one and leaves the wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::setOverrideCursor(Qt::CrossCursor);
  EXPECT_FALSE(button.ContainsPoint(QPointF(50, 50)));
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // The point is in the parent's coordinates: the button covers 10 to 35 across, so 35.4 still
  // falls on its last column. A hit leaves the cursor stack as it was.
  EXPECT_TRUE(button.ContainsPoint(QPointF(35.4, 10)));
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Removes the wait cursor, after which the stack must be empty. That confirms that one entry was
  // removed before, and it leaves the application clean for the next test.
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
