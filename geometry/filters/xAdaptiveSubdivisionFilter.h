#pragma once
// xAdaptiveSubdivisionFilter: VTK's adaptive subdivision with the program's defaults (edges of
// at most 0.1, triangles of at most 1.0, no limit on triangles or passes) and an edge-length
// setter that clamps to [1e-6, 1e299] and marks the filter modified only on a real change.
#include <vtkAdaptiveSubdivisionFilter.h>

class xAdaptiveSubdivisionFilter : public vtkAdaptiveSubdivisionFilter {
 public:
  static xAdaptiveSubdivisionFilter* New();
  vtkTypeMacro(xAdaptiveSubdivisionFilter, vtkAdaptiveSubdivisionFilter)

  void SetMaximumEdgeLength(double length) override;

 protected:
  xAdaptiveSubdivisionFilter();
  ~xAdaptiveSubdivisionFilter() override = default;

 private:
  xAdaptiveSubdivisionFilter(const xAdaptiveSubdivisionFilter&) = delete;
  void operator=(const xAdaptiveSubdivisionFilter&) = delete;
};
