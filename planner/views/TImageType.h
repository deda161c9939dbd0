#pragma once
// The image types of the planner's views.  A view's type decides how it is sliced (plane or
// panoramic), how the planning objects measure in it and which overlays it shows.  The values
// are stored with the views of every planning object in a project, so they never change.

enum TImageType : int {
  AXIAL = 0,
  CORONAL = 1,
  SAGITTAL = 2,
  IMAGE_3D = 3,  // the 3D view
  CPR = 4,       // the panoramic (curved) reformat
  CROSS_SECTION = 5,
  STL_SURFACE = 6
};
