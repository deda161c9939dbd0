#pragma once
// xAbutmentParametric: the parametric abutment placed at a tooth of a reconstruction; the
// reconstructions on abutments keep one per tooth in their abutment maps.  So far only the kind
// of abutment it is: its kinds derive from it and a run-time type test tells them apart.

class xAbutmentParametric {
 public:
  xAbutmentParametric() = default;
  virtual ~xAbutmentParametric() = default;
  xAbutmentParametric(const xAbutmentParametric&) = delete;
  xAbutmentParametric& operator=(const xAbutmentParametric&) = delete;
};
