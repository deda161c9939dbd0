/*
 * Turns the line loops of a planar cut into a byte mask over image pixels and paints that mask
 * onto an overlay. Fill maps the cut's points into pixel coordinates, lets VTK's polygon stencil
 * find the covered runs of each row, and writes them as ones into one row-major grid. GetCell,
 * CountSet and Paint read that grid without locking, so Fill has to finish before they run.
 */
#include "TSectionRaster.h"

#include "TPolyObjectVTK.h"

#include <QImage>

#include <vtkCellArray.h>
#include <vtkImageStencilData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataToImageStencil.h>

#include <algorithm>

void TSectionRaster::Clear() {
  cells.clear();
  width = 0;
  height = 0;
}

void TSectionRaster::Fill(vtkPolyData* cut, const TCutImageFrame& frame, int columns, int rows) {
  width = std::max(0, columns);
  height = std::max(0, rows);
  // Sized and zeroed before the early return, so rejected input leaves a blank grid instead of the
  // cells of an earlier cut.
  cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (!frame.valid || !cut || width == 0 || height == 0 || !cut->GetPoints() || cut->GetNumberOfLines() == 0)
    return;

  // The loops in image pixels on the plane z = 0, where the stencil's single slice lies: the
  // stencil then fills them as contours of that slice, pixel centres at whole coordinates.
  vtkNew<vtkPoints> points;
  const vtkIdType count = cut->GetNumberOfPoints();
  points->SetNumberOfPoints(count);
  for (vtkIdType i = 0; i < count; ++i) {
    double world[3], image[2];
    cut->GetPoint(i, world);
    frame.WorldToImage(world, image);
    points->SetPoint(i, image[0], image[1], 0.0);
  }
  vtkNew<vtkPolyData> contours;
  contours->SetPoints(points);
  vtkNew<vtkCellArray> lines;
  // Line cells refer to points by index, and the loop above kept the point order, so they carry
  // over unchanged.
  lines->DeepCopy(cut->GetLines());
  contours->SetLines(lines);

  vtkNew<vtkPolyDataToImageStencil> stencil;
  stencil->SetInputData(contours);
  stencil->SetOutputOrigin(0, 0, 0);
  stencil->SetOutputSpacing(1, 1, 1);
  stencil->SetOutputWholeExtent(0, width - 1, 0, height - 1, 0, 0);
  stencil->Update();
  vtkImageStencilData* data = stencil->GetOutput();
  for (int v = 0; v < height; ++v) {
    int iter = 0;
    int r1 = 0, r2 = 0;
    while (data->GetNextExtent(r1, r2, 0, width - 1, v, 0, iter)) {
      // r2 is the last covered pixel, hence the + 1: with width 10, v = 2, r1 = 3 and r2 = 5,
      // cells 23 to 25 are set.
      std::fill(cells.begin() + static_cast<std::ptrdiff_t>(v) * width + r1,
                cells.begin() + static_cast<std::ptrdiff_t>(v) * width + r2 + 1, std::uint8_t{1});
    }
  }
}

int TSectionRaster::GetCell(int u, int v) const {
  // Both axes are checked, since u = width would otherwise read the first cell of the next row.
  if (u < 0 || v < 0 || u >= width || v >= height) return 0;
  return cells[static_cast<size_t>(v) * static_cast<size_t>(width) + static_cast<size_t>(u)];
}

int TSectionRaster::CountSet() const {
  return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](std::uint8_t c) { return c != 0; }));
}

void TSectionRaster::Paint(QImage* overlay, const QColor& colour) const {
  if (!overlay || overlay->isNull()) return;
  const QRgb argb = qRgba(colour.red(), colour.green(), colour.blue(), 255);
  const int rows = std::min(height, overlay->height());
  const int columns = std::min(width, overlay->width());
  for (int v = 0; v < rows; ++v) {
    const std::uint8_t* row = cells.data() + static_cast<size_t>(v) * static_cast<size_t>(width);
    for (int u = 0; u < columns; ++u) {
      if (row[u]) overlay->setPixel(u, v, argb);
    }
  }
}
