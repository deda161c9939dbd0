#pragma once
// How a slice provider makes its image (T2DProvider::filterMode).  The values are stored in
// projects (bookmarks keep the number, image records the name), so they never change.
//
//   MPR     plain reslice of the plane or curve
//   MIP     maximum intensity over the slab
//   RAY     averaging slab (composite rendering of plane views, opacity-weighted mean in the
//           panoramic view)
//   MIN     minimum intensity over the slab
//   SCT     scout: a slab through the whole volume along the reference frame's normal
//   CAP     picture of the 3D view (plane views only)
//   CAPMIP  slab maximum computed by the plane reslicer (image series export)
//   TMP1-4  template-weighted slab

#include <QString>

enum TFilterMode : int {
  FILTER_MPR = 0,
  FILTER_MIP = 1,
  FILTER_RAY = 2,
  FILTER_MIN = 3,
  FILTER_SCT = 4,
  FILTER_CAP = 5,
  FILTER_CAPMIP = 6,
  FILTER_TMP1 = 7,
  FILTER_TMP2 = 8,
  FILTER_TMP3 = 9,
  FILTER_TMP4 = 10
};

// "MPR", "MIP", "RAY", "MIN", "SCT", "CAP", "CAPMIP", "TMP1".."TMP4" for 0-10; an empty text for
// any other value.
QString GetFilterModeName(int mode);

// The name the toolbars show it by (the MPR toolbar's filter button).
inline QString FilterTypeName(int filterType) { return GetFilterModeName(filterType); }
