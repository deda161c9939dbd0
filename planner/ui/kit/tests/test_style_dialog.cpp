// The styled dialog frame (title drag, border zones, content hand-back) and the dialog styles
// with and without the edition flags.

#include "KitTestSupport.h"
#include "TButton.h"
#include "TEditionStyle.h"
#include "TStyleDialog.h"
#include "TVLButton.h"
#include "TVLStyleDialog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Checks the frameless dialog from the inside out: the static functions that turn a point into a
// border zone and a drag into a new rectangle, then a live frame driven by hand-made mouse events,
// then its closing and its form. The zone numbers tie the first three tests together, so a
// renumbering must be carried through all of them. The last two tests compare the style sheets
// TStyleDialog writes, which depend on a program-wide edition provider that a scoped helper
// installs and removes. Tests that create widgets call vltest::App() first; the two geometry tests
// need no application.
TEST(StyleDialogFrame, BorderZonesOfAFrame) {
  struct Case {
    QPoint at;
    int zone;
    Qt::CursorShape cursor;
  };
  // A 300 x 200 frame: the last pixel is (299, 199); a zone counts strictly inside its rectangle.
  const Case cases[] = {
      {{2, 2}, 0, Qt::SizeFDiagCursor},     {{0, 2}, 11, Qt::ArrowCursor},      {{4, 2}, 11, Qt::ArrowCursor},
      {{297, 2}, 1, Qt::SizeBDiagCursor},   {{2, 197}, 2, Qt::SizeBDiagCursor}, {{297, 197}, 3, Qt::SizeFDiagCursor},
      {{150, 2}, 4, Qt::SizeVerCursor},     {{150, 197}, 5, Qt::SizeVerCursor}, {{2, 100}, 6, Qt::SizeHorCursor},
      {{298, 100}, 7, Qt::SizeHorCursor},   {{299, 100}, 11, Qt::ArrowCursor},  {{150, 100}, 11, Qt::ArrowCursor},
      {{150, 4}, 11, Qt::ArrowCursor},      {{5, 2}, 11, Qt::ArrowCursor},      {{6, 2}, 4, Qt::SizeVerCursor},
  };
  // At y 2 the points x 0 and x 4 miss the top-left corner, so that zone reaches at most from x 1
  // to 3. The top edge starts at x 6, which leaves x 4 and 5 in no zone. The value 11 means no
  // zone, in the middle of the frame as well as on its outermost pixel.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    const int zone = TVLStyleDialog::BorderZone({300, 200}, c.at);
    EXPECT_EQ(zone, c.zone);
    EXPECT_EQ(TVLStyleDialog::ZoneCursor(zone), c.cursor);
  }
}

// The function takes the rectangle as it was at the press plus the whole delta since then, so each
// row can be worked out without earlier moves.
TEST(StyleDialogFrame, DraggingABorderResizesFromThatSide) {
  const QRect pressed(100, 50, 300, 200);
  const QSize minimum(120, 80);
  struct Case {
    int zone;
    QPoint delta;
    QRect result;
  };
  // The pressed rectangle ends at x 400. In the zone 6 row the width would shrink to 300 - 250 =
  // 50, so it stops at 120 and the left side lands on 400 - 120 = 280. In the zone 2 row the left
  // side moves by 5 to 105 and the height grows from 200 to 700, with no upper limit. An edge
  // ignores the other axis: zone 4 drops the 40 in x.
  const Case cases[] = {
      {3, {20, 10}, QRect(100, 50, 320, 210)},  // bottom-right: grows
      {0, {-10, -5}, QRect(90, 45, 310, 205)},  // top-left: grows up and left, bottom-right stays
      {4, {40, 30}, QRect(100, 80, 300, 170)},  // top edge: only the top moves
      {7, {-250, 0}, QRect(100, 50, 120, 200)}, // right edge: stops at the minimum width
      {6, {250, 0}, QRect(280, 50, 120, 200)},  // left edge: the right side stays put
      {2, {5, 500}, QRect(105, 50, 295, 700)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    EXPECT_EQ(TVLStyleDialog::ResizedGeometry(pressed, c.zone, c.delta, minimum), c.result);
  }
}

// A move is not caused by a button, so its button is NoButton and the held ones go in buttons. For
// a release the caller passes NoButton as buttons, because the left one is already up by then.
QMouseEvent Mouse(QEvent::Type type, const QPoint& local, const QPoint& global, Qt::MouseButtons buttons) {
  return QMouseEvent(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                     Qt::NoModifier);
}

TEST(StyleDialogFrame, TitleDragsAndBorderPressResizesTheFrame) {
  vltest::App();
  QWidget parent;
  parent.resize(1000, 800);
  auto* content = new QLabel("content");
  // The constructor gets the content but does not lay it out, so the caller adds it to the content
  // layout itself. The parent on the stack deletes the frame at the end.
  auto* frame = new TVLStyleDialog(content, &parent);
  frame->GetContentLayout()->addWidget(content);
  frame->setGeometry(100, 100, 300, 200);
  parent.show();
  frame->show();
  EXPECT_FALSE(frame->isWindow());  // embedded in its parent

  // Press the title at (20, 10) and move to (60, 15): the frame follows by (40, 5).
  QLabel* title = frame->GetTitleLabel();
  QMouseEvent press = Mouse(QEvent::MouseButtonPress, {20, 10}, title->mapToGlobal(QPoint(20, 10)), Qt::LeftButton);
  QCoreApplication::sendEvent(title, &press);
  // The global point is mapped before the move is sent, while the frame is still at (100, 100).
  // The two global points therefore differ by exactly (40, 5), which gives (140, 105).
  QMouseEvent move = Mouse(QEvent::MouseMove, {60, 15}, title->mapToGlobal(QPoint(60, 15)), Qt::LeftButton);
  QCoreApplication::sendEvent(title, &move);
  EXPECT_EQ(frame->pos(), QPoint(140, 105));
  EXPECT_EQ(frame->GetPressZone(), -1);  // the title took the press, not a border

  // A left press in the bottom-right corner and a move resize it; the release ends it.
  const QPoint corner(297, 197);
  // (297, 197) in a 300 x 200 frame is the bottom-right row of the zone table, hence zone 3 and
  // its diagonal cursor.
  QMouseEvent down = Mouse(QEvent::MouseButtonPress, corner, frame->mapToGlobal(corner), Qt::LeftButton);
  QCoreApplication::sendEvent(frame, &down);
  EXPECT_EQ(frame->GetPressZone(), 3);
  EXPECT_EQ(frame->cursor().shape(), Qt::SizeFDiagCursor);
  // Local and global positions shift by the same (30, 40), so the size becomes 330 x 240 while the
  // top left stays where the title drag put it.
  QMouseEvent drag = Mouse(QEvent::MouseMove, corner + QPoint(30, 40), frame->mapToGlobal(corner) + QPoint(30, 40),
                           Qt::LeftButton);
  QCoreApplication::sendEvent(frame, &drag);
  EXPECT_EQ(frame->geometry(), QRect(140, 105, 330, 240));
  QMouseEvent up = Mouse(QEvent::MouseButtonRelease, corner, frame->mapToGlobal(corner), Qt::NoButton);
  QCoreApplication::sendEvent(frame, &up);
  EXPECT_EQ(frame->GetPressZone(), -1);
  EXPECT_EQ(frame->cursor().shape(), Qt::ArrowCursor);

  // Not resizable: the borders do nothing.
  frame->resizable = false;
  QCoreApplication::sendEvent(frame, &down);
  QCoreApplication::sendEvent(frame, &drag);
  EXPECT_EQ(frame->geometry(), QRect(140, 105, 330, 240));
  EXPECT_EQ(frame->GetPressZone(), -1);
}

// Guarded pointers turn null when their object is deleted, which lets the test see who survived
// the close.
TEST(StyleDialogFrame, CloseButtonRejectsAndContentGoesOrStays) {
  vltest::App();
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    QPointer<QLabel> content = new QLabel("content");
    QPointer<TVLStyleDialog> frame = new TVLStyleDialog(content, nullptr);
    frame->GetContentLayout()->addWidget(content);
    frame->keepContent = keep;
    frame->setResult(-5);
    frame->show();
    EXPECT_TRUE(frame->isWindow());
    int rejected = 0;
    // The connection uses the frame as sender and ends with it, so the reference to the local
    // counter does not outlive the loop pass.
    QObject::connect(frame, &QDialog::rejected, [&rejected] { ++rejected; });
    frame->GetCloseButton()->click();
    EXPECT_EQ(rejected, 1);
    // Delete on close only queues the deletion; the frame is still there until the pending deletes
    // are run.
    kittest::FlushDeletes();
    EXPECT_TRUE(frame.isNull());  // deleted on close
    // Without keepContent the label is deleted along with the frame. With it the label is handed
    // back without a parent, so the test has to delete it.
    EXPECT_EQ(content.isNull(), !keep);
    if (content) {
      EXPECT_EQ(content->parent(), nullptr);
      delete content;
    }
  }
  // Closing the window does not reject: the result stays.
  auto* frame = new TVLStyleDialog(nullptr, nullptr);
  // The frame must outlive close() here, since its result is read afterwards and it is deleted by
  // hand.
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  frame->setResult(7);
  frame->show();
  // A plain QDialog rejects itself when a visible window is closed, which would overwrite the 7
  // with 0.
  frame->close();
  EXPECT_EQ(frame->result(), 7);
  EXPECT_FALSE(frame->isVisible());
  delete frame;
}

TEST(StyleDialogFrame, FormOfTheFrame) {
  vltest::App();
  // Created before the widgets, so it is in place when their style sheets are set.
  kittest::StyleSheetWarnings warnings;
  QWidget parent;
  // Declared after its parent and so destroyed before it; the other way round the parent would try
  // to delete an object on the stack.
  TVLStyleDialog frame(nullptr, &parent);
  EXPECT_EQ(frame.objectName(), "vlStyleDialogUI");
  // No window type: a child of its parent, a window of its own only without one.
  EXPECT_EQ(frame.windowFlags(), Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
  EXPECT_FALSE(frame.isWindow());
  EXPECT_TRUE(TVLStyleDialog(nullptr, nullptr).isWindow());
  EXPECT_TRUE(frame.testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_FALSE(frame.isModal());
  EXPECT_EQ(frame.GetTitleLabel()->text(), "DIALOG TITLE");
  frame.SetTitle("RULER");
  EXPECT_EQ(frame.GetTitleLabel()->text(), "RULER");
  EXPECT_TRUE(frame.hasMouseTracking());
  EXPECT_EQ(frame.GetCloseButton()->GetIconName(), "close-window.png");
  EXPECT_EQ(frame.GetCloseButton()->size(), QSize(10, 10));
  // A frame on the stack must not be deleted by a close.
  frame.setAttribute(Qt::WA_DeleteOnClose, false);
  parent.show();
  frame.show();
  EXPECT_FALSE(frame.GetMinimizeButton()->isVisible());
  EXPECT_TRUE(frame.GetCloseButton()->isVisible());
  // Rendering makes Qt parse and apply the sheets, so a bad one has shown up before the warnings
  // are read.
  frame.grab();
  EXPECT_TRUE(warnings.Warnings().isEmpty()) << warnings.Warnings().join('\n').toStdString();
}

// Puts its two flags in force for as long as it lives. Objects must end in the reverse order of
// their creation, because each one puts back the provider it found.
class Edition : public TEditionStyleProvider {
 public:
  // The provider is registered in the body, after both flags are set, so a query made at once
  // already gets the right answers.
  Edition(bool light, bool white) : light_(light), white_(white) { previous_ = SetEditionStyleProvider(this); }
  ~Edition() override {
    // Takes this object out first and then restores the earlier provider, which may be null.
    ClearEditionStyleProvider(this);
    SetEditionStyleProvider(previous_);
  }
  bool LightGradientButtons() const override { return light_; }
  bool WhiteButtons() const override { return white_; }

 private:
  bool light_;
  bool white_;
  TEditionStyleProvider* previous_ = nullptr;
};

TEST(DialogStyles, ButtonsFollowTheEditionFlags) {
  vltest::App();
  const QString gradient = "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #eff0f2, stop: 1 #c4c7c8)";
  struct Case {
    const char* name;
    bool light;
    bool white;
    QString background;
    QString text;
    bool dialogButtonChanged;
  };
  const Case cases[] = {
      {"standard", false, false, "black", "white", false},
      {"light gradient", true, false, gradient, "black", true},
      {"white", false, true, "white", "black", true},
      {"both: the first wins", true, true, gradient, "black", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so the next row starts without a provider, as the check
    // after the loop confirms.
    const Edition edition(c.light, c.white);
    TButton ok;
    TStyleDialog::ApplyOkButtonStyle(&ok);
    // The checked rule repeats the colours of the resting one, so the checked state shows in the
    // picture and not in the background.
    EXPECT_EQ(ok.styleSheet(), QString("TButton { background-color: %1; color: %2; border-style: outset; "
                                       "border-width: 1px; border-radius: 5px; border-color: gray; }TButton:checked "
                                       "{ background-color: %1; color: %2; }")
                                   .arg(c.background, c.text));
    EXPECT_EQ(ok.text(), "OK");
    EXPECT_EQ(ok.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(ok.iconSize(), QSize(25, 25));
    EXPECT_EQ(ok.width(), 80);
    // The pair's pictures: one at rest, the other while checked, both drawn.
    const QImage rest = ok.icon().pixmap(25, 25, QIcon::Normal, QIcon::Off).toImage();
    const QImage checked = ok.icon().pixmap(25, 25, QIcon::Normal, QIcon::On).toImage();
    EXPECT_FALSE(rest.isNull());
    EXPECT_FALSE(checked.isNull());
    EXPECT_NE(rest, checked);
    TButton cancel;
    TStyleDialog::ApplyCancelButtonStyle(&cancel);
    EXPECT_EQ(cancel.text(), "Cancel");
    EXPECT_EQ(cancel.styleSheet(), ok.styleSheet());

    TButton other;
    other.setStyleSheet("TButton { color: red; }");
    TStyleDialog::ApplyDialogButtonStyle(&other);
    // With neither flag set the function must leave an existing sheet untouched; with either one
    // it replaces the red rule.
    EXPECT_EQ(other.styleSheet() != "TButton { color: red; }", c.dialogButtonChanged);
    if (c.dialogButtonChanged) {
      EXPECT_TRUE(other.styleSheet().startsWith("TButton { background-color: " + c.background + "; color: black; }"));
    }
  }
  EXPECT_EQ(EditionStyleProvider(), nullptr);
}

TEST(DialogStyles, DialogSheetParsesOnEveryControl) {
  vltest::App();
  kittest::StyleSheetWarnings warnings;
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Text"));
  layout->addWidget(new QCheckBox("Check"));
  auto* combo = new QComboBox;
  combo->addItems({"one", "two"});
  layout->addWidget(combo);
  auto* group = new QGroupBox("Group");
  // A checkable group box also has an indicator, so that part of the sheet gets used too.
  group->setCheckable(true);
  layout->addWidget(group);
  auto* ok = new TButton;
  TStyleDialog::ApplyOkButtonStyle(ok);
  layout->addWidget(ok);
  // Applied after the controls are in the dialog, among them a button with a sheet of its own, so
  // both sheets have to work together.
  TStyleDialog::ApplyDialogStyleSheet(&dialog);
  EXPECT_TRUE(dialog.styleSheet().contains("Resources/24x24/checkboxWhite-on.png"));
  dialog.show();
  dialog.grab();
  EXPECT_TRUE(warnings.Warnings().isEmpty()) << warnings.Warnings().join('\n').toStdString();
}

}  // namespace
