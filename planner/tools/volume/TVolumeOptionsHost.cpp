/*
 * Keeps one process-wide host pointer and falls back to a static default host while it is null, so
 * callers get a valid reference.
 */
#include "TVolumeOptionsHost.h"

#include "TViewServices.h"

namespace {

TVolumeOptionsHost* installed = nullptr;

TVolumeOptionsHost& StandIn() {
  static TVolumeOptionsHost standIn;
  return standIn;
}

}  // namespace

TRenderWindow* TVolumeOptionsHost::GetMainRenderWindow() { return ViewServices().GetRenderWindow(); }

TVolumeOptionsHost& VolumeOptionsHost() { return installed ? *installed : StandIn(); }

void SetVolumeOptionsHost(TVolumeOptionsHost* host) { installed = host; }
