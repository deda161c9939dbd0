#include "xToolChangeListening.h"

#include "xCADRuntime.h"
#include "xInputMode.h"
#include "xKelmoCAD.h"

xToolChangeListening::xToolChangeListening(IxToolChangeEvent* who) : listener(who) {
  if (!listener || !xKelmoCAD::Instance().IsCreated()) return;
  if (xInputMode* mode = GetInputMode()) {
    mode->xToolChangeEventSource::AddListener(listener);
    listening = true;
  }
}

xToolChangeListening::~xToolChangeListening() {
  if (!listening || !xKelmoCAD::Instance().IsCreated()) return;
  if (xInputMode* mode = GetInputMode()) mode->xToolChangeEventSource::RemoveListener(listener);
}
