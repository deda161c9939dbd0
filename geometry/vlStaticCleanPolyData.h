#pragma once
// vl::vtkStaticCleanPolyData: welds the points of a polygonal data set that lie within a merge
// distance of each other, renumbers the survivors in their input order, and rewrites vertices,
// lines, polygons and strips on them, dropping or converting the cells that became degenerate.
// The coincident points come from one merge map of its vtkStaticPointLocator3; points and point
// data are copied in one typed, data-parallel pass.
//
// VTK 9.1 ships a class of the same name (and header), so ours lives in the namespace vl and its
// header carries the namespace's prefix.

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

class vtkStaticPointLocator3;

namespace vl {

class vtkStaticCleanPolyData : public vtkPolyDataAlgorithm {
 public:
  static vtkStaticCleanPolyData* New();
  vtkTypeMacro(vtkStaticCleanPolyData, vtkPolyDataAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkStaticCleanPolyData(const vtkStaticCleanPolyData&) = delete;
  void operator=(const vtkStaticCleanPolyData&) = delete;

  // Merge distance in world units (AbsoluteTolerance) instead of a fraction of the input's
  // bounds diagonal (Tolerance).  With the defaults only identical points merge.
  vtkSetMacro(ToleranceIsAbsolute, vtkTypeBool);
  vtkBooleanMacro(ToleranceIsAbsolute, vtkTypeBool);
  vtkGetMacro(ToleranceIsAbsolute, vtkTypeBool);
  vtkSetClampMacro(Tolerance, double, 0.0, 1.0);
  vtkGetMacro(Tolerance, double);
  vtkSetClampMacro(AbsoluteTolerance, double, 0.0, 1e299);
  vtkGetMacro(AbsoluteTolerance, double);
  // A line reduced to one point becomes a vertex (else it stays a one-point line).
  vtkSetMacro(ConvertLinesToPoints, vtkTypeBool);
  vtkBooleanMacro(ConvertLinesToPoints, vtkTypeBool);
  vtkGetMacro(ConvertLinesToPoints, vtkTypeBool);
  // A polygon reduced below three points becomes a line or a vertex.
  vtkSetMacro(ConvertPolysToLines, vtkTypeBool);
  vtkBooleanMacro(ConvertPolysToLines, vtkTypeBool);
  vtkGetMacro(ConvertPolysToLines, vtkTypeBool);
  // A strip reduced below four points becomes a polygon, a line or a vertex.
  vtkSetMacro(ConvertStripsToPolys, vtkTypeBool);
  vtkBooleanMacro(ConvertStripsToPolys, vtkTypeBool);
  vtkGetMacro(ConvertStripsToPolys, vtkTypeBool);
  // On: points no cell uses are dropped and the survivors are numbered in the order the cells
  // (vertices, lines, polygons, strips) first use them, as vtkCleanPolyData numbers them; off:
  // every survivor is kept in its input order.
  vtkSetMacro(RemoveUnusedPoints, vtkTypeBool);
  vtkBooleanMacro(RemoveUnusedPoints, vtkTypeBool);
  vtkGetMacro(RemoveUnusedPoints, vtkTypeBool);
  // On (as VTK's static cleaner): point arrays of other types come out as float; off: every
  // point array keeps its type (a weld interpolates nothing).
  vtkSetMacro(PromoteArraysToFloat, vtkTypeBool);
  vtkBooleanMacro(PromoteArraysToFloat, vtkTypeBool);
  vtkGetMacro(PromoteArraysToFloat, vtkTypeBool);
  // On: piece 0 asks for the whole input and every other piece for nothing.
  vtkSetMacro(PieceInvariant, vtkTypeBool);
  vtkGetMacro(PieceInvariant, vtkTypeBool);
  vtkBooleanMacro(PieceInvariant, vtkTypeBool);
  // 0 float, 1 double, 2 the input points' type (integer input points then fail).
  vtkSetMacro(OutputPointsPrecision, int);
  vtkGetMacro(OutputPointsPrecision, int);

  vtkStaticPointLocator3* GetLocator() const;
  vtkMTimeType GetMTime() override;

 protected:
  vtkStaticCleanPolyData();
  ~vtkStaticCleanPolyData() override;

  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                  vtkInformationVector* outputVector) override;
  int RequestUpdateExtent(vtkInformation* request, vtkInformationVector** inputVector,
                          vtkInformationVector* outputVector) override;

  double Tolerance = 0.0;
  double AbsoluteTolerance = 1.0;
  vtkTypeBool ConvertLinesToPoints = 1;
  vtkTypeBool ConvertPolysToLines = 1;
  vtkTypeBool ConvertStripsToPolys = 1;
  vtkTypeBool ToleranceIsAbsolute = 0;
  vtkTypeBool RemoveUnusedPoints = 0;
  vtkTypeBool PromoteArraysToFloat = 1;
  vtkSmartPointer<vtkStaticPointLocator3> Locator;
  vtkTypeBool PieceInvariant = 1;
  int OutputPointsPrecision = 2;
};

}  // namespace vl
