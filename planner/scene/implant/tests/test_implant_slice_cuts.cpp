// The slice cuts of implants computed and filled on worker threads, one implant per thread, as
// the collection's DrawAll runs them, equal the cuts made one after the other on the GUI thread.

#include "ImplantTestSupport.h"

#include <QImage>

#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <thread>
#include <vector>

namespace {

using implanttest::ImplantTest;
using implanttest::Vec;

// The cut's point coordinates, in order.
std::vector<double> CutPoints(const TPolyObjectVTK* mesh) {
  std::vector<double> out;
  vtkPolyData* cut = mesh ? mesh->GetSliceCut() : nullptr;
  if (!cut || !cut->GetPoints()) return out;
  for (vtkIdType i = 0; i < cut->GetNumberOfPoints(); ++i) {
    double p[3];
    cut->GetPoint(i, p);
    out.insert(out.end(), p, p + 3);
  }
  return out;
}

class ImplantSliceCutTest : public ImplantTest {
 protected:
  // Four implants standing through the pane's slice (z = 4), tilted differently, far enough
  // apart that their sections (safety zones included) do not overlap.
  ImplantSliceCutTest() : pane(volume.Get()) {
    const Vec places[4] = {{7, 6, 4}, {31, 6, 4}, {7, 23, 4}, {31, 23, 4}};
    const Vec axes[4] = {{0, 0, 1}, {0.2, 0, 1}, {0, -0.3, 1}, {0.1, 0.1, -1}};
    for (int i = 0; i < 4; ++i) {
      implants.push_back(Place(places[i], axes[i], 16));
      implants.back()->UpdateSleeve(1, 1);
    }
  }

  // Per implant: the cut points of its body, then of each part.
  std::vector<std::vector<double>> Snapshot() const {
    std::vector<std::vector<double>> all;
    for (const auto& implant : implants) {
      all.push_back(CutPoints(implant->GetImplantMesh()));
      for (int slot = 0; slot < TImplant::kPartCount; ++slot) {
        all.push_back(CutPoints(implant->GetPart(slot)));
      }
    }
    return all;
  }

  // Runs the work for every implant on its own thread.
  template <typename Work>
  void OnThreads(Work work) {
    std::vector<std::thread> threads;
    for (auto& implant : implants) threads.emplace_back([&work, &implant] { work(*implant); });
    for (std::thread& thread : threads) thread.join();
  }

  scenetest::ViewPane pane;
  std::vector<std::unique_ptr<TImplant>> implants;
};

// Suites whose names end in "Threads" also run under ThreadSanitizer in CI.
using ImplantSliceCutThreads = ImplantSliceCutTest;

TEST_F(ImplantSliceCutThreads, CutsOnThreadsEqualSerialCuts) {
  TWidget2D* view = pane.widget;
  for (auto& implant : implants) implant->ComputeSliceCuts(view);
  const auto serial = Snapshot();
  // Every implant and its zone cut the slice.
  for (size_t i = 0; i < implants.size(); ++i) {
    EXPECT_FALSE(serial[i * (TImplant::kPartCount + 1)].empty()) << i;
    EXPECT_FALSE(serial[i * (TImplant::kPartCount + 1) + 1 + TImplant::kSafetyZone].empty()) << i;
  }

  for (auto& implant : implants) implant->DropSliceCaches();
  OnThreads([view](TImplant& implant) { implant.ComputeSliceCuts(view); });
  EXPECT_EQ(Snapshot(), serial);
}

TEST_F(ImplantSliceCutThreads, FillsOnThreadsEqualSerialFills) {
  TWidget2D* view = pane.widget;
  view->PrepareOverlayImage();
  ASSERT_NE(view->GetOverlayImage(), nullptr);
  QImage* overlay = view->GetOverlayImage();
  overlay->fill(Qt::transparent);
  for (auto& implant : implants) {
    implant->ComputeSliceCuts(view);
    implant->FillSliceCuts(view, overlay);
  }
  const QImage serial = overlay->copy();
  // Something was filled.
  QImage blank(serial.size(), serial.format());
  blank.fill(Qt::transparent);
  EXPECT_NE(serial, blank);

  overlay->fill(Qt::transparent);
  for (auto& implant : implants) implant->DropSliceCaches();
  OnThreads([view](TImplant& implant) { implant.ComputeSliceCuts(view); });
  OnThreads([view, overlay](TImplant& implant) { implant.FillSliceCuts(view, overlay); });
  EXPECT_EQ(*overlay, serial);

  // The outlines then draw on the GUI thread without touching the overlay.
  for (auto& implant : implants) implant->DrawSliceOutlines(view);
  EXPECT_EQ(*overlay, serial);
}

TEST_F(ImplantSliceCutTest, ScreenPositionIsTheOriginInWidgetPixels) {
  double pixel[2] = {-1, -1};
  implants[0]->GetScreenPosition(pixel, pane.widget);
  const double origin[3] = {7, 6, 4};
  const auto expected = pane.Screen(origin);
  EXPECT_NEAR(pixel[0], expected[0], 1e-9);
  EXPECT_NEAR(pixel[1], expected[1], 1e-9);
  // Without a mesh (or a view) nothing is written.
  TImplant unplaced;
  double untouched[2] = {-1, -1};
  unplaced.GetScreenPosition(untouched, pane.widget);
  implants[0]->GetScreenPosition(untouched, nullptr);
  EXPECT_EQ(untouched[0], -1);
  EXPECT_EQ(untouched[1], -1);
}

}  // namespace
