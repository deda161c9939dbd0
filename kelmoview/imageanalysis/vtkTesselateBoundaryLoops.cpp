#include "vtkTesselateBoundaryLoops.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <vector>

vtkStandardNewMacro(vtkTesselateBoundaryLoops);

int vtkTesselateBoundaryLoops::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                           vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!input || !output) return 0;
  output->Initialize();
  if (input->GetNumberOfPoints() == 0 || input->GetNumberOfPolys() == 0) {
    if (AppendInput) output->ShallowCopy(input);
    return 1;
  }

  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(input);
  edges->BoundaryEdgesOn();
  edges->FeatureEdgesOff();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->ColoringOff();
  vtkNew<vtkCleanPolyData> merge;
  merge->SetInputConnection(edges->GetOutputPort());
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(merge->GetOutputPort());
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkPolyData* loops = stripper->GetOutput();

  vtkNew<vtkCellArray> polygons;
  vtkNew<vtkIdList> ids;
  vtkCellArray* lines = loops->GetLines();
  for (lines->InitTraversal(); lines->GetNextCell(ids);) {
    std::vector<vtkIdType> loop(ids->begin(), ids->end());
    if (loop.size() < 4 || loop.front() != loop.back()) continue;  // open, or fewer than 3 points
    loop.pop_back();
    if (ReverseSense) std::reverse(loop.begin(), loop.end());
    polygons->InsertNextCell(static_cast<vtkIdType>(loop.size()), loop.data());
  }
  vtkNew<vtkPolyData> caps;
  caps->SetPoints(loops->GetPoints());
  caps->SetPolys(polygons);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(caps);
  triangles->Update();
  if (!AppendInput) {
    output->ShallowCopy(triangles->GetOutput());
    return 1;
  }
  vtkNew<vtkAppendPolyData> append;
  append->AddInputData(input);
  append->AddInputConnection(triangles->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->Update();
  output->ShallowCopy(clean->GetOutput());
  return 1;
}
