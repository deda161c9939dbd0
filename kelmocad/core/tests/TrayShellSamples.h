#pragma once
// Sets the tray's shell volume samples (along its longest side) for as long as it lives, then
// gives the program's value back for the other suites.  A coarser shell grid keeps a test that
// builds several trays quick where its checks do not hang on the finer grid.

#include "xCADDefaults.h"

class TrayShellSamples {
 public:
  explicit TrayShellSamples(int samples) : before(GetCADDefaults()->GetVolumeFromMeshesSamplesB()) {
    GetCADDefaults()->SetVolumeFromMeshesSamples(GetCADDefaults()->GetVolumeFromMeshesSamplesA(), samples);
  }
  ~TrayShellSamples() {
    GetCADDefaults()->SetVolumeFromMeshesSamples(GetCADDefaults()->GetVolumeFromMeshesSamplesA(), before);
  }
  TrayShellSamples(const TrayShellSamples&) = delete;
  TrayShellSamples& operator=(const TrayShellSamples&) = delete;

 private:
  const int before;
};
