/*
 * The dashes need both functions: one gives the actor a texture whose alpha hides pixels, the
 * other gives the mesh coordinates that walk along it. At 0.25 per point one pattern spans four
 * point steps, whatever their length.
 */
#include "xLineStipple.h"

#include <vtkActor.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTexture.h>

void SetActorLineStipple(vtkActor* actor, int pattern, int repeat) {
  if (!actor || repeat < 1) return;
  vtkNew<vtkImageData> image;
  image->SetDimensions(16 * repeat, 1, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
  auto* pixel = static_cast<unsigned char*>(image->GetScalarPointer());
  for (int bit = 0; bit < 16; ++bit) {
    // With pattern 0x00FF and repeat 2, the first 16 pixels are opaque and the next 16
    // transparent.
    const unsigned char alpha = (pattern >> bit) & 1 ? 255 : 0;
    for (int i = 0; i < repeat; ++i, pixel += 4) {
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = alpha;
    }
  }
  vtkNew<vtkTexture> texture;
  texture->SetInputData(image);
  texture->InterpolateOff();
  texture->RepeatOn();
  actor->SetTexture(texture);
}

void SetLineStippleTexCoords(vtkPolyData* mesh) {
  if (!mesh) return;
  const vtkIdType count = mesh->GetNumberOfPoints();
  vtkNew<vtkFloatArray> coordinates;
  coordinates->SetNumberOfComponents(1);
  coordinates->SetNumberOfTuples(count);
  for (vtkIdType i = 0; i < count; ++i) coordinates->SetValue(i, float(i) * 0.25f);
  mesh->GetPointData()->SetTCoords(coordinates);
}
