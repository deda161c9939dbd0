// TVLOpenerSettingsSlider: what a new row shows, which moves are announced and how, typing into
// the value field, the maximum, the caption, and where the shown row draws its handle.

#include "TVLOpenerSettingsSlider.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

namespace {

// A row with spies on its three signals.
struct Watched {
  // Members are built in this order: the application before the row, which is a widget, and the
  // row before the spies that connect to it. Moving them breaks the construction.
  QApplication* app = vltest::App();
  TVLOpenerSettingsSlider row;
  QSignalSpy changed{&row, &TVLOpenerSettingsSlider::valueChanged};
  QSignalSpy changedF{&row, &TVLOpenerSettingsSlider::valueChangedF};
  QSignalSpy released{&row, &TVLOpenerSettingsSlider::sliderReleased};

  QString Field() const { return row.Form().settingValue->text(); }
  int Position() const { return row.Form().settingsSlider->value(); }
};

TEST(TVLOpenerSettingsSlider, NewRow) {
  Watched w;
  EXPECT_EQ(w.row.objectName(), "vlOpenerSettingsWidget");
  EXPECT_EQ(w.row.Form().settingName->text(), "notset");
  EXPECT_EQ(w.Field(), "0");
  EXPECT_EQ(w.Position(), 0);
  EXPECT_EQ(w.row.Form().settingsSlider->maximum(), 99);
  EXPECT_EQ(w.row.minimumHeight(), 28);
  EXPECT_EQ(w.row.maximumHeight(), 28);
  EXPECT_EQ(w.changed.count() + w.changedF.count() + w.released.count(), 0);
}

TEST(TVLOpenerSettingsSlider, MovesAndWhatTheyAnnounce) {
  struct Case {
    const char* name;
    std::function<void(TVLOpenerSettingsSlider&)> act;
    int position;
    QString field;
    // Empty means that neither signal may fire. That differs from 0, which the NaN case does
    // announce.
    std::optional<int> announced;  // the position announced, if any
  };
  // Builds an action that fills the field and presses Return, which commits the text. The text is
  // captured by copy because the action runs after this lambda has returned.
  auto type = [](const QString& text) {
    return [text](TVLOpenerSettingsSlider& r) {
      QLineEdit* field = r.Form().settingValue;
      field->setText(text);
      QTest::keyClick(field, Qt::Key_Return);
    };
  };
  // Halves go up, towards positive infinity: 7.5 gives 8 and -2.5 gives -2. Typed text moves the
  // slider without an announcement and stays as typed, so "12,6" remains in the field while the
  // position is 13. A lower maximum announces only when it pushes the position: 4.4 takes 9 down
  // to 4, 20.5 leaves 9 alone.
  const Case cases[] = {
      {"value rounds halves up", [](auto& r) { r.setValue(7.5); }, 8, "8", 8},
      {"negative half rounds up",
       [](auto& r) {
         // A slider clamps its value to its range, so the range must reach below -2.5 first.
         r.Form().settingsSlider->setMinimum(-10);
         r.setValue(-2.5);
       },
       -2, "-2", -2},
      {"same position is not announced", [](auto& r) { r.setValue(0.4); }, 0, "0", std::nullopt},
      {"beyond the maximum stops at it", [](auto& r) { r.setValue(500); }, 99, "99", 99},
      {"silent", [](auto& r) { r.setValueSilently(3); }, 3, "3", std::nullopt},
      {"NaN counts as 0",
       [](auto& r) {
         // Starting from 5 makes the fall to 0 a real change; from 0 there would be nothing to
         // announce, as in the 0.4 case.
         r.setValueSilently(5);
         r.setValue(std::numeric_limits<double>::quiet_NaN());
       },
       0, "0", 0},
      {"typed with a decimal comma", type("12,6"), 13, "12,6", std::nullopt},
      {"typed with a decimal point", type(" 4.5 "), 5, " 4.5 ", std::nullopt},
      {"typed text that is no number",
       [type](auto& r) {
         // Starting from 6 shows that unreadable text sets the position to 0 rather than being
         // ignored.
         r.setValueSilently(6);
         type("abc")(r);
       },
       0, "abc", std::nullopt},
      {"maximum below the position", [](auto& r) { r.setValueSilently(9); r.setMaximum(4.4); }, 4, "4", 4},
      {"maximum above the position", [](auto& r) { r.setValueSilently(9); r.setMaximum(20.5); }, 9, "9", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh row for each case, so positions, ranges and signal counts don't carry over.
    Watched w;
    c.act(w.row);
    EXPECT_EQ(w.Position(), c.position);
    EXPECT_EQ(w.row.value(), c.position);
    EXPECT_EQ(w.Field(), c.field);
    if (!c.announced) {
      EXPECT_EQ(w.changed.count(), 0);
      EXPECT_EQ(w.changedF.count(), 0);
    } else {
      ASSERT_EQ(w.changed.count(), 1);
      ASSERT_EQ(w.changedF.count(), 1);
      EXPECT_EQ(w.changed.at(0).at(0).toInt(), *c.announced);
      // The second signal carries a tenth of the position: 8 is announced as 8 and as 0.8.
      EXPECT_DOUBLE_EQ(w.changedF.at(0).at(0).toDouble(), *c.announced / 10.0);
    }
  }
}

TEST(TVLOpenerSettingsSlider, MaximumLowersTheMinimum) {
  Watched w;
  w.row.Form().settingsSlider->setMinimum(10);
  // 4.4 rounds to 4, which is below the minimum of 10. Qt then pulls the minimum down too, leaving
  // the range 4 to 4.
  w.row.setMaximum(4.4);
  EXPECT_EQ(w.row.Form().settingsSlider->maximum(), 4);
  EXPECT_EQ(w.row.Form().settingsSlider->minimum(), 4);
}

TEST(TVLOpenerSettingsSlider, UserDragIsAnnouncedAndReleased) {
  Watched w;
  w.row.resize(352, 28);
  w.row.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.row));
  QSlider* slider = w.row.Form().settingsSlider;
  // Imitates a drag without mouse events. The release signal comes from the change from down to
  // up, so the move has to lie between the two calls.
  slider->setSliderDown(true);
  slider->setSliderPosition(40);
  slider->setSliderDown(false);
  EXPECT_EQ(w.Position(), 40);
  EXPECT_EQ(w.Field(), "40");
  ASSERT_EQ(w.changed.count(), 1);
  EXPECT_DOUBLE_EQ(w.changedF.at(0).at(0).toDouble(), 4.0);
  EXPECT_EQ(w.released.count(), 1);
}

TEST(TVLOpenerSettingsSlider, CaptionAloneChangesWithTheFieldHidden) {
  Watched w;
  w.row.Form().settingValue->hide();
  w.row.setValueSilently(12);
  w.row.SetLabelText("Show slice");
  EXPECT_EQ(w.row.Form().settingName->text(), "Show slice");
  // The row is never shown, so isVisible() would be false in any case; isVisibleTo() tells whether
  // the field itself is hidden.
  EXPECT_FALSE(w.row.Form().settingValue->isVisibleTo(&w.row));
  EXPECT_EQ(w.Field(), "12");
  EXPECT_EQ(w.Position(), 12);
  EXPECT_EQ(w.changed.count(), 0);
}

TEST(TVLOpenerSettingsSlider, FormatValue) {
  // 1e12 does not fit an int and stops at the largest one, 2147483647. -0.4 gives "0" without a
  // minus sign.
  const std::pair<double, const char*> cases[] = {{2.5, "3"},   {-2.5, "-2"}, {2.49, "2"},
                                                  {-0.4, "0"},  {1e12, "2147483647"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(TVLOpenerSettingsSlider::FormatValue(value), text) << value;
}

// The middle of the run of pixels of one colour on the slider's middle line, as a fraction of
// the slider's width; -1 when the colour is not there.
double HandleAt(const QImage& shot, const QRect& slider, QRgb colour) {
  const int y = slider.center().y();
  int first = -1, last = -1;
  for (int x = slider.left(); x <= slider.right(); ++x) {
    const QRgb p = shot.pixel(x, y);
    if (std::abs(qRed(p) - qRed(colour)) <= 8 && std::abs(qGreen(p) - qGreen(colour)) <= 8 &&
        std::abs(qBlue(p) - qBlue(colour)) <= 8) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return first < 0 ? -1 : ((first + last) / 2.0 - slider.left()) / slider.width();
}

TEST(TVLOpenerSettingsSlider, ShownRowDrawsItsHandleWhereItsValueIs) {
  vltest::App();
  QWidget panel;
  panel.setStyleSheet("background: #303030");
  panel.resize(352, 40);
  auto* row = new TVLOpenerSettingsSlider(&panel);
  row->SetLabelText("Show slice");
  row->setMaximum(20);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QSlider* slider = row->Form().settingsSlider;
  // The screenshots are of the panel, so the slider's rectangle is converted to panel coordinates,
  // after the window is exposed and the layout has placed it.
  const QRect sliderRect(slider->mapTo(&panel, QPoint(0, 0)), slider->size());
  EXPECT_EQ(row->height(), 28);
  EXPECT_EQ(slider->height(), 7);
  EXPECT_EQ(row->Form().settingValue->width(), 40);

  const QRgb orange = qRgb(0xff, 0x8c, 0x3c);
  const QRgb groove = qRgb(0xc8, 0xc8, 0xc8);
  struct Case {
    double value;
    double from;
    double to;
  };
  // With a maximum of 20 these are the left end, the middle and the right end. They are bands
  // because the handle has a width and its middle does not reach the very edge.
  const Case cases[] = {{0, 0.0, 0.1}, {10, 0.4, 0.6}, {20, 0.9, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    row->setValue(c.value);
    const QImage shot = panel.grab().toImage();
    const double at = HandleAt(shot, sliderRect, orange);
    EXPECT_GE(at, c.from);
    EXPECT_LE(at, c.to);
    EXPECT_GE(HandleAt(shot, sliderRect, groove), 0) << "no grey groove";
  }
  // Disabled: the dark brown handle, no orange.
  row->setEnabled(false);
  // The row still stands at 20 from the last case, so the disabled handle is looked for at the
  // right end.
  const QImage disabled = panel.grab().toImage();
  EXPECT_LT(HandleAt(disabled, sliderRect, orange), 0);
  EXPECT_GE(HandleAt(disabled, sliderRect, qRgb(0x7b, 0x55, 0x1c)), 0.9);
}

}  // namespace
