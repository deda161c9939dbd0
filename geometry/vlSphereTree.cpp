/*
 * Encloses each cell of a data set in a sphere and marks, for a given plane, the cells whose
 * sphere reaches it. Build compares time stamps and, when the spheres are out of date, fills
 * Spheres in a parallel pass, four doubles per cell in cell order. With BuildHierarchy on, the
 * mean radius and bounds from that pass then size a uniform grid that groups the cells.
 * SelectPlane reads the finished spheres and builds nothing, so Build has to come first. Its
 * answer lives in the Selected buffer, which the next query overwrites, so queries on one tree
 * must not overlap.
 */
#include "vlSphereTree.h"

#include "xTriangleCells.h"

#include <vtkDataSet.h>
#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPThreadLocal.h>
#include <vtkSMPTools.h>
#include <vtkSphere.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vl {

vtkStandardNewMacro(vtkSphereTree);

namespace {

// Start value for running bounds: minima begin at +kHuge and maxima at -kHuge, so the first sphere
// replaces both.
constexpr double kHuge = 1.0e299;

// The triangles and float points of a CAD mesh, when the data set is one; the spheres of any
// other data set come from its cell bounds.
struct FloatTriangles {
  const float* Points = nullptr;
  const vtkIdType* Triangles = nullptr;
  // The triangles' reader, which keeps 32-bit ids widened while the spheres are built.
  xTriangleCells Cells{nullptr};

  // Any early return leaves both pointers null, which sends the sphere pass to GetCellBounds. The
  // pointers are borrowed, so the mesh must outlive this object.
  explicit FloatTriangles(vtkDataSet* dataSet) {
    auto* mesh = vtkPolyData::SafeDownCast(dataSet);
    if (!mesh || !mesh->GetPoints() || mesh->GetPoints()->GetDataType() != VTK_FLOAT) return;
    // vtkPolyData numbers vertices and lines before polygons. Only when every cell is a polygon
    // does cell c start at Triangles[3 * c]; one vertex cell would shift all the ids by one.
    if (mesh->GetNumberOfCells() != mesh->GetNumberOfPolys()) return;
    xTriangleCells cells(mesh->GetPolys());
    if (!cells.IsTriangles()) return;
    // Moved into the member before Data() is asked for, so that the ids Triangles points to belong
    // to a reader that lives as long as this object.
    Cells = std::move(cells);
    Points = static_cast<vtkFloatArray*>(mesh->GetPoints()->GetData())->GetPointer(0);
    Triangles = Cells.Data();
  }
  bool Valid() const { return Points && Triangles; }
};

// The spheres of a range of cells: box centre, half the box diagonal; per thread the bounds of
// the spheres and the running mean radius.
struct DataSetSpheres {
  struct Accumulator {
    double Mean = 0;
    vtkIdType Count = 0;
    double Bounds[6] = {kHuge, -kHuge, kHuge, -kHuge, kHuge, -kHuge};
  };
  vtkDataSet* DataSet;
  FloatTriangles Mesh;
  double* Spheres;
  bool WithBounds;
  vtkSMPThreadLocal<Accumulator> Local;
  double MeanRadius = 1.0;
  double Bounds[6] = {kHuge, -kHuge, kHuge, -kHuge, kHuge, -kHuge};

  DataSetSpheres(vtkDataSet* dataSet, double* spheres, bool withBounds)
      : DataSet(dataSet), Mesh(dataSet), Spheres(spheres), WithBounds(withBounds) {}

  // vtkSMPTools runs this once per thread before its first range, and Reduce once after the last.
  void Initialize() { Local.Local() = Accumulator(); }

  void operator()(vtkIdType begin, vtkIdType end) {
    Accumulator& acc = Local.Local();
    for (vtkIdType c = begin; c < end; ++c) {
      double box[6];
      if (Mesh.Valid()) {
        const vtkIdType* ids = Mesh.Triangles + 3 * c;
        for (int axis = 0; axis < 3; ++axis) {
          const double a = Mesh.Points[3 * ids[0] + axis];
          const double b = Mesh.Points[3 * ids[1] + axis];
          const double d = Mesh.Points[3 * ids[2] + axis];
          box[2 * axis] = std::min({a, b, d});
          box[2 * axis + 1] = std::max({a, b, d});
        }
      } else {
        DataSet->GetCellBounds(c, box);
      }
      // Each cell writes only its own four doubles, so the threads need no lock. A box of 0..2,
      // 0..4, 0..4 gives centre (1, 2, 2) and radius sqrt(1 + 4 + 4) = 3, which reaches the box
      // corners and so holds the whole triangle.
      double* s = Spheres + 4 * c;
      double r2 = 0;
      for (int axis = 0; axis < 3; ++axis) {
        s[axis] = (box[2 * axis] + box[2 * axis + 1]) * 0.5;
        const double half = box[2 * axis + 1] - s[axis];
        r2 += half * half;
      }
      s[3] = std::sqrt(r2);
      if (!WithBounds) continue;
      for (int axis = 0; axis < 3; ++axis) {
        acc.Bounds[2 * axis] = std::min(acc.Bounds[2 * axis], s[axis] - s[3]);
        acc.Bounds[2 * axis + 1] = std::max(acc.Bounds[2 * axis + 1], s[axis] + s[3]);
      }
      ++acc.Count;
      // Running mean, without a growing sum: radii 1, 3, 5 give 1, 2, 3 in turn.
      acc.Mean += (s[3] - acc.Mean) / static_cast<double>(acc.Count);
    }
  }

  // The mean of the threads' means (each over its own cells) and the union of their bounds.
  void Reduce() {
    double sum = 0;
    int threads = 0;
    for (const Accumulator& acc : Local) {
      sum += acc.Mean;
      ++threads;
      for (int axis = 0; axis < 3; ++axis) {
        Bounds[2 * axis] = std::min(Bounds[2 * axis], acc.Bounds[2 * axis]);
        Bounds[2 * axis + 1] = std::max(Bounds[2 * axis + 1], acc.Bounds[2 * axis + 1]);
      }
    }
    // Threads weigh equally whatever their cell counts: radii 1, 1, 1 on one thread and 5 on
    // another give 3. The value can therefore vary with how the cells were shared out; here it
    // only sets the width of the grid cells.
    MeanRadius = threads ? sum / threads : 1.0;
  }
};

// Marks the cells whose sphere reaches the plane; counts them per thread.
struct DefaultPlaneSelect {
  const double* Spheres;
  unsigned char* Selected;
  double Origin[3];
  double Normal[3];
  vtkSMPThreadLocal<vtkIdType> Count;
  vtkIdType Total = 0;

  DefaultPlaneSelect(const double* spheres, unsigned char* selected, const double origin[3],
                     const double normal[3])
      : Spheres(spheres), Selected(selected) {
    std::copy(origin, origin + 3, Origin);
    std::copy(normal, normal + 3, Normal);
    // A unit normal makes the dot product below a distance that can be compared with a radius.
    // With (0, 0, 2), a sphere of radius 1 at height 0.8 would measure 1.6 and be missed. A zero
    // normal stays zero, so every distance is 0 and every sphere counts as touching.
    if (vtkMath::Norm(Normal) > 0.0) vtkMath::Normalize(Normal);
  }

  void Initialize() { Count.Local() = 0; }
  void operator()(vtkIdType begin, vtkIdType end) {
    // Locals only inside the loop: the byte stores could alias any member, which would keep
    // the compiler from vectorising it.
    const double* spheres = Spheres;
    unsigned char* selected = Selected;
    const double ox = Origin[0], oy = Origin[1], oz = Origin[2];
    const double nx = Normal[0], ny = Normal[1], nz = Normal[2];
    vtkIdType count = 0;
    for (vtkIdType c = begin; c < end; ++c) {
      const double* s = spheres + 4 * c;
      const double d = (s[0] - ox) * nx + (s[1] - oy) * ny + (s[2] - oz) * nz;
      // A tangent sphere counts: at distance 3, radius 3 is selected and radius 2.9 is not. A
      // selected cell need not cross the plane itself, since its sphere is larger than the cell.
      const bool touches = s[3] >= std::abs(d);
      selected[c] = touches ? 1 : 0;
      count += touches;
    }
    // Added, not assigned, because one thread may be given several ranges.
    Count.Local() += count;
  }
  void Reduce() {
    for (vtkIdType count : Count) Total += count;
  }
};

}  // namespace

vtkSphereTree::~vtkSphereTree() { SetDataSet(nullptr); }

void vtkSphereTree::SetDataSet(vtkDataSet* dataSet) {
  if (dataSet == DataSet) return;
  // The new data set is registered before the old one is released. Passing the same pointer
  // returns above without Modified(), which lets Build recognise an unchanged input.
  if (dataSet) dataSet->Register(this);
  if (DataSet) DataSet->UnRegister(this);
  DataSet = dataSet;
  Modified();
}

void vtkSphereTree::Build(vtkDataSet* dataSet) {
  SetDataSet(dataSet);
  if (!DataSet) return;
  const vtkMTimeType built = BuildTime.GetMTime();
  // Setters that change a value also raise GetMTime(), so switching BuildHierarchy on recomputes
  // the spheres too; the grid needs the bounds that pass gathers only on request. With no
  // hierarchy held, Build goes on past the next line but still reuses current spheres.
  const bool current = built > GetMTime() && built > DataSet->GetMTime();
  if (Spheres && Hierarchy && current) return;
  if (!(Spheres && current)) {
    Spheres = vtkSmartPointer<vtkDoubleArray>::New();
    Spheres->SetNumberOfComponents(4);
    Spheres->SetNumberOfTuples(DataSet->GetNumberOfCells());
    Selected.assign(static_cast<size_t>(DataSet->GetNumberOfCells()), 0);
    ComputeSpheres(BuildHierarchy);
    BuildTime.Modified();
  }
  if (BuildHierarchy) {
    BuildGridHierarchy();
    BuildTime.Modified();
  }
  BuildTime.Modified();
}

void vtkSphereTree::ComputeSpheres(bool withBounds) {
  const vtkIdType numCells = DataSet->GetNumberOfCells();
  // An empty data set leaves here, before cell 0 is asked for its bounds.
  if (numCells < 1 || numCells < Spheres->GetNumberOfTuples()) return;
  DataSetSpheres spheres(DataSet, Spheres->GetPointer(0), withBounds);
  if (!spheres.Mesh.Valid()) {
    // Makes the cell structures exist before the workers read them.  A mesh of float triangles
    // is read from its arrays and left as it is: other threads may be cutting it too.
    double first[6];
    DataSet->GetCellBounds(0, first);
  }
  vtkSMPTools::For(0, numCells, spheres);
  // Without bounds the functor still holds its start values, and copying them would put plus and
  // minus kHuge into SphereBounds.
  if (withBounds) {
    MeanRadius = spheres.MeanRadius;
    std::copy(spheres.Bounds, spheres.Bounds + 6, SphereBounds);
  }
}

void vtkSphereTree::BuildGridHierarchy() {
  const vtkIdType numCells = DataSet->GetNumberOfCells();
  // A mean radius of zero, as when every cell is a single point, would make the grid width h zero
  // and the division by it meaningless.
  if (MeanRadius <= 0.0 || numCells < 1) {
    Hierarchy.reset();
    return;
  }
  NumberOfLevels = 2;
  for (int axis = 0; axis < 3; ++axis) {
    if (SphereBounds[2 * axis + 1] <= SphereBounds[2 * axis]) {
      vtkWarningMacro(<< "Invalid bounds, cannot compute tree hierarchy");
      return;
    }
  }
  auto grid = std::make_unique<vtkUnstructuredHierarchy>();
  grid->NumCells = numCells;
  std::copy(SphereBounds, SphereBounds + 6, grid->Bounds);
  // Grid cells are about Resolution mean radii wide. With Resolution 3, mean radius 1 and a width
  // of 10, 10 / 3 truncates to 3 cells, each 3.33 wide; an axis shorter than h gets one cell.
  const double h = Resolution * MeanRadius;
  for (int axis = 0; axis < 3; ++axis) {
    const double width = SphereBounds[2 * axis + 1] - SphereBounds[2 * axis];
    grid->Dims[axis] = std::max(1, static_cast<int>(width / h));
    grid->Spacing[axis] = width / grid->Dims[axis];
  }
  const int* n = grid->Dims;
  // Widened before multiplying, as the product of three int dimensions can exceed an int.
  grid->GridSize = static_cast<vtkIdType>(n[0]) * n[1] * n[2];
  std::vector<vtkIdType> counts(static_cast<size_t>(grid->GridSize), 0);
  std::vector<vtkIdType> locations(static_cast<size_t>(numCells));
  const double* s = Spheres->GetPointer(0);
  for (vtkIdType c = 0; c < numCells; ++c) {
    vtkIdType index[3];
    for (int axis = 0; axis < 3; ++axis) {
      const double lo = SphereBounds[2 * axis], hi = SphereBounds[2 * axis + 1];
      const auto i = static_cast<vtkIdType>((s[4 * c + axis] - lo) * n[axis] / (hi - lo));
      // A centre exactly on the upper bound would get index n: for bounds 0..10 and 3 cells, 5
      // gives 1 and 10 gives 3, which is clamped to 2.
      index[axis] = std::min<vtkIdType>(std::max<vtkIdType>(i, 0), n[axis] - 1);
    }
    // x runs fastest: with 3 x 2 x 2 cells, index (1, 1, 1) becomes 1 + 3 + 6 = 10.
    const vtkIdType g = index[0] + index[1] * n[0] + index[2] * n[0] * n[1];
    locations[c] = g;
    ++counts[g];
  }
  // Running sums with one extra entry at the end: counts 2, 0, 3 give offsets 0, 2, 2, 5. Equal
  // neighbours mean an empty grid cell.
  grid->Offsets.assign(static_cast<size_t>(grid->GridSize) + 1, 0);
  for (vtkIdType g = 0; g < grid->GridSize; ++g) {
    grid->Offsets[g + 1] = grid->Offsets[g] + counts[g];
  }
  grid->CellMap.assign(static_cast<size_t>(numCells), 0);
  for (vtkIdType c = 0; c < numCells; ++c) {
    const vtkIdType g = locations[c];
    // Each group fills from its back, with counts[g] as the places still free: if cells 4 and 7
    // share a group at offset 0, 4 goes to slot 1 and 7 to slot 0.
    grid->CellMap[grid->Offsets[g] + counts[g] - 1] = c;
    --counts[g];
  }
  grid->GridSpheres.assign(4 * static_cast<size_t>(grid->GridSize), 0.0);
  std::vector<double*> members;
  for (vtkIdType g = 0; g < grid->GridSize; ++g) {
    members.clear();
    for (vtkIdType k = grid->Offsets[g]; k < grid->Offsets[g + 1]; ++k) {
      // GetPointer counts values, not tuples, hence the factor 4.
      members.push_back(Spheres->GetPointer(4 * grid->CellMap[k]));
    }
    double* out = grid->GridSpheres.data() + 4 * g;
    // An empty group keeps its zeros, which look like a point sphere at the origin; only the
    // offsets tell that it is empty.
    if (members.size() == 1) {
      std::copy(members[0], members[0] + 4, out);
    } else if (!members.empty()) {
      vtkSphere::ComputeBoundingSphere(members.data(), static_cast<vtkIdType>(members.size()),
                                       out, nullptr);
    }
  }
  Hierarchy = std::move(grid);
}

const unsigned char* vtkSphereTree::SelectPlane(const double origin[3], const double normal[3],
                                                vtkIdType& numSelected) {
  // numSelected is not written on this path, so the returned pointer has to be checked first.
  if (!DataSet || !Spheres) return nullptr;
  // The data set may have changed its cell count since the build. The smaller count keeps the loop
  // inside both arrays, and cells without a sphere are reported as not selected.
  const vtkIdType numCells =
      std::min<vtkIdType>(DataSet->GetNumberOfCells(), Spheres->GetNumberOfTuples());
  // Every byte the loop reaches is written; only cells beyond the spheres need clearing.
  if (Selected.size() != static_cast<size_t>(DataSet->GetNumberOfCells())) {
    Selected.assign(static_cast<size_t>(DataSet->GetNumberOfCells()), 0);
  } else {
    std::fill(Selected.begin() + numCells, Selected.end(), 0);
  }
  DefaultPlaneSelect select(Spheres->GetPointer(0), Selected.data(), origin, normal);
  vtkSMPTools::For(0, numCells, select);
  numSelected = select.Total;
  return Selected.data();
}

void vtkSphereTree::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Resolution: " << Resolution << "\n";
  os << indent << "Number Of Levels: " << NumberOfLevels << "\n";
  os << indent << "Maximum Number Of Levels: " << MaximumNumberOfLevels << "\n";
  os << indent << "Build Hierarchy: " << (BuildHierarchy ? "On" : "Off") << "\n";
}

}  // namespace vl
