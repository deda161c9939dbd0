#pragma once
// xAdaptiveSubdivisionFilter: refines a triangle mesh until no edge is longer than
// MaximumEdgeLength, pass after pass, by splitting the long edges of each triangle at their
// midpoints and re-triangulating it from a fixed case table (with two long edges, along the
// shorter diagonal).  New points lie on the old edges, so the shape stays; input points keep
// their ids and new points follow them.  With a frozen-point mask (one byte per input point, a
// nonzero byte freezes it) an edge touching a frozen point is never split, so that only a chosen
// region is refined.
//
// MaximumNumberOfTriangles counts every triangle emitted over all passes; a pass that would run
// past it is dropped whole, so the output is always the last complete pass (never a mesh with
// holes).  MaximumTriangleArea is kept and printed but takes no part.  Input that is not all
// triangles, or empty input, gives an empty output (no message).

#include <vtkPolyDataAlgorithm.h>

#include <cstdint>

class vtkIncrementalPointLocator;

class xAdaptiveSubdivisionFilter : public vtkPolyDataAlgorithm {
 public:
  static xAdaptiveSubdivisionFilter* New();
  vtkTypeMacro(xAdaptiveSubdivisionFilter, vtkPolyDataAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkSetClampMacro(MaximumEdgeLength, double, 0.000001, 1e299);
  vtkGetMacro(MaximumEdgeLength, double);
  vtkSetClampMacro(MaximumTriangleArea, double, 0.000001, 1e299);
  vtkGetMacro(MaximumTriangleArea, double);
  vtkSetClampMacro(MaximumNumberOfTriangles, vtkIdType, 1, VTK_ID_MAX);
  vtkGetMacro(MaximumNumberOfTriangles, vtkIdType);
  vtkSetClampMacro(MaximumNumberOfPasses, vtkIdType, 1, VTK_ID_MAX);
  vtkGetMacro(MaximumNumberOfPasses, vtkIdType);
  // 0 single, 1 double, 2 (default) the input points' type.
  vtkSetMacro(OutputPointsPrecision, int);
  vtkGetMacro(OutputPointsPrecision, int);

  // The locator that merges new points (reference counted); a vtkMergePoints is made on the
  // first execution when none is set.
  void SetLocator(vtkIncrementalPointLocator* locator);
  vtkGetObjectMacro(Locator, vtkIncrementalPointLocator);

  // One byte per input point, owned by the caller, who keeps it alive until the filter has run
  // (null: no mask).  Setting it marks the filter modified, so that the next Update runs again.
  void SetFrozenPointMask(const std::uint8_t* mask);
  const std::uint8_t* GetFrozenPointMask() const { return FrozenPointMask; }
  // The older name of SetFrozenPointMask.
  void SetPointMask(const std::uint8_t* mask) { SetFrozenPointMask(mask); }

  vtkMTimeType GetMTime() override;

 protected:
  xAdaptiveSubdivisionFilter() = default;
  ~xAdaptiveSubdivisionFilter() override;
  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                  vtkInformationVector* outputVector) override;

 private:
  xAdaptiveSubdivisionFilter(const xAdaptiveSubdivisionFilter&) = delete;
  void operator=(const xAdaptiveSubdivisionFilter&) = delete;

  double MaximumEdgeLength = 0.1;
  double MaximumTriangleArea = 1.0;
  vtkIdType MaximumNumberOfTriangles = VTK_ID_MAX;
  vtkIdType MaximumNumberOfPasses = VTK_ID_MAX;
  vtkIncrementalPointLocator* Locator = nullptr;
  int OutputPointsPrecision = 2;
  const std::uint8_t* FrozenPointMask = nullptr;
};
