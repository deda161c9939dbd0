#pragma once
// xVolumeFromMeshParams: what GenerateVolumeFromMeshes is asked to build over a contour on a mesh
// object (a surgical guide, a tray or a bone graft).  Lengths in millimetres.

#include <QString>

#include <cstdint>

struct xVolumeFromMeshParams {
  float Offset = 0.1f;              // inner offset of the shell from the mesh
  float MaxThickness = 3.0f;        // the shell's thickness along x (the guide's occlusion thickness)
  float PerimeterThickness = 2.0f;  // its thickness across x (y and z)
  float Smoothness = 3.0f;          // final smoothing passes, rounded; none up to 1
  bool Tray = false;                // the tray's margins and resolution instead of the guide's
  std::int32_t ObjectKind = 27;     // the new volume object's kind
  QString Title;                    // suffix of the step titles and of the object's name
  bool Option = false;              // kept for the bone graft's record; not read here
  bool TwoSidedCut = true;          // trim with the second strip too
  bool GuideCutSettings = true;     // the guide's offset-profile smoothing instead of the denture's
  std::int32_t BoneType = -1;       // jaw of the bone graft (1 upper); not read here
  bool Reorient = false;            // handed to the base preparation
};
