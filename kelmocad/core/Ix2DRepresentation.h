#pragma once
// Ix2DRepresentation: what a visual object tells the drawing it keeps in one slice view (its
// colour, opacity, visibility, how eagerly it follows the mesh, and when to leave the view).  The
// drawings themselves live with the scene objects; the object's base only holds them.

class Ix2DRepresentation {
 public:
  virtual ~Ix2DRepresentation() = default;
  virtual void LeaveView() = 0;
  virtual void SetColor(const float rgb[3]) = 0;
  virtual void SetOpacity(double opacity) = 0;
  virtual void SetVisibility(bool on) = 0;
  // 0 a full update from the object, 1 during brush edits, 2 during interactive edits.
  virtual void SetUpdateMode(int mode) = 0;
};
