#pragma once
// Sets the guide's shell volume samples (along its longest side) for as long as it lives, then
// gives the program's value back for the other suites.  A coarser shell grid keeps a test that
// builds several guides quick where its checks do not hang on the finer grid.

#include "xCADDefaults.h"

class GuideShellSamples {
 public:
  explicit GuideShellSamples(int samples) : before(GetCADDefaults()->GetVolumeFromMeshesSamplesA()) {
    GetCADDefaults()->SetVolumeFromMeshesSamples(samples, GetCADDefaults()->GetVolumeFromMeshesSamplesB());
  }
  ~GuideShellSamples() {
    GetCADDefaults()->SetVolumeFromMeshesSamples(before, GetCADDefaults()->GetVolumeFromMeshesSamplesB());
  }
  GuideShellSamples(const GuideShellSamples&) = delete;
  GuideShellSamples& operator=(const GuideShellSamples&) = delete;

 private:
  const int before;
};
