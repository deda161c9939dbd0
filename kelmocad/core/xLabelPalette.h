#pragma once
// xLabelPalette: the nine-point colour ramp the document owns for colouring segmented regions
// (region k of n at k / (n - 1)).

#include <vtkSmartPointer.h>

class vtkColorTransferFunction;

class xLabelPalette {
 public:
  // Built at once; the document holds one for its life.
  xLabelPalette() { Build(); }
  // Nine points at i / 8, linear RGB in between.
  void Build();
  // The ramp at value; the result lives in the palette until the next call.  Black before Build.
  const double* GetColor(double value);
  void Release();
  int GetCount() const { return count; }

 private:
  int count = 0;
  vtkSmartPointer<vtkColorTransferFunction> function;
  double rgb[3] = {0, 0, 0};
};
