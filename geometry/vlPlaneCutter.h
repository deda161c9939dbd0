#pragma once
// vl::vtkPlaneCutter: cuts a data set, or every leaf of a composite data set, with one plane
// into line segments, for the redraws of the 2D views.  A triangle mesh is cut in parallel: a
// sphere tree per input leaf (kept between runs) preselects the triangles near the plane, and
// each thread contours its share into a polygonal piece of its own; the pieces form a
// vtkMultiPieceDataSet (block 0 of the output for a data set input, the leaf's place for a
// composite input).  Images go to VTK's flying-edges plane cutter; other data sets are refused.
//
// A transform on the plane moves the plane once, before the cut: its origin is transformed and
// its normal transformed at the origin, and that one plane serves the preselection, the point
// signs and the cut itself.
//
// VTK 9.1 ships a class of the same name, so ours lives in namespace vl and its header carries
// another file name: an include of <vtkPlaneCutter.h> keeps finding VTK's.

#include "vlSphereTree.h"

#include <vtkDataSetAlgorithm.h>
#include <vtkSmartPointer.h>

#include <unordered_map>
#include <vector>

class vtkCellArray;
class vtkMultiPieceDataSet;
class vtkPlane;

namespace vl {

class vtkPlaneCutter : public vtkDataSetAlgorithm {
 public:
  static vtkPlaneCutter* New();
  vtkTypeMacro(vtkPlaneCutter, vtkDataSetAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  virtual void SetPlane(vtkPlane* plane);
  virtual vtkPlane* GetPlane() { return Plane; }
  vtkSetMacro(ComputeNormals, bool)
  vtkGetMacro(ComputeNormals, bool)
  vtkBooleanMacro(ComputeNormals, bool)
  vtkSetMacro(InterpolateAttributes, bool)
  vtkGetMacro(InterpolateAttributes, bool)
  vtkBooleanMacro(InterpolateAttributes, bool)
  vtkSetMacro(UseSphereTree, bool)
  vtkGetMacro(UseSphereTree, bool)
  vtkBooleanMacro(UseSphereTree, bool)
  vtkSetMacro(BuildHierarchy, bool)
  vtkGetMacro(BuildHierarchy, bool)
  vtkBooleanMacro(BuildHierarchy, bool)
  // While on, an update produces nothing and fails (a view that is not shown); the output keeps
  // the last cut.
  vtkSetMacro(SuspendExecution, bool)
  vtkGetMacro(SuspendExecution, bool)
  // While on, a tree already built for the same input is used as it is (during an edit).
  vtkSetMacro(FreezeSphereTrees, bool)
  vtkGetMacro(FreezeSphereTrees, bool)

  // Cuts one data set with the given tree (or none) into output; 1 on success.
  virtual int ExecuteDataSet(vtkDataSet* input, vtkSphereTree* tree,
                             vtkMultiPieceDataSet* output);

  // Releases every cached sphere tree.
  void ClearSphereTrees() {
    SphereTrees.clear();
    Grouped.clear();
  }
  size_t GetNumberOfSphereTrees() const { return SphereTrees.size(); }
  vtkSphereTree* GetSphereTree(size_t i) const {
    return i < SphereTrees.size() ? SphereTrees[i].Get() : nullptr;
  }

  vtkMTimeType GetMTime() override;
  vtkTypeBool ProcessRequest(vtkInformation* request, vtkInformationVector** inputVector,
                             vtkInformationVector* outputVector) override;

 protected:
  vtkPlaneCutter();
  ~vtkPlaneCutter() override = default;

  int FillInputPortInformation(int port, vtkInformation* info) override;
  int FillOutputPortInformation(int port, vtkInformation* info) override;
  int RequestDataObject(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestUpdateExtent(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

 private:
  vtkPlaneCutter(const vtkPlaneCutter&) = delete;
  void operator=(const vtkPlaneCutter&) = delete;

  // Spheres around groups of consecutive cells of a tree, each holding its cells' spheres: the
  // cut loop skips a group the plane misses without reading its cell spheres.  Neighbouring
  // cell ids mostly lie near each other in a mesh, so most groups are small.
  struct GroupedSpheres {
    vtkSmartPointer<vtkDoubleArray> Source;  // the tree's spheres they were made from
    vtkMTimeType SourceTime = 0;
    std::vector<double> Groups;  // x, y, z, r per group
  };

  vtkSphereTree* TreeAt(size_t i);
  // The group spheres of tree (made again when its spheres changed); null when the tree holds
  // no sphere per cell of a mesh of numCells cells.
  const GroupedSpheres* GroupedSpheresOf(vtkSphereTree* tree, vtkIdType numCells);
  int CutImage(vtkDataSet* input, const double origin[3], const double normal[3],
               vtkMultiPieceDataSet* output);
  void CutMesh(vtkPolyData* input, vtkSphereTree* tree, const double origin[3],
               const double normal[3], vtkMultiPieceDataSet* output);

  vtkSmartPointer<vtkPlane> Plane;
  bool ComputeNormals = false;
  bool InterpolateAttributes = true;
  bool UseSphereTree = true;
  bool BuildHierarchy = true;
  bool SuspendExecution = false;
  bool FreezeSphereTrees = false;
  std::vector<vtkSmartPointer<vtkSphereTree>> SphereTrees;
  std::unordered_map<const vtkSphereTree*, GroupedSpheres> Grouped;
  // The last answer to "float triangles only?", with what it was computed from.
  struct {
    vtkCellArray* Cells = nullptr;
    vtkMTimeType Time = 0;
    vtkMTimeType PointsTime = 0;
    bool FloatTriangles = false;
  } TriangleCheck;
};

}  // namespace vl
