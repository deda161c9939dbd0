// The mouse-dead image plane widget without a display: the outline's corner points and edge
// lines with their cell scalars and lookup table, the outline colour, and the coincident-topology
// mode it sets for every mapper.  (That presses and drags move nothing is shown under X in the
// 3D view's picking tests.)

#include "xImagePlaneWidget.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkLookupTable.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <sstream>

namespace {

void ExpectEntry(vtkLookupTable* table, int entry, double r, double g, double b, double a) {
  SCOPED_TRACE(entry);
  // The table keeps its entries as bytes.
  const double* rgba = table->GetTableValue(entry);
  EXPECT_NEAR(rgba[0], r, 0.5 / 255);
  EXPECT_NEAR(rgba[1], g, 0.5 / 255);
  EXPECT_NEAR(rgba[2], b, 0.5 / 255);
  EXPECT_NEAR(rgba[3], a, 0.5 / 255);
}

TEST(ImagePlaneWidget, OutlineCarriesCornerPointsAndEdgeLinesThroughItsLookupTable) {
  vtkNew<xImagePlaneWidget> widget;
  vtkPolyData* outline = widget->GetOutlinePolyData();
  ASSERT_NE(outline, nullptr);
  ASSERT_EQ(outline->GetNumberOfVerts(), 4);
  ASSERT_EQ(outline->GetNumberOfLines(), 4);
  vtkNew<vtkIdList> ids;
  for (vtkIdType cell = 0; cell < 4; ++cell) {
    outline->GetCellPoints(cell, ids);
    ASSERT_EQ(ids->GetNumberOfIds(), 1);
    EXPECT_EQ(ids->GetId(0), cell);
  }

  // Cell scalars in cell order: the four vertices take entry 2, the four lines entry 1.
  vtkDataArray* entries = outline->GetCellData()->GetScalars();
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->GetNumberOfTuples(), 8);
  for (vtkIdType cell = 0; cell < 8; ++cell) EXPECT_EQ(entries->GetTuple1(cell), cell < 4 ? 2.0 : 1.0) << cell;

  vtkMapper* mapper = widget->GetOutlineActor()->GetMapper();
  ASSERT_NE(mapper, nullptr);
  EXPECT_EQ(mapper->GetScalarRange()[0], 0.0);
  EXPECT_EQ(mapper->GetScalarRange()[1], 2.0);
  EXPECT_TRUE(mapper->GetScalarVisibility());
  vtkLookupTable* table = widget->GetOutlineLookupTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetNumberOfTableValues(), 3);
  ExpectEntry(table, 0, 1, 1, 1, 0);
  ExpectEntry(table, 1, 0, 0, 1, 1);
  ExpectEntry(table, 2, 1, 1, 0, 1);
  // The mapper's range puts the corners on yellow and the lines on the edge colour.
  double rgb[3];
  table->GetColor(2.0, rgb);
  EXPECT_EQ(rgb[0], 1.0);
  EXPECT_EQ(rgb[2], 0.0);
  table->GetColor(1.0, rgb);
  EXPECT_EQ(rgb[2], 1.0);

  // SetOutlineColor changes the edge entry only, always opaque.
  const double orange[3] = {0.96, 0.67, 0.2};
  widget->SetOutlineColor(orange);
  ExpectEntry(table, 1, 0.96, 0.67, 0.2, 1);
  ExpectEntry(table, 0, 1, 1, 1, 0);
  ExpectEntry(table, 2, 1, 1, 0, 1);
  widget->SetOutlineColor(0.0, 1.0, 0.0);
  ExpectEntry(table, 1, 0, 1, 0, 1);

  std::ostringstream printed;
  widget->Print(printed);
  EXPECT_NE(printed.str().find("Outline Color: (0, 1, 0)"), std::string::npos);
}

TEST(ImagePlaneWidget, ConstructionShiftsCoincidentTopologyForEveryMapper) {
  const int before = vtkMapper::GetResolveCoincidentTopology();
  vtkMapper::SetResolveCoincidentTopologyToOff();
  {
    vtkNew<xImagePlaneWidget> widget;
    EXPECT_EQ(vtkMapper::GetResolveCoincidentTopology(), VTK_RESOLVE_SHIFT_ZBUFFER);
  }
  // The mode is process-wide and outlives the widget.
  EXPECT_EQ(vtkMapper::GetResolveCoincidentTopology(), VTK_RESOLVE_SHIFT_ZBUFFER);
  vtkMapper::SetResolveCoincidentTopology(before);
}

}  // namespace
