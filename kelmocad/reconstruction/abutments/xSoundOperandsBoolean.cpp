/*
 * Runs the boolean on the operands as given and, if that is refused, once more with
 * self-intersections removed from whichever operand had them resolved. If neither was changed,
 * there is no second run.
 */
#include "xSoundOperandsBoolean.h"

#include "RunCarveBoolean.h"
#include "xMeshRepair.h"
#include "xRunWithProgress.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

BooleanResult RunBooleanOnSoundOperands(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, vtkPolyData* edges,
                                        int operation, const std::string& title, bool option2,
                                        const QString& resolvingTitle) {
  // Both runs write here and result is filled only after an ok, so a failure leaves result as it
  // was.
  vtkNew<vtkPolyData> out;
  const BooleanResult first = RunCarveBoolean(a, b, out, edges, operation, true, title, false, option2, nullptr, true);
  if (first.ok) {
    result->DeepCopy(out);
    return first;
  }
  vtkNew<vtkPolyData> soundA, soundB;
  xSelfIntersectionOutcome resolvedA = xSelfIntersectionOutcome::kNone, resolvedB = xSelfIntersectionOutcome::kNone;
  RunTaskWithProgressDialog(
      [&] {
        resolvedA = RemoveSelfIntersections(a, soundA);
        resolvedB = RemoveSelfIntersections(b, soundB);
      },
      resolvingTitle);
  // Any outcome but kRemoved means the operand goes into the retry as given.
  const bool soundedA = resolvedA == xSelfIntersectionOutcome::kRemoved;
  const bool soundedB = resolvedB == xSelfIntersectionOutcome::kRemoved;
  if (soundedA || soundedB) {
    const BooleanResult again = RunCarveBoolean(soundedA ? soundA.Get() : a, soundedB ? soundB.Get() : b, out, edges,
                                                operation, true, title, false, option2, nullptr, true);
    if (again.ok) {
      result->DeepCopy(out);
      return again;
    }
  }
  return first;
}
