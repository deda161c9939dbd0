/*
 * Cuts a data set where an implicit function takes given values: the function is evaluated at the
 * input points, and the cells are then contoured at those values into verts, lines and polys.
 * RequestData picks the road by input kind. Three-dimensional structured inputs go to VTK's
 * synchronized-template filters, float triangle meshes to CutTriangleMesh, and what remains to
 * CutGeneric. The last two share CutOutputs, which must be built before the locator and the
 * contour helper that write into its arrays, and whose Finish hands the result to the output. The
 * locator persists between runs, so Finish also resets it.
 */
#include "vtkCutter2.h"

#include "xTriangleCells.h"

#include <vtkAbstractTransform.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkContourHelper.h>
#include <vtkContourValues.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkGenericCell.h>
#include <vtkGridSynchronizedTemplates3D.h>
#include <vtkImageData.h>
#include <vtkImplicitFunction.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRectilinearGrid.h>
#include <vtkRectilinearSynchronizedTemplates.h>
#include <vtkSMPMergePoints.h>
#include <vtkSMPTools.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkStructuredGrid.h>
#include <vtkSynchronizedTemplates3D.h>
#include <vtkSynchronizedTemplatesCutter3D.h>
#include <vtkTriangle.h>
#include <vtkUnstructuredGridBase.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkCutter2);

namespace {

// Dimension of a cell type for the value-ordered walks; -1 for types the walks do not know.
int CellTypeDimension(int type) {
  // Rejecting out-of-range types here matters because the default case below answers 3 for
  // whatever is not listed.
  if (type < 0 || type >= 68) return -1;
  switch (type) {
    case 0: case 1: case 2:
      return 0;
    case 3: case 4: case 21: case 35: case 51: case 60:
      return 1;
    case 5: case 6: case 7: case 8: case 9: case 22: case 23: case 28: case 30: case 34:
    case 52: case 53: case 54: case 61: case 62: case 63:
      return 2;
    default:
      return 3;
  }
}

// The cut function at every point of a float point array, in parallel.  A linear transform on
// the function is read once as a matrix, so the workers never take the transform's update lock
// per point; any other transform is applied through FunctionValue on the calling thread.
void EvaluateCutScalars(vtkImplicitFunction* function, const float* xyz, vtkIdType numPts,
                        double* out) {
  vtkAbstractTransform* transform = function->GetTransform();
  auto* linear = vtkLinearTransform::SafeDownCast(transform);
  // FunctionValue applies the transform itself, so the raw point is passed here.
  if (transform && !linear) {
    for (vtkIdType i = 0; i < numPts; ++i) {
      double p[3] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
      out[i] = function->FunctionValue(p);
    }
    return;
  }
  // Row-major identity, overwritten only when there is a linear transform. The translation sits in
  // m[3], m[7] and m[11]: with an x translation of 5 and no rotation, a point at x = 1 is
  // evaluated at 1 + 5 = 6.
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (linear) {
    // Bring the transform up to date before its matrix is read; the workers then use only the copy
    // in m.
    linear->Update();
    vtkMatrix4x4::DeepCopy(m, linear->GetMatrix());
  }
  vtkSMPTools::For(0, numPts, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      const double x = xyz[3 * i], y = xyz[3 * i + 1], z = xyz[3 * i + 2];
      double p[3] = {x, y, z};
      if (linear) {
        p[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
        p[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
        p[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
        const double w = m[12] * x + m[13] * y + m[14] * z + m[15];
        // The homogeneous divide is skipped for w = 1, where it changes nothing, and for w = 0,
        // where it would divide by zero.
        if (w != 1.0 && w != 0.0) {
          p[0] /= w;
          p[1] /= w;
          p[2] /= w;
        }
      }
      // EvaluateFunction, unlike FunctionValue, ignores the function's transform, which p already
      // includes; FunctionValue would apply it twice. Several threads call this at once on the
      // same function object, so its evaluation must not write shared state.
      out[i] = function->EvaluateFunction(p);
    }
  });
}

// An explicit single or double precision wins. Otherwise the output follows the input's own
// points, and inputs without a vtkPoints object, such as images, get float.
int OutputPointType(int precision, vtkDataSet* input) {
  if (precision == vtkAlgorithm::DOUBLE_PRECISION) return VTK_DOUBLE;
  if (precision == vtkAlgorithm::SINGLE_PRECISION) return VTK_FLOAT;
  auto* pointSet = vtkPointSet::SafeDownCast(input);
  return pointSet && pointSet->GetPoints() ? pointSet->GetPoints()->GetDataType() : VTK_FLOAT;
}

// The output arrays and point data of one cut, set up the same way on every mesh road.
struct CutOutputs {
  vtkIdType EstimatedSize = 1024;
  vtkNew<vtkPoints> Points;
  vtkNew<vtkCellArray> Verts, Lines, Polys;
  vtkNew<vtkDoubleArray> CutScalars;
  vtkSmartPointer<vtkPointData> InPointData;

  CutOutputs(vtkDataSet* input, vtkPolyData* output, int precision, vtkIdType size,
             bool generateCutScalars)
      : EstimatedSize(size) {
    Points->SetDataType(OutputPointType(precision, input));
    Points->Allocate(size, size);
    Verts->AllocateEstimate(size, 1);
    Lines->AllocateEstimate(size, 2);
    Polys->AllocateEstimate(size, 4);
    // Sized here but filled later by the caller through GetPointer, so the values must all be
    // written before any cell is contoured.
    CutScalars->SetNumberOfValues(input->GetNumberOfPoints());
    CutScalars->SetName("cutScalars");
    InPointData = input->GetPointData();
    if (generateCutScalars) {
      // The scalars are swapped on a shallow copy, since setting them on the input's own point
      // data would change the caller's data set. The copy refers to the same CutScalars array, so
      // values written later are seen through it.
      InPointData = vtkSmartPointer<vtkPointData>::New();
      InPointData->ShallowCopy(input->GetPointData());
      InPointData->SetScalars(CutScalars);
    }
    // Must follow the choice of InPointData: the output arrays are laid out from it, so cutScalars
    // reaches the output only if it is already in place.
    output->GetPointData()->InterpolateAllocate(InPointData, size, size);
    output->GetCellData()->CopyAllocate(input->GetCellData(), size, size);
  }

  // Call once, after the last cell. Empty cell arrays are left off the output, and resetting the
  // locator drops its search data and its hold on the output points, while the output keeps its
  // own reference.
  void Finish(vtkPolyData* output, vtkIncrementalPointLocator* locator) {
    output->SetPoints(Points);
    if (Verts->GetNumberOfCells()) output->SetVerts(Verts);
    if (Lines->GetNumberOfCells()) output->SetLines(Lines);
    if (Polys->GetNumberOfCells()) output->SetPolys(Polys);
    locator->Initialize();
    output->Squeeze();
  }
};

}  // namespace

vtkCutter2::vtkCutter2()
    : SynchronizedTemplates3D(vtkSmartPointer<vtkSynchronizedTemplates3D>::New()),
      SynchronizedTemplatesCutter3D(vtkSmartPointer<vtkSynchronizedTemplatesCutter3D>::New()),
      GridSynchronizedTemplates(vtkSmartPointer<vtkGridSynchronizedTemplates3D>::New()),
      RectilinearSynchronizedTemplates(
          vtkSmartPointer<vtkRectilinearSynchronizedTemplates>::New()),
      ContourValues(vtkContourValues::New()) {
  // A new cutter starts with one contour at value 0, the surface where the function vanishes.
  ContourValues->SetValue(0, 0.0);
}

vtkCutter2::~vtkCutter2() {
  // The setters release the references taken with Register; ContourValues came from New and is
  // held by a raw pointer, so it is deleted by hand.
  SetCutFunction(nullptr);
  SetLocator(nullptr);
  ContourValues->Delete();
}

void vtkCutter2::SetCutFunction(vtkImplicitFunction* function) {
  if (function == CutFunction) return;
  // The new function is registered before the old one is released, so it survives even if the old
  // one held the last other reference to it.
  if (function) function->Register(this);
  if (CutFunction) CutFunction->UnRegister(this);
  CutFunction = function;
  Modified();
}

void vtkCutter2::SetLocator(vtkIncrementalPointLocator* locator) {
  if (locator == Locator) return;
  if (locator) locator->Register(this);
  if (Locator) Locator->UnRegister(this);
  Locator = locator;
  Modified();
}

void vtkCutter2::SetValue(int i, double value) { ContourValues->SetValue(i, value); }
double vtkCutter2::GetValue(int i) { return ContourValues->GetValue(i); }
void vtkCutter2::SetNumberOfContours(int n) { ContourValues->SetNumberOfContours(n); }
int vtkCutter2::GetNumberOfContours() { return ContourValues->GetNumberOfContours(); }

// Includes the contour list and the cut function, so editing a value or moving a plane makes the
// pipeline run the cut again although no setter of this class was called.
vtkMTimeType vtkCutter2::GetMTime() {
  vtkMTimeType time = std::max(Superclass::GetMTime(), ContourValues->GetMTime());
  if (CutFunction) time = std::max(time, CutFunction->GetMTime());
  return time;
}

// Initial allocation size, not a limit: numCells^0.75 per contour, rounded down to a multiple of
// 1024 and at least 1024. For 1,000,000 cells and one contour, 31622 becomes 30 * 1024 = 30720;
// for 100 cells, 31 rounds down to 0 and the result is 1024.
vtkIdType vtkCutter2::EstimatedSize(vtkIdType numCells, int numContours) {
  auto size = static_cast<vtkIdType>(std::pow(static_cast<double>(numCells), 0.75));
  size *= numContours;
  size = size / 1024 * 1024;
  return std::max<vtkIdType>(size, 1024);
}

int vtkCutter2::FillInputPortInformation(int, vtkInformation* info) {
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkDataSet");
  return 1;
}

int vtkCutter2::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputVector,
                                    vtkInformationVector*) {
  vtkInformation* inInfo = inputVector[0]->GetInformationObject(0);
  inInfo->Set(vtkStreamingDemandDrivenPipeline::EXACT_EXTENT(), 1);
  return 1;
}

// Verts, lines and strips are ruled out because CutTriangleMesh uses one index both for the
// polygon and for the cell data. Poly data numbers verts and lines ahead of polygons, so with any
// of them present the two would no longer agree.
bool vtkCutter2::IsFloatTriangleMesh(vtkDataSet* input) {
  auto* mesh = vtkPolyData::SafeDownCast(input);
  if (!mesh || !mesh->GetPoints() || mesh->GetPoints()->GetDataType() != VTK_FLOAT) return false;
  if (mesh->GetNumberOfVerts() || mesh->GetNumberOfLines() || mesh->GetNumberOfStrips()) {
    return false;
  }
  return xTriangleCells(mesh->GetPolys()).IsTriangles();
}

int vtkCutter2::RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                            vtkInformationVector* outputVector) {
  if (!CutFunction) {
    vtkErrorMacro(<< "No cut function specified");
    return 0;
  }
  vtkDataSet* input = vtkDataSet::GetData(inputVector[0], 0);
  vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
  if (!input || !output) return 0;
  // No points or no contour values is a successful run with nothing generated, not an error.
  if (input->GetNumberOfPoints() < 1 || GetNumberOfContours() < 1) return 1;

  if (auto* image = vtkImageData::SafeDownCast(input)) {
    // Images of lower dimension leave this chain and end in CutGeneric, as do flat structured and
    // rectilinear grids.
    if (image->GetDataDimension() == 3) {
      if (GetNumberOfContours() == 1) {
        return CutImageWithOneValue(request, inputVector, outputVector);
      }
      CutStructured(input, output, SynchronizedTemplates3D, true);
      return 1;
    }
  } else if (auto* grid = vtkStructuredGrid::SafeDownCast(input)) {
    // The first visible cell stands for the whole grid, because a blanked cell comes back as an
    // empty cell of dimension 0 and would hide a 3D grid. If every cell is blanked, first reaches
    // the cell count and the grid goes to CutGeneric.
    vtkIdType first = 0;
    if (grid->HasAnyBlankCells()) {
      while (first < grid->GetNumberOfCells() && !grid->IsCellVisible(first)) ++first;
    }
    if (first < grid->GetNumberOfCells() && grid->GetCell(first)->GetCellDimension() == 3) {
      CutStructured(input, output, GridSynchronizedTemplates, false);
      return 1;
    }
  } else if (auto* rectilinear = vtkRectilinearGrid::SafeDownCast(input)) {
    if (rectilinear->GetDataDimension() == 3) {
      CutStructured(input, output, RectilinearSynchronizedTemplates, false);
      return 1;
    }
  }
  if (IsFloatTriangleMesh(input)) {
    CutTriangleMesh(vtkPolyData::SafeDownCast(input), output);
  } else {
    CutGeneric(input, output);
  }
  return 1;
}

// Needs a mesh accepted by IsFloatTriangleMesh: the float array cast, the fixed three points per
// cell and the shared polygon and cell index all depend on it.
void vtkCutter2::CutTriangleMesh(vtkPolyData* input, vtkPolyData* output) {
  const vtkIdType numPts = input->GetNumberOfPoints();
  const vtkIdType numCells = input->GetNumberOfCells();
  const int numContours = GetNumberOfContours();
  CutOutputs out(input, output, OutputPointsPrecision, EstimatedSize(numCells, numContours),
                 GenerateCutScalars != 0);
  // SetLocator takes its own reference, so the default locator outlives the temporary smart
  // pointer and is reused by later runs.
  if (!Locator) SetLocator(vtkSmartPointer<vtkSMPMergePoints>::New());
  // Binds the locator to the output points. It merges coincident points, so neighbouring triangles
  // share the point on their common edge.
  Locator->InitPointInsertion(out.Points, input->GetBounds());

  auto* xyz = static_cast<vtkFloatArray*>(input->GetPoints()->GetData())->GetPointer(0);
  double* scalars = out.CutScalars->GetPointer(0);
  EvaluateCutScalars(CutFunction, xyz, numPts, scalars);

  vtkNew<vtkTriangle> triangle;
  triangle->GetPoints()->SetDataTypeToFloat();
  triangle->GetPoints()->SetNumberOfPoints(3);
  triangle->GetPointIds()->SetNumberOfIds(3);
  vtkNew<vtkDoubleArray> cellScalars;
  cellScalars->SetNumberOfValues(3);
  vtkContourHelper helper(Locator, out.Verts, out.Lines, out.Polys, out.InPointData,
                          input->GetCellData(), output->GetPointData(), output->GetCellData(),
                          static_cast<int>(out.EstimatedSize), GenerateTriangles != 0);

  // This order puts all the output of one value before that of the next; the other branch finishes
  // all values of a cell before going on to the next cell.
  if (SortBy == SortByCell) {
    const xTriangleCells triangles(input->GetPolys());
    for (int v = 0; v < numContours; ++v) {
      const double value = GetValue(v);
      for (vtkIdType c = 0; c < numCells; ++c) {
        const vtkIdType* ids = triangles.Triangle(c);
        // A scalar equal to the value counts as above. At value 0, scalars 0, 1, 2 are all above
        // and the triangle is skipped, while 0, -1, -1 are split and it is contoured.
        const double s0 = scalars[ids[0]], s1 = scalars[ids[1]], s2 = scalars[ids[2]];
        // A triangle wholly on one side gives nothing: skip it without filling the cell.
        if ((s0 >= value) == (s1 >= value) && (s1 >= value) == (s2 >= value)) continue;
        // One scratch triangle is refilled for every hit. It needs the mesh point ids as well as
        // the coordinates, because point data is interpolated by id.
        for (int k = 0; k < 3; ++k) {
          const float* p = xyz + 3 * ids[k];
          triangle->GetPoints()->SetPoint(k, p[0], p[1], p[2]);
          triangle->GetPointIds()->SetId(k, ids[k]);
          cellScalars->SetValue(k, scalars[ids[k]]);
        }
        helper.Contour(triangle, value, cellScalars, c);
      }
    }
  } else {
    vtkNew<vtkGenericCell> cell;
    for (vtkIdType c = 0; c < numCells; ++c) {
      input->GetCell(c, cell);
      for (int k = 0; k < 3; ++k) cellScalars->SetValue(k, scalars[cell->GetPointId(k)]);
      for (int v = 0; v < numContours; ++v) helper.Contour(cell, GetValue(v), cellScalars, c);
    }
  }
  out.Finish(output, Locator);
}

// Works through the vtkDataSet interface alone, so it takes any cell type, at the price of serial
// evaluation and a cell fetch for each cell contoured.
void vtkCutter2::CutGeneric(vtkDataSet* input, vtkPolyData* output) {
  const vtkIdType numPts = input->GetNumberOfPoints();
  const vtkIdType numCells = input->GetNumberOfCells();
  const int numContours = GetNumberOfContours();
  CutOutputs out(input, output, OutputPointsPrecision, EstimatedSize(numCells, numContours),
                 GenerateCutScalars != 0);
  if (!Locator) SetLocator(vtkSmartPointer<vtkSMPMergePoints>::New());
  Locator->InitPointInsertion(out.Points, input->GetBounds());

  double* scalars = out.CutScalars->GetPointer(0);
  for (vtkIdType i = 0; i < numPts; ++i) {
    double p[3];
    input->GetPoint(i, p);
    scalars[i] = CutFunction->FunctionValue(p);
  }

  vtkNew<vtkGenericCell> cell;
  vtkNew<vtkIdList> ids;
  vtkNew<vtkDoubleArray> cellScalars;
  cellScalars->Allocate(512);
  vtkContourHelper helper(Locator, out.Verts, out.Lines, out.Polys, out.InPointData,
                          input->GetCellData(), output->GetPointData(), output->GetCellData(),
                          static_cast<int>(out.EstimatedSize), GenerateTriangles != 0);
  // Gathers a cell's scalars; returns their range.
  auto gather = [&](vtkIdType c, double& lo, double& hi) {
    input->GetCellPoints(c, ids);
    // The inverted start range means a cell without points ends with lo > hi, so no value falls
    // inside it and it is skipped.
    lo = VTK_DOUBLE_MAX;
    hi = -VTK_DOUBLE_MAX;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
      const double s = scalars[ids->GetId(k)];
      lo = std::min(lo, s);
      hi = std::max(hi, s);
    }
  };
  // Fetches the full cell, which costs more than the point ids gather reads, so callers test the
  // range first. The scalars are resized per cell because point counts vary.
  auto contour = [&](vtkIdType c, double value) {
    input->GetCell(c, cell);
    const vtkIdType n = cell->GetNumberOfPoints();
    cellScalars->SetNumberOfValues(n);
    for (vtkIdType k = 0; k < n; ++k) cellScalars->SetValue(k, scalars[cell->GetPointId(k)]);
    helper.Contour(cell, value, cellScalars, c);
  };

  const vtkIdType total = numCells * numContours;
  // Gives at most about 20 progress reports, and the + 1 keeps the modulus above zero for small
  // inputs. With total = 1000, every is 51 and there are 19 reports.
  const vtkIdType every = total / 20 + 1;
  vtkIdType step = 0;
  bool aborted = false;
  auto count = [&]() {
    if (++step % every == 0) {
      UpdateProgress(static_cast<double>(step) / static_cast<double>(total));
      // Abort is polled only together with progress. The loops then stop, and Finish still
      // delivers what was cut so far.
      aborted = GetAbortExecute() != 0;
    }
  };
  if (SortBy == SortByCell) {
    for (int v = 0; v < numContours && !aborted; ++v) {
      const double value = GetValue(v);
      for (vtkIdType c = 0; c < numCells && !aborted; ++c) {
        count();
        double lo, hi;
        gather(c, lo, hi);
        // Both ends are inclusive, so a cell that only touches the value is still handed to the
        // contouring code.
        if (value >= lo && value <= hi) contour(c, value);
      }
    }
  } else {
    // Cells of dimension 1, 2 and 3 normally yield verts, lines and polygons. Poly data numbers
    // its cells in that same order, so passes by rising dimension keep the output cell data in
    // step with the cells. Cells of dimension 0 match no pass.
    for (int dimension = 1; dimension <= 3 && !aborted; ++dimension) {
      for (vtkIdType c = 0; c < numCells && !aborted; ++c) {
        const int type = input->GetCellType(c);
        const int cellDimension = CellTypeDimension(type);
        if (cellDimension < 0) {
          vtkErrorMacro(<< "Unknown cell type " << type);
          continue;
        }
        if (cellDimension != dimension) continue;
        double lo, hi;
        gather(c, lo, hi);
        // One value in range is enough to contour the cell at all values. With a range of 0 to 1
        // and values 0.5 and 3, both are tried, and 3 yields nothing.
        bool inRange = false;
        for (int v = 0; v < numContours; ++v) {
          inRange = inRange || (GetValue(v) >= lo && GetValue(v) <= hi);
        }
        if (!inRange) continue;
        for (int v = 0; v < numContours && !aborted; ++v) {
          contour(c, GetValue(v));
          if (dimension == 3) count();
        }
      }
    }
  }
  out.Finish(output, Locator);
}

// Turns the cut into an ordinary contouring problem: the function values become a point array on a
// copy of the input, and the given filter contours that array at the cut values.
void vtkCutter2::CutStructured(vtkDataSet* input, vtkPolyData* output,
                               vtkPolyDataAlgorithm* contourer, bool copyStructureOnly) {
  const vtkIdType numPts = input->GetNumberOfPoints();
  vtkNew<vtkFloatArray> cutScalars;
  cutScalars->SetName("cutScalars");
  cutScalars->SetNumberOfValues(numPts);
  // Point order is z slowest, x fastest on every structured kind, so point i is index i.
  for (vtkIdType i = 0; i < numPts; ++i) {
    double p[3];
    input->GetPoint(i, p);
    cutScalars->SetValue(i, static_cast<float>(CutFunction->FunctionValue(p)));
  }
  vtkSmartPointer<vtkDataSet> copy;
  // NewInstance returns an object the caller already owns, so TakeReference adopts it without
  // adding a count. The copy shares the input's arrays, yet the array added below stays off the
  // input.
  copy.TakeReference(input->NewInstance());
  copy->ShallowCopy(input);
  // As active scalars the cut values replace the input's own; as a plain added array they leave
  // those active. The filter finds the array by name either way.
  if (GenerateCutScalars) {
    copy->GetPointData()->SetScalars(cutScalars);
  } else {
    copy->GetPointData()->AddArray(cutScalars);
  }
  const int numContours = GetNumberOfContours();
  // A generic lambda, because these setters are called on three different filter classes and not
  // through their common base.
  auto configure = [&](auto* filter) {
    filter->SetInputData(copy);
    filter->SetInputArrayToProcess(0, 0, 0, vtkDataObject::FIELD_ASSOCIATION_POINTS,
                                   "cutScalars");
    // The filter is kept between runs, so the count is set first to drop values left from an
    // earlier, longer list.
    filter->SetNumberOfContours(numContours);
    for (int v = 0; v < numContours; ++v) filter->SetValue(v, GetValue(v));
    filter->ComputeScalarsOff();
    filter->ComputeNormalsOff();
    filter->SetGenerateTriangles(GenerateTriangles);
  };
  if (auto* images = vtkSynchronizedTemplates3D::SafeDownCast(contourer)) {
    configure(images);
  } else if (auto* grids = vtkGridSynchronizedTemplates3D::SafeDownCast(contourer)) {
    configure(grids);
    grids->SetDebug(GetDebug());
    grids->SetOutputPointsPrecision(OutputPointsPrecision);
  } else if (auto* rectilinear = vtkRectilinearSynchronizedTemplates::SafeDownCast(contourer)) {
    configure(rectilinear);
  }
  contourer->Update();
  vtkPolyData* result = contourer->GetOutput();
  // Copying the structure and passing point and cell data leaves out the result's field data,
  // which ShallowCopy would bring along.
  if (copyStructureOnly) {
    output->CopyStructure(result);
    output->GetPointData()->PassData(result->GetPointData());
    output->GetCellData()->PassData(result->GetCellData());
  } else {
    output->ShallowCopy(result);
  }
  // Detaches the copy, so the long-lived filter does not keep the input's arrays in memory until
  // the next run.
  contourer->SetInputData(nullptr);
}

// The cutter evaluates the function itself, so no scalar array or copy of the image is made here.
// RequestData calls this only with exactly one contour, which is why value 0 alone is passed on.
int vtkCutter2::CutImageWithOneValue(vtkInformation*, vtkInformationVector** inputVector,
                                     vtkInformationVector* outputVector) {
  vtkDataSet* input = vtkDataSet::GetData(inputVector[0], 0);
  vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
  vtkSynchronizedTemplatesCutter3D* cutter = SynchronizedTemplatesCutter3D;
  cutter->SetCutFunction(CutFunction);
  cutter->SetValue(0, GetValue(0));
  cutter->SetGenerateTriangles(GenerateTriangles);
  cutter->SetInputData(input);
  cutter->Update();
  // The result is shared with the output before the cutter is detached. Clearing the input and
  // function afterwards drops the cutter's references to both, and the output keeps its own hold
  // on the arrays.
  output->ShallowCopy(cutter->GetOutput());
  cutter->SetInputData(nullptr);
  cutter->SetCutFunction(nullptr);
  return 1;
}

void vtkCutter2::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Cut Function: " << CutFunction << "\n";
  os << indent << "Sort By: " << (SortBy == SortByValue ? "SortByValue" : "SortByCell") << "\n";
  if (Locator) {
    os << indent << "Locator: " << Locator << "\n";
  } else {
    os << indent << "Locator: (none)\n";
  }
  ContourValues->PrintSelf(os, indent.GetNextIndent());
  os << indent << "Generate Cut Scalars: " << (GenerateCutScalars ? "On\n" : "Off\n");
  os << indent << "Precision of the output points: " << OutputPointsPrecision << "\n";
}
