#pragma once
// Small helpers the implant's project keys share: 4x4 matrices stored as 16 doubles, row by row.

#include "CXml.h"

#include <QString>

#include <vtkMatrix4x4.h>

namespace implantkeys {

// Writes the matrix row by row; a null matrix writes the identity.
inline void WriteMatrix(CXml* store, const QString& key, const vtkMatrix4x4* matrix) {
  double values[16];
  for (int i = 0; i < 16; ++i) {
    values[i] = matrix ? matrix->GetElement(i / 4, i % 4) : (i % 5 == 0 ? 1.0 : 0.0);
  }
  store->SetDoubleArrayData(key, values, 16);
}

// Copies the stored matrix into `matrix` only when exactly 16 numbers read; false otherwise
// (matrix untouched).
inline bool ReadMatrix(const CXml* store, const QString& key, vtkMatrix4x4* matrix) {
  double values[16];
  if (!matrix || store->GetDoubleArrayData(key, values, 16) != 0) return false;
  for (int i = 0; i < 16; ++i) matrix->SetElement(i / 4, i % 4, values[i]);
  return true;
}

}  // namespace implantkeys
