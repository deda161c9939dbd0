// The browser window's form on a plain main window: names, the empty holders, the two independent
// filter groups and the panels' fixed sizes.

#include "TScrollVLLabel.h"
#include "TVLButton.h"
#include "TestSupport.h"
#include "Ui_KelmoOpenClass.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QTest>

namespace {

// Runs setupUi on a bare QMainWindow and reads the resulting widgets back, so whatever is checked
// comes from the form itself and not from code of the browser window. Every test calls App()
// before it creates its first widget, because Qt widgets need an application object. The first two
// tests inspect the form without showing it; the last has to show the window and process events,
// since the layouts settle only then.
TEST(BrowserForm, NamesOnlyAWindowWithoutAName) {
  vltest::App();
  struct Case {
    const char* before;
    const char* after;
  };
  // An empty name is filled in by setupUi, but "browserMain" has to survive it; title, central
  // widget and size are the same in both cases.
  for (const Case& c : {Case{"", "KelmoOpenClass"}, Case{"browserMain", "browserMain"}}) {
    QMainWindow window;
    window.setObjectName(c.before);
    Ui_KelmoOpenClass ui;
    ui.setupUi(&window);
    EXPECT_EQ(window.objectName(), c.after);
    EXPECT_EQ(window.windowTitle(), "KelmoOpen");
    EXPECT_EQ(window.centralWidget(), ui.centralWidget);
    EXPECT_EQ(window.size(), QSize(1511, 923));
  }
}

TEST(BrowserForm, HoldersStartEmptyAndTheFilterGroupsAreIndependent) {
  vltest::App();
  QMainWindow window;
  Ui_KelmoOpenClass ui;
  ui.setupUi(&window);
  for (QLayout* holder : std::initializer_list<QLayout*>{ui.studiesHolderLayout, ui.projectsHolderLayout,
                                                         ui.seriesHolderLayout, ui.horizontalLayout_7,
                                                         ui.verticalLayout_14}) {
    // count() includes spacers and nested layouts, so 0 means that not even a stretch is there to
    // shift what is added later.
    EXPECT_EQ(holder->count(), 0) << holder->objectName().toStdString();
  }
  struct Button {
    TVLButton* button;
    const char* name;
    const char* text;
    QButtonGroup* group;
  };
  const Button buttons[] = {
      {ui.anyTimeFilterBtn, "anyTimeFilterBtn", "Any time", ui.buttonGroup},
      {ui.todayFilterBtn, "todayFilterBtn", "Today", ui.buttonGroup},
      {ui.weekFilterBtn, "weekFilterBtn", "Week", ui.buttonGroup},
      {ui.monthFilterBtn, "monthFilterBtn", "Month", ui.buttonGroup},
      {ui.allImportTypeFilterBtn, "allImportTypeFilterBtn", "All", ui.buttonGroup_2},
      {ui.importedImportTypeFilterBtn, "importedImportTypeFilterBtn", "Imported", ui.buttonGroup_2},
      {ui.localImportTypeFilterBtn, "localImportTypeFilterBtn", "Local", ui.buttonGroup_2},
      {ui.cloudImportTypeFilterBtn, "cloudImportTypeFilterBtn", "Cloud", ui.buttonGroup_2},
  };
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(b.button->objectName(), b.name);
    EXPECT_EQ(b.button->text(), b.text);
    EXPECT_EQ(b.button->group(), b.group);
    // Equal minimum and maximum sizes pin the button at 100 by 25, whatever room the layout has.
    EXPECT_EQ(b.button->minimumSize(), QSize(100, 25));
    EXPECT_EQ(b.button->maximumSize(), QSize(100, 25));
    // True for exactly two rows of the table, one in each group: no time limit and all import
    // types are the starting filters.
    EXPECT_EQ(b.button->isChecked(), b.button == ui.anyTimeFilterBtn || b.button == ui.allImportTypeFilterBtn);
  }
  EXPECT_NE(ui.buttonGroup, ui.buttonGroup_2);
  EXPECT_EQ(ui.buttonGroup->parent(), &window);
  // The click unchecks "Any time" through the group they share. "All" must stay checked; with one
  // common exclusive group it would be cleared too.
  ui.weekFilterBtn->click();
  EXPECT_TRUE(ui.weekFilterBtn->isChecked());
  EXPECT_FALSE(ui.anyTimeFilterBtn->isChecked());
  EXPECT_TRUE(ui.allImportTypeFilterBtn->isChecked());

  struct Text {
    QLabel* label;
    const char* text;
  };
  for (const Text& t : {Text{ui.label, "PREVIEW OF DICOM SERIES"}, Text{ui.label_4, "TREATMENT PLAN (DICOM INCLUDED)"},
                        Text{ui.label_5, "PATIENT"}, Text{ui.label_2, "Search"},
                        Text{ui.label_10, "Filter for time and projects"}, Text{ui.label_3, ""}}) {
    EXPECT_EQ(t.label->text(), t.text);
  }
}

// The panels keep their sizes however large the window is, and a picture on the preview never
// widens its panel.
TEST(BrowserForm, PanelsKeepTheirSizesAtEveryWindowSize) {
  vltest::App();
  QMainWindow window;
  Ui_KelmoOpenClass ui;
  ui.setupUi(&window);
  window.show();
  // Sizes read before the window is exposed may not yet be those the layouts assign.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // One size is the form's own, one is larger and one smaller, so both stretching and squeezing
  // are covered.
  for (const QSize size : {QSize(1511, 923), QSize(1920, 1080), QSize(1280, 900)}) {
    SCOPED_TRACE(size.width());
    window.resize(size);
    // A resize can leave layout work queued as events; without this the widths below could belong
    // to the previous size.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.widget_10->width(), 515);
    EXPECT_EQ(ui.widget_2->height(), 466);
    EXPECT_EQ(ui.widget_9->height(), 194);
    EXPECT_EQ(ui.toolbarWidget->height(), 88);
    // The preview panel is at the right, the two left panels share one column, 10 pixels apart.
    EXPECT_GT(ui.widget_10->x(), ui.widget_2->x() + ui.widget_2->width());
    // With widget_2 at y = 100, widget_9 must start at 100 + 466 + 10 = 576.
    EXPECT_EQ(ui.widget_9->y(), ui.widget_2->y() + 466 + 10);
  }
  // The window is still 1280 by 900 from the last pass, so the picture exceeds it both ways. A
  // label's size hint follows its pixmap, which would push the panel wider if its width were not
  // fixed.
  ui.imgLbl->setPixmap(QPixmap(3000, 3000));
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.widget_10->width(), 515);
  EXPECT_EQ(ui.widget_2->height(), 466);
}

}  // namespace
