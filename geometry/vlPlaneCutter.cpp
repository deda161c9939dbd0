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

#include <algorithm>
#include <array>
#include <cmath>

namespace vl {

vtkStandardNewMacro(vtkPlaneCutter);

namespace {

// Cells per group of the cut loop's plane selection.
constexpr vtkIdType kSphereGroup = 64;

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
  vtkSmartPointer<vtkGenericCell> Cell;
  std::vector<vtkIdType> Selected;  // the cells of a range the plane selection keeps
  // Cell data of the new vertices, lines and polygons, joined in that order at the end.
  std::array<vtkSmartPointer<vtkCellData>, 3> CellData;
};

// Contours the candidate cells of a range at the plane; a candidate is a cell the tree selected
// or, without a tree, one whose points do not all lie strictly on one side.
struct PolyDataFunctor {
  vtkPolyData* Input;
  // The tree's cell spheres (x, y, z, r per cell) and the spheres around each group of
  // kSphereGroup consecutive cells; both null without a tree.
  const double* Spheres;
  const double* GroupSpheres;
  std::vector<vtkIdType> HitGroups;
  std::vector<signed char> PointSigns;
  double Origin[3];
  double Normal[3];
  bool Interpolate;
  vtkIdType EstimatedSize;
  // Set for a mesh of float triangles, read straight from its arrays.
  const float* Points = nullptr;
  const vtkIdType* Triangles = nullptr;
  // The triangles' reader, which keeps 32-bit ids widened while the workers cut.
  xTriangleCells Cells{nullptr};
  vtkSMPThreadLocal<ThreadPiece> Local;

  PolyDataFunctor(vtkPolyData* input, const double* spheres, const double* groupSpheres,
                  const double origin[3], const double normal[3], bool interpolate,
                  bool floatTriangles)
      : Input(input), Spheres(spheres), GroupSpheres(spheres ? groupSpheres : nullptr),
        Interpolate(interpolate) {
    std::copy(origin, origin + 3, Origin);
    std::copy(normal, normal + 3, Normal);
    const vtkIdType numCells = input->GetNumberOfCells();
    EstimatedSize = std::max<vtkIdType>(
        static_cast<vtkIdType>(std::sqrt(static_cast<double>(numCells))) / 1024 * 1024, 1024);
    if (floatTriangles) {
      Points = static_cast<vtkFloatArray*>(input->GetPoints()->GetData())->GetPointer(0);
      Cells = xTriangleCells(input->GetPolys());
      Triangles = Cells.Data();
    }
    if (!Spheres) {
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
    vtkNew<vtkPoints> points;
    points->SetDataType(VTK_FLOAT);
    points->Allocate(EstimatedSize, EstimatedSize);
    t.Output->SetPoints(points);
    t.Verts = vtkSmartPointer<vtkCellArray>::New();
    t.Lines = vtkSmartPointer<vtkCellArray>::New();
    t.Polys = vtkSmartPointer<vtkCellArray>::New();
    for (vtkCellArray* cells : {t.Verts.Get(), t.Lines.Get(), t.Polys.Get()}) {
      cells->AllocateEstimate(EstimatedSize, 2);
    }
    t.Output->SetVerts(t.Verts);
    t.Output->SetLines(t.Lines);
    t.Output->SetPolys(t.Polys);
    // Float triangles are cut straight into the points (CutTriangle); other cells contour
    // themselves through a locator that never merges.
    if (!Triangles) {
      t.Locator = vtkSmartPointer<vtkNonMergingPointLocator>::New();
      const double everywhere[6] = {-1.0e38, 1.0e38, -1.0e38, 1.0e38, -1.0e38, 1.0e38};
      // The locator's bucket table is never searched: size it for the thread's points, not for
      // the whole input.
      t.Locator->InitPointInsertion(points, everywhere, EstimatedSize);
      t.CellScalars = vtkSmartPointer<vtkDoubleArray>::New();
      t.CellScalars->Allocate(512, 1000);
      t.Cell = vtkSmartPointer<vtkGenericCell>::New();
    }
    if (Interpolate) {
      t.Output->GetPointData()->InterpolateAllocate(Input->GetPointData(), EstimatedSize);
      t.Output->GetCellData()->CopyAllocate(Input->GetCellData(), EstimatedSize);
      for (auto& set : t.CellData) {
        set = vtkSmartPointer<vtkCellData>::New();
        set->CopyAllocate(t.Output->GetCellData(), 0, 1000);
      }
    }
  }

  // Without a tree: whether the cell's points do not all lie strictly on one side.
  bool Candidate(const vtkIdType* ids, vtkIdType n) const {
    int positive = 0, negative = 0;
    for (vtkIdType k = 0; k < n; ++k) {
      const signed char s = PointSigns[ids[k]];
      if (s == 0) return true;
      (s > 0 ? positive : negative) = 1;
    }
    return positive && negative;
  }

  // The groups whose sphere the plane passes through, in order.
  void FindHitGroups() {
    const vtkIdType numGroups = (Input->GetNumberOfCells() + kSphereGroup - 1) / kSphereGroup;
    // A group sphere holds its cell spheres exactly; the allowance keeps rounding in the two
    // distances from dropping a group whose cell sphere just touches the plane.
    const double origin = std::abs(Origin[0]) + std::abs(Origin[1]) + std::abs(Origin[2]);
    HitGroups.clear();
    for (vtkIdType g = 0; g < numGroups; ++g) {
      const double* sphere = GroupSpheres + 4 * g;
      const double d = (sphere[0] - Origin[0]) * Normal[0] + (sphere[1] - Origin[1]) * Normal[1] +
                       (sphere[2] - Origin[2]) * Normal[2];
      const double allowance = 1e-9 * (std::abs(sphere[0]) + std::abs(sphere[1]) +
                                       std::abs(sphere[2]) + sphere[3] + origin);
      if (sphere[3] + allowance >= std::abs(d)) HitGroups.push_back(g);
    }
  }

  // Whether the plane passes through the sphere (x, y, z, r): the sphere tree's plane test.
  bool Touches(const double* sphere) const {
    const double d = (sphere[0] - Origin[0]) * Normal[0] + (sphere[1] - Origin[1]) * Normal[1] +
                     (sphere[2] - Origin[2]) * Normal[2];
    return sphere[3] >= std::abs(d);
  }

  void operator()(vtkIdType begin, vtkIdType end) {
    ThreadPiece& t = Local.Local();
    vtkPointData* outPd = Interpolate ? t.Output->GetPointData() : nullptr;
    if (!Spheres) {  // the range runs over the cells; their point signs decide
      for (vtkIdType c = begin; c < end; ++c) CutCell(t, c, true, outPd);
      return;
    }
    // The tree's plane selection, made here among the groups whose sphere the plane passes
    // through (the range runs over HitGroups); the cell spheres of the other groups are never
    // read.
    const vtkIdType numCells = Input->GetNumberOfCells();
    std::vector<vtkIdType>& selected = t.Selected;
    selected.clear();
    for (vtkIdType i = begin; i < end; ++i) {
      const vtkIdType first = HitGroups[static_cast<size_t>(i)] * kSphereGroup;
      const vtkIdType last = std::min(numCells, first + kSphereGroup);
      for (vtkIdType c = first; c < last; ++c) {
        if (Touches(Spheres + 4 * c)) selected.push_back(c);
      }
    }
    const size_t count = selected.size();
    for (size_t k = 0; k < count; ++k) {
      if (Triangles) {
        // The corners of the selected triangles lie anywhere in the point array: their
        // connectivity and then their points are asked for some cells ahead, so that the
        // waits for memory overlap instead of following one another.
        if (k + 16 < count) __builtin_prefetch(Triangles + 3 * selected[k + 16]);
        if (k + 8 < count) {
          const vtkIdType* ahead = Triangles + 3 * selected[k + 8];
          for (int j = 0; j < 3; ++j) __builtin_prefetch(Points + 3 * ahead[j]);
        }
      }
      CutCell(t, selected[k], false, outPd);
    }
  }

  // Contours float triangle c (corner ids ids) at the plane straight from the mesh's arrays,
  // with the rules of vtkTriangle::Contour: a corner at or above the plane counts as inside; on
  // a crossed edge the cut point is interpolated from the corner with the smaller value
  // towards the larger; the segment runs in the orientation of VTK's triangle case table; every
  // cut point is a new point (the thread's locator never merges), with the point data
  // interpolated along the edge and the cell data copied from c.
  void CutTriangle(ThreadPiece& t, vtkIdType c, const vtkIdType* ids, vtkPointData* outPd) {
    double x[3][3], value[3];
    int index = 0;
    for (int k = 0; k < 3; ++k) {
      const float* p = Points + 3 * ids[k];
      for (int j = 0; j < 3; ++j) x[k][j] = p[j];
      value[k] = Distance(x[k]);
      if (value[k] >= 0.0) index |= 1 << k;
    }
    // The two crossed edges of each case, in segment order; edge e runs from corner e to e + 1.
    static constexpr int kCaseEdges[8][2] = {{-1, -1}, {0, 2}, {1, 0}, {1, 2},
                                             {2, 1},   {0, 1}, {2, 0}, {-1, -1}};
    const int* edges = kCaseEdges[index];
    if (edges[0] < 0) return;
    vtkIdType pts[2];
    for (int i = 0; i < 2; ++i) {
      int e1 = edges[i], e2 = (edges[i] + 1) % 3;
      double delta = value[e2] - value[e1];
      if (!(delta > 0)) {
        std::swap(e1, e2);
        delta = -delta;
      }
      const double along = delta == 0.0 ? 0.0 : (0.0 - value[e1]) / delta;
      const double point[3] = {x[e1][0] + along * (x[e2][0] - x[e1][0]),
                               x[e1][1] + along * (x[e2][1] - x[e1][1]),
                               x[e1][2] + along * (x[e2][2] - x[e1][2])};
      pts[i] = t.Output->GetPoints()->InsertNextPoint(point);
      if (outPd) outPd->InterpolateEdge(Input->GetPointData(), pts[i], ids[e1], ids[e2], along);
    }
    const vtkIdType line = t.Verts->GetNumberOfCells() + t.Lines->InsertNextCell(2, pts);
    if (Interpolate) t.CellData[1]->CopyData(Input->GetCellData(), c, line);
  }

  // Contours cell c; with checkSigns only when its points do not all lie strictly on one side.
  void CutCell(ThreadPiece& t, vtkIdType c, bool checkSigns, vtkPointData* outPd) {
    if (Triangles) {
      const vtkIdType* ids = Triangles + 3 * c;
      if (!checkSigns || Candidate(ids, 3)) CutTriangle(t, c, ids, outPd);
      return;
    }
    Input->GetCell(c, t.Cell);
    const vtkIdType n = t.Cell->GetNumberOfPoints();
    if (checkSigns && !Candidate(t.Cell->GetPointIds()->GetPointer(0), n)) return;
    t.CellScalars->SetNumberOfValues(n);
    for (vtkIdType k = 0; k < n; ++k) {
      double x[3];
      t.Cell->GetPoints()->GetPoint(k, x);
      t.CellScalars->SetValue(k, Distance(x));
    }
    const int dimension = t.Cell->GetCellDimension();
    vtkCellData* outCd = Interpolate ? t.CellData[dimension <= 1 ? 0 : dimension - 1] : nullptr;
    t.Cell->Contour(0.0, t.CellScalars, t.Locator, t.Verts, t.Lines, t.Polys,
                    Input->GetPointData(), outPd, Input->GetCellData(), c, outCd);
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

const vtkPlaneCutter::GroupedSpheres* vtkPlaneCutter::GroupedSpheresOf(vtkSphereTree* tree,
                                                                        vtkIdType numCells) {
  vtkDoubleArray* source = tree->GetSpheres();
  if (!source || source->GetNumberOfTuples() != numCells || source->GetNumberOfComponents() != 4) {
    Grouped.erase(tree);
    return nullptr;
  }
  GroupedSpheres& grouped = Grouped[tree];
  if (grouped.Source == source && grouped.SourceTime == source->GetMTime()) return &grouped;
  grouped.Source = source;
  grouped.SourceTime = source->GetMTime();
  const vtkIdType numGroups = (numCells + kSphereGroup - 1) / kSphereGroup;
  grouped.Groups.resize(static_cast<size_t>(4 * numGroups));
  const double* cells = source->GetPointer(0);
  double* groups = grouped.Groups.data();
  // Each group's sphere: centred in the box around its cell spheres, and reaching the far side
  // of every one of them, so that it holds them all.
  vtkSMPTools::For(0, numGroups, [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType g = begin; g < end; ++g) {
      const vtkIdType first = g * kSphereGroup;
      const vtkIdType last = std::min(numCells, first + kSphereGroup);
      double box[6] = {VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX,
                       -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX};
      for (vtkIdType c = first; c < last; ++c) {
        const double* sphere = cells + 4 * c;
        for (int k = 0; k < 3; ++k) {
          box[2 * k] = std::min(box[2 * k], sphere[k] - sphere[3]);
          box[2 * k + 1] = std::max(box[2 * k + 1], sphere[k] + sphere[3]);
        }
      }
      double* group = groups + 4 * g;
      for (int k = 0; k < 3; ++k) group[k] = 0.5 * (box[2 * k] + box[2 * k + 1]);
      double radius = 0.0;
      for (vtkIdType c = first; c < last; ++c) {
        const double* sphere = cells + 4 * c;
        radius = std::max(radius, std::sqrt(vtkMath::Distance2BetweenPoints(sphere, group)) +
                                      sphere[3]);
      }
      group[3] = radius;
      // A group holding a cell without a usable sphere (NaN) is always searched.
      if (!(group[3] >= 0.0) || !std::isfinite(group[3])) group[3] = VTK_DOUBLE_MAX;
    }
  });
  return &grouped;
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
  const GroupedSpheres* grouped = nullptr;
  if (tree) {
    const bool built = tree->GetDataSet() == input && tree->GetSpheres() &&
                       tree->GetSpheres()->GetNumberOfTuples() == input->GetNumberOfCells();
    if (!(FreezeSphereTrees && built)) {
      tree->SetBuildHierarchy(BuildHierarchy);
      tree->Build(input);
    }
    // The cut loop makes the tree's plane selection itself (the same test on the same spheres
    // as SelectPlane), skipping the groups of cells the plane cannot reach.
    grouped = GroupedSpheresOf(tree, input->GetNumberOfCells());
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
  PolyDataFunctor cut(input, grouped ? grouped->Source->GetPointer(0) : nullptr,
                      grouped ? grouped->Groups.data() : nullptr, origin, normal,
                      InterpolateAttributes, TriangleCheck.FloatTriangles);
  if (grouped) {
    cut.FindHitGroups();
    const auto hits = static_cast<vtkIdType>(cut.HitGroups.size());
    // A few ranges per thread: the selected cells cluster, so the ranges differ in work.
    const vtkIdType tasks = 4 * std::max(1, vtkSMPTools::GetEstimatedNumberOfThreads());
    vtkSMPTools::For(0, hits, std::max<vtkIdType>(1, (hits + tasks - 1) / tasks), cut);
  } else {
    vtkSMPTools::For(0, input->GetNumberOfCells(), cut);
  }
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
