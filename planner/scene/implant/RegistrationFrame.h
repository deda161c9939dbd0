#pragma once
// Which frame a stored scan registration was made in.  A registration (the move a scan made since
// its import) is relative to where the import put the file.  Files are read in patient
// millimetres: a file point f stands at model (f - o) / h.  Projects written before that read the
// same point at f / h, o / h further along, so a registration kept from then has to take that
// step first to send a scan imported now to where it went then:
//   R_now = R_then * T(o / h),   and the import placement's inverse  P_now^-1 = P_then^-1 * T(o / h).
// A registration that never moved anything (the identity) is left as it is: it stands for "no
// matching", not for a place.  Header-only.

#include "TRawData.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>

namespace registrationframe {

// The key's value that marks a registration as made against the patient-millimetre placement.
constexpr int kPatientFrame = 1;

inline bool IsIdentity(const vtkMatrix4x4* matrix) {
  if (!matrix) return true;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (matrix->GetElement(r, c) != (r == c ? 1.0 : 0.0)) return false;
  return true;
}

// T(o / h) on the volume: from where a file point stands now, (f - o) / h, to f / h, where it
// stood then (and where a mesh read with its file coordinates kept holds it).
inline void PatientOriginStep(const TRawData& volume, vtkMatrix4x4* step) {
  const double zero[3] = {0, 0, 0};
  double shift[3];
  volume.WorldToModel(zero, shift);  // -o / h
  step->Identity();
  for (int i = 0; i < 3; ++i) step->SetElement(i, 3, -shift[i]);
}

// Carries `registration` and, when given, `importInverse` (the inverse of the import placement
// kept beside it) from the older frame; true when they were changed.  Nothing happens without a
// volume or on an identity registration.
inline bool CarryFromOlderFrame(const TRawData* volume, vtkMatrix4x4* registration, vtkMatrix4x4* inverse) {
  if (!volume || !registration || IsIdentity(registration)) return false;
  vtkNew<vtkMatrix4x4> step;
  PatientOriginStep(*volume, step);
  vtkMatrix4x4::Multiply4x4(registration, step, registration);
  if (inverse) vtkMatrix4x4::Multiply4x4(inverse, step, inverse);
  return true;
}

}  // namespace registrationframe
