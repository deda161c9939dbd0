// The 3D panels as the screen shows them: the form's panels over a light backdrop, grabbed from
// the screen, with pixel probes on the panel background (92 % black, so 8 % of what lies under
// it shows through), the white rules and an orange section rule in the panels' own style.
#include "MainFormStyles.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

namespace {

// The colour the screen shows at a widget's local point.
QColor ScreenColour(const QImage& screen, const QWidget* widget, const QPoint& local) {
  const QPoint global = widget->mapToGlobal(local);
  return screen.pixelColor(global);
}

void ExpectNear(const QColor& actual, const QColor& expected, int tolerance) {
  EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name().toStdString();
  EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name().toStdString();
  EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name().toStdString();
}

TEST(MainForm3DPanelsLook, DarkPanelsShowEightPercentOfTheBackdropAndTheirRules) {
  vltest::App();
  QMainWindow window;
  window.setWindowFlags(Qt::FramelessWindowHint);
  Ui_TfrmMainFormClass ui;
  ui.setupUi(&window);
  // What lies under the panels: a light backdrop on the view host.
  const QColor backdrop(200, 240, 120);
  ui.pnlParent->setStyleSheet(QStringLiteral("QWidget#pnlParent { background-color: %1; }").arg(backdrop.name()));
  // An orange section title with its rule, as the wizard pages set them, inside the dark panel.
  auto* rule = new QLabel(ui.refAndMatchingScan3DButtonsPnl);
  rule->setStyleSheet(QString::fromLatin1(vl::form::kOrangeRule));
  rule->setGeometry(10, 20, 200, 3);
  // Only the three 3D panels stay in the column.
  for (QWidget* panel : ui.FormPanels())
    if (panel != ui.refAndMatchingScan3DPnl && panel != ui.vl3DPnl && panel != ui.vl3DPnlButtons) panel->hide();
  window.resize(1050, 700);
  window.move(0, 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(100);
  const QImage screen = window.screen()->grabWindow(0).toImage();
  ASSERT_FALSE(screen.isNull());

  // Backdrop itself, between the panels' column edge and the panels.
  ExpectNear(ScreenColour(screen, ui.pnlParent, QPoint(3, 3)), backdrop, 2);
  // 92 % black over the backdrop leaves 8 % of it: the panels where no child covers them (left of
  // the titles' 10-pixel indent) and the bar, whose rule names the bar alone.
  const QColor dimmed(qRound(backdrop.red() * 0.08), qRound(backdrop.green() * 0.08), qRound(backdrop.blue() * 0.08));
  ExpectNear(ScreenColour(screen, ui.vl3DPnl, QPoint(3, 15)), dimmed, 3);
  ExpectNear(ScreenColour(screen, ui.refAndMatchingScan3DPnl, QPoint(3, 15)), dimmed, 3);
  ExpectNear(ScreenColour(screen, ui.vl3DPnlButtons, QPoint(ui.vl3DPnlButtons->width() / 2, 2)), dimmed, 3);
  // The 3D frame's bare type rule paints its placeholder once more: 8 % of 8 %, nearly black.
  ExpectNear(ScreenColour(screen, ui.vl3DPnlInner, ui.vl3DPnlInner->rect().center()), QColor(1, 2, 1), 3);
  // The white rules: the closing rule of the matching frame, the line under the 3D view.
  ExpectNear(ScreenColour(screen, ui.label_33, QPoint(ui.label_33->width() / 2, 0)), Qt::white, 2);
  ExpectNear(ScreenColour(screen, ui.line_2, QPoint(ui.line_2->width() / 2, 0)), Qt::white, 2);
  // The orange rule over the dark panel.
  ExpectNear(ScreenColour(screen, rule, QPoint(100, 0)), QColor(0xff, 0x8c, 0x3c), 2);
  // The title reads white on the panel: some of its pixels are light.
  const QRect title(ui.lbl3DTop->mapToGlobal(QPoint(0, 0)), ui.lbl3DTop->size());
  int light = 0;
  for (int y = title.top(); y <= title.bottom(); ++y)
    for (int x = title.left(); x < title.left() + 200; ++x) light += qGray(screen.pixel(x, y)) > 200 ? 1 : 0;
  EXPECT_GT(light, 20);
}

}  // namespace
