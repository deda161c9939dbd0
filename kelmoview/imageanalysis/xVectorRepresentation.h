#pragma once
// xVectorRepresentation: a line representation drawn as an arrow: the line with a cone at its
// tip (Point2), in the guide outline colour.  GetStartP2 gives the tip where the current or last
// interaction began, so a drag's handler can tell a turn of the arrow from a change of length.

#include <vtkLineRepresentation.h>
#include <vtkNew.h>

class vtkConeSource;

class xVectorRepresentation : public vtkLineRepresentation {
 public:
  static xVectorRepresentation* New();
  vtkTypeMacro(xVectorRepresentation, vtkLineRepresentation)

  virtual void GetStartP2(double tip[3]);
  virtual double* GetStartP2();

  void BuildRepresentation() override;

 protected:
  xVectorRepresentation();
  ~xVectorRepresentation() override;

 private:
  xVectorRepresentation(const xVectorRepresentation&) = delete;
  void operator=(const xVectorRepresentation&) = delete;

  vtkNew<vtkConeSource> Cone;
};
