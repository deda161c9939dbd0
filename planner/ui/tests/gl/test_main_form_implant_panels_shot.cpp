// A picture of the real planner window at 1920 x 1080 in the implant layout with a selected
// implant: the side panel shows the implant panel's orange rule and the selected implant's texts.
// With VL_LAYOUT_SHOTS set to a folder the pictures are saved there as implant_panels.png and, with
// a catalogue size line, implant_panels_size.png.
#include "../PlannerHost.h"

#include "TImplant.h"
#include "TImplantPreview.h"
#include "TfrmMainForm.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TObjectType.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdlib>

namespace {

// Pixels of the widget's rectangle in the picture within `tolerance` of the colour.
int PixelsNear(const QImage& shot, const QWidget* widget, QColor colour, int tolerance) {
  const QRect rect = QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()) & shot.rect();
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance)
        ++count;
    }
  return count;
}

}  // namespace

TEST(MainFormImplantPanelsShot, ImplantLayoutShowsThePanelsWithTheSelectedImplant) {
  vltest::App();
  vltest::PlannerHost host = vltest::BoneBlockHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1920, 1080));
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  ASSERT_NE(items->AddObject(_CPR_CURVE, _DENTAL_CPR_CURVE), nullptr);
  const double centre[3] = {10, 20, 20};
  TImplant* implant = items->AddImplantAtPoint(centre, nullptr);
  ASSERT_NE(implant, nullptr);
  implant->SetManufacturerName("Alpha Dental");
  implant->SetModelName("Tapered Pro");
  implant->SetOriginalName("4.1 x 10mm");
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  frmmainform->SelectSceneObject(implant, 0);
  vltest::Settle();
  const QImage shot = frmmainform->grab().toImage();
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    shot.save(QDir(QString::fromLocal8Bit(folder)).filePath("implant_panels.png"));
  }

  const Ui_TfrmMainFormClass& ui = *frmmainform->ui;
  ASSERT_TRUE(ui.addModifyImplantPnl->isVisible());
  // The rule under "Add Or Edit Implants/Abutments" is one orange line across the panel.
  EXPECT_GE(PixelsNear(shot, ui.label_6, QColor(0xff, 0x8c, 0x3c), 12), ui.label_6->width() * 3 / 4);
  // The selected implant's texts are drawn in the panel's grey.
  EXPECT_EQ(ui.companyLbl->text(), "Alpha Dental");
  EXPECT_GT(PixelsNear(shot, ui.companyLbl, QColor(0xa0, 0xa0, 0xa0), 40), 10);
  EXPECT_GT(PixelsNear(shot, ui.measurementLbl, QColor(0xa0, 0xa0, 0xa0), 40), 10);

  // A catalogue size: after the arrangement the size line reads "Measurement:  <size>", wider than
  // the value column.  It wraps, and the label is as high as its lines, above the preview frame.
  ASSERT_NE(frmmainform->implantPreview, nullptr);
  frmmainform->implantPreview->UpdateMeasurement(implant, QStringLiteral("3.3 x 11.5"), false);
  vltest::Settle();
  if (!folder.isEmpty()) {
    frmmainform->grab().toImage().save(QDir(QString::fromLocal8Bit(folder)).filePath("implant_panels_size.png"));
  }
  QLabel* size = ui.measurementLbl;
  ASSERT_TRUE(size->isVisible());
  EXPECT_EQ(size->text(), QStringLiteral("Measurement:  3.3 x 11.5"));
  const QRect room = size->contentsRect();
  const QRect needed = size->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                        Qt::TextWordWrap | Qt::AlignLeft, size->text());
  EXPECT_LE(needed.width(), room.width());
  EXPECT_LE(needed.height(), room.height()) << "the size line is cut at the bottom";
  EXPECT_GT(needed.height(), size->fontMetrics().height()) << "expected the line to wrap here";
  // Whole inside the panel, and clear of the preview frame below it.
  const QRect inPanel(size->mapTo(ui.pnlImplantInfo, QPoint(0, 0)), size->size());
  EXPECT_TRUE(ui.pnlImplantInfo->rect().contains(inPanel));
  const QRect frame(ui.implantPreviewPnl->mapTo(ui.pnlImplantInfo, QPoint(0, 0)), ui.implantPreviewPnl->size());
  EXPECT_LE(inPanel.bottom(), frame.top());
  EXPECT_TRUE(ui.pnlImplantInfo->rect().contains(frame))
      << "the preview frame is cut: frame " << frame.top() << ".." << frame.bottom() << " in a panel of height "
      << ui.pnlImplantInfo->height();
  delete frmmainform;
  QApplication::processEvents();
}
