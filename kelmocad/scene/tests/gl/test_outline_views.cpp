// The CAD MPR view, the cross-section view and the panoramic view on a real X server with a mesh label and a volume
// label of the document: each view shows both outlines over its slice, in the objects' colours
// (saved as "outline_mpr_view.png", "outline_cross_section_view.png" and
// "outline_panoramic_view.png", looked at).

#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"
#include "../ResliceFixtures.h"
#include "../VolumeLabelFixtures.h"
#include "ViewShots.h"
#include "TestSupport.h"
#include "x2DRepresentation.h"
#include "xCADRuntime.h"
#include "xDentalCurveViewWidget.h"
#include "xMPRData.h"
#include "xMPRViewWidget.h"
#include "xMeshLabel.h"
#include "xResliceData.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>

#include <vtkCellArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <memory>

namespace {

// A grey CT of 80 x 60 x 40 voxels of 0.5 mm centred on the origin.
vtkSmartPointer<vtkImageData> Ct() {
  auto ct = vtkSmartPointer<vtkImageData>::New();
  ct->SetDimensions(80, 60, 40);
  ct->SetSpacing(0.5, 0.5, 0.5);
  ct->SetOrigin(-19.75, -14.75, -9.75);
  ct->AllocateScalars(VTK_SHORT, 1);
  ct->GetPointData()->GetScalars()->Fill(300);
  return ct;
}

// A straight curve along x through the origin (61 samples 0.5 mm apart), up z, with a grey
// curve volume 30 voxels deep and 40 high, at its middle.
std::unique_ptr<xResliceData> Reslice() {
  const double position[3] = {15, 7.5, 10};
  return reslicefixtures::StraightCurve(61, 0.5, 30, 40, 300, position);
}

}  // namespace

TEST(OutlineViews, MprCrossSectionAndPanoramicViewsShowMeshAndVolumeOutlines) {
  vltest::App();
  CADRuntimeFixture runtime;
  auto ct = Ct();
  xMPRData mpr;
  mpr.SetImage(ct, 1000, 300);
  *GetVolumePropSlot() = &mpr;
  auto reslice = Reslice();
  *GetResliceDataSlot() = reslice.get();

  // Both objects on the axis of the first MPR plane (x = 0) and of the panoramic surface (y = 0).
  const double below[3] = {0, 0, -4.5};
  auto mesh = std::make_shared<xMeshLabel>("mesh", 22, 1, SphereMesh(3.5, 48, below), false);  // green
  std::shared_ptr<xVolumeLabel> volume = volumefixtures::SphereLabel(33, 0.25, 3.5);
  vtkNew<vtkTransform> above;
  above->Translate(0, 0, 4.5);
  volume->SetTransform(above->GetMatrix());
  volume->UpdatePipeline();
  runtime.document->GetObjects().push_back(mesh);
  runtime.document->GetObjects().push_back(volume);

  struct Shot {
    xViewWidget* view;
    const char* file;
  };
  xMPRViewWidget axial(1);
  xDentalCurveViewWidget crossSection(4), panoramic(5);
  for (const Shot& s : {Shot{&axial, "outline_mpr_view.png"}, Shot{&crossSection, "outline_cross_section_view.png"},
                        Shot{&panoramic, "outline_panoramic_view.png"}}) {
    SCOPED_TRACE(s.file);
    s.view->resize(480, 360);
    s.view->show();
    vltest::Settle();
    s.view->FitCamera();
    s.view->GetRenderWindow()->Render();
    const QImage shot = s.view->grabFramebuffer();
    shot.save(QDir::current().filePath(s.file));
    x2DRepresentation* meshOutline = mesh->Get2DRepresentation(s.view);
    x2DRepresentation* volumeOutline = volume->Get2DRepresentation(s.view);
    ASSERT_NE(meshOutline, nullptr);
    ASSERT_NE(volumeOutline, nullptr);
    EXPECT_GT(meshOutline->GetOverlay()->GetNumberOfPoints(), 20);
    EXPECT_GT(volumeOutline->GetOverlay()->GetNumberOfPoints(), 20);
    const std::array<float, 4> meshColour = mesh->GetColor(), volumeColour = volume->GetColor();
    const QColor meshRgb = QColor::fromRgbF(meshColour[0], meshColour[1], meshColour[2]);
    const QColor volumeRgb = QColor::fromRgbF(volumeColour[0], volumeColour[1], volumeColour[2]);
    EXPECT_GT(viewshots::PixelsNear(shot, meshRgb, 90), 80) << "the mesh outline";
    EXPECT_GT(viewshots::PixelsNear(shot, volumeRgb, 90), 80) << "the volume outline";
    s.view->hide();
  }
  runtime.document->GetObjects().clear();
  *GetResliceDataSlot() = nullptr;
  *GetVolumePropSlot() = nullptr;
}
