// The object cards: SetObjects keeps, drops and reorders cards by key (a kept card is not
// rebuilt, no row shows a text beside its card), an empty set empties the list, an unknown key finds nothing; the buttons show by the
// description's flags and the right handler gets false; the hover and selected tints come from the
// colour scheme of an options.ini written by python3's configparser; the six icons load once and
// a missing one is empty.
#include "DataFolder.h"
#include "GlobalSettings.h"
#include "T3DObjectListWidget.h"
#include "T3DObjectPropertiesWidget.h"
#include "T3DObjectWidget.h"
#include "TButton.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Each test builds descriptions with Card, hands them to a list or to a single card, and reads the
// outcome back from the widgets: label texts, visibility, checked states, style sheets. The key
// given to Card is what FindObjectWidget later looks up, so the tests can follow one card through
// several SetObjects calls. Clicks and hover events are delivered synchronously, so the
// expectations can follow at once without an event loop. The tint test also switches the
// process-wide application folder and global settings, so its closing steps matter to tests that
// run after it.
T3DObjectDescription Card(const char* name, std::uint64_t key, std::uint32_t buttons = 2) {
  T3DObjectDescription d;
  d.name = QString::fromLatin1(name);
  d.key = key;
  d.buttons = buttons;
  return d;
}

// Reads the label texts in GetCards order, so one comparison checks both which cards exist and how
// they are ordered.
std::vector<std::string> Names(const T3DObjectListWidget& list) {
  std::vector<std::string> names;
  for (T3DObjectWidget* card : list.GetCards()) names.push_back(card->GetNameLabel()->text().toStdString());
  return names;
}

TEST(ObjectCards, SetObjectsKeepsDropsAndReordersByKey) {
  vltest::App();
  T3DObjectListWidget list;
  list.SetObjects({Card("a", 1), Card("b", 2), Card("c", 3)});
  T3DObjectWidget* b = list.FindObjectWidget(2);
  ASSERT_NE(b, nullptr);
  // The cases build on each other: each set is applied to the cards the previous one left. The
  // third, for example, drops keys 1 and 3, keeps 2 and adds 4.
  const struct {
    std::vector<T3DObjectDescription> set;
    std::vector<std::string> shown;
  } cases[] = {
      {{Card("a", 1), Card("b", 2), Card("c", 3)}, {"a", "b", "c"}},
      {{Card("c", 3), Card("a", 1), Card("renamed", 2)}, {"c", "a", "b"}},  // kept cards keep their name
      {{Card("b", 2), Card("d", 4)}, {"b", "d"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    list.SetObjects(c.set);
    EXPECT_EQ(Names(list), c.shown);
    EXPECT_EQ(list.GetList()->count(), int(c.shown.size()));
    // The row under a card has no text: the list would paint it beside the card's picture.
    for (int row = 0; row < list.GetList()->count(); ++row)
      EXPECT_EQ(list.GetList()->item(row)->text(), QString()) << "row " << row;
    // Key 2 is in every set but the empty one. The pointer is only compared, so a card recreated
    // under the same key would be noticed.
    if (!c.set.empty()) {
      EXPECT_EQ(list.FindObjectWidget(2), b) << "the same card, not rebuilt";
    }
  }
  EXPECT_EQ(list.FindObjectWidget(2), nullptr);
  EXPECT_EQ(list.FindObjectWidget(99), nullptr);
}

TEST(ObjectCards, ButtonsByFlagsAndTheRightHandlerGetsFalse) {
  vltest::App();
  // Declared before the list, so the vectors the handlers capture by reference outlive the cards
  // that may call them.
  std::vector<bool> rightCalls, leftCalls;
  T3DObjectDescription right = Card("r", 1, T3DObjectDescription::kRightButton);
  right.onRight = [&](bool on) { rightCalls.push_back(on); };
  T3DObjectDescription both = Card("lr", 2, 3);
  // The left button starts checked, so the single click below turns it off and the handler
  // receives false.
  both.leftOn = 1;
  both.onLeft = [&](bool on) { leftCalls.push_back(on); };
  T3DObjectDescription none = Card("none", 3, 0);
  T3DObjectListWidget list;
  list.SetObjects({right, both, none});
  // isVisible is true only when the ancestors are shown too, so without this the rows expecting
  // true would fail.
  list.show();

  const struct {
    std::uint64_t key;
    bool left, right;
  } shown[] = {{1, false, true}, {2, true, true}, {3, false, false}};
  for (const auto& s : shown) {
    T3DObjectPropertiesWidget* row = list.FindObjectWidget(s.key)->GetProperties();
    EXPECT_EQ(row->GetLeftButton()->isVisible(), s.left) << s.key;
    EXPECT_EQ(row->GetRightButton()->isVisible(), s.right) << s.key;
    EXPECT_FALSE(row->GetMoveRotateButton()->isVisible()) << s.key;
  }
  list.FindObjectWidget(1)->GetProperties()->GetRightButton()->click();
  EXPECT_EQ(rightCalls, std::vector<bool>{false});
  T3DObjectPropertiesWidget* row = list.FindObjectWidget(2)->GetProperties();
  EXPECT_TRUE(row->GetLeftButton()->isChecked()) << "the description's first state";
  row->GetLeftButton()->click();
  EXPECT_EQ(leftCalls, std::vector<bool>{false});
  // The panel turns the right button's icon off again after its menu.
  list.FindObjectWidget(1)->SetRightButtonOn(true);
  list.FindObjectWidget(1)->SetRightButtonOn(false);
  EXPECT_FALSE(list.FindObjectWidget(1)->GetProperties()->GetRightButton()->isChecked());
}

TEST(ObjectCards, PictureProviderFillsThePreview) {
  vltest::App();
  T3DObjectDescription d = Card("p", 1);
  // Zero can't pass for the expected 247 by 150, so these also prove that SetDescription calls the
  // provider before it returns.
  int askedWidth = 0, askedHeight = 0;
  d.picture = [&](int w, int h) {
    askedWidth = w, askedHeight = h;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
  };
  T3DObjectWidget card;
  card.SetDescription(d);
  EXPECT_EQ(askedWidth, 247);
  EXPECT_EQ(askedHeight, 150);
  EXPECT_FALSE(card.GetImageLabel()->pixmap(Qt::ReturnByValue).isNull());
  // Setting a pixmap on a QLabel clears its text, so the remaining text shows that no picture was
  // put in when the description has no provider.
  T3DObjectWidget plain;
  plain.SetDescription(Card("q", 2));
  EXPECT_EQ(plain.GetImageLabel()->text(), "TextLabel");
  EXPECT_EQ(plain.sizeHint().height(), 210);
}

TEST(ObjectCards, TintsComeFromTheColourScheme) {
  vltest::App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath("options.ini");
  // The settings file as another program writes it.
  const QString script = QStringLiteral(
                             "import configparser\n"
                             "c = configparser.ConfigParser()\n"
                             "c.optionxform = str\n"
                             "c['ColorScheme'] = {'InactiveTabs': '\"1, 2, 3\"', 'TextColor': '\"4, 5, 6\"'}\n"
                             "with open(r'%1', 'w') as f:\n"
                             "    c.write(f)\n")
                             .arg(ini);
  // configparser lowercases option names unless optionxform is replaced, hence the str in the
  // script. A missing python3 gives a nonzero result and ends the test before any global state is
  // changed.
  ASSERT_EQ(QProcess::execute("python3", {"-c", script}), 0);
  const QString previousFolder = ApplicationFolder();
  // Close, switch folder, then open: the settings opened next must come from the new folder's
  // options.ini.
  CloseGlobalSettings();
  SetApplicationFolder(dir.path() + "/");
  GlobalSettingsOpen();
  EXPECT_EQ(T3DObjectWidget::HoverStyle(), "QWidget { background-color: rgb(1, 2, 3); } ");
  EXPECT_EQ(T3DObjectWidget::SelectedStyle(), "QWidget { background-color : rgb(4, 5, 6); } ");

  T3DObjectListWidget list;
  list.SetObjects({Card("a", 1), Card("b", 2)});
  T3DObjectWidget* a = list.FindObjectWidget(1);
  T3DObjectWidget* b = list.FindObjectWidget(2);
  list.GetList()->setCurrentRow(0);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(a->styleSheet(), T3DObjectWidget::SelectedStyle());
  // sendEvent does not take ownership, so these stack events are fine and enter can be sent twice.
  QEvent enter(QEvent::HoverEnter), leave(QEvent::HoverLeave);
  QCoreApplication::sendEvent(a, &enter);
  EXPECT_EQ(a->styleSheet(), T3DObjectWidget::SelectedStyle()) << "hover leaves the selected tint";
  QCoreApplication::sendEvent(b, &enter);
  EXPECT_EQ(b->styleSheet(), T3DObjectWidget::HoverStyle());
  QCoreApplication::sendEvent(b, &leave);
  EXPECT_EQ(b->styleSheet(), QString());
  // The style is worked out on each call, so once the settings are closed the same function gives
  // the default colour instead of 1, 2, 3.
  CloseGlobalSettings();
  EXPECT_EQ(T3DObjectWidget::HoverStyle(), "QWidget { background-color: rgb(29, 58, 90); } ") << "the default";
  if (!previousFolder.isEmpty()) SetApplicationFolder(previousFolder);
}

TEST(ObjectCards, IconsLoadOnceAndAMissingOneIsEmpty) {
  vltest::App();
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(QFile::exists(T3DObjectPropertiesWidget::IconPath(i))) << i << " ships";
    EXPECT_FALSE(T3DObjectPropertiesWidget::GetObjectIcon(i).isNull()) << i;
    // Copies of a QIcon share one cache key while a fresh load gets a new one, so equal keys mean
    // the icon was not loaded again.
    EXPECT_EQ(T3DObjectPropertiesWidget::GetObjectIcon(i).cacheKey(), T3DObjectPropertiesWidget::GetObjectIcon(i).cacheKey());
  }
  // Valid indices run from 0 to 5; one past the end and a negative one give empty results.
  EXPECT_TRUE(T3DObjectPropertiesWidget::IconPath(6).isEmpty());
  EXPECT_TRUE(T3DObjectPropertiesWidget::GetObjectIcon(6).isNull());
  EXPECT_TRUE(T3DObjectPropertiesWidget::GetObjectIcon(-1).isNull());
}

}  // namespace
