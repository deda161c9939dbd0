#pragma once
// SubseriesInfo: one stack of slices of a DICOM series whose slice positions repeat (several
// stacks over the same positions in one series).  A sub-series holds every slice position at most
// once; the browser's split offers each image to the sub-series in turn and starts a new one when
// every existing sub-series already has the image's position.
//
// The texts describe the middle image (the slice at index sliceCount / 2) and are filled by the
// split after all images are placed; the dialog lists them.
//
// @sa TSubseriesDialog, GroupIntoSubseries

#include <QString>

#include <vector>

class SubseriesInfo {
 public:
  // Two positions closer than this (absolute difference strictly below) are the same slice.
  static constexpr double kSamePositionTolerance = 1e-6;

  // capacity: the number of images of the series, which no sub-series can exceed.
  explicit SubseriesInfo(int capacity);

  // Takes the image with its slice position unless the position is already held (within the
  // tolerance) or the sub-series is full; true when taken.
  bool AddSlice(int imageIndex, double position);

  // Copies the sliceCount positions, in the order they were added, to out (which holds at least
  // sliceCount values).
  void CopyPositions(double* out) const;

  int SliceCount() const { return sliceCount; }
  int SliceCapacity() const { return sliceCapacity; }
  double SlicePosition(int i) const { return slicePos[static_cast<size_t>(i)]; }
  // Index of slice i's image in the series' file list.
  int SliceImage(int i) const { return sliceImage[static_cast<size_t>(i)]; }
  // Index into the slices of the middle image (sliceCount / 2).
  int MiddleSlice() const { return sliceCount / 2; }

  QString thicknessText;  // SliceThickness of the middle image, as stored
  QString commentText;    // ImageComments of the middle image
  QString middleFile;     // file name of the middle image, without folder

 private:
  int sliceCapacity;
  int sliceCount = 0;
  std::vector<double> slicePos;
  std::vector<int> sliceImage;
};
