#pragma once
// vl::vtkCollisionDetectionFilter: where two triangle meshes, each placed by its own matrix,
// touch or cross.  Box trees (vtkOBBTree) over both meshes are built on every run and walked
// together; the cells of every pair of overlapping leaves are tested against each other, each
// cell as the triangles it covers (a polygon or quad triangulated, a strip as its triangles;
// vertices and lines never touch), and a contact names the two cells.
// Outputs 0 and 1 are the two inputs with a field array "ContactCells" (entry k of both arrays
// are the cells of contact k) and, on request, cell colours by contact; output 2 holds the
// contacts in input 0's world coordinates: a line per contact (mode 0, all contacts) or a vertex
// (mode 1, first contact only; mode 2, every contact with one point).
//
// VTK 9.1 ships a class of the same name, so ours lives in namespace vl and its header carries
// another file name: an include of <vtkCollisionDetectionFilter.h> keeps finding VTK's.

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkIdTypeArray;
class vtkLinearTransform;
class vtkMatrix4x4;
class vtkOBBNode;
class vtkOBBTree;
class xCellTriangles;

namespace vl {

class vtkCollisionDetectionFilter : public vtkPolyDataAlgorithm {
 public:
  enum CollisionModes { VTK_ALL_CONTACTS = 0, VTK_FIRST_CONTACT = 1, VTK_HALF_CONTACTS = 2 };

  static vtkCollisionDetectionFilter* New();
  vtkTypeMacro(vtkCollisionDetectionFilter, vtkPolyDataAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkSetClampMacro(CollisionMode, int, VTK_ALL_CONTACTS, VTK_HALF_CONTACTS)
  vtkGetMacro(CollisionMode, int)
  vtkSetMacro(BoxTolerance, float)
  vtkGetMacro(BoxTolerance, float)
  virtual double SetCellTolerance(double tolerance);
  vtkGetMacro(CellTolerance, float)
  vtkSetMacro(GenerateScalars, int)
  vtkGetMacro(GenerateScalars, int)
  vtkBooleanMacro(GenerateScalars, int)
  vtkGetMacro(NumberOfBoxTests, int)
  vtkSetMacro(NumberOfCellsPerNode, int)
  vtkGetMacro(NumberOfCellsPerNode, int)
  vtkSetClampMacro(Opacity, float, 0.0f, 1.0f)
  vtkGetMacro(Opacity, float)

  // Mesh of input 0 or 1; any other index is refused with an error.
  void SetInput(int index, vtkPolyData* mesh);
  // Placement of input 0 or 1 (kept and followed when it changes later); other indices refused.
  void SetMatrix(int index, vtkMatrix4x4* matrix);
  vtkMatrix4x4* GetMatrix(int index) const;
  // The "ContactCells" array of output 0 or 1 after a run; null for other indices.
  vtkIdTypeArray* GetContactCells(int index);
  // The number of contacts of the last run.
  vtkIdType GetNumberOfContacts();

  vtkMTimeType GetMTime() override;

  // Whether polygons p (n points, bounds bp) and q (m points, bounds bq) meet; up to two contact
  // points go to x1 and x2.  Mode 0 needs two contact points, modes 1 and 2 one.
  // With collinearEdgesTouch, the coplanar step also counts two collinear edges that share a
  // part, at the start of the shared part on p's edge.
  static bool IntersectPolygonWithPolygon(int n, double* p, double bp[6], int m, double* q,
                                          double bq[6], double tolerance, double x1[3],
                                          double x2[3], int mode,
                                          bool collinearEdgesTouch = false);

 protected:
  vtkCollisionDetectionFilter();
  ~vtkCollisionDetectionFilter() override;

  int FillInputPortInformation(int port, vtkInformation* info) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  // The two trees a run walks, on input 0 and input 1.  This class builds its own two on every
  // run (automatic level, NumberOfCellsPerNode, BoxTolerance).  A subclass may hand in trees its
  // caller keeps instead; false ends the run without contacts.
  virtual bool PrepareTrees(vtkPolyData* input0, vtkPolyData* input1, vtkOBBTree*& tree0,
                            vtkOBBTree*& tree1);

  // Whether the coplanar step of the triangle test counts collinear edges that share a part.
  bool CollinearEdgesTouch = false;

 private:
  vtkCollisionDetectionFilter(const vtkCollisionDetectionFilter&) = delete;
  void operator=(const vtkCollisionDetectionFilter&) = delete;

  static int ContactCallback(vtkOBBNode* nodeA, vtkOBBNode* nodeB, vtkMatrix4x4* bToA,
                             void* filter);
  void ColourCells(vtkPolyData* input, vtkPolyData* output, vtkIdTypeArray* cells);

  vtkSmartPointer<vtkOBBTree> Tree0, Tree1;
  vtkSmartPointer<vtkLinearTransform> Transform[2];
  vtkSmartPointer<vtkMatrix4x4> Matrix[2];
  int NumberOfBoxTests = 0;
  int NumberOfCellsPerNode = 2;
  int GenerateScalars = 0;
  float BoxTolerance = 0.0f;
  float CellTolerance = 0.0f;
  float Opacity = 1.0f;
  int CollisionMode = VTK_ALL_CONTACTS;

  // Set for the duration of one run: the inputs' triangles and the outputs the contact callback
  // writes.
  xCellTriangles* RunTriangles[2] = {nullptr, nullptr};
  std::vector<double> RunCellA;  // the contact callback's triangles of one cell of input 0
  vtkIdTypeArray* RunContacts[2] = {nullptr, nullptr};
  vtkPolyData* RunContactOutput = nullptr;
};

}  // namespace vl
