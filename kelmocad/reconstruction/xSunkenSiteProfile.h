#pragma once
// The emergence profile of a tooth whose crown bottom may sink below its rim (healed gum over an
// implant).  Moving the emergence line out by the depth the bottom sinks is enough on most sites,
// but where the wall under the rim reaches outward, or the rim turns sharply, the profile built
// on that line can still graze the wall just inside the rim.  The crown closed over the two would
// cross itself at its foot, and every boolean after it (the minimal thickness, the screw channel,
// the abutment and the bar merges) would refuse it.  So the profile is built, checked against
// the bottom, and built again on a line moved out a little further, until the two no longer
// cross or the room runs out.

#include <vtkSmartPointer.h>

#include <memory>

class vtkPoints;
class vtkPolyData;
class xEmergencyProfile;

struct xSunkenSiteProfile {
  std::shared_ptr<xEmergencyProfile> profile;  // built from the rim to the kept line
  vtkSmartPointer<vtkPoints> line;             // the kept line, point for point the drawn one
  int moved = 0;                               // points of the line moved out; 0 on a bottom that does not sink
  double extraRoom = 0.0;                      // the room beyond the sinking depth last tried
  bool crosses = false;                        // the profile still crosses the bottom at the widest room
};

// rim: the bottom's rim (the profile's start); bottom: the crown bottom in world coordinates;
// line: the emergence line as drawn (left unchanged).  A bottom that does not sink gets the
// profile on the line as drawn, without a crossing check; one that sinks is checked even when
// no point of the line had to be moved.
xSunkenSiteProfile BuildSunkenSiteProfile(vtkPoints* rim, vtkPolyData* bottom, const float axis[3], vtkPoints* line);

// The check the building makes, for a profile reshaped since (its points dragged by hand, or a
// profile kept from before the building checked it): true when the profile's surface crosses the
// bottom's, or the test cannot be made.  An empty profile, and one over a bottom that does not
// sink below its rim (the building does not test those either), gives false.
bool ProfileCrossesSunkenBottom(vtkPoints* rim, vtkPolyData* bottom, const float axis[3], vtkPolyData* profile);
