/*
 * Extends the outline that the base class built, so that its colours come from cell scalars looked
 * up in a small table. The constructor sets up cells, scalars, table and mapper together; later
 * colour changes and printing fetch the table back from the mapper, so no second pointer to it has
 * to be kept in step.
 */
#include "xImagePlaneWidget.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkLookupTable.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

vtkStandardNewMacro(xImagePlaneWidget);

namespace {

// Cell scalar of the corner points and of the edge lines (lookup table entries).
constexpr float kCornerEntry = 2.0f;
constexpr float kEdgeEntry = 1.0f;

}  // namespace

xImagePlaneWidget::xImagePlaneWidget() {
  // The base class built the outline as four points and four lines; the corners join it as
  // vertex cells, which come before the lines in the cell order.
  vtkNew<vtkCellArray> corners;
  for (vtkIdType p = 0; p < 4; ++p) corners->InsertNextCell(1, &p);
  PlaneOutlinePolyData->SetVerts(corners);

  vtkNew<vtkFloatArray> entries;
  entries->SetName("OutlineEntries");
  for (int i = 0; i < 4; ++i) entries->InsertNextValue(kCornerEntry);
  for (int i = 0; i < 4; ++i) entries->InsertNextValue(kEdgeEntry);
  PlaneOutlinePolyData->GetCellData()->SetScalars(entries);

  vtkNew<vtkLookupTable> table;
  table->SetNumberOfTableValues(3);
  // Over this range scalar 1 gives 1 * 3 / 2 = 1.5, truncated to entry 1, and scalar 2 is held at
  // the last entry, 2.
  table->SetRange(0.0, 2.0);
  table->SetTableValue(0, 1.0, 1.0, 1.0, 0.0);
  table->SetTableValue(1, 0.0, 0.0, 1.0, 1.0);
  table->SetTableValue(2, 1.0, 1.0, 0.0, 1.0);
  table->Build();
  if (vtkMapper* mapper = PlaneOutlineActor->GetMapper()) {
    mapper->SetLookupTable(table);
    // The mapper applies its own range to the table when it maps scalars, so it must equal the
    // table's, or cells would land on other entries.
    mapper->SetScalarRange(0.0, 2.0);
    mapper->SetColorModeToMapScalars();
    mapper->SetScalarModeToUseCellData();
    mapper->ScalarVisibilityOn();
  }

  vtkMapper::SetResolveCoincidentTopology(VTK_RESOLVE_SHIFT_ZBUFFER);
}

xImagePlaneWidget::~xImagePlaneWidget() = default;

vtkLookupTable* xImagePlaneWidget::GetOutlineLookupTable() const {
  vtkMapper* mapper = PlaneOutlineActor->GetMapper();
  // Null when there is no mapper or its table is of another class; the callers here then leave the
  // colour alone or print none.
  return mapper ? vtkLookupTable::SafeDownCast(mapper->GetLookupTable()) : nullptr;
}

void xImagePlaneWidget::SetOutlineColor(double r, double g, double b) {
  vtkLookupTable* table = GetOutlineLookupTable();
  if (!table) return;
  table->SetTableValue(1, r, g, b, 1.0);
  table->Modified();
}

void xImagePlaneWidget::SetOutlineColor(const double rgb[3]) { SetOutlineColor(rgb[0], rgb[1], rgb[2]); }

void xImagePlaneWidget::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  vtkLookupTable* table = GetOutlineLookupTable();
  if (!table) return;
  const double* edge = table->GetTableValue(1);
  os << indent << "Outline Color: (" << edge[0] << ", " << edge[1] << ", " << edge[2] << ")\n";
}
