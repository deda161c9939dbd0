/*
 * Each function scores or looks up polylines, picks one, and rebuilds it over a fresh point array
 * that holds only its own points. Three of them share BuildPolyline, which renumbers the points
 * from 0; the length-based one lets a point merger do the renumbering. Points and lines are
 * replaced together, because the new cell's ids mean nothing in the old point array. When nothing
 * can be chosen, the data is left as it was.
 */
#include "xLineSelection.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <QDebug>
#include <cmath>

void KeepLongestOrShortestLine(vtkPolyData* lines, bool shortest) {
  if (!lines || lines->GetNumberOfPoints() == 0 || lines->GetNumberOfLines() == 0) {
    return;
  }
  vtkCellArray* cells = lines->GetLines();
  vtkPoints* points = lines->GetPoints();
  float best = shortest ? 1e38f : -1e38f;
  vtkIdType chosen = -1;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < cells->GetNumberOfCells(); ++c) {
    cells->GetCellAtId(c, ids);
    float length = 0.f;
    for (vtkIdType k = 1; k < ids->GetNumberOfIds(); ++k) {
      double a[3], b[3];
      points->GetPoint(ids->GetId(k - 1), a);
      points->GetPoint(ids->GetId(k), b);
      const float dx = float(b[0] - a[0]), dy = float(b[1] - a[1]), dz = float(b[2] - a[2]);
      length += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // The strict comparison keeps the earlier of two equal lengths.
    if (shortest ? length < best : length > best) {
      best = length;
      chosen = c;
    }
  }
  if (chosen < 0) {
    return;
  }
  // The scan reused ids for each cell, so the chosen cell has to be read again.
  cells->GetCellAtId(chosen, ids);
  auto kept = vtkSmartPointer<vtkPoints>::New();
  kept->SetDataTypeToFloat();
  vtkNew<vtkMergePoints> merge;
  // With zero tolerance only identical positions share an id. The repeated last point of a closed
  // polyline therefore gets the first point's id again, which keeps it closed.
  merge->SetTolerance(0);
  merge->InitPointInsertion(kept, points->GetBounds(), ids->GetNumberOfIds());
  auto line = vtkSmartPointer<vtkCellArray>::New();
  line->InsertNextCell(static_cast<int>(ids->GetNumberOfIds()));
  for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
    double p[3];
    points->GetPoint(ids->GetId(k), p);
    vtkIdType id = 0;
    merge->InsertUniquePoint(p, id);
    line->InsertCellPoint(id);
  }
  lines->SetPoints(kept);
  lines->SetLines(line);
}

namespace {

// The polyline's points (without the repeated last one when closed) and one polyline over them.
bool BuildPolyline(vtkPoints* from, vtkIdList* ids, bool closed, vtkSmartPointer<vtkPoints>& points,
                   vtkSmartPointer<vtkCellArray>& line) {
  // For closed ids 7, 8, 9, 7, k is 3: three points are stored and the cell becomes 0, 1, 2, 0.
  // The cell size announced below must match the ids inserted, hence k + 1 when closed.
  const vtkIdType k = closed ? ids->GetNumberOfIds() - 1 : ids->GetNumberOfIds();
  if (k <= 0) return false;
  points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  line = vtkSmartPointer<vtkCellArray>::New();
  line->InsertNextCell(static_cast<int>(closed ? k + 1 : k));
  for (vtkIdType i = 0; i < k; ++i) {
    points->InsertNextPoint(from->GetPoint(ids->GetId(i)));
    line->InsertCellPoint(i);
  }
  if (closed) line->InsertCellPoint(0);
  return true;
}

// Compares ids, not positions: two coincident end points with different ids count as open. A
// single id is not closed either.
bool IsClosed(vtkIdList* ids) {
  return ids->GetNumberOfIds() > 1 && ids->GetId(0) == ids->GetId(ids->GetNumberOfIds() - 1);
}

}  // namespace

void KeepLineNearestPoint(vtkPolyData* lines, const float position[3]) {
  if (!lines || lines->GetNumberOfPoints() == 0) return;
  qDebug("%i", static_cast<int>(lines->GetNumberOfLines()));
  if (lines->GetNumberOfLines() == 0) return;
  vtkCellArray* cells = lines->GetLines();
  vtkNew<vtkIdList> ids;
  float best = 1e38f;
  vtkIdType chosen = -1;
  for (vtkIdType c = 0; c < cells->GetNumberOfCells(); ++c) {
    cells->GetCellAtId(c, ids);
    // Distance is measured to the vertices, not to the segments between them, so a long segment
    // passing close to position does not count. Squared distances give the same order without a
    // root.
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      double p[3];
      lines->GetPoint(ids->GetId(k), p);
      const float dx = float(p[0]) - position[0], dy = float(p[1]) - position[1],
                  dz = float(p[2]) - position[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      if (d2 < best) {
        best = d2;
        chosen = c;
      }
    }
  }
  if (chosen < 0) return;
  cells->GetCellAtId(chosen, ids);
  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkCellArray> line;
  if (BuildPolyline(lines->GetPoints(), ids, IsClosed(ids), points, line)) {
    lines->SetPoints(points);
    lines->SetLines(line);
  }
}

void ExtractLine(vtkPolyData* lines, int index, vtkPolyData* target) {
  if (!lines || !target || lines->GetNumberOfPoints() == 0 || index < 0 ||
      index >= lines->GetNumberOfLines()) {
    return;
  }
  vtkNew<vtkIdList> ids;
  lines->GetLines()->GetCellAtId(index, ids);
  // A polyline of one point or none leaves target unchanged.
  if (ids->GetNumberOfIds() <= 1) return;
  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkCellArray> line;
  if (BuildPolyline(lines->GetPoints(), ids, IsClosed(ids), points, line)) {
    target->SetPoints(points);
    target->SetLines(line);
  }
}

void CollectLineSegments(vtkPolyData* lines, vtkTransform* transform, bool flip) {
  if (!lines || lines->GetNumberOfPoints() == 0) return;
  qDebug("All Segments: %i", static_cast<int>(lines->GetNumberOfLines()));
  if (lines->GetNumberOfLines() == 0) return;
  // Without a transform a new one stands in, which is the identity, so heights are then plain z
  // values.
  vtkSmartPointer<vtkTransform> frame = transform;
  if (!frame) frame = vtkSmartPointer<vtkTransform>::New();
  // The inverse is taken on a copy: the caller's transform is never changed, not even briefly.
  vtkNew<vtkTransform> inverse;
  inverse->SetMatrix(frame->GetMatrix());
  inverse->Inverse();
  vtkCellArray* cells = lines->GetLines();
  vtkNew<vtkIdList> ids;
  float best = 1e38f;
  // Starting at 0 rather than -1 means the first polyline is kept if no vertex scores below the
  // initial limit.
  vtkIdType chosen = 0;
  for (vtkIdType c = 0; c < cells->GetNumberOfCells(); ++c) {
    cells->GetCellAtId(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      double p[3];
      // The inverse takes the point into the frame's own coordinates, where its height along the
      // frame's axis is simply p[2].
      inverse->TransformPoint(lines->GetPoint(ids->GetId(k)), p);
      // Negating turns the search for the highest point into the same minimum search: heights 2
      // and 5 become -2 and -5, and 5 wins.
      const float h = static_cast<float>(flip ? -p[2] : p[2]);
      if (h < best) {
        best = h;
        chosen = c;
      }
    }
  }
  cells->GetCellAtId(chosen, ids);
  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkCellArray> line;
  if (BuildPolyline(lines->GetPoints(), ids, true, points, line)) {
    lines->SetPoints(points);
    lines->SetLines(line);
  }
}
