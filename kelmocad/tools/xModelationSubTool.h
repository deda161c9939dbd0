#pragma once
// xModelationSubTool: what the hosts of the modelation group share (the shrinking tools): the
// sculpt sub-tool a modelation id stands for (8 Smooth, 10 Fill, 11 Add Material, 12 Remove
// Material: the sculpting brush in that mode; 13 Local Geometry Transform: the global deform),
// built without its own undo group on the host's property bag, and the action of each id.
//
// @warning GUI thread only.

#include <memory>

struct xActionParam;
class xModelationParams;
class xObject;
class xWidget;

// Null for an id that is none of the five.
std::shared_ptr<xWidget> MakeModelationSubTool(int id, xObject* bag);
// The action of xModelationParams that stands for id; null for another id.
xActionParam* ModelationAction(xModelationParams& params, int id);
// The five ids, in the group's panel order.
inline constexpr int kModelationIds[5] = {8, 10, 11, 12, 13};
