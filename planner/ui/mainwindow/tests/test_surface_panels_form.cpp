// The colouring, surface, special-mode and superposition panels of the main window's form: the
// quality and swatch sets are exclusive each on its own, the legend runs red, green, blue from
// left to right, and the view panels keep their rows and fixed heights.
#include "Ui_TfrmMainFormClass.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QMainWindow>
#include <QToolButton>

namespace {

class SurfacePanelsForm : public ::testing::Test {
 protected:
  void SetUp() override { ui.setupUi(&window); }
  // The application comes before the window.
  struct AppFirst {
    AppFirst() { vltest::App(); }
  } appFirst;
  QMainWindow window;
  Ui_TfrmMainFormClass ui;
};

// The checked buttons of both sets.
QStringList Checked(const Ui_TfrmMainFormClass& ui) {
  QStringList names;
  for (QButtonGroup* group : {ui.surfaceQualityGroup, ui.surfaceColourGroup})
    for (QAbstractButton* button : group->buttons())
      if (button->isChecked()) names << button->objectName();
  return names;
}

TEST_F(SurfacePanelsForm, QualityAndSwatchSetsAreExclusiveEachOnItsOwn) {
  EXPECT_FALSE(ui.btnExportSurface->isEnabled());
  EXPECT_EQ(Checked(ui), QStringList{"lowBtn"});
  EXPECT_EQ(ui.surfaceQualityGroup->buttons().size(), 3);
  EXPECT_EQ(ui.surfaceColourGroup->buttons().size(), 10);
  // Each click, then what is checked in both sets.
  const std::pair<QAbstractButton*, QStringList> steps[] = {
      {ui.btnColorRed, {"lowBtn", "btnColorRed"}},
      {ui.highBtn, {"highBtn", "btnColorRed"}},
      {ui.btnColorPurple, {"highBtn", "btnColorPurple"}},
      {ui.btnColorPurple, {"highBtn", "btnColorPurple"}},  // the checked swatch stays checked
      {ui.middleBtn, {"middleBtn", "btnColorPurple"}},
  };
  for (const auto& [button, expected] : steps) {
    SCOPED_TRACE(button->objectName().toStdString());
    button->click();
    EXPECT_EQ(Checked(ui), expected);
  }
}

TEST_F(SurfacePanelsForm, SwatchesShowTheirColourNamesAndTheFormTexts) {
  const QList<QAbstractButton*> swatches = ui.SurfaceSwatches();
  const QStringList names = Ui_TfrmMainFormClass::SurfaceSwatchColourNames();
  ASSERT_EQ(swatches.size(), names.size());
  for (int i = 0; i < swatches.size(); ++i) {
    EXPECT_EQ(swatches[i]->styleSheet(), "background-color: " + names[i] + ";\nborder: none;");
    EXPECT_EQ(swatches[i]->minimumSize(), QSize(23, 23));
    EXPECT_EQ(swatches[i]->maximumSize(), QSize(23, 23));
    EXPECT_EQ(swatches[i]->parentWidget(), ui.generateSrfcPnl);
  }
  EXPECT_STREQ(ui.btnColorPurple->metaObject()->className(), "QToolButton");
  EXPECT_STREQ(ui.btnColorGray->metaObject()->className(), "TVLButton");
  const std::pair<QString, const char*> texts[] = {
      {ui.label_31->text(), "Show Distance in Colour"},  {ui.btnShowColorDifference->text(), "Show Offset Color"},
      {ui.label_45->text(), "Generate STL"},             {ui.useImageFilterBtn->text(), "Use Special Image Filter"},
      {ui.lowBtn->text(), "Medium"},                     {ui.middleBtn->text(), "Middle"},
      {ui.highBtn->text(), "High"},                      {ui.saveAsGingivaBtn->text(), "Save surface As Gingiva"},
      {ui.btnExportSurface->text(), "Export STL to..."}, {ui.specialModeLbl->text(), "SPECIAL MODE"},
      {ui.toolButton_16->text(), "<"},                   {ui.hideMatchingUpBtn->text(), "..."},
      {ui.cmbQuality->itemText(2), "Normal Quality"},    {ui.btnGenerateSurface->text(), "Generate surface"}};
  for (const auto& [shown, expected] : texts) EXPECT_EQ(shown, QString::fromLatin1(expected));
}

TEST_F(SurfacePanelsForm, LegendRunsRedGreenBlueFromLeftToRight) {
  QWidget* legend = ui.showOffsetDistanceLegend;
  legend->setParent(nullptr);
  legend->resize(300, 20);
  legend->show();
  const QImage image = legend->grab().toImage();
  ASSERT_EQ(image.width(), 300);
  const QColor left = image.pixelColor(1, 10);
  const QColor middle = image.pixelColor(150, 10);
  const QColor right = image.pixelColor(298, 10);
  EXPECT_GT(left.red(), 240);
  EXPECT_LT(left.green() + left.blue(), 20);
  EXPECT_GT(middle.green(), 110);  // Qt's "green" is (0, 128, 0)
  EXPECT_LT(middle.red() + middle.blue(), 20);
  EXPECT_GT(right.blue(), 240);
  EXPECT_LT(right.red() + right.green(), 20);
  // The end labels sit over the gradient without a background of their own.
  EXPECT_EQ(ui.showOffsetDistanceLegendLeft->parentWidget(), legend);
  EXPECT_EQ(ui.showOffsetDistanceLegendRight->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
  legend->setParent(ui.freeModellationPnl);
}

TEST_F(SurfacePanelsForm, ViewPanelsKeepTheirRowsAndFixedHeights) {
  // The special mode grid: placeholders side by side in row 5, the rule made last in row 6.
  auto* grid = qobject_cast<QGridLayout*>(ui.specialModePnl->layout()->itemAt(0)->layout());
  ASSERT_NE(grid, nullptr);
  const std::tuple<QWidget*, int, int> cells[] = {{ui.label_35, 3, 0},
                                                  {ui.specialModeLeft, 5, 0},
                                                  {ui.specialModeRight, 5, 1},
                                                  {ui.label_36, 6, 0},
                                                  {ui.specialModeButtonsPnl, 7, 0}};
  for (const auto& [widget, row, column] : cells) {
    int r = -1, c = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(widget), &r, &c, &rs, &cs);
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(row, column)) << widget->objectName().toStdString();
  }
  EXPECT_EQ(grid->horizontalSpacing(), 5);
  EXPECT_EQ(grid->verticalSpacing(), 0);
  // The superposition view: fixed heights, the title pushing the handles to the right.
  EXPECT_EQ(ui.superPosButtons->minimumHeight(), 51);
  EXPECT_EQ(ui.superPosButtons->maximumHeight(), 51);
  EXPECT_EQ(ui.spBottomLine->maximumHeight(), 2);
  EXPECT_EQ(ui.superpositionControlViewPnl->minimumHeight(), 200);
  EXPECT_EQ(ui.hideMatchingUpBtn->maximumHeight(), 13);
  EXPECT_TRUE(ui.hideMatchingUpBtn->hasScaledContents());
  EXPECT_EQ(ui.lblSuperpositionTop->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  for (QWidget* host : {ui.superpositionSettingsLeftPnl, ui.superpositionSettingsMiddlePnl,
                        ui.superpositionSettingsRightPnl, ui.specialModeSettingsPnl}) {
    EXPECT_EQ(host->minimumWidth(), 200);
    EXPECT_TRUE(host->layout()->isEmpty());
  }
}

}  // namespace
