#include "xDenture.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"

#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

namespace {

xMeshLabel* FindLabel(int id) {
  if (id < 0) return nullptr;
  xDocument* document = GetDocument();
  return document ? dynamic_cast<xMeshLabel*>(document->FindObject(id)) : nullptr;
}

}  // namespace

xDenture::xDenture() : baseContour(vtkSmartPointer<vtkPoints>::New()) { ResetVolumes(); }

xDenture::~xDenture() = default;

xMeshLabel* xDenture::GetDentureBase() const { return FindLabel(dentureBaseId); }
xMeshLabel* xDenture::GetDigitalWaxup() const { return FindLabel(digitalWaxupId); }
xMeshLabel* xDenture::GetDentureCoped() const { return FindLabel(dentureCopedId); }

void xDenture::ResetVolumes() {
  volume = vtkSmartPointer<vtkImageData>::New();
  protection = vtkSmartPointer<vtkImageData>::New();
  volumeMask = vtkSmartPointer<vtkImageData>::New();
  volumeTransform = vtkSmartPointer<vtkTransform>::New();
}
