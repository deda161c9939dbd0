// The sleeve annotation and the part meshes rendered: the section's cut face shows in its colour,
// the labels in white and the dimension lines in grey, beside a guide part, a sleeve tube and a
// safety zone placed along the same axis.

#include "TGuideVTK.h"
#include "TImplantCollisionZoneVTK.h"
#include "TRingSurface.h"
#include "TSleeveVTK.h"
#include "TestSupport.h"
#include "xSleeveAnnotation.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>
#include <vtkPointData.h>
#include <vtkWindowToImageFilter.h>

#include <QDir>

namespace {

struct Counts {
  int cutFace = 0, white = 0, grey = 0;
};

Counts CountColours(vtkImageData* image) {
  Counts counts;
  auto* rgb = vtkUnsignedCharArray::SafeDownCast(image->GetPointData()->GetScalars());
  const int components = rgb->GetNumberOfComponents();
  for (vtkIdType i = 0; i < rgb->GetNumberOfTuples(); ++i) {
    const int r = rgb->GetValue(i * components), g = rgb->GetValue(i * components + 1),
              b = rgb->GetValue(i * components + 2);
    if (r > 60 && r > g + 25 && r > b + 25 && std::abs(g - b) < 20) ++counts.cutFace;
    if (r > 235 && g > 235 && b > 235) ++counts.white;
    if (r > 60 && std::abs(r - g) < 6 && std::abs(g - b) < 6 && r < 235) ++counts.grey;
  }
  return counts;
}

TEST(SleeveAnnotationRender, CutFaceLabelsAndLinesShow) {
  vltest::App();
  vtkNew<vtkRenderWindow> window;
  window->SetOffScreenRendering(1);
  window->SetSize(480, 480);
  vtkNew<vtkRenderer> renderer;
  renderer->SetBackground(0, 0, 0);
  window->AddRenderer(renderer);

  // A sleeve with a lip, its annotation moved aside by the placement.
  auto solid = BuildSleeveSolid(6, 8, 5, 2.2, 1, 0, 180);
  ASSERT_TRUE(solid);
  vtkNew<vtkActor> placement;
  vtkNew<vtkTransform> aside;
  aside->Translate(-12, 0, 0);
  placement->SetUserTransform(aside);
  xSleeveAnnotation annotation(solid, placement, 1, 8, 5, 6, 4, 2.2, 22, 2);
  annotation.AddToRenderer(renderer);

  // The part meshes on their own axis to the right.
  TGuideVTK guide(renderer, 2.5, 5, 30, 10, 5, 4, 1, 1.5, 0, 0, 0);
  TSleeveVTK sleeve(renderer, 1.1, 2.5, 5);
  TImplantCollisionZoneVTK zone(renderer, 10, 2, 3);
  const double right[3] = {12, 0, 0};
  for (TPolyObjectVTK* part : {static_cast<TPolyObjectVTK*>(&guide), static_cast<TPolyObjectVTK*>(&sleeve),
                               static_cast<TPolyObjectVTK*>(&zone)}) {
    part->SetPosition(right);
  }
  guide.SetColor(0, 0.67, 1);
  sleeve.SetColor(0.9, 0.9, 0.2);
  zone.SetColor(0, 0, 1);

  vtkCamera* camera = renderer->GetActiveCamera();
  camera->SetPosition(0, -120, 10);  // looking along +y at the section's cut face (y = 0)
  camera->SetFocalPoint(0, 0, 10);
  camera->SetViewUp(0, 0, 1);
  renderer->ResetCamera();
  window->Render();

  vtkNew<vtkWindowToImageFilter> grab;
  grab->SetInput(window);
  grab->Update();
  const QString shot = QDir(vltest::DataFolder()).filePath("sleeve_annotation.png");
  vtkNew<vtkPNGWriter> png;
  png->SetFileName(shot.toLocal8Bit().constData());
  png->SetInputConnection(grab->GetOutputPort());
  png->Write();
  const Counts counts = CountColours(grab->GetOutput());
  EXPECT_GT(counts.cutFace, 200) << shot.toStdString();
  EXPECT_GT(counts.white, 30);
  EXPECT_GT(counts.grey, 200);
}

}  // namespace
