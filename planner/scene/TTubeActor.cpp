/*
 * Builds a VTK pipeline from a two-point line through a tube filter and mapper to an actor. The
 * constructor does all the work, and the getters hand out parts of that live pipeline. The actor
 * stays registered with the renderer until the destructor removes it.
 */
#include "TTubeActor.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTubeFilter.h>

TTubeActor::TTubeActor(vtkRenderer* renderer, const double first[3], const double second[3],
                       double red, double green, double blue, double radius, double ambient,
                       double diffuse, double specular, double specularPower, double opacity)
    : renderer(renderer) {
  points = vtkSmartPointer<vtkPoints>::New();
  line = vtkSmartPointer<vtkPolyData>::New();
  cells = vtkSmartPointer<vtkCellArray>::New();
  points->InsertPoint(0, first);
  points->InsertPoint(1, second);
  const vtkIdType ids[2] = {0, 1};
  // The cell refers to the points by id, so ids 0 and 1 must match the two insertions above.
  cells->InsertNextCell(2, ids);
  line->SetPoints(points);
  line->SetLines(cells);

  tube = vtkSmartPointer<vtkTubeFilter>::New();
  tube->SetNumberOfSides(kSides);
  tube->CappingOn();
  tube->SetInputData(line);
  tube->SetRadius(radius);
  // Runs the filter now, so its output holds the surface before the first render.
  tube->Update();

  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  // Connected by port, not by a copied surface, so a later change to the filter, such as a new
  // radius, reaches the actor at the next render.
  mapper->SetInputConnection(tube->GetOutputPort(0));
  actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);

  vtkProperty* property = actor->GetProperty();
  property->SetAmbient(ambient);
  property->SetDiffuse(diffuse);
  property->SetSpecularPower(specularPower);
  property->SetSpecular(specular);
  property->SetColor(red, green, blue);
  property->SetOpacity(opacity);

  if (renderer) renderer->AddActor(actor);
}

TTubeActor::~TTubeActor() {
  // Removing an actor the renderer no longer holds is harmless in VTK; nothing here can throw.
  if (actor && renderer) renderer->RemoveActor(actor);
  actor = nullptr;
  points = nullptr;
  mapper = nullptr;
  line = nullptr;
  cells = nullptr;
  tube = nullptr;
}

vtkActor* TTubeActor::GetActor() const { return actor; }

vtkTubeFilter* TTubeActor::GetTubeFilter() const { return tube; }

vtkPolyData* TTubeActor::GetLine() const { return line; }
