// The implant preview strip and the nerve question on a real X screen (Xvfb 1920x1080x24): a
// ramp volume with two implants in the implant layout, the second selected, then the nerve-reset
// question over the dimmed window.  The screen is taken by ImageMagick's `import`, probed where the
// look is fixed and compared with kept baselines (ImageMagick `compare`, text masked).
//
// VL_UPDATE_BASELINES=1 writes the baselines instead; VL_PREVIEW_SHOT names a folder that keeps
// the screens for a look by eye.

#include "../PlannerHost.h"
#include "TClickLabel.h"
#include "TCPRCurve.h"
#include "TImplant.h"
#include "TImplantInformation.h"
#include "TImplantPreview.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TModalRunner.h"
#include "TNerveDeleteDlg.h"
#include "TObjectType.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QColor kOrange(0xFF, 0x8C, 0x3C);

QImage TakeScreen(const QString& path) {
  QProcess import;
  import.start("import", {"-window", "root", path});
  if (!import.waitForFinished(20000) || import.exitStatus() != QProcess::NormalExit || import.exitCode() != 0) return {};
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb pixel, const QColor& colour, int tolerance) {
  const QColor c(pixel);
  return std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
         std::abs(c.blue() - colour.blue()) <= tolerance;
}

int CountIn(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
  int count = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
  return count;
}

QRect OnScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

void KeepShot(const QImage& image, const char* name) {
  if (qEnvironmentVariableIsSet("VL_PREVIEW_SHOT"))
    image.save(QDir(qEnvironmentVariable("VL_PREVIEW_SHOT")).filePath(QLatin1String(name)));
}

// The part of the screen against its kept baseline, the masked rectangles (in the part's
// coordinates) painted over in both.
void CompareWithBaseline(QImage part, const QList<QRect>& masks, const char* name) {
  {
    QPainter painter(&part);
    for (const QRect& m : masks) painter.fillRect(m, Qt::magenta);
  }
  // The build tree sits in the source tree (<source>/<build>/bin); the compiler may name this
  // file relative to the build tree, so the program's folder is the sure way back.
  QString baseline = QCoreApplication::applicationDirPath() + "/../../planner/ui/tests/gl/baseline/" + name;
  if (!QFile::exists(baseline))
    baseline = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("baseline/") + name);
  if (qEnvironmentVariableIntValue("VL_UPDATE_BASELINES") == 1) {
    QDir().mkpath(QFileInfo(baseline).path());
    ASSERT_TRUE(part.save(baseline));
    return;
  }
  ASSERT_TRUE(QFile::exists(baseline)) << baseline.toStdString();
  QTemporaryDir dir;
  const QString actual = dir.filePath(name);
  ASSERT_TRUE(part.save(actual));
  QProcess compare;
  compare.start("compare", {"-metric", "AE", "-fuzz", "3%", actual, baseline, dir.filePath("diff.png")});
  ASSERT_TRUE(compare.waitForFinished(30000));
  const QString differing = QString::fromLocal8Bit(compare.readAllStandardError()).trimmed();
  // A few hundred pixels of anti-aliasing may move with the fonts of the machine.
  EXPECT_LT(differing.toDouble(), 400.0) << name << ": differing pixels " << differing.toStdString();
}

TEST(ImplantPreviewScreen, TheSelectedImplantAndTheNerveQuestionOnTheScreen) {
  vltest::App();
  if (!vltest::OnOwnXScreen()) return;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1920, 1080));
  frmmainform->move(0, 0);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  ASSERT_EQ(frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);

  const struct {
    const char* tooth;
    const char* size;
    double x;
  } placed[] = {{"35", "3.5x10mm", 14}, {"36", "4.1x11.5mm", 26}};
  TImplant* selected = nullptr;
  for (const auto& p : placed) {
    const double at[3] = {p.x, 20, 12};
    TImplant* implant = items->AddImplantAtPoint(at, nullptr);
    ASSERT_NE(implant, nullptr);
    implant->SetName(p.tooth);
    implant->SetManufacturerName("Alpha Dental");
    implant->SetModelName("Tapered Pro");
    implant->SetOriginalName(p.size);
    selected = implant;
  }
  frmmainform->SelectSceneObject(selected, 0);
  frmmainform->tLayoutManager->ArrangeWindows();
  vltest::Settle(100);

  TImplantPreview* preview = frmmainform->implantPreview;
  ASSERT_EQ(preview->Implant(), selected);
  EXPECT_EQ(preview->NameLabel()->text(), "36");
  EXPECT_EQ(ui.companyLbl->text(), "Alpha Dental");
  EXPECT_EQ(ui.implantLbl->text(), "Tapered Pro");
  EXPECT_EQ(ui.measurementLbl->text(), "Measurement:  4.1x11.5mm");
  EXPECT_EQ(frmmainform->implantInformation->GetForm().implantLenLbl->text(), "11.5");
  // The picture: the implant opaque, nothing around it.
  const QImage picture = preview->ImageLabel()->pixmap(Qt::ReturnByValue).toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(qAlpha(picture.pixel(2, picture.height() - 2)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 255);

  QTemporaryDir dir;
  const QImage screen = TakeScreen(dir.filePath("implant.png"));
  ASSERT_EQ(screen.size(), QSize(1920, 1080)) << "import could not take the screen";
  KeepShot(screen, "implant_preview.png");
  ASSERT_TRUE(preview->ImageLabel()->isVisible());
  const QRect strip = OnScreen(preview->ImageLabel());
  // The implant stands out bright in the middle of the strip; its corners show the panel.
  const QRect middle(strip.center() - QPoint(5, 5), QSize(10, 10));
  EXPECT_GT(CountIn(screen, middle, [](QRgb p) { return QColor(p).value() > 120; }), 50);
  EXPECT_LT(QColor(screen.pixel(strip.left() + 2, strip.bottom() - 2)).value(), 80);
  // The checked mode and page buttons wear the orange frame.
  EXPECT_GT(CountIn(screen, screen.rect(), [](QRgb p) { return Near(p, kOrange, 6); }), 100);
  const QRect name = OnScreen(preview->NameLabel()).translated(-strip.topLeft());
  CompareWithBaseline(screen.copy(strip), {name}, "implant_preview.png");

  // The "more" label opens the information panel: 350 x 285 beside the wizard toolbar, opaque
  // black with its white title line.
  QTest::mouseClick(ui.implantInfoLbl, Qt::LeftButton);
  vltest::Settle(60);
  TImplantInformation* info = frmmainform->implantInformation;
  ASSERT_TRUE(info->isVisible());
  const QImage informed = TakeScreen(dir.filePath("info.png"));
  ASSERT_EQ(informed.size(), QSize(1920, 1080));
  KeepShot(informed, "implant_information.png");
  const QRect panel = OnScreen(info);
  EXPECT_EQ(panel.size(), QSize(350, 285));
  EXPECT_EQ(panel.left(), OnScreen(ui.pnlVLWizardToolbar).right() + 1 + 10);
  EXPECT_EQ(panel.top(), OnScreen(ui.pnlVLToolbar).bottom() + 1 + 10);
  EXPECT_GT(CountIn(informed, QRect(panel.left(), panel.top() + 20, panel.width(), 12),
                    [](QRgb p) { return QColor(p).value() > 230; }),
            panel.width() / 2)
      << "the white line under the title";
  EXPECT_EQ(QColor(informed.pixel(panel.right() - 3, panel.bottom() - 3)), QColor(Qt::black));
  info->GetForm().closeBtn->click();
  EXPECT_FALSE(info->isVisible());

  // The nerve question over the dimmed window, looked at while it is asked.
  QImage asked;
  QRect question;
  QList<QRect> captions;
  const auto previous = TModalRunner::SetDialogRunner([&](QDialog& dialog) {
    dialog.show();
    vltest::Settle(60);
    asked = TakeScreen(dir.filePath("nerve.png"));
    if (auto* label = dialog.findChild<QLabel*>("label")) question = OnScreen(label);
    for (const char* button : {"okButton", "cancelButton"})
      if (auto* b = dialog.findChild<QAbstractButton*>(button)) captions << OnScreen(b).adjusted(3, 3, -3, -3);
    if (auto* no = dialog.findChild<QAbstractButton*>("cancelButton")) no->click();
    return dialog.result();
  });
  EXPECT_FALSE(TNerveDeleteDlg().ShowNerveDeleteDialog(false));
  TModalRunner::SetDialogRunner(previous);
  ASSERT_EQ(asked.size(), QSize(1920, 1080));
  KeepShot(asked, "nerve_dialog.png");
  // The band: rows 340 to 739 black across the whole width, the dimmed window above and below.
  for (const int y : {340, 500, 739}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(CountIn(asked, QRect(0, y, 640, 1), [](QRgb p) { return QColor(p).value() < 6; }), 640);
  }
  // The dialog at (660, 340), 650 x 225: its two answer buttons framed inside it.
  EXPECT_EQ(QRect(660, 340, 650, 225).contains(question), true);
  const QImage band = asked.copy(0, 340, 1920, 400);
  EXPECT_EQ(captions.size(), 2);
  QList<QRect> masks{question.translated(0, -340)};
  for (const QRect& c : captions) masks << c.translated(0, -340);
  CompareWithBaseline(band, masks, "nerve_dialog.png");
  // After the question both layers are gone.
  for (QWidget* child : frmmainform->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    EXPECT_FALSE(child->isVisible() && child->styleSheet().startsWith("QWidget { background-color: rgba(0,0,0"));
  delete frmmainform;
}

}  // namespace
