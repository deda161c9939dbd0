#pragma once
// xAdaptiveSubdivisionFilter: VTK's adaptive subdivision with the program's defaults (edges of
// at most 0.1, triangles of at most 1.0, no limit on triangles or passes) and an edge-length
// setter that clamps to [1e-6, 1e299] and marks the filter modified only on a real change.
// With a point mask set, an edge with a masked point at either end is never split.
#include <vtkAdaptiveSubdivisionFilter.h>

#include <cstdint>

class xAdaptiveSubdivisionFilter : public vtkAdaptiveSubdivisionFilter {
 public:
  static xAdaptiveSubdivisionFilter* New();
  vtkTypeMacro(xAdaptiveSubdivisionFilter, vtkAdaptiveSubdivisionFilter)

  void SetMaximumEdgeLength(double length) override;
  // One byte per input point, owned by the caller (null: no mask).  Edges with a non-zero byte
  // at either end stay whole; points the subdivision makes are never masked.
  void SetPointMask(const std::uint8_t* mask);
  const std::uint8_t* GetPointMask() const { return pointMask; }

 protected:
  xAdaptiveSubdivisionFilter();
  ~xAdaptiveSubdivisionFilter() override = default;
  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                  vtkInformationVector* outputVector) override;

 private:
  xAdaptiveSubdivisionFilter(const xAdaptiveSubdivisionFilter&) = delete;
  void operator=(const xAdaptiveSubdivisionFilter&) = delete;

  const std::uint8_t* pointMask = nullptr;
};
