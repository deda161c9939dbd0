/*
 * Runs the stored callbacks when VTK delivers an event, and passes the client data to its delete
 * callback, if one is set, on destruction.
 */
#include "xCallbackCommand.h"

xCallbackCommand::~xCallbackCommand() {
  full = nullptr;
  simple = nullptr;
  if (clientDataDelete) clientDataDelete(clientData);
}

void xCallbackCommand::Execute(vtkObject* caller, unsigned long eventId, void* callData) {
  if (!enabled) return;
  if (full) {
    full(caller, eventId, clientData, callData);
    if (abortAfterCall) SetAbortFlag(1);
  }
  if (simple) {
    simple();
    if (abortAfterCall) SetAbortFlag(1);
  }
}
