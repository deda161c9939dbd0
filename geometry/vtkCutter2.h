#pragma once
// vtkCutter2: cuts a data set with an implicit function at one or more contour values; the
// output holds line segments where surfaces are cut and polygons where volumes are cut.
//
// A polygonal mesh of single-precision triangles (every caller's CAD mesh) takes a fast road:
// the cut function is evaluated for all points in parallel straight from the point array and,
// in the default order, the triangles are contoured from the flat connectivity through one
// reused triangle, without asking the data set for each cell.  Any other mesh (double points,
// vertices, lines, strips or larger polygons) and unstructured grids take the generic road; 3D
// images and structured or rectilinear grids are handed to VTK's synchronized-templates filters.
// Every road evaluates the function through FunctionValue, so a transform set on the function
// is applied.  Output points are merged through a vtkSMPMergePoints locator unless one is set.

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

class vtkContourValues;
class vtkDataSet;
class vtkGridSynchronizedTemplates3D;
class vtkImplicitFunction;
class vtkIncrementalPointLocator;
class vtkPolyData;
class vtkRectilinearSynchronizedTemplates;
class vtkSynchronizedTemplates3D;
class vtkSynchronizedTemplatesCutter3D;

class vtkCutter2 : public vtkPolyDataAlgorithm {
 public:
  enum { SortByValue = 0, SortByCell = 1 };

  static vtkCutter2* New();
  vtkTypeMacro(vtkCutter2, vtkPolyDataAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  virtual void SetCutFunction(vtkImplicitFunction* function);
  vtkGetObjectMacro(CutFunction, vtkImplicitFunction)

  vtkSetMacro(GenerateCutScalars, vtkTypeBool)
  vtkGetMacro(GenerateCutScalars, vtkTypeBool)
  vtkBooleanMacro(GenerateCutScalars, vtkTypeBool)
  vtkSetMacro(GenerateTriangles, vtkTypeBool)
  vtkGetMacro(GenerateTriangles, vtkTypeBool)
  vtkBooleanMacro(GenerateTriangles, vtkTypeBool)

  vtkGetObjectMacro(Locator, vtkIncrementalPointLocator)
  // Replaces the point locator (null: a vtkSMPMergePoints is made by the next cut).
  void SetLocator(vtkIncrementalPointLocator* locator);

  vtkSetClampMacro(SortBy, int, SortByValue, SortByCell)
  vtkGetMacro(SortBy, int)
  vtkSetClampMacro(OutputPointsPrecision, int, SINGLE_PRECISION, DEFAULT_PRECISION)
  vtkGetMacro(OutputPointsPrecision, int)

  // Contour values (one value, 0, by default).
  void SetValue(int i, double value);
  double GetValue(int i);
  void SetNumberOfContours(int n);
  int GetNumberOfContours();
  vtkContourValues* GetContourValues() { return ContourValues; }

  vtkMTimeType GetMTime() override;

  // Initial room of the output arrays for a mesh of numCells cells cut at numContours values.
  static vtkIdType EstimatedSize(vtkIdType numCells, int numContours);

 protected:
  vtkCutter2();
  ~vtkCutter2() override;

  int FillInputPortInformation(int port, vtkInformation* info) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestUpdateExtent(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

 private:
  vtkCutter2(const vtkCutter2&) = delete;
  void operator=(const vtkCutter2&) = delete;

  // True for a vtkPolyData whose cells are all triangles in its polygon list, points in float.
  static bool IsFloatTriangleMesh(vtkDataSet* input);
  void CutTriangleMesh(vtkPolyData* input, vtkPolyData* output);
  void CutGeneric(vtkDataSet* input, vtkPolyData* output);
  void CutStructured(vtkDataSet* input, vtkPolyData* output, vtkPolyDataAlgorithm* contourer,
                     bool copyStructureOnly);
  int CutImageWithOneValue(vtkInformation* request, vtkInformationVector** inputVector,
                           vtkInformationVector* outputVector);

  vtkImplicitFunction* CutFunction = nullptr;
  vtkTypeBool GenerateTriangles = 1;
  vtkSmartPointer<vtkSynchronizedTemplates3D> SynchronizedTemplates3D;
  vtkSmartPointer<vtkSynchronizedTemplatesCutter3D> SynchronizedTemplatesCutter3D;
  vtkSmartPointer<vtkGridSynchronizedTemplates3D> GridSynchronizedTemplates;
  vtkSmartPointer<vtkRectilinearSynchronizedTemplates> RectilinearSynchronizedTemplates;
  vtkIncrementalPointLocator* Locator = nullptr;
  int SortBy = SortByCell;
  vtkContourValues* ContourValues = nullptr;
  vtkTypeBool GenerateCutScalars = 0;
  int OutputPointsPrecision = DEFAULT_PRECISION;
};
