#pragma once
// xIBarReconstruction: what a reconstruction that owns a bar gives the bar tools (construction,
// attachments) and the panels: the bar, whatever its supports are, or null before it exists.

class xIBar;

class xIBarReconstruction {
 public:
  virtual ~xIBarReconstruction() = default;
  virtual xIBar* GetBar() const = 0;
};
