#pragma once
// The union of a body that is open along its rims (an abutment or crown not yet joined to its
// bottom) with a closed solid.  The boolean takes only closed operands, so the body is closed by
// a fan over each rim for it, and what is left of the fans afterwards is taken out again: the
// result is open where the body was, along each rim where it lies outside the solid.

#include <string>

class vtkPolyData;

// out := body united with solid (both in the same frame).  inDialog runs the boolean behind the
// progress dialog titled title.  False with message when the boolean failed, or when nothing is
// left; out is then untouched.
bool UniteOpenBody(vtkPolyData* body, vtkPolyData* solid, vtkPolyData* out, bool inDialog, const std::string& title,
                   std::string& message);
