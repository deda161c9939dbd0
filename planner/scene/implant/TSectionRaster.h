#pragma once
// TSectionRaster: where a mesh's cut with a view's slice plane covers the view's image, as one
// byte per image pixel.  The filled sections of an implant and its parts in a slab view are
// computed into these on worker threads and painted into the view's overlay image afterwards on
// the GUI thread, so the rasters are plain data that belong to the implant that made them.
//
// Fill takes the cut as world-coordinate polylines (TPolyObjectVTK::GetSliceCut) and the view's
// world-to-image map (TCutImageFrame, taken on the GUI thread).  A pixel is covered when its
// centre lies inside the closed loops, even-odd, so a hollow part leaves its hole free; open
// polylines cover nothing.  Fill touches neither the view nor the mesh and may run on any thread.
//
// @sa TImplant::ComputePartSections, TPolyObjectVTK::FillCut

#include <QColor>

#include <cstdint>
#include <vector>

class QImage;
class vtkPolyData;
struct TCutImageFrame;

class TSectionRaster {
 public:
  // A zeroed grid of width x height image pixels, then the loops of the cut filled in.  An
  // invalid frame, a null or empty cut or a size below one pixel leaves the grid zero.
  void Fill(vtkPolyData* cut, const TCutImageFrame& frame, int width, int height);
  void Clear();

  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  // 0 outside the grid.
  int GetCell(int u, int v) const;
  int CountSet() const;

  // Sets every overlay pixel whose cell is set to the colour, opaque, with no blending.  Cells
  // outside the overlay are skipped.
  void Paint(QImage* overlay, const QColor& colour) const;

 private:
  std::vector<std::uint8_t> cells;  // row after row
  int width = 0;
  int height = 0;
};
