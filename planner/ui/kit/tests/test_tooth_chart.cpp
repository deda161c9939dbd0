// The tooth chart: its 32 buttons, the two selection modes, occupied and colour-marked teeth,
// and what the owner reads back.

#include "TJawChartForm.h"
#include "TVLMaxillaMandible.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// Drives the tooth chart the way its owner does: BuildChart fills a host widget with buttons,
// clicks go through those buttons, and the picks are read back as a list or watched as signals.
// The list of picks and the checked state of the buttons are separate, and the helpers Selected
// and Checked read one each so that tests can show where they differ. Occupied teeth and colour
// marks are further states beside these. What the user sees is tested by counting pixels of a
// rendered button. Tests call Build before they click.
class ToothChart : public ::testing::Test {
 protected:
  ToothChart() {
    vltest::App();
    // Made in the body and not as a plain member, because members are constructed before the
    // application is sure to exist and a QWidget needs it.
    host = std::make_unique<QWidget>();
  }

  void Build(int mode, const QStringList& occupied = {}) {
    chart.BuildChart(host.get(), mode, occupied, &result, 0, 0);
    host->show();
    // Sizes and pixels read later come from a window that has been shown and laid out. A failed
    // assertion leaves just this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  }

  // The user's click on the tooth (toggles it and reports it through the group).
  void Click(const QString& label) {
    QAbstractButton* button = chart.FindTooth(label);
    // Stops before a null button is used when the label is unknown or the chart has no teeth.
    ASSERT_NE(button, nullptr) << label.toStdString();
    button->click();
  }

  QStringList Selected() const {
    QStringList out;
    // GetSelectedTeeth appends to the list it is given, so this starts from an empty one.
    chart.GetSelectedTeeth(&out);
    return out;
  }

  // Reads the buttons themselves, so occupied teeth are included, and the order is that of the
  // group, not of the clicks.
  QStringList Checked() const {
    QStringList out;
    for (const QString& label : chart.GetToothLabels()) {
      if (chart.FindTooth(label)->isChecked()) out << label;
    }
    return out;
  }

  // Pixels of the rendered tooth close to the colour.
  int PixelsNear(const QString& label, const QColor& colour) {
    const QImage image = chart.FindTooth(label)->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Every channel must be less than 40 away, which lets slightly blended edge pixels count.
        // The orange frame #ff8c3c is (255, 140, 60) and so does not pass for red (255, 0, 0),
        // which keeps marks and picks apart.
        if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
            std::abs(c.blue() - colour.blue()) < 40) {
          ++count;
        }
      }
    }
    return count;
  }

  std::unique_ptr<QWidget> host;
  TVLMaxillaMandible chart;
  // Starts with an entry so that a test can see BuildChart empty the owner's list.
  QStringList result{"left over"};
};

TEST_F(ToothChart, BuildsBothJawsWithFdiLabelsInTheirGridCells) {
  Build(1);
  EXPECT_TRUE(result.isEmpty());
  EXPECT_EQ(host->objectName(), "vlImplantSelection");
  EXPECT_EQ(host->minimumWidth(), 240);
  EXPECT_EQ(host->maximumWidth(), 240);
  EXPECT_NE(host->findChild<QWidget*>("maxillaWidget"), nullptr);
  EXPECT_NE(host->findChild<QWidget*>("mandibleWidget"), nullptr);

  // Object name, label and size class of every button, as the chart forms lay them out.
  const struct {
    const char* name;
    const char* label;
    // The name of a dynamic property that is true on the button. It stands for a size and not a
    // jaw: lowerButton is on the molars of the upper jaw but on the front teeth of the lower one.
    const char* size;
  } upper[] = {{"toolButton_3", "13", "upperButton"},  {"toolButton_2", "12", "upperButton"},
               {"toolButton", "11", "upperButton"},    {"toolButton_17", "21", "upperButton"},
               {"toolButton_18", "22", "upperButton"}, {"toolButton_19", "23", "upperButton"},
               {"toolButton_4", "14", "mediumButton"}, {"toolButton_20", "24", "mediumButton"},
               {"toolButton_5", "15", "mediumButton"}, {"toolButton_21", "25", "mediumButton"},
               {"toolButton_6", "16", "lowerButton"},  {"toolButton_22", "26", "lowerButton"},
               {"toolButton_7", "17", "lowerButton"},  {"toolButton_23", "27", "lowerButton"},
               {"toolButton_8", "18", "lowerButton"},  {"toolButton_24", "28", "lowerButton"}},
    lower[] = {{"toolButton_9", "48", "upperButton"},   {"toolButton_25", "38", "upperButton"},
               {"toolButton_10", "47", "upperButton"},  {"toolButton_26", "37", "upperButton"},
               {"toolButton_11", "46", "upperButton"},  {"toolButton_27", "36", "upperButton"},
               {"toolButton_12", "45", "mediumButton"}, {"toolButton_28", "35", "mediumButton"},
               {"toolButton_13", "44", "mediumButton"}, {"toolButton_29", "34", "mediumButton"},
               {"toolButton_14", "43", "lowerButton"},  {"toolButton_15", "42", "lowerButton"},
               {"toolButton_16", "41", "lowerButton"},  {"toolButton_32", "31", "lowerButton"},
               {"toolButton_31", "32", "lowerButton"},  {"toolButton_30", "33", "lowerButton"}};
  QStringList expectedOrder;
  // Pointers to whole arrays keep the length for the inner loop. Both tables must therefore have
  // the same number of rows, 16 each, or this does not compile.
  const std::pair<const char*, decltype(upper)*> jaws[] = {{"maxillaWidget", &upper},
                                                           {"mandibleWidget", &lower}};
  for (const auto& jaw : jaws) {
    // The chart form's top widget carries the jaw's name inside the frame's container.
    auto* container = host->findChild<QWidget*>(jaw.first);
    ASSERT_NE(container, nullptr);
    for (const auto& tooth : *jaw.second) {
      SCOPED_TRACE(tooth.name);
      // Searched inside the jaw's own container, so a button placed in the wrong jaw is not found.
      auto* button = container->findChild<QToolButton*>(tooth.name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), tooth.label);
      EXPECT_TRUE(button->property(tooth.size).toBool());
      EXPECT_TRUE(button->isCheckable());
      EXPECT_TRUE(button->isEnabled());
      EXPECT_FALSE(button->isChecked());
      EXPECT_EQ(chart.FindTooth(tooth.label), button);
      expectedOrder << tooth.label;
    }
  }
  // The group holds the upper jaw's buttons first, each in creation order.
  EXPECT_EQ(chart.GetToothLabels(), expectedOrder);
  // Front teeth are 13 pixels high in both jaws, premolars 18, molars 28, all 30 wide (the
  // style sheet sizes the inside of the one-pixel frame).
  const std::pair<const char*, int> heights[] = {{"11", 13}, {"41", 13}, {"24", 18},
                                                 {"35", 18}, {"46", 28}, {"16", 28}};
  for (const auto& tooth : heights) {
    SCOPED_TRACE(tooth.first);
    // The frame adds one pixel on each side, so tooth 11 is 15 high and 32 wide in total.
    EXPECT_EQ(chart.FindTooth(tooth.first)->height() - 2, tooth.second);
    EXPECT_EQ(chart.FindTooth(tooth.first)->width() - 2, 30);
  }
}

// An exclusive button group normally unchecks the old button when another is checked, yet two
// occupied teeth have to show as checked together.
TEST_F(ToothChart, OccupiedTeethAreCheckedEvenInTheExclusiveGroup) {
  // There is no tooth 99; an unknown label is skipped and does not disturb the others.
  Build(0, {"11", "36", "99"});
  EXPECT_TRUE(chart.GetButtonGroup()->exclusive());
  EXPECT_EQ(Checked(), (QStringList{"11", "36"}));
  for (const QString& label : chart.GetToothLabels()) {
    SCOPED_TRACE(label.toStdString());
    EXPECT_EQ(chart.IsOccupied(label), label == "11" || label == "36");
    EXPECT_TRUE(chart.FindTooth(label)->isEnabled());
  }
  // Being occupied is not a pick, so checked buttons alone put nothing in the list.
  EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(ToothChart, SelectionModesKeepTheLastToothOrEveryPickedToothInPickingOrder) {
  struct Case {
    int mode;
    QStringList clicks;
    QStringList selected;
    QStringList checked;  // in group order
    int reported;         // clicks that left a free tooth checked
  };
  // In the third row the last click unchecks 21, so 22 remains and two of three clicks are
  // reported. In the second row the exclusive group keeps 21 checked, so it is reported twice but
  // listed once. In the fourth row the picks keep the click order, while the checked teeth follow
  // the group, where 48 comes before 36.
  const Case cases[] = {
      {0, {"21", "22"}, {"22"}, {"22"}, 2},
      {0, {"21", "21"}, {"21"}, {"21"}, 2},  // a chosen tooth stays chosen
      {1, {"21", "22", "21"}, {"22"}, {"22"}, 2},
      {1, {"36", "11", "48"}, {"36", "11", "48"}, {"11", "48", "36"}, 3},
      {2, {"44", "17"}, {"44", "17"}, {"17", "44"}, 2},  // any nonzero mode picks several
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.clicks.join(",").toStdString());
    // A new chart for every row, so no picks carry over.
    TVLMaxillaMandible fresh;
    QWidget freshHost;
    QStringList list;
    fresh.BuildChart(&freshHost, c.mode, {}, &list, 0, 0);
    // Attached after the chart is built, so it counts signals from the clicks alone.
    QSignalSpy picked(&fresh, &TVLMaxillaMandible::toothSelected);
    for (const QString& label : c.clicks) fresh.FindTooth(label)->click();
    // The entry must still be there at the front: reading the picks adds to the caller's list and
    // does not replace it.
    QStringList out{"kept"};
    fresh.GetSelectedTeeth(&out);
    EXPECT_EQ(out, QStringList{"kept"} + c.selected);
    QStringList checked;
    for (const QString& label : fresh.GetToothLabels()) {
      if (fresh.FindTooth(label)->isChecked()) checked << label;
    }
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(fresh.GetSelectionMode(), c.mode);
    EXPECT_EQ(picked.count(), c.reported);
  }
}

// Sets up a pick, an occupied tooth and a mark at once, to show that ClearSelection drops the
// picks alone while Reset clears all three.
TEST_F(ToothChart, ClearSelectionForgetsThePicksAndResetClearsTheTeeth) {
  Build(1);
  Click("11");
  Click("21");
  chart.MarkTeethOccupied({"46"});
  chart.MarkTeeth({"31"}, "red");

  chart.ClearSelection();
  EXPECT_TRUE(Selected().isEmpty());
  // 46 was not clicked; marking it occupied checked its button.
  EXPECT_EQ(Checked(), (QStringList{"11", "21", "46"}));  // the buttons stay checked

  chart.Reset();
  EXPECT_TRUE(Checked().isEmpty());
  EXPECT_FALSE(chart.IsOccupied("46"));
  EXPECT_TRUE(chart.GetToothMark("31").isEmpty());
  for (const QString& label : chart.GetToothLabels()) {
    EXPECT_TRUE(chart.FindTooth(label)->isEnabled());
  }
  // After the reset a fresh pick starts a fresh list.
  Click("12");
  EXPECT_EQ(Selected(), QStringList{"12"});
}

// A mark is independent of picking and occupation: tooth 11 is marked, then picked, and shows both
// colours.
TEST_F(ToothChart, MarkedTeethShowTheirLabelInTheColourAndStaySelectable) {
  Build(1);
  chart.MarkTeeth({"11", "46", "not a tooth"}, "red");
  for (const QString& label : chart.GetToothLabels()) {
    SCOPED_TRACE(label.toStdString());
    // The mark is read back as a hex name, so "red" comes out as #ff0000; a tooth without a mark
    // gives an empty string.
    EXPECT_EQ(chart.GetToothMark(label), label == "11" || label == "46" ? "#ff0000" : "");
  }
  EXPECT_GT(PixelsNear("11", Qt::red), 0);
  // The unmarked neighbour is the control: red must come from the mark and not from the normal
  // drawing.
  EXPECT_EQ(PixelsNear("12", Qt::red), 0);

  // Marked, not excluded: the tooth is picked like any other.
  Click("11");
  EXPECT_EQ(Selected(), QStringList{"11"});
  EXPECT_FALSE(chart.IsOccupied("11"));
  // The mark keeps the chart's frame, so the pick still shows.
  EXPECT_GT(PixelsNear("11", QColor("#ff8c3c")), 0);
  EXPECT_GT(PixelsNear("11", Qt::red), 0);

  // A colour that does not parse marks nothing and never reaches the style sheet.
  chart.MarkTeeth({"12"}, "red; border: none");
  EXPECT_TRUE(chart.GetToothMark("12").isEmpty());
  EXPECT_TRUE(chart.FindTooth("12")->styleSheet().isEmpty());

  chart.Reset();
  // Tooth 11 was both marked and picked, so this shows the reset reaching the drawn button and not
  // just the stored mark.
  EXPECT_EQ(PixelsNear("11", Qt::red), 0);
}

// Tooth 36 is occupied from the start and 21 is clicked; both must end up with the same frame.
TEST_F(ToothChart, CheckedAndOccupiedTeethHaveAnOrangeFrame) {
  Build(1, {"36"});
  const QColor orange("#ff8c3c");
  // Counted before the click, so the orange found afterwards can only come from the checked state.
  EXPECT_EQ(PixelsNear("21", orange), 0);
  Click("21");
  EXPECT_GT(PixelsNear("21", orange), 0);
  EXPECT_GT(PixelsNear("36", orange), 0);
}

// A click on an occupied tooth releases it instead of picking it: one removal request, no
// selection signal and an empty list.
TEST_F(ToothChart, ClickOnAnOccupiedToothFreesItAndAsksToRemoveTheName) {
  Build(0, {"11"});
  QSignalSpy removal(&chart, &TVLMaxillaMandible::toothNameRemovalRequested);
  QSignalSpy picked(&chart, &TVLMaxillaMandible::toothSelected);
  Click("11");
  EXPECT_EQ(removal.count(), 1);
  EXPECT_EQ(picked.count(), 0);
  EXPECT_FALSE(chart.IsOccupied("11"));
  EXPECT_TRUE(Selected().isEmpty());

  // The next click on a free tooth is an ordinary pick, and the signal carries its label.
  Click("22");
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked.at(0).at(0).toString(), "22");
}

// Going from several picks to one must cut the list too: of 11 and 12, in that order, only 12
// stays. Switching back with 2 relies on every nonzero mode allowing several.
TEST_F(ToothChart, SwitchingToSingleSelectionKeepsTheLastPick) {
  Build(1);
  Click("11");
  Click("12");
  chart.SetSelectionMode(0);
  EXPECT_TRUE(chart.GetButtonGroup()->exclusive());
  EXPECT_EQ(Selected(), QStringList{"12"});
  chart.SetSelectionMode(2);
  EXPECT_FALSE(chart.GetButtonGroup()->exclusive());
}

TEST_F(ToothChart, SurvivesItsHostAndBadArguments) {
  Build(1);
  Click("11");
  // Destroys the buttons behind the chart's back. From here on the chart has to answer as if it
  // had no teeth, and the calls that follow must simply return.
  host.reset();
  EXPECT_TRUE(Selected().isEmpty());
  EXPECT_EQ(chart.FindTooth("11"), nullptr);
  chart.MarkTeeth({"11"}, "red");
  chart.Reset();
  chart.RepaintChart();
  chart.GetSelectedTeeth(nullptr);
  // The click slot has to accept a null button as well.
  chart.buttonClickedSlot(nullptr);

  // A chart built on nothing has no teeth but still empties the owner's list.
  QStringList list{"old"};
  chart.BuildChart(nullptr, 1, {"11"}, &list, 0, 0);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(chart.GetToothLabels().isEmpty());

  // Built again in a new host, it works as before.
  QWidget other;
  // The earlier host's death and the null host must leave nothing behind that stops a new build.
  chart.BuildChart(&other, 1, {}, &list, 0, 0);
  EXPECT_EQ(chart.GetToothLabels().size(), 32);
  chart.FindTooth("47")->click();
  QStringList out;
  chart.GetSelectedTeeth(&out);
  EXPECT_EQ(out, QStringList{"47"});
}

// Building again without clearing first must not add a second set of buttons.
TEST_F(ToothChart, RebuildingInTheSameHostReplacesTheChart) {
  Build(1);
  chart.BuildChart(host.get(), 0, {"18"}, &result, 0, 0);
  // Counted without running the event loop, so the old buttons must have left the host by the time
  // BuildChart returns; otherwise there would be 64.
  EXPECT_EQ(host->findChildren<QToolButton*>().size(), 32);
  EXPECT_TRUE(chart.IsOccupied("18"));
  EXPECT_TRUE(chart.GetButtonGroup()->exclusive());
}

}  // namespace
