/*
 * Keeps one unowned pointer for the whole program; while it is null, a lazily built default object
 * answers.
 */
#include "TViewServices.h"

namespace {

TViewServices& StandIn() {
  static TViewServices standIn;
  return standIn;
}

TViewServices* installed = nullptr;

}  // namespace

TViewServices& ViewServices() { return installed ? *installed : StandIn(); }

void SetViewServices(TViewServices* services) { installed = services; }
