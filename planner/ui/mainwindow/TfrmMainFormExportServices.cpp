// The main window's answers to the export writers: the scan registration of the layout manager.

#include "TfrmMainForm.h"

#include "TLayoutManager.h"

#include <vtkMatrix4x4.h>

bool TfrmMainForm::GetScanRegistration(vtkMatrix4x4* userMatrix, vtkMatrix4x4* actorMatrix, double stlOffset[3]) {
  if (!tLayoutManager) return false;
  if (userMatrix) {
    userMatrix->Identity();
    if (tLayoutManager->userMatrix) userMatrix->DeepCopy(tLayoutManager->userMatrix);
  }
  if (actorMatrix) {
    actorMatrix->Identity();
    if (tLayoutManager->actorMatrix) actorMatrix->DeepCopy(tLayoutManager->actorMatrix);
  }
  for (int i = 0; i < 3; ++i) stlOffset[i] = tLayoutManager->stlOffset[i];
  return true;
}
