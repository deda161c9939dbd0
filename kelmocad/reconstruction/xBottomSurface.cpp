/*
 * Looks up document meshes by id and hands out a crown bottom's surface or rim, checking for the
 * created object first so that a failure leaves the caller's mesh untouched.
 */
#include "xBottomSurface.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xReconstructionBottom.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

xMeshLabel* FindDocumentMesh(int id) {
  xDocument* document = GetDocument();
  return document && id >= 0 ? document->FindMeshLabelById(id) : nullptr;
}

bool BuildBottomSurface(const xReconstructionBottom& bottom, vtkPolyData* out) {
  if (!out || !bottom.GetCreatedMesh()) return false;
  bottom.BuildSurface(out);
  return true;
}

bool BuildBottomBorder(const xReconstructionBottom& bottom, vtkPolyData* out) {
  if (!out || !bottom.GetCreatedMesh()) return false;
  vtkNew<vtkPolyData> border;
  bottom.BuildMesh(border);
  // Built in a temporary mesh, because a rim of fewer than three points must be rejected before
  // out is overwritten.
  if (border->GetNumberOfPoints() < 3) return false;
  out->DeepCopy(border);
  return true;
}
