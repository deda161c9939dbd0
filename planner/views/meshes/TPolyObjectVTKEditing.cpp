// Mesh editing of a mesh object: boolean subtraction and the cut by a drawn polygon.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include "ErrorReporting.h"
#include "TMeshBoolean.h"
#include "TSimpleLogger.h"

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkIdList.h>
#include <vtkImplicitSelectionLoop.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolygon.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <exception>

using namespace polyobject;

// ---- mesh editing --------------------------------------------------------------------------------

bool TPolyObjectVTK::BooleanWith(TPolyObjectVTK* other) {
  GlobalLog("BinaryOperation START");
  QString problem;
  vtkSmartPointer<vtkPolyData> result;
  try {
    if (!other) {
      problem = "no second object";
    } else {
      // The other mesh in this object's space: its placement, then the inverse of ours.
      vtkNew<vtkMatrix4x4> toObject;
      toObject->DeepCopy(actor->GetMatrix());
      if (std::fabs(toObject->Determinant()) < 1e-300) {
        problem = "the object's placement cannot be inverted";
      } else {
        toObject->Invert();
        vtkNew<vtkTransform> transform;
        transform->PostMultiply();
        transform->SetMatrix(other->actor->GetMatrix());
        transform->Concatenate(toObject);
        vtkNew<vtkPolyData> tool;
        tool->ShallowCopy(other->GetPolyData());
        vtkNew<vtkTransformPolyDataFilter> place;
        place->SetInputData(tool);
        place->SetTransform(transform);
        place->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
        place->Update();
        const TMeshBoolean::Result boolean =
            TMeshBoolean::Compute(GetPolyData(), place->GetOutput(), TMeshBoolean::kDifference);
        if (!boolean.ok) {
          problem = QString::fromStdString(boolean.message);
        } else {
          // Points closer than the tolerance merge; a face that collapses goes (it does not
          // turn into a line, which would open the surface).
          vtkNew<vtkCleanPolyData> clean;
          clean->SetInputData(boolean.mesh);
          clean->PointMergingOn();
          clean->SetTolerance(1e-10);
          clean->ConvertPolysToLinesOff();
          clean->ConvertLinesToPointsOff();
          clean->ConvertStripsToPolysOff();
          vtkNew<vtkPolyDataNormals> normals;
          normals->SetInputConnection(clean->GetOutputPort());
          normals->SplittingOff();
          normals->ComputePointNormalsOn();
          normals->ComputeCellNormalsOn();
          normals->Update();
          result = vtkSmartPointer<vtkPolyData>::New();
          result->DeepCopy(normals->GetOutput());
        }
      }
    }
  } catch (const std::exception& error) {
    problem = QString::fromUtf8(error.what());
    result = nullptr;
  }
  if (!result) {
    GlobalLog("BinaryOperation failed: " + problem);
    if (!booleanFailed) {
      booleanFailed = true;
      CatchException("Some guide extrusions were not created.");
    }
    return false;
  }
  mapper->ScalarVisibilityOff();
  SetMesh(result);
  GlobalLog("BinaryOperation END");
  return true;
}

bool TPolyObjectVTK::CutWithPolygon(int keepWholeCells, vtkPoints* polygon) {
  if (!polygon || polygon->GetNumberOfPoints() < 3) return false;
  double normal[3] = {0, 0, 0};
  vtkPolygon::ComputeNormal(polygon, normal);
  if (!(vtkMath::Norm(normal) > 0.5)) return false;  // a unit normal, or zero without area
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0) return false;

  vtkNew<vtkPolyData> input;
  input->ShallowCopy(mesh);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(input);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  normals->SplittingOff();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOn();
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOn();
  // Negative inside the prism of the loop, positive outside.
  vtkNew<vtkImplicitSelectionLoop> loop;
  loop->SetLoop(polygon);
  loop->AutomaticNormalGenerationOn();
  auto result = vtkSmartPointer<vtkPolyData>::New();
  if (keepWholeCells) {
    // The cells whose corners all lie outside, copied whole with their point and cell data.
    normals->Update();
    vtkPolyData* source = normals->GetOutput();
    std::vector<char> outside(static_cast<size_t>(source->GetNumberOfPoints()));
    for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i)
      outside[static_cast<size_t>(i)] = loop->FunctionValue(source->GetPoint(i)) > 0 ? 1 : 0;
    vtkNew<vtkIdList> keep, ids;
    for (vtkIdType c = 0; c < source->GetNumberOfCells(); ++c) {
      source->GetCellPoints(c, ids);
      bool whole = ids->GetNumberOfIds() > 0;
      for (vtkIdType k = 0; whole && k < ids->GetNumberOfIds(); ++k)
        whole = outside[static_cast<size_t>(ids->GetId(k))] != 0;
      if (whole) keep->InsertNextId(c);
    }
    vtkNew<vtkPoints> points;
    points->SetDataType(source->GetPoints()->GetDataType());
    result->SetPoints(points);
    result->AllocateExact(keep->GetNumberOfIds(), 3 * keep->GetNumberOfIds());
    result->GetPointData()->CopyAllocate(source->GetPointData());
    result->GetCellData()->CopyAllocate(source->GetCellData());
    result->CopyCells(source, keep);
    result->Squeeze();
  } else {
    vtkNew<vtkClipPolyData> clip;
    clip->SetInputConnection(normals->GetOutputPort());
    clip->SetClipFunction(loop);
    clip->SetValue(0);
    clip->InsideOutOff();
    clip->Update();
    result->DeepCopy(clip->GetOutput());
  }
  SetMesh(result);
  return true;
}
