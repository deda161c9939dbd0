/*
 * Runs an internal pipeline in two halves: edge extraction, point merging and stripping turn the
 * input's borders into polylines, and after RequestData has rebuilt these as polygons in Caps,
 * reversal and triangulation make the output from them. The constructor wires both halves once,
 * and each run sets only the inputs and settings. The order within a run matters, since Caps has
 * to be filled before the second half is updated.
 */
#include "vtkTesselateBoundaryLoops.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkStripper.h>
#include <vtkTriangleFilter.h>

#include <vector>

vtkStandardNewMacro(vtkTesselateBoundaryLoops);

vtkTesselateBoundaryLoops::vtkTesselateBoundaryLoops() {
  FeatureEdges->BoundaryEdgesOn();
  FeatureEdges->FeatureEdgesOff();
  FeatureEdges->NonManifoldEdgesOff();
  FeatureEdges->ManifoldEdgesOff();
  FeatureEdges->ColoringOff();
  Clean->SetInputConnection(FeatureEdges->GetOutputPort());
  Stripper->SetInputConnection(Clean->GetOutputPort());
  // Caps joins the halves as plain data, not as a connection, so updating Triangles never runs the
  // edge extraction.
  Reverse->SetInputData(Caps);
  Reverse->ReverseNormalsOff();
  Triangles->SetInputConnection(Reverse->GetOutputPort());
  Append->AddInputConnection(Triangles->GetOutputPort());
  FinalClean->SetInputConnection(Append->GetOutputPort());
}

vtkTesselateBoundaryLoops::~vtkTesselateBoundaryLoops() = default;

int vtkTesselateBoundaryLoops::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                           vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!input || !output) return 0;
  output->Initialize();
  NumberOfLoops = 0;
  // Without polygons there is no border to close: the run still succeeds, with zero loops, and
  // AppendInput passes the bare points through.
  if (input->GetNumberOfPoints() == 0 || input->GetNumberOfPolys() == 0) {
    if (AppendInput && input->GetNumberOfPoints() > 0) {
      output->SetPoints(input->GetPoints());
      output->SetPolys(input->GetPolys());
    }
    return 1;
  }

  FeatureEdges->SetInputData(input);
  FeatureEdges->SetNonManifoldEdges(NonManifoldEdges);
  Clean->SetTolerance(Tolerance);
  Stripper->SetMaximumLength(MaximumLength > 0 ? MaximumLength : 1);
  Stripper->Update();
  vtkPolyData* loops = Stripper->GetOutput();
  // Counted before short polylines are dropped below, so this can exceed the number of polygons
  // made.
  NumberOfLoops = static_cast<int>(loops->GetNumberOfLines());

  // Each polyline becomes a polygon: a loop strung back to its start drops the repeated point,
  // a piece of a loop split by MaximumLength closes across its ends.
  vtkNew<vtkCellArray> polygons;
  vtkNew<vtkIdList> ids;
  vtkCellArray* lines = loops->GetLines();
  for (lines->InitTraversal(); lines->GetNextCell(ids);) {
    std::vector<vtkIdType> loop(ids->begin(), ids->end());
    // For example, ids 4 5 6 7 4 become the quad 4 5 6 7, while 4 5 4 shrinks to two points,
    // encloses no area and is skipped next.
    if (loop.size() > 1 && loop.front() == loop.back()) loop.pop_back();
    if (loop.size() < 3) continue;
    polygons->InsertNextCell(static_cast<vtkIdType>(loop.size()), loop.data());
  }
  // Refilled in place because Reverse was given this very object in the constructor; the polygons'
  // ids index the loops' points, so both are set together.
  Caps->Initialize();
  Caps->SetPoints(loops->GetPoints());
  Caps->SetPolys(polygons);
  Caps->Modified();
  Reverse->SetReverseCells(ReverseCells);

  vtkPolyData* result = nullptr;
  if (AppendInput) {
    // The input goes in once, as the second input, however often this has run.
    vtkNew<vtkPolyData> mesh;
    // Taking just points and polygons keeps the input's other cells and its attribute data out of
    // the result.
    mesh->SetPoints(input->GetPoints());
    mesh->SetPolys(input->GetPolys());
    while (Append->GetNumberOfInputConnections(0) > 1) Append->RemoveInputConnection(0, 1);
    Append->AddInputData(mesh);
    FinalClean->Update();
    result = FinalClean->GetOutput();
  } else {
    Triangles->Update();
    result = Triangles->GetOutput();
  }
  output->SetPoints(result->GetPoints());
  output->SetPolys(result->GetPolys());
  return 1;
}
