#pragma once
// Sets the denture base volume's samples (along its longest side) for as long as it lives, then
// gives the program's value back for the other suites.

#include "xCADDefaults.h"

class DentureBaseSamples {
 public:
  explicit DentureBaseSamples(int samples) : before(GetCADDefaults()->GetDentureBaseSamples()) {
    GetCADDefaults()->SetDentureBaseSamples(samples);
  }
  ~DentureBaseSamples() { GetCADDefaults()->SetDentureBaseSamples(before); }
  DentureBaseSamples(const DentureBaseSamples&) = delete;
  DentureBaseSamples& operator=(const DentureBaseSamples&) = delete;

 private:
  const int before;
};
