#pragma once
// xPreparedCarveBody: the second operand of several mesh booleans (one body cutting several
// crowns), read, checked and placed in its oriented box once instead of once per boolean.  A
// boolean with it gives what the same boolean with the body's mesh gives, failures and their
// messages included: a body that is open or intersects itself is refused by each boolean that
// would have refused it.
//
// The body must not change while the prepared form lives (it keeps a reference to the mesh).
// Immutable once built: booleans on separate threads may share it.
//
// @sa RunCarveBoolean, xCarveProgress, TMeshBoolean::Prepare

#include "TMeshBoolean.h"

#include <vtkSmartPointer.h>

#include <array>
#include <memory>

class vtkPolyData;
class vtkMatrix4x4;
class vtkTransform;

class xPreparedCarveBody {
 public:
  // Reads and checks body (null or empty: a body that cuts nothing).  margin grows the oriented
  // box that selects the part of the other operand near the body (xCarveProgress::OverlapMargin).
  explicit xPreparedCarveBody(vtkPolyData* body, double margin = 1.0);
  ~xPreparedCarveBody();
  xPreparedCarveBody(const xPreparedCarveBody&) = delete;
  xPreparedCarveBody& operator=(const xPreparedCarveBody&) = delete;

  vtkPolyData* GetMesh() const { return mesh; }
  double GetMargin() const { return margin; }
  // The frame of the body's oriented box (as a matrix: reading it changes nothing, unlike a
  // transform's) and that box grown by the margin; HoldsBody is false where the box does not
  // hold the body (a flat one), so all of the other operand takes part.
  vtkMatrix4x4* GetFrame() const;
  const std::array<double, 6>& GetBox() const { return box; }
  bool HoldsBody() const { return holdsBody; }
  // The body as the boolean reads it; null for an empty body.
  const TMeshBoolean::PreparedOperand* GetOperand() const { return operand.get(); }

  // transform := the frame of body's oriented box, box := that box grown by margin; whether the
  // box holds every point of body.
  static bool PlaceInBox(vtkPolyData* body, double margin, vtkTransform* transform, double box[6]);

 private:
  vtkSmartPointer<vtkPolyData> mesh;
  double margin;
  vtkSmartPointer<vtkMatrix4x4> frame;
  std::array<double, 6> box{};
  bool holdsBody = false;
  std::shared_ptr<const TMeshBoolean::PreparedOperand> operand;
};
