#pragma once
// SculptCut: the sculpting cut through the volume.  Every voxel on a viewing ray through a
// selected pixel of the 3D view, along the whole depth of the volume, gets the volume's lowest
// value (scalarLow).  The selection is a predicate on the view's pixels (Qt pixel coordinates,
// y downward), for example the inside of a sculpting polygon.  No widgets, no undo: the caller
// (TPolygon::CutVolume) brackets it.
//
// The method (the voxels the volume's sculpt mask would mark, written straight away with
// TRawData::CutSculptRays, so that the cut needs neither the mask's memory nor its passes):
//  - ray thickness: ceil of the world length of one pixel, the world distance between the points
//    under display (0, 0) and (1, 0);
//  - ray direction: the camera's viewing direction in voxel units, normalised; its largest
//    component gives the dominant axis;
//  - the ray of pixel (x, y) passes through the world point under display (x, H - y) at depth 0;
//  - workers (vtkMultiThreader) first test the pixels and prepare the rays of the selected ones
//    (pixel rows or columns handed out in small chunks, whichever runs along the mask's
//    contiguous axis), each worker with its own thread index (the sculpt object's search
//    structure, TSculptSurface); then, once every ray is ready, each worker cuts one block of
//    steps along the dominant axis for all rays (different steps never share a voxel): the
//    visited voxels get scalarLow;
//  - where the rays are one voxel thick and lie closer together than half a voxel (a pixel
//    smaller than a voxel: every voxel lies on several rays), the same voxels are found the
//    other way round (SculptVoxelCut): the workers note the selected pixels (and with a sculpt
//    object each ray's range), then visit every voxel once and test only the pixels whose rays
//    can land in it.
// The display-to-world map at one depth is affine in (x, y) (also in perspective), so the world
// points of all pixels come from three conversions instead of one per pixel.
//
// @warning The predicate is called from the worker threads at the same time and must only read.
//          The view is read on the calling (GUI) thread only.
//
// @sa TRawData::MarkSculptRays, TPolygon::CutVolume

#include <functional>

class TRawData;
class TRenderWindow;

enum class SculptCutResult {
  kCut,              // the selected voxels were cut (the volume is modified)
  kNothingSelected,  // no selected pixel whose ray meets the volume: nothing changed
  kNoMask            // the mask could not be allocated ("Not enough memory for sculpting!");
                     // the cut itself needs no mask and does not answer this
};

// Whether the pixel (x, y) of the view (Qt coordinates, y downward) is selected.  Thread-safe.
using SculptSelection = std::function<bool(int x, int y)>;

// Cuts the volume under the selected pixels of the view.  threadCount 0 takes vtkMultiThreader's
// default (the number of processors).  Throws what the workers throw (std::bad_alloc when the ray
// lists do not fit); the voxels are unchanged then.
SculptCutResult SculptCut(TRawData& volume, const TRenderWindow& view,
                          const SculptSelection& isSelected, int threadCount = 0);
