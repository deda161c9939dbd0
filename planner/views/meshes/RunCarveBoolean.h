#pragma once
// RunCarveBoolean: the mesh boolean as the mesh editing runs it, over TMeshBoolean, with the
// failure turned into an exception so that an edit can bail out of its whole preparation at once.
//
// Threads: no state of its own; see TMeshBoolean.
//
// @sa TMeshBoolean, TPolyObjectVTK::BinaryOperation

#include <QString>

class vtkPolyData;

// result := a op b (TMeshBoolean::Operation: 0 union, 1 intersection, 2 a minus b).  The title
// names the operation in the log.  Throws std::runtime_error with the reason on failure (an
// operand null, empty, open or self-intersecting, an unknown operation, a result that is no
// manifold); result is then left as it was.  The inputs are never changed.
void RunCarveBoolean(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, int operation,
                     const QString& title);
