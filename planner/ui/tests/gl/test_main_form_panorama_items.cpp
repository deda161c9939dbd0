// Planning items in the panorama, under a real X server: an implant standing on the panoramic
// curve shows in the panoramic view as its section with the curved surface, and in a slab of the
// panorama as the part of it inside the slab, filled; one far from the curve does not show.
#include "../PlannerHost.h"
#include "PlannerGlobals.h"
#include "T2DProvider.h"
#include "TFilterMode.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace {

// Pixels of a clearly coloured (not grey) shade: the panorama, its ruler and letters are grey.
int ColouredPixels(const QImage& shot) {
  int coloured = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb c = shot.pixel(x, y);
      const int r = qRed(c), g = qGreen(c), b = qBlue(c);
      coloured += std::abs(r - g) > 40 || std::abs(g - b) > 40 || std::abs(r - b) > 40;
    }
  return coloured;
}

// The bounding box of the opaque pixels of an overlay image.
QRect OpaqueArea(const QImage& overlay) {
  QRect area;
  for (int y = 0; y < overlay.height(); ++y)
    for (int x = 0; x < overlay.width(); ++x)
      if (qAlpha(overlay.pixel(x, y)) == 255) area |= QRect(x, y, 1, 1);
  return area;
}

double OpaqueFraction(const QImage& overlay, const QRect& area) {
  int opaque = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) opaque += qAlpha(overlay.pixel(x, y)) == 255;
  return area.isEmpty() ? 0.0 : static_cast<double>(opaque) / (area.width() * area.height());
}

QImage Shot(TWidget2D* view) {
  view->Draw(0);
  QApplication::processEvents();
  return view->grab().toImage();
}

TEST(MainFormPanoramaItems, AnImplantOnTheCurveShowsInThePanoramaAndItsSlab) {
  vltest::App();
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1200, 900));
  TWidget2D* axial = frmmainform->GetSliceView(AXIAL);
  TWidget2D* panoramic = frmmainform->GetPanoramicPane()->GetWidget2DAt(0);
  vltest::DrawRampArch(axial);
  frmmainform->FinishCPRCurve();
  ASSERT_GT(panoramic->GetProvider()->GetWidth(), 40);

  const QImage without = Shot(panoramic);
  EXPECT_LT(ColouredPixels(without), 10) << "the bare panorama is grey";

  // An implant upright through the arch's apex: the curved surface cuts it along its length.
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const double up[3] = {0, 0, 1};
  TImplant* implant = items->AddImplantAtPoint(vltest::kRampArch[1].data(), up);
  ASSERT_NE(implant, nullptr);
  implant->SetVisible(1);
  const QImage section = Shot(panoramic);
  const int cut = ColouredPixels(section);
  EXPECT_GT(cut, 30) << "the implant does not show in the panorama";

  // A slab of the panorama shows the implant too (the part of it within the slab).
  panoramic->SetFilterMode(FILTER_MIP, 8.0);
  ASSERT_NE(panoramic->GetFilterMode(), FILTER_MPR);
  const QImage slab = Shot(panoramic);
  EXPECT_GT(ColouredPixels(slab), 30) << "the implant does not show in the panoramic slab";
  // There its section is filled, not only outlined: the overlay that the view lays over the slab
  // holds the implant opaquely over most of the area its section spans.
  panoramic->PrepareOverlayImage();
  implant->PaintSlabSections(panoramic);
  const QRect filled = OpaqueArea(*panoramic->GetOverlayImage());
  ASSERT_GT(filled.width(), 2);
  ASSERT_GT(filled.height(), 10);
  EXPECT_GT(OpaqueFraction(*panoramic->GetOverlayImage(), filled), 0.6);

  // An axial slab through the implant stamps its section through the same pass; seen along its
  // axis, the implant's part within the slab is an open tube, so what shows is its rim.
  axial->SetFilterMode(FILTER_MIP, 8.0);
  EXPECT_GT(ColouredPixels(Shot(axial)), 30) << "the implant does not show in the axial slab";
  axial->PrepareOverlayImage();
  implant->PaintSlabSections(axial);
  const QRect rim = OpaqueArea(*axial->GetOverlayImage());
  EXPECT_GT(rim.width(), 2);
  EXPECT_GT(rim.height(), 2);
  axial->SetFilterMode(FILTER_MPR, 0.0);

  // Taken away from the curve (far behind it), the implant leaves the plain panorama.
  panoramic->SetFilterMode(FILTER_MPR, 0.0);
  const double behind[3] = {20, 36, 12};
  items->DeleteItemByPointer(implant);
  ASSERT_NE(items->AddImplantAtPoint(behind, up), nullptr);
  EXPECT_LT(ColouredPixels(Shot(panoramic)), 10);
  EXPECT_TRUE(boxes.Messages().empty());

  delete frmmainform;
}

}  // namespace
