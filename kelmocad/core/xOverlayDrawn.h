#pragma once
// xOverlayDrawn: an object's own actor set aside while another actor draws the same surface (an
// undercut preview colours the model through an overlay actor of its own).  While held, the
// object keeps its actor hidden on every update, whatever its visible flag says; the flag, which
// the object tree ticks and the project stores, stays as the user and the steps set it.  Holds
// count: each Hold is matched by one Release, and the actor follows the flag again once the last
// one has gone.
//
// The count is kept in the actor's property keys, so that only the code that sets or reads it
// includes this header.

class vtkActor;

class xOverlayDrawn {
 public:
  static void Hold(vtkActor* own);
  // Without a hold on the actor nothing happens.
  static void Release(vtkActor* own);
  static bool IsHeld(vtkActor* own);
  // The visibility an object's own actor takes for its visible flag: 0 while held.
  static int Visibility(vtkActor* own, bool visible);
};
