#pragma once
// vl::vtkSphereTree: one bounding sphere per cell of a triangle mesh, and in parallel the cells
// whose sphere touches a plane.  The plane cutter keeps one per input mesh and asks it for the
// triangles worth contouring.  A build can also group the cells into a uniform grid with one
// sphere per grid cell (BuildHierarchy, on by default); the plane query reads only the cell
// spheres.
//
// VTK 9.1 ships a class of the same name, so ours lives in namespace vl and its header carries
// another file name: an include of <vtkSphereTree.h> keeps finding VTK's.

#include <vtkDoubleArray.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

class vtkDataSet;

namespace vl {

// Base of the hierarchies a sphere tree can hold.
class vtkSphereTreeHierarchy {
 public:
  virtual ~vtkSphereTreeHierarchy() = default;
};

// A uniform grid over the sphere bounds: the mesh cells of grid cell g are CellMap entries
// Offsets[g] .. Offsets[g + 1] - 1, and GridSpheres holds the bounding sphere of each grid cell.
class vtkUnstructuredHierarchy : public vtkSphereTreeHierarchy {
 public:
  vtkIdType NumCells = 0;
  int Dims[3] = {1, 1, 1};
  double Bounds[6] = {0, 0, 0, 0, 0, 0};
  double Spacing[3] = {0, 0, 0};
  vtkIdType GridSize = 0;
  std::vector<vtkIdType> Offsets;
  std::vector<vtkIdType> CellMap;
  std::vector<double> GridSpheres;
};

class vtkSphereTree : public vtkObject {
 public:
  static vtkSphereTree* New();
  vtkTypeMacro(vtkSphereTree, vtkObject)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  virtual void SetDataSet(vtkDataSet* dataSet);
  virtual vtkDataSet* GetDataSet() { return DataSet; }
  vtkSetMacro(BuildHierarchy, bool)
  vtkGetMacro(BuildHierarchy, bool)
  vtkBooleanMacro(BuildHierarchy, bool)
  vtkSetClampMacro(Resolution, int, 2, 10)
  vtkGetMacro(Resolution, int)
  vtkSetClampMacro(MaximumNumberOfLevels, int, 1, 20)
  vtkGetMacro(MaximumNumberOfLevels, int)
  vtkGetMacro(NumberOfLevels, int)

  // Sets the data set and brings the spheres (and the hierarchy) up to date; returns at once
  // when nothing changed since the last build.
  void Build(vtkDataSet* dataSet);
  void Build() { Build(DataSet); }

  // One byte per cell (1: its sphere touches the plane), owned by the tree and valid until the
  // next build; the number selected goes to numSelected.  Null without a data set.
  const unsigned char* SelectPlane(const double origin[3], const double normal[3],
                                   vtkIdType& numSelected);

  // Per cell: centre x, y, z and radius; null before the first build.
  vtkDoubleArray* GetSpheres() { return Spheres; }
  double GetMeanRadius() const { return MeanRadius; }
  const double* GetSphereBounds() const { return SphereBounds; }
  const vtkUnstructuredHierarchy* GetHierarchy() const {
    return dynamic_cast<const vtkUnstructuredHierarchy*>(Hierarchy.get());
  }
  vtkMTimeType GetBuildTime() const { return BuildTime.GetMTime(); }

 protected:
  vtkSphereTree() = default;
  ~vtkSphereTree() override;

 private:
  vtkSphereTree(const vtkSphereTree&) = delete;
  void operator=(const vtkSphereTree&) = delete;

  void ComputeSpheres(bool withBounds);
  void BuildGridHierarchy();

  vtkDataSet* DataSet = nullptr;
  std::vector<unsigned char> Selected;
  int Resolution = 3;
  int MaximumNumberOfLevels = 10;
  int NumberOfLevels = 0;
  bool BuildHierarchy = true;
  vtkSmartPointer<vtkDoubleArray> Spheres;
  std::unique_ptr<vtkSphereTreeHierarchy> Hierarchy;
  double MeanRadius = 0.0;
  double SphereBounds[6] = {0, 0, 0, 0, 0, 0};
  vtkTimeStamp BuildTime;
};

}  // namespace vl
