// The 2D view panels of the main window's form: every widget under its parent with its class,
// text and size limits; the laid-out rows at their stated heights and widths; nothing decorated
// yet (no icon, pixmap, tool tip or checkable button); the slider hosts and view frames empty;
// style sheets Qt can parse.
#include "TestSupport.h"
#include "FormPanelsStart.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QStringList>
#include <QtGlobal>

#include <memory>

#include <cstdlib>

namespace {

// This is Qt's default maximum widget size, so kFree in a max column means the widget has no upper
// limit in that direction.
constexpr int kFree = 16777215;

// One expected widget. The name is an object name that must occur exactly once in the window, the
// parent is compared by object name too, and className must be the widget's own class rather than
// a base of it.
struct WidgetRow {
  const char* name;
  const char* className;
  const char* parent;
  // Null skips the text check, while "" demands an empty text: label_19 must show nothing, vl2DPnl
  // is not asked.
  const char* text;  // null: not a text widget
  // Equal minimum and maximum fix a size: 32, 32, 32, 32 pins a button both ways, while 0, 30,
  // kFree, 30 pins only the height of a title.
  int minWidth, minHeight, maxWidth, maxHeight;
};

// Creation order, depth first.
const WidgetRow kRows[] = {
    {"vl2DPnl", "QWidget", "pnlParent", nullptr, 0, 0, kFree, kFree},
    {"upper2DViewLine", "QLabel", "vl2DPnl", "", 0, 1, kFree, 1},
    {"lblCPRTop", "TClickLabel", "vl2DPnl", "2D VIEW", 0, 30, kFree, 30},
    {"hideCPRBtn", "TClickLabel", "vl2DPnl", "...", 0, 13, kFree, 13},
    {"lower2DViewLine", "QLabel", "vl2DPnl", "", 0, 1, kFree, 1},
    {"vl2DPnlInner", "QWidget", "vl2DPnl", nullptr, 0, 20, kFree, kFree},
    {"vl2DPnlButtons", "QWidget", "vl2DPnl", nullptr, 0, 0, kFree, kFree},
    {"label_19", "QLabel", "vl2DPnlButtons", "", 0, 1, kFree, 1},
    {"widget_2", "QWidget", "vl2DPnlButtons", nullptr, 0, 50, kFree, 50},
    {"cprMPRBtn", "TVLButton", "widget_2", "...", 32, 32, 32, 32},
    {"cprThickBtn", "TVLButton", "widget_2", "...", 32, 32, 32, 32},
    {"cprPlusBtn", "TVLButton", "widget_2", "...", 32, 32, 32, 32},
    {"cprMinusBtn", "TVLButton", "widget_2", "...", 32, 32, 32, 32},
    {"offsetSettingsPnl", "QWidget", "widget_2", nullptr, 200, 28, 200, 28},
    {"pnlVL2DSlides", "QWidget", "pnlParent", nullptr, 0, 0, kFree, kFree},
    {"upperLine2DViewSlides", "QLabel", "pnlVL2DSlides", "TextLabel", 0, 1, kFree, 1},
    {"lblCrossTop", "TClickLabel", "pnlVL2DSlides", "2D VIEW SLIDES", 0, 30, kFree, 30},
    {"showCSBtn", "TClickLabel", "pnlVL2DSlides", "...", 0, 0, kFree, kFree},
    {"hideCSBtn", "TClickLabel", "pnlVL2DSlides", "...", 0, 0, kFree, kFree},
    {"lowerLine2DViewSlides", "QLabel", "pnlVL2DSlides", "TextLabel", 0, 1, kFree, 1},
    {"pnlVL2DSlidesInner", "QWidget", "pnlVL2DSlides", nullptr, 0, 0, kFree, kFree},
    {"widget_6", "QWidget", "pnlVL2DSlides", nullptr, 0, 0, kFree, kFree},
    {"label_26", "QLabel", "widget_6", "", 0, 1, kFree, 1},
    {"fullScreen2DSlidesPnl", "QWidget", "widget_6", nullptr, 0, 49, kFree, 49},
    {"switchView3Btn", "TVLButton", "fullScreen2DSlidesPnl", "b", 32, 32, 32, 32},
    {"switchViewBtn", "TVLButton", "fullScreen2DSlidesPnl", "Switch view", 32, 32, 32, 32},
    {"switchView2Btn", "TVLButton", "fullScreen2DSlidesPnl", "a", 32, 32, 32, 32},
    {"csMPRBtnFullScreen", "TVLButton", "fullScreen2DSlidesPnl", "...", 32, 32, 32, 32},
    {"csThickBtnFullScreen", "TVLButton", "fullScreen2DSlidesPnl", "...", 32, 32, 32, 32},
    {"csSpacingBtnFullScreen", "TVLButton", "fullScreen2DSlidesPnl", "...", 32, 32, 32, 32},
    {"sectionSettingsFullPnl", "QWidget", "fullScreen2DSlidesPnl", nullptr, 200, 28, 200, 28},
    {"pnlVL2DSlidesButtons", "QWidget", "widget_6", nullptr, 0, 82, kFree, 82},
    {"switchView3LowerBtn", "TVLButton", "pnlVL2DSlidesButtons", "d", 32, 32, 32, 32},
    {"switchViewLowerBtn", "TVLButton", "pnlVL2DSlidesButtons", "...", 32, 32, 32, 32},
    {"switchView2LowerBtn", "TVLButton", "pnlVL2DSlidesButtons", "c", 32, 32, 32, 32},
    {"csMPRBtn", "TVLButton", "pnlVL2DSlidesButtons", "", 32, 32, 32, 32},
    {"csThickBtn", "TVLButton", "pnlVL2DSlidesButtons", "", 32, 32, 32, 32},
    {"csSpacingBtn", "TVLButton", "pnlVL2DSlidesButtons", "", 32, 32, 32, 32},
    {"sectionSettingsNormalPnl", "QWidget", "pnlVL2DSlidesButtons", nullptr, 100, 28, kFree, kFree},
};

// qobject_cast accepts derived classes, so the two branches also serve subclasses of QLabel and
// QAbstractButton. Any other widget gives a null string, which compares equal to "", so rows for
// such widgets need a null text rather than an empty one.
QString TextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return QString();
}

// Items of a layout and of the layouts nested in it.
int ItemCount(const QLayout* layout) {
  // A missing layout counts as empty, so callers that need the layout to exist must check that
  // themselves.
  if (!layout) return 0;
  int count = 0;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    // A nested layout adds only its contents, not itself; a widget or spacer adds one. A spacer
    // beside a nested layout of two widgets gives 1 + 2 = 3, and an empty nested layout adds 0.
    count += item->layout() ? ItemCount(item->layout()) : 1;
  }
  return count;
}

// Collects Qt's style-sheet parse warnings while it lives.
class StyleSheetWarnings {
 public:
  // The handler is process-wide, so the former one is kept and the destructor puts it back.
  // Overlapping instances would have to end in reverse order of creation for that to work.
  StyleSheetWarnings() { previous_ = qInstallMessageHandler(&StyleSheetWarnings::Handle); }
  ~StyleSheetWarnings() { qInstallMessageHandler(previous_); }
  StyleSheetWarnings(const StyleSheetWarnings&) = delete;
  StyleSheetWarnings& operator=(const StyleSheetWarnings&) = delete;
  // Qt takes a plain function as its handler, with no object attached, so the messages go to a
  // static list. The list outlives each instance, and a test has to clear it before relying on it.
  static QStringList& Seen() {
    static QStringList seen;
    return seen;
  }

 private:
  static void Handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    // Messages without this phrase are dropped, not passed on to the previous handler, so other Qt
    // output is silent while an instance lives.
    if (message.contains(QLatin1String("Could not parse"))) Seen().append(message);
  }
  QtMessageHandler previous_ = nullptr;
};

// Builds the bare form on a plain QMainWindow, so the tests see what setupUi made, without the
// icons, tips and slider rows the running planner adds.
class Panels2DForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Widgets can only be created once the application object exists, so this comes before the
    // window.
    vltest::App();
    owner = std::make_unique<QMainWindow>();
    ui.setupUi(owner.get());
  }
  // Searches the whole tree and returns null when nothing matches. With duplicate names it would
  // return just one of them, which is why the tree test insists on a single match per name.
  QWidget* Find(const char* name) const { return window().findChild<QWidget*>(QString::fromLatin1(name)); }
  QMainWindow& window() const { return *owner; }

  std::unique_ptr<QMainWindow> owner;
  Ui_TfrmMainFormClass ui;
};

}  // namespace

TEST_F(Panels2DForm, TreeFollowsTheTable) {
  QStringList created;
  for (const WidgetRow& row : kRows) {
    SCOPED_TRACE(row.name);
    // Collecting all matches makes a duplicate name fail as well as a missing one. The assertion
    // leaves the test at once, so the pointer below is valid.
    const QList<QWidget*> found = window().findChildren<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_EQ(found.size(), 1);
    const QWidget* w = found.front();
    EXPECT_STREQ(w->metaObject()->className(), row.className);
    EXPECT_EQ(w->parentWidget()->objectName(), row.parent);
    if (row.text) {
      EXPECT_EQ(TextOf(w), QString::fromUtf8(row.text));
    }
    EXPECT_EQ(w->minimumSize(), QSize(row.minWidth, row.minHeight));
    EXPECT_EQ(w->maximumSize(), QSize(row.maxWidth, row.maxHeight));
    EXPECT_TRUE(w->toolTip().isEmpty()) << "tool tips come from the main window";
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      EXPECT_FALSE(button->isCheckable());
      EXPECT_TRUE(button->icon().isNull());
    }
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      EXPECT_TRUE(label->pixmap(Qt::ReturnByValue).isNull());
    }
  }
  // Each panel's widgets were made in the table's order (the first panel before the second).
  QList<QWidget*> order = ui.pnlParent->findChildren<QWidget*>();
  // Starting at -1 makes a widget absent from the list fail as well, since its index of -1 is not
  // greater than last.
  int last = -1;
  for (const WidgetRow& row : kRows) {
    // findChildren lists the tree depth first with siblings in child order, which is the table's
    // order. Indices need only rise, so widgets the table leaves out may lie between two rows.
    const int index = order.indexOf(Find(row.name));
    EXPECT_GT(index, last) << row.name;
    last = index;
  }
  // Members are the widgets of their names.
  EXPECT_EQ(ui.offsetSettingsPnl, Find("offsetSettingsPnl"));
  EXPECT_EQ(ui.hideCPRBtn, Find("hideCPRBtn"));
  EXPECT_EQ(ui.widget_6, Find("widget_6"));
  // Fonts and the style sheets the look depends on.
  for (QWidget* title : {Find("lblCPRTop"), Find("lblCrossTop")}) {
    // QFont reports the requested family, not the one substituted for it, so this holds on a
    // machine without the font.
    EXPECT_EQ(title->font().family(), "Segoe UI Semibold");
    EXPECT_EQ(title->font().pointSize(), 11);
  }
  EXPECT_EQ(Find("csThickBtn")->font().pointSize(), 11);
  EXPECT_EQ(Find("switchViewBtn")->font().family(), "Segoe UI Semibold");
  EXPECT_EQ(Find("switchViewBtn")->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
  // The sheets are compared character by character, so a change of tabs or line breaks in the form
  // fails here too.
  EXPECT_EQ(Find("vl2DPnl")->styleSheet(),
            "QWidget#vl2DPnl\n{\n\tcolor: white;\n\t\n\t/*border: 1px solid white;*/\n\n\tbackground-color: rgba(0, 0, "
            "0, 92%);\n}\n");
  EXPECT_EQ(Find("pnlVL2DSlides")->styleSheet(),
            "QWidget\n{\n\tbackground: transparent;\n}\n\nQWidget#pnlVL2DSlides\n{\n\tbackground-color: rgba(0, 0, 0, "
            "92%);\n\t/*border: 0.5px solid #e6e6e6;*/\n}");
  EXPECT_EQ(Find("label_26")->styleSheet(), Find("upperLine2DViewSlides")->styleSheet());
  EXPECT_EQ(Find("offsetSettingsPnl")->styleSheet(), "background: transparent;");
  EXPECT_EQ(Find("sectionSettingsNormalPnl")->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

// The planner later puts its slider rows into the settings hosts and lays the slides over their
// view frame, so the form must leave these places free.
TEST_F(Panels2DForm, HostsAndFramesStayEmpty) {
  for (const char* name :
       {"vl2DPnlInner", "pnlVL2DSlidesInner", "offsetSettingsPnl", "sectionSettingsFullPnl", "sectionSettingsNormalPnl"}) {
    SCOPED_TRACE(name);
    QWidget* host = Find(name);
    // Needed because ItemCount returns 0 for a null layout, and a host without one would otherwise
    // pass the next check.
    ASSERT_NE(host->layout(), nullptr);
    EXPECT_EQ(ItemCount(host->layout()), 0);
    // Catches widgets parented to the host but never added to its layout, which the item count
    // cannot see.
    EXPECT_TRUE(host->findChildren<QWidget*>().isEmpty());
  }
  // The slides panel keeps a one-pixel bottom margin; its title row is 5 apart, the panorama's 0.
  EXPECT_EQ(ui.pnlVL2DSlides->layout()->contentsMargins(), QMargins(0, 0, 0, 1));
}

TEST_F(Panels2DForm, LaidOutRowsKeepTheirSizes) {
  StyleSheetWarnings warnings;
  // The list may still hold messages from earlier use in this process.
  StyleSheetWarnings::Seen().clear();
  // As the window does before its first arrangement: the panels leave the form's column.
  vl::form::FloatFormPanels(ui);
  // The panels are stacked, 900 wide and 400 high each, and fit inside the 1000 by 900 window set
  // below.
  ui.vl2DPnl->setGeometry(0, 0, 900, 400);
  ui.pnlVL2DSlides->setGeometry(0, 400, 900, 400);
  ui.vl2DPnl->show();
  ui.pnlVL2DSlides->show();
  window().resize(1000, 900);
  window().show();
  // Lets pending layout and resize events run, since the sizes read below are settled only after
  // them.
  QApplication::processEvents();
  EXPECT_EQ(ui.widget_2->height(), 50);
  EXPECT_EQ(ui.fullScreen2DSlidesPnl->height(), 49);
  EXPECT_EQ(ui.pnlVL2DSlidesButtons->height(), 82);
  EXPECT_EQ(ui.offsetSettingsPnl->size(), QSize(200, 28));
  EXPECT_EQ(ui.sectionSettingsFullPnl->size(), QSize(200, 28));
  EXPECT_EQ(ui.hideCPRBtn->height(), 13);
  EXPECT_EQ(ui.lblCPRTop->height(), 30);
  EXPECT_EQ(ui.lblCrossTop->height(), 30);
  EXPECT_EQ(ui.cprMPRBtn->size(), QSize(32, 32));
  // The panoramic buttons start 10 pixels in; the offset host floats centred in the rest.
  EXPECT_EQ(ui.cprMPRBtn->x(), 10);
  // QRect::right() is the last pixel inside the rectangle, so one more is the first free pixel
  // after the button.
  const int freeLeft = ui.cprMinusBtn->geometry().right() + 1;
  const int leftGap = ui.offsetSettingsPnl->x() - freeLeft;
  // Leaves out 10 pixels at the row's right end, matching the 10 on the left. In a row 900 wide, a
  // host at x = 400 ends at pixel 599, which gives 900 - 10 - 599 - 1 = 290.
  const int rightGap = ui.widget_2->width() - 10 - ui.offsetSettingsPnl->geometry().right() - 1;
  // Centring is checked loosely: gaps of 290 and 284 pass, 290 and 283 do not.
  EXPECT_LE(std::abs(leftGap - rightGap), 6);
  // The slider host has a row of its own under the buttons, across the column less 5 pixels a side.
  EXPECT_GT(ui.sectionSettingsNormalPnl->y(), ui.csSpacingBtn->geometry().bottom());
  EXPECT_EQ(ui.sectionSettingsNormalPnl->x(), 5);
  // Both sides are inclusive pixel positions: in a panel 900 wide the host runs from 5 to 900 - 1
  // - 5 = 894, so it is 890 wide.
  EXPECT_EQ(ui.sectionSettingsNormalPnl->geometry().right(), ui.pnlVL2DSlidesButtons->width() - 1 - 5);
  // The view frames take the space between the title and the buttons.
  EXPECT_GT(ui.vl2DPnlInner->height(), 200);
  // The bound is lower than the panorama's because this panel carries button rows of 49 and 82
  // pixels against a single one of 50.
  EXPECT_GT(ui.pnlVL2DSlidesInner->height(), 150);
  // Read while the collector is still installed; on failure the collected messages are printed.
  EXPECT_TRUE(StyleSheetWarnings::Seen().isEmpty()) << StyleSheetWarnings::Seen().join('\n').toStdString();
}
