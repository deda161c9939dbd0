// A new scan-abutment record (kind 4) walked by its page in a CAD 3D view, on two implants whose
// markers are registered: "Teeth Placement" shows the implant parts at the markers, "Bottom
// Margin" runs the bottom margin tool (74) on the support bottoms, and the page goes on through
// the emergence profiles, screw accesses and abutments to the final "Freeform", which shows the
// abutments.  The views at the parts and at the end are saved as "scan_abutment_parts.png" and
// "scan_abutment_final.png" (looked at).
#include "../../../reconstruction/tests/SupportSiteArch.h"
#include "../../../tools/tests/gl/CADViewScene.h"

#include "TScanAbutmentWizard.h"
#include "xAbutmentParametric.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"
#include "xScanAbutmentReconstruction.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QOpenGLWidget>

namespace {

struct ModuleFirst {
  ModuleFirst() {
    vltest::App();
    xKelmoCAD::Instance();
  }
};

struct ScanAbutmentWalk : ModuleFirst, CADViewScene {
  ScanAbutmentWalk() : arch(std::make_unique<xScanAbutmentReconstruction>(), 4, false, &runtime) {
    record = arch.owned.get();
    runtime.document->GetReconstructions().push_back(std::move(arch.owned));
    runtime.document->GetReconstructionSelection() = {record};
    infoTitle->setObjectName(QStringLiteral("vlInfoTitle"));
    window.show();
    arch.next = [this](int branch) {
      int page = -1;
      wizard->Next(page, branch);
    };
  }
  ~ScanAbutmentWalk() { runtime.mode->SetTool(0); }

  // How many pixels of the 30 x 30 square around the world point differ from the view's corner.
  int DrawnAround(const QImage& image, double x, double y, double z) const {
    const auto at = Pixel(x, y, z);
    const QRgb background = image.pixel(2, 2);
    int drawn = 0;
    for (int dy = -15; dy < 15; ++dy)
      for (int dx = -15; dx < 15; ++dx) {
        const int px = at[0] + dx, py = image.height() - 1 - (at[1] + dy);
        if (image.valid(px, py) && image.pixel(px, py) != background) ++drawn;
      }
    return drawn;
  }
  QImage Shot(const char* file) {
    Frame(14);
    const QImage image = static_cast<QOpenGLWidget*>(view)->grabFramebuffer();
    EXPECT_TRUE(image.save(file));
    return image;
  }

  supportsites::BasicArch<xScanAbutmentReconstruction> arch;
  xScanAbutmentReconstruction* record = nullptr;
  QWidget window;
  QLabel* infoTitle = new QLabel(&window);
  TScanAbutmentWizard* wizard = new TScanAbutmentWizard(&window);
};

}  // namespace

TEST(ScanAbutmentWalk, FromTheMarkersThroughTheSupportBottomsToTheFinalFreeform) {
  ScanAbutmentWalk f;
  int page = -1;
  ASSERT_TRUE(f.wizard->Start(page));
  f.wizard->show();
  EXPECT_EQ(f.infoTitle->text(), "Margin Lines");
  EXPECT_EQ(f.runtime.mode->GetToolId(), 43) << "the markers are picked with the margin lines tool";

  ASSERT_TRUE(f.arch.Next(1)) << f.arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Teeth Placement");
  f.arch.PlaceCrowns();
  // The placed crowns over the implant parts at the markers, 12 mm apart.
  const QImage parts = f.Shot("scan_abutment_parts.png");
  for (const double x : supportsites::kToothX) EXPECT_GT(f.DrawnAround(parts, x, 0, 0), 100) << x;

  ASSERT_TRUE(f.arch.Next(2)) << f.arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Bottom Margin");
  EXPECT_EQ(f.runtime.mode->GetToolId(), 74) << "the panel runs the bottom margin tool";
  ASSERT_TRUE(f.arch.Next(3)) << f.arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Detect Emergency Profile");
  f.arch.DrawMarginLines();
  ASSERT_TRUE(f.arch.Next(4) && f.arch.Next(5)) << f.arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Modelation");
  f.arch.MergeCrowns();
  ASSERT_TRUE(f.arch.Next(6)) << f.arch.lastMessage.toStdString();
  ASSERT_TRUE(f.arch.Next(13, 3) && f.arch.Next(14)) << f.arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Abutments");
  ASSERT_TRUE(f.arch.Next(15) && f.arch.Next(16)) << f.arch.lastMessage.toStdString();
  EXPECT_EQ(f.infoTitle->text(), "Freeform");
  EXPECT_TRUE(f.record->IsFinalStep());
  const QImage final = f.Shot("scan_abutment_final.png");
  ASSERT_EQ(f.record->Abutments.size(), 2u);
  for (const auto& entry : f.record->Abutments) {
    const xMeshLabel* mesh = entry.second->GetAbutmentMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsVisible());
    EXPECT_GT(f.DrawnAround(final, supportsites::kToothX[entry.first], 0, 0), 100);
  }
  EXPECT_EQ(f.arch.messages, 0) << f.arch.lastMessage.toStdString();
  ASSERT_TRUE(f.wizard->Next(page, 0));
  EXPECT_EQ(page, 35) << "the final step finishes the work";
}
