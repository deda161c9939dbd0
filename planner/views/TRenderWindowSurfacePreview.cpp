// The surface threshold preview of the 3D view: while the user looks for the threshold of a
// surface to generate, the iso-surface at the slider's value shows in the view.  It is made from a
// reduced copy of the volume (kept while the volume stays the same), so a moving slider only
// re-contours a small grid; the surface written later is made from the whole volume.

#include "TRenderWindow.h"

#include "PlannerGlobals.h"
#include "TRawData.h"
#include "x3DEngine.h"

#include <vtkActor.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace {

// The volume the 3D views show: the engine's, else the planner's global one.
vtkImageData* PreviewImage() {
  TRawData* volume = nullptr;
  if (const x3DEngine* engine = x3DEngine::Global()) volume = engine->GetVolume();
  if (!volume) volume = xRawDataGlobal;
  return volume ? volume->GetImageData() : nullptr;
}

// A light bone colour, so the preview reads as the surface it will become.
constexpr double kPreviewColour[3] = {0.93, 0.90, 0.82};

}  // namespace

void TRenderWindow::SetSurfacePreview(int mode, int value) {
  vtkImageData* image = mode == kSurfacePreviewIso ? PreviewImage() : nullptr;
  int dims[3] = {0, 0, 0};
  if (image) image->GetDimensions(dims);
  if (!image || dims[0] < 2 || dims[1] < 2 || dims[2] < 2) {
    if (surfacePreviewActor && renderer) renderer->RemoveActor(surfacePreviewActor);
    surfacePreviewActor = nullptr;
    surfacePreviewContour = nullptr;
    surfacePreviewResample = nullptr;
    surfacePreviewSource = nullptr;
    surfacePreviewSourceTime = 0;
    surfacePreviewValue = -1;
    return;
  }
  if (image != surfacePreviewSource || image->GetMTime() != surfacePreviewSourceTime || !surfacePreviewResample) {
    surfacePreviewResample = vtkSmartPointer<vtkImageResample>::New();
    surfacePreviewResample->SetInputData(image);
    surfacePreviewResample->SetInterpolationModeToLinear();
    for (int a = 0; a < 3; ++a) {
      const int factor = std::max(1, (dims[a] + kSurfacePreviewSamples - 1) / kSurfacePreviewSamples);
      surfacePreviewResample->SetAxisMagnificationFactor(a, 1.0 / factor);
    }
    surfacePreviewSource = image;
    surfacePreviewSourceTime = image->GetMTime();
    if (surfacePreviewContour) surfacePreviewContour->SetInputConnection(surfacePreviewResample->GetOutputPort());
  }
  if (!surfacePreviewContour) {
    surfacePreviewContour = vtkSmartPointer<vtkFlyingEdges3D>::New();
    surfacePreviewContour->ComputeNormalsOn();
    surfacePreviewContour->ComputeGradientsOff();
    surfacePreviewContour->ComputeScalarsOff();
    surfacePreviewContour->SetInputConnection(surfacePreviewResample->GetOutputPort());
  }
  surfacePreviewContour->SetValue(0, value);
  surfacePreviewContour->Update();
  surfacePreviewValue = value;
  if (!surfacePreviewActor) {
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(surfacePreviewContour->GetOutputPort());
    mapper->ScalarVisibilityOff();
    surfacePreviewActor = vtkSmartPointer<vtkActor>::New();
    surfacePreviewActor->SetMapper(mapper);
    surfacePreviewActor->GetProperty()->SetColor(kPreviewColour[0], kPreviewColour[1], kPreviewColour[2]);
    // A preview is looked at, not picked.
    surfacePreviewActor->PickableOff();
    if (renderer) renderer->AddActor(surfacePreviewActor);
  }
}

vtkPolyData* TRenderWindow::GetSurfacePreviewMesh() const {
  return surfacePreviewContour ? surfacePreviewContour->GetOutput() : nullptr;
}

vtkActor* TRenderWindow::GetSurfacePreviewActor() const { return surfacePreviewActor; }
