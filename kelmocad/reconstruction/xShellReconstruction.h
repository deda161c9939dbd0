#pragma once
// xShellReconstruction: what the shell kinds mix in: the shell thickness (0.5 mm) and margin
// (0.05 mm) that every shell bottom of the reconstruction is built with.  Setting either stores
// it and hands the pair to the bottoms (UpdateShellBottoms, the kind's own).  A panel finds the
// mixin by a dynamic cast from the reconstruction.
//
// @warning GUI thread only.

class xShellReconstruction {
 public:
  virtual ~xShellReconstruction() = default;

  float GetShellThickness() const { return shellThickness; }
  float GetShellMargin() const { return shellMargin; }
  void SetShellThickness(float value) {
    shellThickness = value;
    UpdateShellBottoms();
  }
  void SetShellMargin(float value) {
    shellMargin = value;
    UpdateShellBottoms();
  }

 protected:
  // Every shell bottom receives the thickness and the margin.
  virtual void UpdateShellBottoms() {}

 private:
  float shellThickness = 0.5f;
  float shellMargin = 0.05f;
};
