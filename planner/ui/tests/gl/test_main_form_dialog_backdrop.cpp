// What the planner window shows behind its dialogs, under a real X server: while the implant
// size list or the implant report's settings are open, the panorama and the panels beside it stay
// as they were.  The window's own picture is compared, not the screen's, since other test
// programs share the virtual screen.  With VL_LAYOUT_SHOTS set to a folder the pictures are saved
// there.
#include "../PlannerHost.h"
#include "TImplant.h"
#include "ImplantLibraryRun.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TSTLWidget.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>


namespace {

// The planner window as it draws itself, its views and every widget laid over them included.
QImage Screen(const QString& name) {
  vltest::Settle();
  const QImage shot = frmmainform->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(name + ".png"));
  }
  return shot;
}

QRect OnScreen(const QWidget* widget) { return QRect(widget->mapTo(frmmainform, QPoint(0, 0)), widget->size()); }

// Pixels of `area` outside `covered` that differ by more than `tolerance` in a colour between the two.
int ChangedPixels(const QImage& before, const QImage& after, const QRect& area, const QRect& covered,
                  int tolerance = 8) {
  int changed = 0;
  const QRect inside = area & before.rect() & after.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (covered.contains(x, y)) continue;
      const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
      changed += std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance ||
                 std::abs(qBlue(a) - qBlue(b)) > tolerance;
    }
  return changed;
}

TEST(MainFormDialogBackdrop, ViewsAndPanelsStayBehindOpenDialogs) {
  vltest::App();
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1920, 1080));
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  ASSERT_NE(axial, nullptr);
  vltest::DrawRampArch(axial);
  frmmainform->FinishCPRCurve();
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const double up[3] = {0, 0, 1};
  TImplant* implant = items->AddImplantAtPoint(vltest::kRampArch[1].data(), up);
  ASSERT_NE(implant, nullptr);
  // A tooth number: the report opens its settings at once, not the numbering step first.
  implant->SetToothNumber(11);
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  frmmainform->SelectSceneObject(implant, 0);
  TPresenterWindow* pano = frmmainform->GetPanoramicPane();
  ASSERT_NE(pano, nullptr);
  ASSERT_TRUE(pano->isVisible());
  const QWidget* panel = frmmainform->ui->addModifyImplantPnl;
  ASSERT_TRUE(panel->isVisible());
  const QImage before = Screen("backdrop_before");

  // The window while the dialog is open and after it closed against the one before it opened: the
  // panorama and the implant panel as they were; the 3D view may have rendered its volume again,
  // which shades a few edges a little differently, but shows the same picture.
  const auto expectKept = [&](const QImage& now, const QRect& covered) {
    EXPECT_EQ(ChangedPixels(before, now, OnScreen(pano), covered), 0);
    EXPECT_EQ(ChangedPixels(before, now, OnScreen(panel), covered), 0);
    const QRect view3D = OnScreen(frmmainform->Get3DView());
    EXPECT_LT(ChangedPixels(before, now, view3D, covered, 48), view3D.width() * view3D.height() / 200);
  };
  // The dialog is a window of its own, so nothing of the planner's picture is hidden by it.
  const auto expectBackdropKept = [&](QDialog* dialog, const QString& name) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    expectKept(Screen(name), QRect());
  };

  {
    SCOPED_TRACE("implant sizes");
    // The library dialog as the implant table and the strip open it: its own windows over the
    // planner, which keeps its picture; then cancelled.
    bool ran = false;
    SetImplantLibraryRunner(nullptr);
    QTimer::singleShot(0, [&] {
      TSTLWidget* dialog = frmmainform->mainToolbar->STLWidget();
      expectBackdropKept(dialog, "backdrop_implant_sizes");
      ran = true;
      dialog->rejectClicked();
    });
    TImplantParameters record;
    frmmainform->mainToolbar->OpenImplantLibraryForImplant(&record);
    EXPECT_TRUE(ran);
    expectKept(Screen("backdrop_implant_sizes_closed"), QRect());
  }
  {
    SCOPED_TRACE("report settings");
    frmmainform->projectFileName = "Plan 1";
    frmmainform->mainToolbar->showImplantReport(true);
    QDialog* dialog = frmmainform->mainToolbar->ReportDialog();
    ASSERT_TRUE(dialog->isVisible());
    expectBackdropKept(dialog, "backdrop_report_settings");
    frmmainform->mainToolbar->implantReportSettingsDlgCancel();
    expectKept(Screen("backdrop_report_settings_closed"), QRect());
  }
  EXPECT_TRUE(boxes.Messages().empty());
  delete frmmainform;
}

}  // namespace
