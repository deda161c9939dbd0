// TfrmMainForm: the neutral frame of a guide-marker implant, which the cursor cross of the guide
// pin step orients the slices on.  The navigation panel keeps it per implant.
#include "TfrmMainForm.h"

#include "CPRPanels.h"
#include "TGuideMarkerState.h"
#include "TImplant.h"
#include "TSorbNavi.h"

#include <cmath>

namespace {

bool Finite(const std::array<double, 3>& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace

bool TfrmMainForm::GetGuideMarkerFrame(const TObject3D* implant, double position[3], double vertical[3],
                                       double tangent[3], double cross[3]) {
  const TSorbNavi* panel = FindGuideMarkerPanel(*this);
  const auto* marker = qobject_cast<const TImplant*>(implant);
  const TGuideMarkerState* state = panel && marker ? panel->GetState(marker) : nullptr;
  if (!state) return false;
  // A frame that is not a number would turn every slice into nothing: the implant's own axes serve.
  if (!Finite(state->neutralOrigin) || !Finite(state->axis) || !Finite(state->tangentDirection)) return false;
  const std::array<double, 3>& a = state->axis;
  const std::array<double, 3>& t = state->tangentDirection;
  for (int k = 0; k < 3; ++k) {
    position[k] = state->neutralOrigin[k];
    vertical[k] = a[k];
    tangent[k] = t[k];
  }
  cross[0] = a[1] * t[2] - a[2] * t[1];
  cross[1] = a[2] * t[0] - a[0] * t[2];
  cross[2] = a[0] * t[1] - a[1] * t[0];
  return true;
}
