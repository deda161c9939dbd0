// The implant layout on the X screen: the panorama and the slides sit in their titled 2D panels,
// each view exactly on its panel's view frame, under a white rule and a dark title row, above the
// panel's button row; the panorama of the drawn arch shows the volume's grey ramp.
#include "../../../tests/PlannerHost.h"

#include "TItem3DCollection.h"
#include "TPresenterWindow.h"
#include "TVLSettingsSlider.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace {

bool IsDark(QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; }
bool IsWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

// The widget's rectangle in the main window.
QRect InWindow(const QWidget* w) { return QRect(w->mapTo(frmmainform, QPoint(0, 0)), w->size()); }

TEST(Panels2DScreen, ImplantLayoutFramesTheViewsInTheirPanels) {
  if (!vltest::OnOwnXScreen()) return;
  vltest::App();
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1600, 1000));
  vltest::DrawRampArch(frmmainform->GetSliceView(AXIAL));
  frmmainform->FinishCPRCurve();
  ASSERT_NE(frmmainform->GetItem3DCollection()->GetCurrentCPR(), nullptr);
  frmmainform->setImplantLayout();
  vltest::Settle(60);
  Ui_TfrmMainFormClass* ui = frmmainform->ui;
  ASSERT_EQ(frmmainform->tLayoutManager->GetLayoutType(), _LAYOUT_IMPLANT_SLIDES);

  // Both panels up, the normal button row with the implant-layout row, each view on its frame.
  ASSERT_TRUE(ui->vl2DPnl->isVisible());
  ASSERT_TRUE(ui->pnlVL2DSlides->isVisible());
  EXPECT_TRUE(ui->pnlVL2DSlidesButtons->isVisible());
  EXPECT_FALSE(ui->fullScreen2DSlidesPnl->isVisible());
  EXPECT_EQ(frmmainform->GetImplantLayoutSlider()->parentWidget(), ui->sectionSettingsNormalPnl);
  EXPECT_TRUE(frmmainform->GetOffsetSettingsSlider()->isVisible());
  TPresenterWindow* panorama = frmmainform->GetPanoramicPane();
  TPresenterWindow* slides = frmmainform->tLayoutManager->GetPresenterWindow(CORONAL, true);
  ASSERT_TRUE(panorama->isVisible());
  EXPECT_EQ(InWindow(panorama), InWindow(ui->vl2DPnlInner));
  EXPECT_EQ(InWindow(slides), InWindow(ui->pnlVL2DSlidesInner));

  const QPoint origin = frmmainform->mapToGlobal(QPoint(0, 0));
  const QImage shot = QGuiApplication::primaryScreen()
                          ->grabWindow(0, origin.x(), origin.y(), frmmainform->width(), frmmainform->height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  shot.save(QDir::temp().filePath(QStringLiteral("varnolith-2d-view-panels.png")));

  for (QWidget* panel : {ui->vl2DPnl, ui->pnlVL2DSlides}) {
    SCOPED_TRACE(panel->objectName().toStdString());
    const QRect p = InWindow(panel);
    const QRect frame = InWindow(panel == ui->vl2DPnl ? ui->vl2DPnlInner : ui->pnlVL2DSlidesInner);
    const QRect title = InWindow(panel == ui->vl2DPnl ? ui->lblCPRTop : ui->lblCrossTop);
    // The title row is dark right of its text; a white rule closes it towards the view.
    const int x = title.right() - 40;
    EXPECT_TRUE(IsDark(shot.pixel(x, title.center().y()))) << std::hex << shot.pixel(x, title.center().y());
    bool rule = false;
    for (int y = title.bottom(); y < frame.top() + 1 && !rule; ++y) rule = IsWhite(shot.pixel(p.center().x(), y));
    EXPECT_TRUE(rule) << "a white rule between the title and the view";
    // A white rule tops the button row under the view.
    const QRect buttons = InWindow(panel == ui->vl2DPnl ? static_cast<QWidget*>(ui->label_19) : ui->label_26);
    EXPECT_TRUE(IsWhite(shot.pixel(p.center().x(), buttons.bottom()))) << std::hex
                                                                      << shot.pixel(p.center().x(), buttons.bottom());
  }
  // The panorama shows the ramp: many grey levels inside its frame.
  const QRect frame = InWindow(ui->vl2DPnlInner).adjusted(30, 30, -30, -30);
  std::vector<int> greys;
  for (int y = frame.top(); y < frame.bottom(); y += 7)
    for (int x = frame.left(); x < frame.right(); x += 7) greys.push_back(qGray(shot.pixel(x, y)));
  std::sort(greys.begin(), greys.end());
  greys.erase(std::unique(greys.begin(), greys.end()), greys.end());
  EXPECT_GT(greys.size(), 20u);
  EXPECT_TRUE(boxes.Messages().empty());
  delete frmmainform;
}

}  // namespace
