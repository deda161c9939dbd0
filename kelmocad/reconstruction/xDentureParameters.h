#pragma once
// xDentureParameters: the eight values a denture is built with, copied whole between the denture
// and the base and finalize panels: the base's offset and thickness and the gingiva's extension,
// thickness and smoothness (the base step), and the teeth offset, the minimal denture thickness
// and whether a tooth reduction coping is made (the finalize step).  Lengths in mm.

struct xDentureParameters {
  float Offset = 0.3f;
  float Thickness = 3.0f;
  float GingivaExtension = 0.5f;
  float GingivaThickness = 5.0f;
  float GingivaSmoothness = 1.5f;
  float TeethOffset = 0.2f;
  float MinDentureThickness = 0.2f;
  bool ToothReductionCoping = false;
};
