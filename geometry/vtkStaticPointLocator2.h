#pragma once
// vtkStaticPointLocator2: the toolkit's static bucket locator over a point set.  For now VTK's
// vtkStaticPointLocator does the work; this class fixes the contract the toolkit relies on:
// FindClosestPoint answers -1 for a data set without points (instead of searching nothing), and
// once BuildLocator has run any number of threads may query it at once.

#include <vtkStaticPointLocator.h>

class vtkStaticPointLocator2 : public vtkStaticPointLocator {
 public:
  static vtkStaticPointLocator2* New();
  vtkTypeMacro(vtkStaticPointLocator2, vtkStaticPointLocator)

  vtkStaticPointLocator2(const vtkStaticPointLocator2&) = delete;
  void operator=(const vtkStaticPointLocator2&) = delete;

  vtkIdType FindClosestPoint(const double x[3]) override;
  using vtkStaticPointLocator::FindClosestPoint;

 protected:
  vtkStaticPointLocator2() = default;
  ~vtkStaticPointLocator2() override = default;
};
