// The implant, selected-implant and finish panels of the main form as built: their widgets with
// classes, parents, texts and size limits, the order of their columns, and the sizes the layout
// engine gives them.
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLayout>
#include <QMainWindow>
#include <QToolButton>

#include <vector>

namespace {

// The maximum a QWidget has in either direction until one is set, (1 << 24) - 1. In the table
// below it means that the form puts no upper limit on that direction.
constexpr int kNoLimit = 16777215;

// googletest makes a new fixture object for each test, so the window and its form start fresh
// every time. A test may therefore hide, resize or retranslate widgets without the next one
// noticing.
struct FormFixture : ::testing::Test {
  // Members below are widgets: the application must exist before them.
  struct AppFirst {
    // This works only because appFirst_ is declared ahead of window: C++ constructs members in the
    // order of their declaration. SetUp runs after the whole object is built, which would be too
    // late for a QMainWindow member.
    AppFirst() { vltest::App(); }
  } appFirst_;
  void SetUp() override {
    vltest::App();
    ui.setupUi(&window);
  }
  QWidget* Find(const char* name) const { return window.findChild<QWidget*>(QString::fromLatin1(name)); }

  QMainWindow window;
  Ui_TfrmMainFormClass ui;
};

// The widgets of a layout and its nested layouts, depth first, by object name.
void CollectNames(QLayout* layout, std::vector<QString>& names) {
  // Items come in the layout's own order. A spacer is neither widget nor layout, so it leaves no
  // name and the list can be shorter than count(). A widget gives its own name only; the layout
  // inside it is not entered. That is why the finish column lists "widget" once and not label_17
  // or toolButton_7, which are its children.
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* w = item->widget())
      names.push_back(w->objectName());
    else if (QLayout* nested = item->layout())
      CollectNames(nested, names);
  }
}

// Gives the same type that CollectNames fills, so one EXPECT_EQ compares length, names and order
// together.
std::vector<QString> Names(std::initializer_list<const char*> list) {
  std::vector<QString> names;
  for (const char* name : list) names.push_back(QString::fromLatin1(name));
  return names;
}

// Lays the panel out at a given width as the layout manager would when it shows it.
void LayOut(QWidget* panel, int width) {
  // A child widget becomes visible only when its window is shown as well, so the top-level window
  // goes first.
  panel->window()->show();
  // The caller fixes the width alone. The height is what the panel asks for, so the items are not
  // squeezed below their hints by a height chosen here.
  panel->resize(width, panel->sizeHint().height());
  panel->show();
  // A layout that was invalidated is normally redone by a posted event; activate() redoes it at
  // once, so the geometry can be read straight after.
  panel->layout()->activate();
  vltest::Settle();
}

}  // namespace

// Runs on the form as setupUi leaves it, before anything is shown. The limits compared are
// therefore the ones set on the widgets, not sizes that a layout worked out.
TEST_F(FormFixture, PanelWidgetsHaveTheirClassesParentsTextsAndLimits) {
  // The size line keeps two rows of its font for a wrapped catalogue size.
  const QLabel* sizeLine = window.findChild<QLabel*>(QStringLiteral("measurementLbl"));
  // Stops the test here, since the next line reads the label's font through this pointer.
  ASSERT_NE(sizeLine, nullptr);
  // lineSpacing() is the height of a row plus the gap to the next one, so the sum is two rows with
  // one gap between them: a height of 14 and a gap of 1 give 15 + 14 = 29. It is taken from the
  // label's own font because the numbers differ with the fonts installed.
  const int twoRows = sizeLine->fontMetrics().lineSpacing() + sizeLine->fontMetrics().height();
  const struct {
    const char* name;
    const char* className;
    const char* parent;
    const char* text;  // null: no text to check
    QSize minimum;
    QSize maximum;
  } cases[] = {
      {"implantPreviewOuterPnl", "QWidget", "pnlParent", nullptr, {0, 0}, {kNoLimit, kNoLimit}},
      {"label_27", "QLabel", "implantPreviewOuterPnl", "", {0, 1}, {kNoLimit, 1}},
      {"selectedImplantLbl", "QLabel", "implantPreviewOuterPnl", "Selected implant", {0, 11}, {kNoLimit, 11}},
      {"selectedImplantInfoBtn", "TVLButton", "implantPreviewOuterPnl", "i", {0, 11}, {kNoLimit, 11}},
      {"companyTitle", "QLabel", "pnlImplantInfo", "Company:", {70, 0}, {kNoLimit, kNoLimit}},
      {"companyLbl", "QLabel", "pnlImplantInfo", "none", {0, 0}, {kNoLimit, kNoLimit}},
      {"implantTitle", "QLabel", "pnlImplantInfo", "Implant:", {70, 0}, {kNoLimit, kNoLimit}},
      {"implantLbl", "QLabel", "pnlImplantInfo", "none", {0, 0}, {kNoLimit, kNoLimit}},
      {"sizeTitle", "QLabel", "pnlImplantInfo", "Size:", {70, 0}, {13, kNoLimit}},
      {"measurementLbl", "QLabel", "pnlImplantInfo", "none", {0, twoRows}, {kNoLimit, kNoLimit}},
      {"implantInfoLbl", "TClickLabel", "pnlImplantInfo", "...", {18, 13}, {13, 18}},
      {"implantPreviewPnl", "QWidget", "pnlImplantInfo", nullptr, {0, 300}, {kNoLimit, 300}},
      {"changeMeasurementPnl", "QWidget", "pnlParent", nullptr, {0, 0}, {kNoLimit, kNoLimit}},
      {"changeMeasurementBtn", "TClickLabel", "changeMeasurementPnl", "Click here for change measurement", {0, 32},
       {kNoLimit, 32}},
      {"finishPnl", "QWidget", "pnlParent", nullptr, {0, 300}, {kNoLimit, kNoLimit}},
      {"label_17", "QLabel", "widget", "What do you want to do with this job?", {0, 0}, {kNoLimit, kNoLimit}},
      {"toolButton_7", "QToolButton", "widget", "i", {0, 15}, {kNoLimit, kNoLimit}},
      {"label_55", "QLabel", "widget", "", {0, 1}, {kNoLimit, 1}},
      {"continueBtn", "TVLButton", "finishPnl", "...", {0, 32}, {kNoLimit, 32}},
      {"btnVintrello", "TVLButton", "finishPnl", "Open Vintrello", {0, 32}, {kNoLimit, 32}},
      {"btnVintrelloTray", "TVLButton", "finishPnl", "btnVintrelloTray", {0, 32}, {kNoLimit, kNoLimit}},
      {"btnVintrelloModel", "TVLButton", "finishPnl", "btnVintrelloModel", {0, 32}, {kNoLimit, kNoLimit}},
      {"label_4", "QLabel", "finishPnl", "Send project or create PDF report", {0, 0}, {kNoLimit, kNoLimit}},
      {"label_68", "QLabel", "finishPnl", "Export to...", {0, 0}, {kNoLimit, kNoLimit}},
      {"exportEachObjBtn", "TVLButton", "finishPnl", "...", {0, 32}, {kNoLimit, 32}},
      {"addModifyImplantPnl", "QWidget", "pnlParent", nullptr, {0, 0}, {kNoLimit, kNoLimit}},
      {"label_3", "QLabel", "addModifyImplantPnl", "Add Or Edit Implants/Abutments", {0, 11}, {kNoLimit, 11}},
      {"label_6", "QLabel", "addModifyImplantPnl", "", {0, 1}, {kNoLimit, 1}},
      {"addImplantBtn", "TVLButton", "addModifyImplantPnl", "Add Implant", {0, 32}, {kNoLimit, 32}},
      {"modifyImplantBtn", "TVLButton", "addModifyImplantPnl", "Modify Implant", {0, 32}, {kNoLimit, 32}},
      {"implantPlacementHintLbl", "QLabel", "addModifyImplantPnl",
       "Panorama and slides: click the centre, then towards the apex.",
       {0, 0}, {kNoLimit, kNoLimit}},
      {"abutmentRotationWidget", "QWidget", "addModifyImplantPnl", nullptr, {0, 32}, {kNoLimit, 32}},
      {"btnBoneAnalysis", "TVLButton", "addModifyImplantPnl", "Bone Analysis", {0, 32}, {kNoLimit, 32}},
      {"btnThinSlab", "TVLButton", "addModifyImplantPnl", "Sectional View", {0, 32}, {kNoLimit, 32}},
      {"label_24", "QLabel", "addModifyImplantPnl", "Aligning Option", {0, 13}, {kNoLimit, 13}},
      {"label_30", "QLabel", "addModifyImplantPnl", "TextLabel", {0, 1}, {kNoLimit, 1}},
      {"selectRefImplantBtn", "TVLButton", "addModifyImplantPnl", "Select Reference Implant", {0, 32}, {kNoLimit, 32}},
      {"defineDegreeDifferencePnl", "QWidget", "addModifyImplantPnl", nullptr, {0, 28}, {kNoLimit, 28}},
      {"label_7", "QLabel", "addModifyImplantPnl", "Add or Edit Pins", {0, 0}, {kNoLimit, kNoLimit}},
      {"addPinBtn", "TVLButton", "addModifyImplantPnl", "Add Pin", {0, 32}, {kNoLimit, 32}},
      {"editPinBtn", "TVLButton", "addModifyImplantPnl", "Edit Pin", {0, 32}, {kNoLimit, 32}},
      {"additionalSculptingPnl", "QWidget", "pnlParent", nullptr, {0, 0}, {kNoLimit, kNoLimit}},
      {"btnAdditionalSculpting", "TVLButton", "additionalSculptingPnl", "Additional Sculpting", {0, 32},
       {kNoLimit, 32}},
      {"pnlObjectToolbar", "QWidget", "pnlParent", nullptr, {0, 0}, {kNoLimit, kNoLimit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The search covers all descendants, not just direct children. Asking for the whole list also
    // proves that the name is unique, while findChild would quietly return the first of several.
    const QList<QWidget*> found = window.findChildren<QWidget*>(QString::fromLatin1(c.name));
    // An ASSERT, because front() of an empty list is not allowed. A missing widget thus ends the
    // whole test, and the trace above tells which row it was.
    ASSERT_EQ(found.size(), 1);
    QWidget* w = found.front();
    // The meta object names the exact class, so a row that says QLabel fails for a TClickLabel,
    // where a cast would let a derived class through. STREQ compares the characters, not the two
    // pointers.
    EXPECT_STREQ(w->metaObject()->className(), c.className);
    EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(c.parent));
    // These are the limits set explicitly, with 0 where none was set; the minimum that a widget's
    // content asks for is a size hint and does not show here.
    EXPECT_EQ(w->minimumSize(), c.minimum);
    EXPECT_EQ(w->maximumSize(), c.maximum);
    if (!c.text) continue;
    // QWidget itself has no text(), so the label and the button are each reached through a cast.
    // The casts accept derived classes too.
    if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(label->text(), QString::fromLatin1(c.text));
    } else if (auto* button = qobject_cast<QToolButton*>(w)) {
      EXPECT_EQ(button->text(), QString::fromLatin1(c.text));
    }
  }
  // Buttons of the implant panel are checkable and unchecked, but the sculpting button; the form
  // leaves every widget of these panels enabled.
  for (TVLButton* b : {ui.addImplantBtn, ui.modifyImplantBtn, ui.addPinBtn, ui.editPinBtn, ui.btnBoneAnalysis,
                       ui.btnThinSlab, ui.selectRefImplantBtn}) {
    EXPECT_TRUE(b->isCheckable()) << b->objectName().toStdString();
    EXPECT_FALSE(b->isChecked());
  }
  EXPECT_FALSE(ui.btnAdditionalSculpting->isCheckable());
  // isEnabled() is also false when an ancestor is disabled, so this covers the panels and the
  // widgets above them as well as the children listed.
  for (QWidget* panel : {ui.implantPreviewOuterPnl, ui.changeMeasurementPnl, ui.finishPnl, ui.addModifyImplantPnl})
    for (QWidget* w : panel->findChildren<QWidget*>()) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // Style sheets the panels' look depends on.
  EXPECT_EQ(ui.addModifyImplantPnl->styleSheet(), "color: white;");
  EXPECT_EQ(ui.label_6->styleSheet(), "border-top: 1px solid #ff8c3c;");
  EXPECT_EQ(ui.label_30->styleSheet(), "border-top: 1px solid white;");
  // Compared character by character: the line breaks and the tab count here, as do the two blanks
  // after "color:" in the next check.
  EXPECT_EQ(ui.additionalSculptingPnl->styleSheet(), "QWidget#additionalSculptingPnl\n{\n\tcolor: white;\n}");
  EXPECT_EQ(ui.companyLbl->styleSheet(), "color:  #a0a0a0;");
  EXPECT_EQ(ui.changeMeasurementBtn->alignment(), Qt::AlignCenter);
}

// Each column is compared as one whole list, so a missing, additional or swapped item fails the
// test, not just a wrong name.
TEST_F(FormFixture, ColumnsHoldTheirItemsInOrderAndHostsStartEmpty) {
  std::vector<QString> finish;
  CollectNames(ui.finishPnl->layout(), finish);
  EXPECT_EQ(finish, Names({"widget", "continueBtn", "btnVintrello", "btnVintrelloTray", "btnVintrelloModel", "label_4",
                           "label_5", "sendProjectBtn", "createReportBtn", "label_68", "label_71", "exportAsGroupBtn",
                           "exportEachObjBtn", "exportToSTLBtn", "exportAsSeparateBtn"}));
  std::vector<QString> implant;
  CollectNames(ui.addModifyImplantPnl->layout(), implant);
  EXPECT_EQ(implant, Names({"label_3", "label_6", "addImplantBtn", "modifyImplantBtn", "implantPlacementHintLbl",
                            "abutmentRotationWidget",
                            "btnBoneAnalysis", "btnThinSlab", "label_24", "label_30", "selectRefImplantBtn",
                            "defineDegreeDifferencePnl", "label_7", "label_59", "addPinBtn", "editPinBtn"}));
  std::vector<QString> selected;
  CollectNames(ui.implantPreviewOuterPnl->layout(), selected);
  EXPECT_EQ(selected, Names({"selectedImplantLbl", "selectedImplantInfoBtn", "label_27", "pnlImplantInfo"}));
  std::vector<QString> info;
  CollectNames(ui.pnlImplantInfo->layout(), info);
  EXPECT_EQ(info, Names({"companyTitle", "companyLbl", "implantTitle", "implantLbl", "sizeTitle", "measurementLbl",
                         "implantInfoLbl", "implantPreviewPnl"}));
  // The slider hosts, the object strip and the preview's place hold no widget until the main
  // window fills them.
  for (QWidget* host : {ui.pnlObjectToolbar, ui.abutmentRotationWidget, ui.defineDegreeDifferencePnl}) {
    std::vector<QString> names;
    // CollectNames uses the layout without a check, so each host must already have one, even
    // though it holds no widget.
    CollectNames(host->layout(), names);
    EXPECT_TRUE(names.empty()) << host->objectName().toStdString();
  }
  // Stricter than the check on the hosts: count() includes spacers and nested layouts, so here
  // there must be no item at all.
  EXPECT_EQ(ui.implantPreviewLayout->count(), 0);
  EXPECT_EQ(ui.implantPreviewLayout->objectName(), "implantPreviewLayout");
}

TEST_F(FormFixture, LayoutEngineResolvesTheCrossedLimitsAndRules) {
  LayOut(ui.implantPreviewOuterPnl, 300);
  // The size title's maximum width (13) is below its minimum (70): the minimum wins, and the
  // value beside it starts at that column; the other titles are at least as wide.
  EXPECT_EQ(ui.sizeTitle->width(), 70);
  // x() is relative to the parent panel, so 70 also says that there is no margin before the title
  // column and no gap after it: 0 + 70 + 0.
  EXPECT_EQ(ui.measurementLbl->x(), 70);
  // Only a lower bound, because these titles have no maximum width and may grow with the font.
  EXPECT_GE(ui.companyTitle->width(), 70);
  EXPECT_GE(ui.implantTitle->width(), 70);
  // The limits are 18 x 13 at least and 13 x 18 at most. In width they cross and the minimum wins,
  // giving exactly 18; in height they are in order, so any value from 13 to 18 is right.
  EXPECT_EQ(ui.implantInfoLbl->width(), 18);
  EXPECT_GE(ui.implantInfoLbl->height(), 13);
  EXPECT_LE(ui.implantInfoLbl->height(), 18);
  // Without a preview the framed area keeps its 300 pixels.
  EXPECT_EQ(ui.implantPreviewPnl->height(), 300);

  LayOut(ui.addModifyImplantPnl, 240);
  for (QLabel* rule : {ui.label_6, ui.label_30, ui.label_59})
    EXPECT_EQ(rule->height(), 1) << rule->objectName().toStdString();
  EXPECT_EQ(ui.addImplantBtn->height(), 32);

  // A hidden export button takes no room: the buttons above it keep their places.
  LayOut(ui.finishPnl, 240);
  // Read before the button is hidden, as the position to compare with.
  const int groupTop = ui.exportAsGroupBtn->y();
  ui.exportAsSeparateBtn->hide();
  // hide() only marks the layout as out of date. Without this call the next line could compare the
  // old position with itself.
  ui.finishPnl->layout()->activate();
  EXPECT_EQ(ui.exportAsGroupBtn->y(), groupTop);
  // This button has a minimum height of 32 and no maximum, so an exact height would be too strict.
  EXPECT_GE(ui.btnVintrelloTray->height(), 32);
}

TEST_F(FormFixture, RetranslatingTwiceGivesTheSameTexts) {
  // The pointers are collected once and used for both passes, so the texts before and after stand
  // in the same order and can be compared as lists.
  const QList<QLabel*> labels =
      ui.finishPnl->findChildren<QLabel*>() + ui.implantPreviewOuterPnl->findChildren<QLabel*>();
  QStringList before;
  for (QLabel* label : labels) before << label->text();
  // The first call must leave the texts as setupUi made them, and the second must not build on the
  // first, as appending to a text would.
  ui.retranslateUi(&window);
  ui.retranslateUi(&window);
  QStringList after;
  for (QLabel* label : labels) after << label->text();
  EXPECT_EQ(before, after);
}
