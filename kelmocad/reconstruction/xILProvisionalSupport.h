#pragma once
// What the provisional's operation files share: its translation context, the redraw that ends
// every operation, the lookup of a kept id and a transformed mesh copy.  Internal to the
// reconstruction library.

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"

#include <QCoreApplication>
#include <QString>

#include <vtkLinearTransform.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransformPolyDataFilter.h>

namespace il_provisional {

inline QString Tr(const char* text) { return QCoreApplication::translate("xILProvisionalReconstruction", text); }

inline void UpdateViews() {
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

// Null for -1, without a document, or when the object is gone.
inline xVisualObject* Find(int id) {
  xDocument* document = GetDocument();
  return document && id >= 0 ? document->FindObject(id) : nullptr;
}

inline vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, vtkLinearTransform* transform) {
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(mesh);
  move->SetTransform(transform);
  move->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(move->GetOutput());
  return out;
}

inline void Move(vtkPolyData* mesh, vtkLinearTransform* transform) { mesh->DeepCopy(Moved(mesh, transform)); }

}  // namespace il_provisional
