// TNerve: the nerve's record in the report store.

#include "TNerve.h"

#include "CXml.h"
#include "ReportRecord.h"
#include "T2DProvider.h"
#include "TCurveVTK.h"
#include "TImageType.h"
#include "TPresenter2D.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace {

// The edge writer takes one segment per cell; the cut comes as polylines, so each of their
// segments becomes a cell of its own (otherwise only the first segment of each would be kept).
vtkSmartPointer<vtkPolyData> Segments(vtkPolyData* polylines) {
  auto segments = vtkSmartPointer<vtkPolyData>::New();
  segments->SetPoints(polylines->GetPoints());
  vtkNew<vtkCellArray> lines;
  vtkNew<vtkIdList> ids;
  vtkCellArray* cells = polylines->GetLines();
  for (vtkIdType c = 0; c < cells->GetNumberOfCells(); ++c) {
    cells->GetCellAtId(c, ids);
    for (vtkIdType i = 0; i + 1 < ids->GetNumberOfIds(); ++i) {
      const vtkIdType pair[2] = {ids->GetId(i), ids->GetId(i + 1)};
      lines->InsertNextCell(2, pair);
    }
  }
  segments->SetLines(lines);
  return segments;
}

}  // namespace

void TNerve::SaveReportRecord(CXml* store, const QString& objectsPrefix, TPresenter2D* presenter,
                              int imageNumber) {
  if (!store) return;
  const QString record = AppendReportRecord(*store, objectsPrefix, *this, imageNumber);
  if (!presenter || !presenter->GetProvider() || !tube || !tube->HasTube()) return;
  // A panoramic image is a curved surface; the tube can only be cut with planes so far.
  if (presenter->GetImageType() == CPR) return;

  T2DProvider* provider = presenter->GetProvider();
  double origin[3];
  double normal[3];
  for (int i = 0; i < 3; ++i) {
    origin[i] = provider->GetOrigin()[i];
    normal[i] = provider->GetNormal()[i];
  }
  tube->ComputeSliceCut(origin, normal);
  vtkPolyData* outline = tube->GetSliceCut();
  if (outline && outline->GetNumberOfLines() > 0) {
    SaveEdgesToXML(Segments(outline), presenter, store, record + "EDGE_");
  }
}
