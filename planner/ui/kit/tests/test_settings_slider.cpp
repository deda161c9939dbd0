// The settings slider row and its tree variant: typed values, rounding, what it stores in
// options.ini (read back by python3's configparser), default restores, wheel steps, the drag
// release, and the highlighting its style sheets draw.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "KitTestSupport.h"
#include "TClickSlider.h"
#include "TVLSettingsSlider.h"
#include "TVLSlider.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <limits>
#include <string>
#include <vector>

namespace {

// The click slider's pointer jump does nothing in these tests.
class QuietPointer {
 public:
  QuietPointer() { previous_ = TClickSlider::SetPointerMover([](const QPoint&) {}); }
  ~QuietPointer() { TClickSlider::SetPointerMover(previous_); }

 private:
  TClickSlider::PointerMover previous_;
};

void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
  QApplication::sendEvent(widget, &event);
}

void SendWheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF at(5, 5);
  QWheelEvent event(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

void Type(TVLSettingsSlider& row, const QString& text) {
  auto* field = row.findChild<QLineEdit*>(QStringLiteral("settingValue"));
  ASSERT_NE(field, nullptr);
  field->setText(text);
  emit field->editingFinished();
}

// A decimal row as the nerve step makes it: 1 to 5 in steps of 0.5, value 3.
std::unique_ptr<TVLSettingsSlider> NerveRow() {
  auto row = std::make_unique<TVLSettingsSlider>();
  row->SetLabelText(QStringLiteral("Nerves diameter"));
  row->setDoubleMode(true);
  row->setMinimum(1);
  row->setMaximum(5);
  row->setSingleStep(0.5);
  row->setValue(3);
  return row;
}

// An integer row as the nerve step's slide distance: -10 to 10 mm, value 2.
std::unique_ptr<TVLSettingsSlider> DistanceRow() {
  auto row = std::make_unique<TVLSettingsSlider>();
  row->SetLabelText(QStringLiteral("Slide distance"));
  row->setMinimum(-10);
  row->setMaximum(10);
  row->setLabel(QStringLiteral("mm"));
  row->setValue(2);
  return row;
}

TEST(SettingsSlider, NewRowShowsNotsetAndZeroInIntegerMode) {
  vltest::App();
  TVLSettingsSlider row;
  EXPECT_EQ(row.objectName(), QStringLiteral("vlSettingsWidget"));
  EXPECT_EQ(row.labelText(), QStringLiteral("notset"));
  EXPECT_EQ(row.textValue(), QStringLiteral("0"));
  EXPECT_TRUE(row.isIntegerMode());
  EXPECT_EQ(row.decimals(), 2);
  EXPECT_EQ(row.minimum(), 0);
  EXPECT_EQ(row.maximum(), 99);
  EXPECT_EQ(row.pageStep(), 10);
  EXPECT_TRUE(row.findChild<QWidget*>(QStringLiteral("unitLabel"))->isHidden());
  EXPECT_EQ(row.maximumHeight(), 22);

  TVLSettingsSlider decimal(true);
  EXPECT_FALSE(decimal.isIntegerMode());
  EXPECT_EQ(decimal.maximum(), 9900);
  EXPECT_EQ(decimal.slider()->singleStep(), 100);
  EXPECT_EQ(decimal.pageStep(), 100);
}

// Halves round up: floor(x + 0.5), also for negative halves and beyond the int range.
TEST(SettingsSlider, RoundingIsHalfUpInBothModes) {
  vltest::App();
  const struct {
    double value;
    int integerPosition;
    int decimalPosition;  // two decimals
  } cases[] = {
      {2.5, 3, 250}, {-2.5, -2, -250}, {0.4999, 0, 50}, {-0.5, 0, -50}, {1.26, 1, 126}, {-1.006, -1, -101},
      {1e12, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
  };
  TVLSettingsSlider integer;
  TVLSettingsSlider decimal(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    if (std::abs(c.value) < 1e9) {
      EXPECT_EQ(TVLSettingsSlider::RoundHalfUp(c.value), int(std::floor(c.value + 0.5)));
    }
    EXPECT_EQ(integer.valueToPosition(c.value), c.integerPosition);
    EXPECT_EQ(decimal.valueToPosition(c.value), c.decimalPosition);
  }
}

constexpr int kRefused = std::numeric_limits<int>::min();

// What a typed text commits: the field, the slider and the signals agree on the clamped value;
// text that is no number changes nothing and says nothing.  A decimal comma reads as a point.
TEST(SettingsSlider, TypedTextIsClampedOrRefused) {
  vltest::App();
  const struct {
    bool decimal;
    const char* typed;
    const char* shown;
    int position;  // kRefused: the row keeps its value, no signal
  } cases[] = {
      {true, "2,5", "2.50", 250}, {true, "2.5", "2.50", 250},  {true, "4.126", "4.13", 413},
      {true, "1e9", "5.00", 500}, {true, "-7", "1.00", 100},   {true, "abc", "3.00", kRefused},
      {true, "", "3.00", kRefused},     {true, "nan", "3.00", kRefused},   {true, "1,000.5", "3.00", kRefused},
      {false, "2.5", "3", 3},     {false, "-2,5", "-2", -2},  {false, "12", "10", 10},
      {false, "-1e9", "-10", -10}, {false, " 7 ", "7", 7},     {false, "abc", "2", kRefused},
      {false, "", "2", kRefused},       {false, "inf", "2", kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.decimal ? " decimal" : " integer"));
    std::unique_ptr<TVLSettingsSlider> row = c.decimal ? NerveRow() : DistanceRow();
    QSignalSpy positions(row.get(), &TVLSettingsSlider::valueChanged);
    QSignalSpy values(row.get(), &TVLSettingsSlider::valueChangedF);
    const int before = row->slider()->value();
    Type(*row, QString::fromUtf8(c.typed));
    EXPECT_EQ(row->textValue(), QString::fromUtf8(c.shown));
    if (c.position == kRefused) {
      EXPECT_EQ(positions.count(), 0);
      EXPECT_EQ(row->slider()->value(), before);
      continue;
    }
    EXPECT_EQ(row->slider()->value(), c.position);
    ASSERT_EQ(positions.count(), 1);
    EXPECT_EQ(positions[0][0].toInt(), c.position);
    ASSERT_EQ(values.count(), 1);
    EXPECT_DOUBLE_EQ(values[0][0].toDouble(), c.position / 100.0);
    EXPECT_DOUBLE_EQ(row->value(), c.decimal ? c.position / 100.0 : c.position);
  }
}

// A value set from code beyond the range shows what the slider holds; a default beyond it too.
TEST(SettingsSlider, SetValueAndDefaultBeyondTheRangeShowTheNearerEnd) {
  vltest::App();
  std::unique_ptr<TVLSettingsSlider> row = DistanceRow();
  QSignalSpy positions(row.get(), &TVLSettingsSlider::valueChanged);
  row->setValue(40);
  EXPECT_EQ(row->textValue(), QStringLiteral("10"));
  EXPECT_EQ(row->value(), 10);
  ASSERT_EQ(positions.count(), 1);
  row->setValueSilently(-40);
  EXPECT_EQ(row->textValue(), QStringLiteral("-10"));
  EXPECT_EQ(positions.count(), 1);
  row->setDefaultValue(1000);
  EXPECT_EQ(row->textValue(), QStringLiteral("10"));
  EXPECT_EQ(row->slider()->value(), -10);  // a default does not move the slider
  row->loadDefaultSlot();
  EXPECT_EQ(row->slider()->value(), 10);
  EXPECT_EQ(row->textValue(), QStringLiteral("10"));

  // Crossed limits follow the slider's rule and never leave the value outside.
  row->setMinimum(20);
  EXPECT_EQ(row->maximum(), 20);
  EXPECT_EQ(row->slider()->value(), 20);
  row->setMaximum(-30);
  EXPECT_EQ(row->minimum(), -30);
  EXPECT_EQ(row->slider()->value(), -30);
}

TEST(SettingsSlider, SettingsGroupDropsDegreeSignsAndUnderscoresBlanksAndSlashes) {
  const struct {
    const char* caption;
    const char* group;
  } cases[] = {
      {"Slide distance", "Slide_distance_slider"},
      {"Nerves diameter", "Nerves_diameter_slider"},
      {"Angle / tilt \xC2\xB0", "Angle___tilt__slider"},
      {"Rotation\xEF\xBF\xBD", "Rotation_slider"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TVLSettingsSlider::SettingsGroupOf(QString::fromUtf8(c.caption)), QString::fromUtf8(c.group));
}

// options.ini in a folder of its own while a test runs.
class SettingsSliderStoreTest : public ::testing::Test {
 protected:
  SettingsSliderStoreTest() {
    vltest::App();
    previousFolder_ = ApplicationFolder();
    CloseGlobalSettings();
    SetApplicationFolder(dir_.path() + QStringLiteral("/"));
    GlobalSettingsOpen();
  }
  ~SettingsSliderStoreTest() override {
    CloseGlobalSettings();
    SetApplicationFolder(previousFolder_);
  }
  QString IniPath() const { return dir_.filePath(QStringLiteral("options.ini")); }

  // Runs python3 on the script with options.ini as its argument; its standard output.
  QString Python(const QString& script) const {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, IniPath()});
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
  }

  QTemporaryDir dir_;
  QString previousFolder_;
};

// The numbers stored files hold: the value in integer mode, value x 10^(2 x decimals) in decimal
// mode; "notset" and a row kept out of the settings store nothing.  python3's configparser
// reads them.
TEST_F(SettingsSliderStoreTest, RowsStoreScaledValuesThatConfigparserReads) {
  {
    std::unique_ptr<TVLSettingsSlider> nerve = NerveRow();
    std::unique_ptr<TVLSettingsSlider> distance = DistanceRow();
    TVLSettingsSlider unnamed;
    unnamed.setValue(7);
    TVLSettingsSlider shownOnly;
    shownOnly.setStored(false);
    shownOnly.SetLabelText(QStringLiteral("Shown only"));
    shownOnly.setMaximum(20);
    shownOnly.setValue(7);
    shownOnly.loadStoredValue(5);
    EXPECT_EQ(shownOnly.value(), 5);
  }
  CloseGlobalSettings();
  const QString read = Python(QStringLiteral(
      "import configparser, sys\n"
      "c = configparser.ConfigParser()\n"
      "c.read(sys.argv[1])\n"
      "print(c['Nerves_diameter_slider']['value'], c['Slide_distance_slider']['value'],\n"
      "      sorted(s for s in c.sections() if s.startswith(('notset', 'Shown'))))\n"));
  EXPECT_EQ(read, QStringLiteral("30000 2 []"));

  // Entries written by another program: a decimal comma reads back, text that is no number and
  // a missing entry give the fallback.
  Python(QStringLiteral(
      "import configparser, sys\n"
      "c = configparser.ConfigParser()\n"
      "c.optionxform = str\n"
      "c['Nerves_diameter_slider'] = {'value': '31000,0'}\n"
      "c['Slide_distance_slider'] = {'value': 'abc'}\n"
      "with open(sys.argv[1], 'w') as f: c.write(f)\n"));
  GlobalSettingsOpen();
  TVLSettingsSlider nerve;
  nerve.SetLabelText(QStringLiteral("Nerves diameter"));
  nerve.setDoubleMode(true);
  nerve.setMaximum(5);
  nerve.loadStoredValue(2);
  EXPECT_EQ(nerve.textValue(), QStringLiteral("3.10"));
  EXPECT_DOUBLE_EQ(nerve.value(), 3.1);
  TVLSettingsSlider distance;
  distance.SetLabelText(QStringLiteral("Slide distance"));
  distance.setMinimum(-10);
  distance.setMaximum(10);
  distance.loadStoredValue(4);
  EXPECT_EQ(distance.value(), 4);
  EXPECT_EQ(ReadSettingString(QStringLiteral("Slide_distance_slider"), QStringLiteral("value"), {}),
            QStringLiteral("4"));
  TVLSettingsSlider fresh;
  fresh.SetLabelText(QStringLiteral("Point diameter"));
  fresh.setMaximum(20);
  fresh.loadStoredValue(3);
  EXPECT_EQ(fresh.value(), 3);
}

// Right press and double click restore the default (signals only when the position moves);
// one wheel event is one step whatever its size, a page with Ctrl, never beyond the range.
TEST(SettingsSlider, MouseRestoresDefaultAndWheelStepsOnce) {
  vltest::App();
  QuietPointer quiet;
  std::unique_ptr<TVLSettingsSlider> row = DistanceRow();
  row->setPageStep(5);
  row->setDefaultValue(4);
  row->setValue(2);
  QSignalSpy positions(row.get(), &TVLSettingsSlider::valueChanged);

  SendMouse(row.get(), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  SendMouse(row.get(), QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(row->value(), 4);
  EXPECT_EQ(positions.count(), 1);
  SendMouse(row->slider(), QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(row->value(), 4);
  EXPECT_EQ(positions.count(), 1);  // already there
  EXPECT_TRUE(row->findChild<QLineEdit*>()->property("isdefault").toBool());

  const struct {
    int delta;
    Qt::KeyboardModifiers modifiers;
    int expected;
  } steps[] = {
      {120, Qt::NoModifier, 5},   {480, Qt::NoModifier, 6},    {-15, Qt::NoModifier, 5},
      {120, Qt::ControlModifier, 10}, {120, Qt::ControlModifier, 10}, {0, Qt::NoModifier, 10},
      {-120, Qt::ControlModifier, 5},
  };
  for (const auto& s : steps) {
    SendWheel(row.get(), s.delta, s.modifiers);
    EXPECT_EQ(row->value(), s.expected) << s.delta;
  }
  EXPECT_EQ(positions.count(), 6);  // the clamped and the empty turn moved nothing
  EXPECT_EQ(row->slider()->property("activated").toInt(), 2);
}

// A caption longer than the slider runs on over the value field's empty left part instead of
// being cut at the slider's end, and never over the value itself; a short one keeps its width.
TEST(SettingsSlider, ALongCaptionRunsOnOverTheValueFieldsEmptyPartButNeverOverTheValue) {
  vltest::App();
  const char* const captions[] = {"Main", "Implant sleeve support", "A caption far too long for any row of this width"};
  for (const char* text : captions) {
    SCOPED_TRACE(text);
    TVLSettingsSlider row;
    row.setMinimum(0);
    row.setMaximum(9);
    row.setValue(5);
    row.setLabel("mm.");
    row.SetLabelText(QString::fromLatin1(text));
    auto* caption = row.findChild<QLabel*>("settingName");
    auto* value = row.findChild<QLineEdit*>("settingValue");
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(value, nullptr);
    for (const int width : {220, 400}) {
      row.resize(width, 22);
      row.show();
      QApplication::processEvents();
      const QRect slider = row.slider()->geometry();
      const int valueTextLeft = value->geometry().right() - value->fontMetrics().horizontalAdvance(value->text());
      ASSERT_GT(valueTextLeft - 6, slider.right()) << "the one-digit value leaves room in its field";
      EXPECT_EQ(caption->x(), slider.x());
      EXPECT_LT(caption->geometry().right(), valueTextLeft);
      // As wide as the text where it fits, else as far as the room goes: past the slider's end.
      const int room = valueTextLeft - 6 - slider.x();
      EXPECT_EQ(caption->width(), std::min(caption->sizeHint().width(), room)) << width;
      if (caption->sizeHint().width() > slider.width()) {
        EXPECT_GT(caption->width(), slider.width()) << width;
      }
    }
  }
}

// A drag started on the row moves the handle with the pointer and its release reports once.
TEST(SettingsSlider, DragFromTheRowReportsItsRelease) {
  vltest::App();
  QuietPointer quiet;
  std::unique_ptr<TVLSettingsSlider> row = DistanceRow();
  row->resize(361, 22);
  row->show();
  QSignalSpy released(row.get(), &TVLSettingsSlider::sliderReleased);
  QSignalSpy positions(row.get(), &TVLSettingsSlider::valueChanged);
  QSlider* slider = row->slider();
  SendMouse(slider, QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(slider->isSliderDown());
  EXPECT_EQ(released.count(), 0);
  SendMouse(slider, QEvent::MouseMove, {slider->width() / 2, 5}, Qt::NoButton, Qt::LeftButton);
  SendMouse(slider, QEvent::MouseMove, {slider->width() - 1, 5}, Qt::NoButton, Qt::LeftButton);
  EXPECT_GE(positions.count(), 1);
  EXPECT_EQ(row->value(), 10);
  EXPECT_EQ(row->textValue(), QStringLiteral("10"));
  SendMouse(slider, QEvent::MouseButtonRelease, {slider->width() - 1, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(released.count(), 1);
  EXPECT_FALSE(slider->isSliderDown());
  EXPECT_EQ(slider->property("activated").toInt(), 1);
}

int OrangePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() > 100 && c.green() < 170 && c.blue() < 100) ++count;
    }
  return count;
}

// Idle, the value is grey; with the mouse on the row it turns orange, and so does the handle.
// The style sheets parse.
TEST(SettingsSlider, MouseOverTheRowTurnsTheValueOrange) {
  vltest::App();
  kittest::StyleSheetWarningsFail failOnParse;
  QWidget back;
  QPalette black = back.palette();
  black.setColor(QPalette::Window, Qt::black);
  back.setPalette(black);
  back.setAutoFillBackground(true);
  back.resize(361, 22);
  TVLSettingsSlider row(&back);
  row.SetLabelText(QStringLiteral("Brightness"));
  row.setMaximum(4000);
  row.setValue(1000);
  back.show();
  vltest::Settle();
  QLineEdit* field = row.findChild<QLineEdit*>();
  const QRect fieldRect(field->mapTo(&back, QPoint()), field->size());
  EXPECT_EQ(OrangePixels(back.grab().toImage()), 0);

  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(&row, &enter);
  vltest::Settle();
  const QImage hovered = back.grab().toImage();
  EXPECT_GT(OrangePixels(hovered.copy(fieldRect)), 0);
  EXPECT_GT(OrangePixels(hovered.copy(0, 0, fieldRect.left(), hovered.height())), 0);  // the handle

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&row, &leave);
  vltest::Settle();
  EXPECT_EQ(OrangePixels(back.grab().toImage()), 0);
}

// The tree's slider: a middle press toggles the item's check box only; a right press reports the
// item and restores nothing; the wheel moves a page.
TEST(TreeSlider, MiddlePressTogglesTheItemAndRightPressOnlyReports) {
  vltest::App();
  QuietPointer quiet;
  TVLSlider slider;
  slider.setMaximum(100);
  slider.setPageStep(10);
  slider.setDefaultValue(50);
  slider.setValue(20);
  std::vector<QTreeWidgetItem*> clicked;
  std::vector<QTreeWidgetItem*> pressed;
  QObject::connect(&slider, &TVLSlider::itemClicked, [&clicked](QTreeWidgetItem* i) { clicked.push_back(i); });
  QObject::connect(&slider, &TVLSlider::mousePressed,
                   [&pressed](QTreeWidgetItem* i, QMouseEvent*) { pressed.push_back(i); });

  SendMouse(&slider, QEvent::MouseButtonPress, {5, 5}, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_TRUE(clicked.empty());  // no item: nothing

  QTreeWidgetItem item;
  item.setCheckState(0, Qt::Checked);
  slider.SetItem(&item);
  EXPECT_EQ(slider.Item(), &item);
  SendMouse(&slider, QEvent::MouseButtonPress, {5, 5}, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(item.checkState(0), Qt::Unchecked);
  EXPECT_EQ(clicked, std::vector<QTreeWidgetItem*>{&item});
  EXPECT_TRUE(pressed.empty());
  SendMouse(&slider, QEvent::MouseButtonPress, {5, 5}, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(item.checkState(0), Qt::Checked);

  SendMouse(&slider, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(pressed, std::vector<QTreeWidgetItem*>{&item});
  EXPECT_EQ(slider.value(), 20);
  EXPECT_FALSE(slider.slider()->isSliderDown());

  SendWheel(&slider, 120);
  EXPECT_EQ(slider.value(), 30);
  SendWheel(&slider, -120, Qt::ControlModifier);
  EXPECT_EQ(slider.value(), 0);
}

}  // namespace
