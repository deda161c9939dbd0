// The undercut generation tool on a real overhanging mesh (libcgal-demo's mushroom, 10 mm
// across, its cap over the stem) judged by vtkSelectEnclosedPoints: with a blockout angle the
// whole model lies inside the object "Undercut" makes, and the object keeps the arrow's own
// (unrotated) direction.
#include "../../../../geometry/tests/peer/xArchivedMeshes.h"
#include "../../../core/tests/CADRuntimeFixture.h"

#include "TestSupport.h"
#include "xInsertDirectionWidget.h"
#include "xMeshLabel.h"
#include "xToolFactory.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"
#include "xVolumeUndercutWidget.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// The tool's result is judged from outside: the volume it leaves in the document is contoured at
// zero, moved into the world by the object's own transform, and each mushroom point is tested
// against that surface. Direction and frame are checked first, so a wrong orientation is told
// apart from a solid that is too small.
TEST(VolumeUndercutPeer, TheMushroomLiesInsideItsTiltedUndercutObject) {
  vltest::App();
  QTemporaryDir dir;
  vtkSmartPointer<vtkPolyData> mushroom = vltest::ReadArchivedOffScaled(dir, "mushroom.off", 10.0);
  // Everything below needs the mesh, so a null one skips the test instead of failing it.
  if (!mushroom) GTEST_SKIP() << "libcgal-demo's data archive is not installed";
  CADRuntimeFixture runtime;
  vltest::MessageRecorder messages;
  InstallToolFactory(runtime.mode.get());
  runtime.document->SetActiveJaw(0);
  auto model = std::make_shared<xMeshLabel>(QStringLiteral("Mushroom"), 0, runtime.document->NextObjectId(), mushroom,
                                            false);
  runtime.document->GetObjects().push_back(model);
  runtime.document->GetSelection() = {model.get()};

  ASSERT_TRUE(runtime.mode->SetTool(31));
  auto* tool = dynamic_cast<xVolumeUndercutWidget*>(runtime.mode->GetActiveWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->GetDirectionWidget(), nullptr);
  xUndercutPreview* preview = tool->GetDirectionWidget()->GetUndercutPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetSampleCount(), xVolumeUndercutWidget::kSampling);
  preview->SetSampleCount(100);
  tool->GetParams()->SetBlockoutAngle(12.0f);
  tool->GetParams()->SetBlockoutOffset(0.2f);
  tool->GetParams()->SetRetention(0.1f);
  tool->GetParams()->SetSmoothDiameter(1.0f);
  tool->GetParams()->InvokeUndercut();
  EXPECT_TRUE(messages.Messages().empty());

  ASSERT_EQ(runtime.document->GetObjects().size(), 2u);
  auto* result = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
  ASSERT_NE(result, nullptr);
  double stored[3];
  result->GetUndercutDir(stored);
  EXPECT_NEAR(stored[0], 0.0, 1e-12);
  EXPECT_NEAR(stored[1], 0.0, 1e-12);
  EXPECT_NEAR(stored[2], 1.0, 1e-12) << "the lower jaw's default, not tilted";
  // The volume's rows run against the tilted direction: its frame turns -x onto it.
  double tilted[3], along[3];
  // Tilting (0, 0, 1) by 12 degrees about x gives a y part of sin 12 = 0.208, just above the 0.2
  // asked for below; a tilt the other way would give -0.208 and fail.
  xVolumeUndercutWidget::TiltAboutX(stored, 12.0, false, tilted);
  const double minusX[3] = {-1.0, 0.0, 0.0};
  // TransformVector leaves out the translation, so the volume's position plays no part in the
  // comparison.
  result->GetTransform()->TransformVector(minusX, along);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(along[k], tilted[k], 1e-6) << k;
  EXPECT_GT(tilted[1], 0.2) << "the lower jaw tilts towards +y";

  // The solid's surface, closed by padding the grid with outside values, placed in the world.
  vtkNew<vtkImageConstantPad> pad;
  pad->SetInputData(result->GetVolume());
  int extent[6];
  result->GetVolume()->GetExtent(extent);
  // One more layer on each side: an axis from 0 to 9 would run from -1 to 10. Without it the
  // contour would be open wherever the solid reaches the grid's border, and the enclosure test
  // needs a closed surface.
  pad->SetOutputWholeExtent(extent[0] - 1, extent[1] + 1, extent[2] - 1, extent[3] + 1, extent[4] - 1, extent[5] + 1);
  // Values above the contour's 0 count as inside, so -1 puts the new layer outside.
  pad->SetConstant(-1.0);
  vtkNew<vtkFlyingEdges3D> contour;
  contour->SetInputConnection(pad->GetOutputPort());
  contour->SetValue(0, 0.0);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputConnection(contour->GetOutputPort());
  placed->SetTransform(result->GetTransform());
  placed->Update();
  ASSERT_GT(placed->GetOutput()->GetNumberOfPolys(), 0);
  vtkNew<vtkSelectEnclosedPoints> enclosed;
  enclosed->SetInputData(mushroom);
  enclosed->SetSurfaceData(placed->GetOutput());
  enclosed->Update();
  int outside = 0;
  // IsInside gives 0 for a point outside, so each such point adds one.
  for (vtkIdType i = 0; i < mushroom->GetNumberOfPoints(); ++i) outside += enclosed->IsInside(i) == 0;
  EXPECT_EQ(outside, 0);
  // Ends tool 31 while the document and the recorder still exist.
  runtime.mode->SetTool(0);
}
