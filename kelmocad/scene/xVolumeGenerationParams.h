#pragma once
// xVolumeGenerationParams: what GenerateVolumeFromMeshes is asked to build (a surgical guide or a
// tray along a closed path on a mesh object).  Lengths in millimetres.

#include <QString>

struct xVolumeGenerationParams {
  float mainOffset = 0.1f;          // the gap between the model's surface and the body
  float occlusionThickness = 3.0f;  // the body's thickness across the occlusal side
  float perimeterThickness = 2.0f;  // its thickness around the perimeter
  float smoothingPasses = 3.0f;     // smoothing passes over the body (values up to 1: none)
  bool tray = false;
  int resultKind = 27;              // the new volume object's kind (27 guide, 28 tray)
  QString name;                     // "Surgical Guide" or "Tray": the progress titles and the name
  bool flagA = false;               // kept for stored records; no use here
  bool twoCutPasses = true;
  bool standardTuning = true;       // the cut-and-offset tuning values to set (see CutOffsetTuning)
  int indexValue = -1;              // kept for stored records; no use here
  bool flagB = false;               // handed to the base preparation
};
