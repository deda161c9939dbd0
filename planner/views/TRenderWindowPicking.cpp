// Skeleton of picking: nothing is picked.  Replaced by the pickers and the voxel ray walk.
#include "TRenderWindow.h"

#include <vtkCellPicker.h>
#include <vtkPointPicker.h>
#include <vtkRenderWindow.h>
#include <vtkWorldPointPicker.h>

void TRenderWindow::CreatePickers() {}
vtkWorldPointPicker* TRenderWindow::GetWorldPointPicker() const { return worldPointPicker; }
vtkCellPicker* TRenderWindow::GetCellPicker() const { return cellPicker; }
void TRenderWindow::DisplayPointToWorld(const double* display, double* world) const {
  DisplayToWorldPoint(display[0], display[1], display[2], world);
}
void TRenderWindow::WorldPointToDisplay(const double*, double* display) const {
  display[0] = display[1] = display[2] = 0.0;
}
void TRenderWindow::ReadPixels(vtkRenderWindow*, unsigned char*) {}
