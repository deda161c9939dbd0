/*
 * Builds a colour transfer function from a fixed table and samples it into one buffer that later
 * calls overwrite.
 */
#include "xLabelPalette.h"

#include <vtkColorTransferFunction.h>

void xLabelPalette::Build() {
  static const unsigned char points[9][3] = {{250, 128, 114}, {189, 252, 201}, {51, 161, 201},
                                             {62, 165, 99},   {255, 125, 64},  {135, 38, 87},
                                             {227, 207, 87},  {255, 99, 71},   {245, 222, 179}};
  count = 9;
  function = vtkSmartPointer<vtkColorTransferFunction>::New();
  function->SetColorSpaceToRGB();
  // Bytes are scaled to 0..1: point 2, (51, 161, 201), lands at 0.25 as about (0.2, 0.63, 0.79).
  for (int i = 0; i < count; ++i)
    function->AddRGBPoint(double(i) / (count - 1), points[i][0] / 255.0, points[i][1] / 255.0, points[i][2] / 255.0);
}

const double* xLabelPalette::GetColor(double value) {
  if (function) {
    function->GetColor(value, rgb);
  } else {
    rgb[0] = rgb[1] = rgb[2] = 0;
  }
  return rgb;
}

// GetColor answers black after this, until Build runs again.
void xLabelPalette::Release() {
  function = nullptr;
  count = 0;
}
