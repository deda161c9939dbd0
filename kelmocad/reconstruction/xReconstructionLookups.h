#pragma once
// Two lookups the reconstructions share: whether a reconstruction on abutments carries a
// telescopic abutment, and the registration of an object a crown-and-bridge step created for a
// tooth.

#include <memory>
#include <vector>

class xCrownBridgeReconstruction;
class xToothInfo;
class xVisualObject;
class xWaxupBridgeReconstruction;

// True at the first abutment of the map (in key order) that is telescopic; false for none.
bool HasTelescopicAbutment(const xWaxupBridgeReconstruction& reconstruction);

// Names the object after the tooth's FDI name, records its id as the tooth's object (replacing
// an earlier one for the same tooth Id) and appends it to list, which then shares it.  A null
// object changes nothing.
void AddToothObject(xCrownBridgeReconstruction& reconstruction,
                    std::vector<std::shared_ptr<xVisualObject>>& list,
                    const std::shared_ptr<xVisualObject>& object, const xToothInfo& tooth);
