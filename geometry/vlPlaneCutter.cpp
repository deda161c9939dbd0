#include "vlPlaneCutter.h"

#include "xTriangleCells.h"

#include <vtkAbstractTransform.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCompositeDataIterator.h>
#include <vtkCompositeDataSet.h>
#include <vtkDataObject.h>
#include <vtkDoubleArray.h>
#include <vtkElevationFilter.h>
#include <vtkFieldData.h>
#include <vtkFlyingEdgesPlaneCutter.h>
#include <vtkFloatArray.h>
#include <vtkGenericCell.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkMultiPieceDataSet.h>
#include <vtkNonMergingPointLocator.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPThreadLocal.h>
#include <vtkSMPTools.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vl {

vtkStandardNewMacro(vtkPlaneCutter);

namespace {

// Sets the output to one empty polygonal piece per thread the parallel loops may use.
void ResetPieces(vtkMultiPieceDataSet* output) {
  const int threads = std::max(1, vtkSMPTools::GetEstimatedNumberOfThreads());
  output->Initialize();
  output->SetNumberOfPieces(static_cast<unsigned int>(threads));
  for (int i = 0; i < threads; ++i) {
    output->SetPiece(static_cast<unsigned int>(i), vtkSmartPointer<vtkPolyData>::New());
  }
}

// Everything one thread writes into: its own piece, locator, arrays and cell.
struct ThreadPiece {
  vtkSmartPointer<vtkPolyData> Output;
  vtkSmartPointer<vtkNonMergingPointLocator> Locator;
  vtkSmartPointer<vtkCellArray> Verts, Lines, Polys;
  vtkSmartPointer<vtkDoubleArray> CellScalars;
  vtkSmartPointer<vtkTriangle> Triangle;
  vtkSmartPointer<vtkGenericCell> Cell;
  // Cell data of the new vertices, lines and polygons, joined in that order at the end.
  std::array<vtkSmartPointer<vtkCellData>, 3> CellData;
};

// Contours the candidate cells of a range at the plane; a candidate is a cell the tree selected
// or, without a tree, one whose points do not all lie strictly on one side.
struct PolyDataFunctor {
  vtkPolyData* Input;
  const unsigned char* Selection;
  std::vector<signed char> PointSigns;
  double Origin[3];
  double Normal[3];
  bool Interpolate;
  vtkIdType EstimatedSize;
  // Set for a mesh of float triangles, read straight from its arrays.
  const float* Points = nullptr;
  const vtkIdType* Triangles = nullptr;
  vtkSMPThreadLocal<ThreadPiece> Local;

  PolyDataFunctor(vtkPolyData* input, const unsigned char* selection, const double origin[3],
                  const double normal[3], bool interpolate, bool floatTriangles)
      : Input(input), Selection(selection), Interpolate(interpolate) {
    std::copy(origin, origin + 3, Origin);
    std::copy(normal, normal + 3, Normal);
    const vtkIdType numCells = input->GetNumberOfCells();
    EstimatedSize = std::max<vtkIdType>(
        static_cast<vtkIdType>(std::sqrt(static_cast<double>(numCells))) / 1024 * 1024, 1024);
    if (floatTriangles) {
      Points = static_cast<vtkFloatArray*>(input->GetPoints()->GetData())->GetPointer(0);
      Triangles = xTriangleCells(input->GetPolys()).Data();
    }
    if (!Selection) {
      const vtkIdType numPts = input->GetNumberOfPoints();
      PointSigns.resize(static_cast<size_t>(numPts));
      for (vtkIdType i = 0; i < numPts; ++i) {
        double x[3];
        input->GetPoint(i, x);
        const double d = Distance(x);
        PointSigns[i] = static_cast<signed char>(d > 0 ? 1 : (d < 0 ? -1 : 0));
      }
    }
    // Makes the cell structures exist before the workers read them.
    if (!Triangles && numCells > 0) input->GetCellType(0);
  }

  double Distance(const double x[3]) const {
    return (x[0] - Origin[0]) * Normal[0] + (x[1] - Origin[1]) * Normal[1] +
           (x[2] - Origin[2]) * Normal[2];
  }

  void Initialize() {
    ThreadPiece& t = Local.Local();
    t.Output = vtkSmartPointer<vtkPolyData>::New();
    t.Locator = vtkSmartPointer<vtkNonMergingPointLocator>::New();
    vtkNew<vtkPoints> points;
    points->SetDataType(VTK_FLOAT);
    points->Allocate(EstimatedSize, EstimatedSize);
    t.Output->SetPoints(points);
    const double everywhere[6] = {-1.0e38, 1.0e38, -1.0e38, 1.0e38, -1.0e38, 1.0e38};
    // The locator never merges, so its bucket table is never searched: size it for the
    // thread's points, not for the whole input.
    t.Locator->InitPointInsertion(points, everywhere, EstimatedSize);
    t.Verts = vtkSmartPointer<vtkCellArray>::New();
    t.Lines = vtkSmartPointer<vtkCellArray>::New();
    t.Polys = vtkSmartPointer<vtkCellArray>::New();
    for (vtkCellArray* cells : {t.Verts.Get(), t.Lines.Get(), t.Polys.Get()}) {
      cells->AllocateEstimate(EstimatedSize, 2);
    }
    t.Output->SetVerts(t.Verts);
    t.Output->SetLines(t.Lines);
    t.Output->SetPolys(t.Polys);
    t.CellScalars = vtkSmartPointer<vtkDoubleArray>::New();
    t.CellScalars->Allocate(512, 1000);
    t.Triangle = vtkSmartPointer<vtkTriangle>::New();
    t.Triangle->GetPoints()->SetDataTypeToFloat();
    t.Triangle->GetPoints()->SetNumberOfPoints(3);
    t.Triangle->GetPointIds()->SetNumberOfIds(3);
    t.Cell = vtkSmartPointer<vtkGenericCell>::New();
    if (Interpolate) {
      t.Output->GetPointData()->InterpolateAllocate(Input->GetPointData(), EstimatedSize);
      t.Output->GetCellData()->CopyAllocate(Input->GetCellData(), EstimatedSize);
      for (auto& set : t.CellData) {
        set = vtkSmartPointer<vtkCellData>::New();
        set->CopyAllocate(t.Output->GetCellData(), 0, 1000);
      }
    }
  }

  bool Candidate(vtkIdType c, const vtkIdType* ids, vtkIdType n) const {
    if (Selection) return Selection[c] != 0;
    int positive = 0, negative = 0;
    for (vtkIdType k = 0; k < n; ++k) {
      const signed char s = PointSigns[ids[k]];
      if (s == 0) return true;
      (s > 0 ? positive : negative) = 1;
    }
    return positive && negative;
  }

  void operator()(vtkIdType begin, vtkIdType end) {
    ThreadPiece& t = Local.Local();
    vtkPointData* outPd = Interpolate ? t.Output->GetPointData() : nullptr;
    for (vtkIdType c = begin; c < end; ++c) {
      if (Selection) {  // jump to the next selected cell: few are, near the plane
        const void* next = std::memchr(Selection + c, 1, static_cast<size_t>(end - c));
        if (!next) break;
        c = static_cast<const unsigned char*>(next) - Selection;
      }
      vtkCell* cell = nullptr;
      if (Triangles) {
        const vtkIdType* ids = Triangles + 3 * c;
        if (!Candidate(c, ids, 3)) continue;
        t.CellScalars->SetNumberOfValues(3);
        for (int k = 0; k < 3; ++k) {
          const float* p = Points + 3 * ids[k];
          const double x[3] = {p[0], p[1], p[2]};
          t.Triangle->GetPoints()->SetPoint(k, x);
          t.Triangle->GetPointIds()->SetId(k, ids[k]);
          t.CellScalars->SetValue(k, Distance(x));
        }
        cell = t.Triangle;
      } else {
        Input->GetCell(c, t.Cell);
        const vtkIdType n = t.Cell->GetNumberOfPoints();
        if (!Candidate(c, t.Cell->GetPointIds()->GetPointer(0), n)) continue;
        t.CellScalars->SetNumberOfValues(n);
        for (vtkIdType k = 0; k < n; ++k) {
          double x[3];
          t.Cell->GetPoints()->GetPoint(k, x);
          t.CellScalars->SetValue(k, Distance(x));
        }
        cell = t.Cell;
      }
      const int dimension = cell->GetCellDimension();
      vtkCellData* outCd = Interpolate ? t.CellData[dimension <= 1 ? 0 : dimension - 1] : nullptr;
      cell->Contour(0.0, t.CellScalars, t.Locator, t.Verts, t.Lines, t.Polys,
                    Input->GetPointData(), outPd, Input->GetCellData(), c, outCd);
    }
  }

  void Reduce() {}

  // Hands the thread pieces to the output, in the order the threads first ran.
  void Collect(vtkMultiPieceDataSet* output) {
    vtkFieldData* fields = output->GetFieldData();
    for (int a = fields->GetNumberOfArrays() - 1; a >= 0; --a) fields->RemoveArray(a);
    unsigned int piece = 0;
    for (ThreadPiece& t : Local) {
      t.Output->GetFieldData()->PassData(Input->GetFieldData());
      if (Interpolate) {
        vtkCellData* cd = t.Output->GetCellData();
        vtkIdType total = 0;
        for (const auto& set : t.CellData) total += set->GetNumberOfTuples();
        cd->CopyAllocate(t.CellData[1], total);
        vtkIdType next = 0;
        for (const auto& set : t.CellData) {
          for (vtkIdType i = 0; i < set->GetNumberOfTuples(); ++i) cd->CopyData(set, i, next++);
        }
      }
      if (piece < output->GetNumberOfPieces()) output->SetPiece(piece, t.Output);
      ++piece;
    }
  }
};

}  // namespace

vtkPlaneCutter::vtkPlaneCutter() : Plane(vtkSmartPointer<vtkPlane>::New()) {}

void vtkPlaneCutter::SetPlane(vtkPlane* plane) {
  if (plane == Plane) return;
  Plane = plane;
  Modified();
}

vtkMTimeType vtkPlaneCutter::GetMTime() {
  vtkMTimeType time = Superclass::GetMTime();
  return Plane ? std::max(time, Plane->GetMTime()) : time;
}

vtkTypeBool vtkPlaneCutter::ProcessRequest(vtkInformation* request,
                                           vtkInformationVector** inputVector,
                                           vtkInformationVector* outputVector) {
  if (request->Has(vtkDemandDrivenPipeline::REQUEST_DATA_OBJECT())) {
    return RequestDataObject(request, inputVector, outputVector);
  }
  // The pipeline empties every output it expects to be generated before the data request, so a
  // suspended cutter marks its output as not generated: the view keeps showing the last cut.
  if (SuspendExecution && request->Has(vtkDemandDrivenPipeline::REQUEST_DATA_NOT_GENERATED())) {
    for (int i = 0; i < outputVector->GetNumberOfInformationObjects(); ++i) {
      outputVector->GetInformationObject(i)->Set(vtkDemandDrivenPipeline::DATA_NOT_GENERATED(), 1);
    }
    return 1;
  }
  return Superclass::ProcessRequest(request, inputVector, outputVector);
}

int vtkPlaneCutter::FillInputPortInformation(int, vtkInformation* info) {
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkDataObject");
  return 1;
}

int vtkPlaneCutter::FillOutputPortInformation(int, vtkInformation* info) {
  info->Set(vtkDataObject::DATA_TYPE_NAME(), "vtkMultiBlockDataSet");
  return 1;
}

int vtkPlaneCutter::RequestDataObject(vtkInformation*, vtkInformationVector**,
                                      vtkInformationVector* outputVector) {
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  if (!vtkMultiBlockDataSet::SafeDownCast(outInfo->Get(vtkDataObject::DATA_OBJECT()))) {
    outInfo->Set(vtkDataObject::DATA_OBJECT(), vtkSmartPointer<vtkMultiBlockDataSet>::New());
  }
  return 1;
}

int vtkPlaneCutter::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputVector,
                                        vtkInformationVector*) {
  inputVector[0]->GetInformationObject(0)->Set(vtkStreamingDemandDrivenPipeline::EXACT_EXTENT(),
                                               1);
  return 1;
}

vtkSphereTree* vtkPlaneCutter::TreeAt(size_t i) {
  while (SphereTrees.size() <= i) SphereTrees.push_back(vtkSmartPointer<vtkSphereTree>::New());
  return SphereTrees[i];
}

int vtkPlaneCutter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                vtkInformationVector* outputVector) {
  if (SuspendExecution) return 0;
  vtkDataObject* input = vtkDataObject::GetData(inputVector[0], 0);
  auto* output = vtkMultiBlockDataSet::GetData(outputVector, 0);
  if (!output) return 0;
  if (auto* dataSet = vtkDataSet::SafeDownCast(input)) {
    vtkNew<vtkMultiPieceDataSet> pieces;
    output->SetBlock(0, pieces);
    return ExecuteDataSet(dataSet, UseSphereTree ? TreeAt(0) : nullptr, pieces);
  }
  if (auto* composite = vtkCompositeDataSet::SafeDownCast(input)) {
    output->CopyStructure(composite);
    vtkSmartPointer<vtkCompositeDataIterator> leaf;
    leaf.TakeReference(composite->NewIterator());
    leaf->SkipEmptyNodesOn();
    int result = 0;
    size_t k = 0;
    for (leaf->InitTraversal(); !leaf->IsDoneWithTraversal(); leaf->GoToNextItem(), ++k) {
      vtkNew<vtkMultiPieceDataSet> pieces;
      result += ExecuteDataSet(vtkDataSet::SafeDownCast(leaf->GetCurrentDataObject()),
                               UseSphereTree ? TreeAt(k) : nullptr, pieces);
      output->SetDataSet(leaf, pieces);
    }
    return result;
  }
  vtkErrorMacro(<< "Unrecognized input type :" << (input ? input->GetClassName() : "(none)"));
  return 0;
}

int vtkPlaneCutter::ExecuteDataSet(vtkDataSet* input, vtkSphereTree* tree,
                                   vtkMultiPieceDataSet* output) {
  if (!Plane || !output) return 0;
  if (!input || input->GetNumberOfCells() < 1 || input->GetNumberOfPoints() < 1) {
    ResetPieces(output);
    return 1;
  }
  double origin[3], normal[3];
  Plane->GetOrigin(origin);
  Plane->GetNormal(normal);
  if (vtkMath::Norm(normal) > 0.0) vtkMath::Normalize(normal);
  if (vtkAbstractTransform* transform = Plane->GetTransform()) {
    double moved[3];
    transform->TransformNormalAtPoint(origin, normal, moved);
    std::copy(moved, moved + 3, normal);
    if (vtkMath::Norm(normal) > 0.0) vtkMath::Normalize(normal);
    transform->TransformPoint(origin, moved);
    std::copy(moved, moved + 3, origin);
  }
  if (input->GetDataObjectType() == VTK_IMAGE_DATA) {
    return CutImage(input, origin, normal, output);
  }
  ResetPieces(output);
  auto* mesh = vtkPolyData::SafeDownCast(input);
  if (!mesh || input->GetDataObjectType() != VTK_POLY_DATA) {
    vtkErrorMacro(<< "Unsupported Dataset type");
    return 0;
  }
  CutMesh(mesh, tree, origin, normal, output);
  if (ComputeNormals) {
    for (unsigned int i = 0; i < output->GetNumberOfPieces(); ++i) {
      auto* piece = vtkPolyData::SafeDownCast(output->GetPiece(i));
      if (!piece) continue;
      vtkNew<vtkFloatArray> normals;
      normals->SetName("Normals");
      normals->SetNumberOfComponents(3);
      normals->SetNumberOfTuples(piece->GetNumberOfPoints());
      for (vtkIdType p = 0; p < piece->GetNumberOfPoints(); ++p) normals->SetTuple(p, normal);
      piece->GetPointData()->RemoveArray("Normals");
      piece->GetPointData()->AddArray(normals);
    }
  }
  return 1;
}

void vtkPlaneCutter::CutMesh(vtkPolyData* input, vtkSphereTree* tree, const double origin[3],
                             const double normal[3], vtkMultiPieceDataSet* output) {
  const unsigned char* selection = nullptr;
  if (tree) {
    const bool built = tree->GetDataSet() == input && tree->GetSpheres() &&
                       tree->GetSpheres()->GetNumberOfTuples() == input->GetNumberOfCells();
    if (!(FreezeSphereTrees && built)) {
      tree->SetBuildHierarchy(BuildHierarchy);
      tree->Build(input);
    }
    vtkIdType selected = 0;
    selection = tree->SelectPlane(origin, normal, selected);
  }
  // Whether the mesh holds only float triangles, checked once per change of its cells.
  vtkCellArray* polys = input->GetPolys();
  if (polys != TriangleCheck.Cells || polys->GetMTime() != TriangleCheck.Time ||
      input->GetPoints()->GetMTime() != TriangleCheck.PointsTime) {
    TriangleCheck.Cells = polys;
    TriangleCheck.Time = polys->GetMTime();
    TriangleCheck.PointsTime = input->GetPoints()->GetMTime();
    TriangleCheck.FloatTriangles = input->GetPoints()->GetDataType() == VTK_FLOAT &&
                                   input->GetNumberOfCells() == input->GetNumberOfPolys() &&
                                   xTriangleCells(polys).IsTriangles();
    TriangleCheck.Time = polys->GetMTime();  // the adapter may have widened the ids
  }
  PolyDataFunctor cut(input, selection, origin, normal, InterpolateAttributes,
                      TriangleCheck.FloatTriangles);
  vtkSMPTools::For(0, input->GetNumberOfCells(), cut);
  cut.Collect(output);
}

int vtkPlaneCutter::CutImage(vtkDataSet* input, const double origin[3], const double normal[3],
                             vtkMultiPieceDataSet* output) {
  vtkSmartPointer<vtkDataSet> image = input;
  const bool elevation = input->GetPointData()->GetScalars() == nullptr;
  if (elevation) {
    vtkNew<vtkElevationFilter> filter;
    filter->SetInputData(input);
    filter->Update();
    image = filter->GetOutput();
  }
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(origin[0], origin[1], origin[2]);
  plane->SetNormal(normal[0], normal[1], normal[2]);
  vtkNew<vtkFlyingEdgesPlaneCutter> cutter;
  cutter->SetInputData(image);
  cutter->SetPlane(plane);
  cutter->SetComputeNormals(ComputeNormals);
  cutter->SetInterpolateAttributes(InterpolateAttributes);
  cutter->Update();
  auto result = vtkSmartPointer<vtkPolyData>::New();
  result->ShallowCopy(cutter->GetOutput());
  if (elevation) {
    result->GetPointData()->RemoveArray("Elevation");
  } else if (!InterpolateAttributes && result->GetPointData()->GetScalars()) {
    result->GetPointData()->RemoveArray(result->GetPointData()->GetScalars()->GetName());
  }
  output->Initialize();
  output->SetNumberOfPieces(1);
  output->SetPiece(0, result);
  return 1;
}

void vtkPlaneCutter::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Plane: " << Plane.Get() << "\n";
  os << indent << "Compute Normals: " << (ComputeNormals ? "On" : "Off") << "\n";
  os << indent << "Interpolate Attributes: " << (InterpolateAttributes ? "On" : "Off") << "\n";
}

}  // namespace vl
