// The filled sections of an implant and its parts in a slab view: each raster equals VTK's own
// cut and stencil of the placed mesh, pixel for pixel; the parts paint in their order and
// colours; rasters computed on worker threads equal those computed one after the other.

#include "ImplantTestSupport.h"
#include "TPolyObjectVTK.h"
#include "TSectionRaster.h"

#include <QImage>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCutter.h>
#include <vtkImageStencilData.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkStripper.h>

#include <thread>
#include <vector>

namespace {

using implanttest::ImplantTest;
using implanttest::Vec;

// The placed mesh cut by vtkCutter with the view's plane and filled by vtkPolyDataToImageStencil
// on the view's image grid, read back as a raster of the same size.  The grid is given to the
// stencil in world units: the frame must be axis-aligned (an axial view), as asserted.
std::vector<int> ReferenceRaster(TPolyObjectVTK* mesh, const TCutImageFrame& frame, int width, int height) {
  const double ax = frame.imagePerWorld[0][0], ay = frame.imagePerWorld[1][1];
  EXPECT_EQ(frame.imagePerWorld[0][1], 0);
  EXPECT_EQ(frame.imagePerWorld[1][0], 0);
  EXPECT_GT(ax, 0);
  EXPECT_GT(ay, 0);
  vtkNew<vtkTransform> placement;
  placement->SetMatrix(mesh->GetActor()->GetMatrix());
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputData(mesh->GetPolyData());
  placed->SetTransform(placement);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(frame.planeOrigin[0], frame.planeOrigin[1], frame.planeOrigin[2]);
  plane->SetNormal(frame.planeNormal[0], frame.planeNormal[1], frame.planeNormal[2]);
  vtkNew<vtkCutter> cutter;
  cutter->SetInputConnection(placed->GetOutputPort());
  cutter->SetCutFunction(plane);
  vtkNew<vtkStripper> loops;
  loops->SetInputConnection(cutter->GetOutputPort());
  vtkNew<vtkPolyDataToImageStencil> stencil;
  stencil->SetInputConnection(loops->GetOutputPort());
  stencil->SetOutputOrigin(-frame.image0[0] / ax, -frame.image0[1] / ay, frame.planeOrigin[2]);
  stencil->SetOutputSpacing(1 / ax, 1 / ay, 1);
  stencil->SetOutputWholeExtent(0, width - 1, 0, height - 1, 0, 0);
  stencil->Update();
  std::vector<int> cells(static_cast<size_t>(width * height), 0);
  for (int v = 0; v < height; ++v) {
    int iter = 0, r1 = 0, r2 = 0;
    while (stencil->GetOutput()->GetNextExtent(r1, r2, 0, width - 1, v, 0, iter))
      for (int u = r1; u <= r2; ++u) cells[static_cast<size_t>(v * width + u)] = 1;
  }
  return cells;
}

std::vector<int> Cells(const TSectionRaster* raster) {
  std::vector<int> cells;
  if (!raster) return cells;
  for (int v = 0; v < raster->GetHeight(); ++v)
    for (int u = 0; u < raster->GetWidth(); ++u) cells.push_back(raster->GetCell(u, v));
  return cells;
}

class ImplantPartSectionTest : public ImplantTest {
 protected:
  ImplantPartSectionTest() : pane(volume.Get()) {
    pane.widget->PrepareOverlayImage();
    frame = TPolyObjectVTK::GetCutImageFrame(pane.widget);
    width = pane.widget->GetOverlayImage()->width();
    height = pane.widget->GetOverlayImage()->height();
  }

  void Compute(TImplant& implant) {
    implant.GetImplantMesh()->PrepareSliceCut();
    for (int slot = 0; slot < TImplant::kPartCount; ++slot) {
      if (TPolyObjectVTK* part = implant.GetPart(slot)) part->PrepareSliceCut();
    }
    implant.ComputePartSections(frame, width, height);
  }

  scenetest::ViewPane pane;
  TCutImageFrame frame;
  int width = 0;
  int height = 0;
};

TEST_F(ImplantPartSectionTest, RastersEqualVtkCutterAndStencilToThePixel) {
  ASSERT_TRUE(frame.valid);
  // Upright, tilted and steeply tilted implants through the slice (z = 4), and one that misses it.
  struct Case {
    Vec origin, axis;
    bool meets;
  };
  const Case cases[] = {{{12, 10, 4}, {0, 0, 1}, true},
                        {{20, 14, 4.3}, {0.4, 0.1, 1}, true},
                        {{9, 20, 3.7}, {1, -0.6, 0.5}, true},
                        {{15, 15, 40}, {0, 0, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin[0] << "," << c.origin[1] << "," << c.origin[2]);
    auto implant = Place(c.origin, c.axis, 16);
    Compute(*implant);
    TImplantVTK* body = implant->GetImplantMesh();
    const TSectionRaster* raster = implant->GetPartSection(body);
    ASSERT_NE(raster, nullptr);
    ASSERT_EQ(raster->GetWidth(), width);
    ASSERT_EQ(raster->GetHeight(), height);
    EXPECT_EQ(raster->CountSet() > 0, c.meets);
    EXPECT_EQ(Cells(raster), ReferenceRaster(body, frame, width, height));
  }
}

TEST_F(ImplantPartSectionTest, PartsPaintInOrderWithTheirColoursAndConditions) {
  QTemporaryDir dir;
  const QString capFile = dir.filePath("cap.stl");
  implanttest::WriteCylinderSTL(capFile, 3.0, 40.0);  // reaches down through the slice
  auto implant = Place({12, 10, 4}, {0, 0, 1}, 16);
  implant->SetHealingCapSTLFile(capFile);
  implant->SetHealingCapColor(QColor(0, 0, 255));
  TPolyObjectVTK* cap = implant->GetSecondaryScanAbutmentObject();
  ASSERT_NE(cap, nullptr);
  implant->UpdateSleeve(1, 1);
  implant->SetColor(QColor(0, 255, 0));

  struct Case {
    const char* what;
    bool capVisible, sleeveVisible;
    bool capTakesPart, sleeveTakesPart;
  };
  const Case cases[] = {{"all shown", true, true, true, true},
                        {"hidden cap still paints", false, true, true, true},
                        {"hidden sleeve is skipped", true, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cap->SetVisible(c.capVisible ? 1 : 0);
    if (TPolyObjectVTK* sleeve = implant->GetSleeveObject()) sleeve->SetVisible(c.sleeveVisible ? 1 : 0);
    Compute(*implant);
    const TSectionRaster* capRaster = implant->GetPartSection(cap);
    EXPECT_EQ(capRaster != nullptr, c.capTakesPart);
    EXPECT_EQ(implant->GetPartSection(implant->GetSleeveObject()) != nullptr, c.sleeveTakesPart);
    // The sleeve shape and the safety zone never take part.
    EXPECT_EQ(implant->GetPartSection(implant->GetSleeveShapeObject()), nullptr);
    EXPECT_EQ(implant->GetPartSection(implant->GetSafetyZoneObject()), nullptr);

    QImage* overlay = pane.widget->GetOverlayImage();
    overlay->fill(0);
    implant->PaintPartSections(pane.widget);
    // The cap is wider than the implant: its ring shows in its colour, and where the implant's
    // section lies over it the implant's colour wins.
    const TSectionRaster* bodyRaster = implant->GetPartSection(implant->GetImplantMesh());
    ASSERT_NE(bodyRaster, nullptr);
    ASSERT_NE(capRaster, nullptr);
    int capOnly = 0, both = 0;
    for (int v = 0; v < height; ++v)
      for (int u = 0; u < width; ++u) {
        const bool inBody = bodyRaster->GetCell(u, v) != 0;
        const bool inCap = capRaster->GetCell(u, v) != 0;
        if (inBody) {
          ++both;
          EXPECT_EQ(overlay->pixel(u, v), implant->GetImplantMesh()->GetColor().rgb()) << u << "," << v;
        } else if (inCap) {
          ++capOnly;
          EXPECT_EQ(overlay->pixel(u, v), cap->GetColor().rgb());
        }
      }
    EXPECT_GT(both, 0);
    EXPECT_GT(capOnly, 0);
  }
}

TEST_F(ImplantPartSectionTest, AbutmentWithoutHeightOrFileTakesNoPart) {
  auto implant = Place({12, 10, 4}, {0, 0, 1}, 16);
  implant->SetAbutmentHeight(2);
  implant->SetAbutmentConeHeight(2.5);
  ASSERT_NE(implant->GetAbutmentObject(), nullptr);
  EXPECT_TRUE(implant->IsAbutmentShown());
  implant->SetAbutmentHeight(0);
  if (implant->GetAbutmentObject()) {
    EXPECT_FALSE(implant->IsAbutmentShown());
  }
  Compute(*implant);
  EXPECT_EQ(implant->GetPartSection(implant->GetAbutmentObject()), nullptr);
}

// Suites whose names end in "Threads" also run under ThreadSanitizer in CI.
using ImplantPartSectionThreads = ImplantPartSectionTest;

TEST_F(ImplantPartSectionThreads, RastersOnThreadsEqualSerialRasters) {
  std::vector<std::unique_ptr<TImplant>> implants;
  const Vec places[4] = {{7, 6, 4}, {31, 6, 4}, {7, 23, 4}, {31, 23, 4}};
  const Vec axes[4] = {{0, 0, 1}, {0.2, 0, 1}, {0, -0.3, 1}, {0.1, 0.1, -1}};
  for (int i = 0; i < 4; ++i) {
    implants.push_back(Place(places[i], axes[i], 16));
    implants.back()->UpdateSleeve(1, 1);
  }
  auto snapshot = [&implants] {
    std::vector<std::vector<int>> all;
    for (const auto& implant : implants) {
      all.push_back(Cells(implant->GetPartSection(implant->GetImplantMesh())));
      all.push_back(Cells(implant->GetPartSection(implant->GetSleeveObject())));
    }
    return all;
  };
  for (auto& implant : implants) Compute(*implant);
  const auto serial = snapshot();
  for (const auto& cells : serial) EXPECT_FALSE(cells.empty());

  for (auto& implant : implants) {
    implant->DropSliceCaches();
    implant->GetImplantMesh()->PrepareSliceCut();
    for (int slot = 0; slot < TImplant::kPartCount; ++slot) {
      if (TPolyObjectVTK* part = implant->GetPart(slot)) part->PrepareSliceCut();
    }
  }
  std::vector<std::thread> threads;
  for (auto& implant : implants) {
    TImplant* target = implant.get();
    threads.emplace_back([this, target] { target->ComputePartSections(frame, width, height); });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(snapshot(), serial);
}

}  // namespace
