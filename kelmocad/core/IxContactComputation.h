#pragma once
// IxContactComputation: the contact computation between the scene objects as the document's
// runtime holds it (made by the scene library, which registers its maker with the document).
// The colour ramp of contacts spans -threshold to 0; with reduced colouring only red below
// -0.15 is shown.

class IxContactComputation {
 public:
  virtual ~IxContactComputation() = default;
  virtual float GetDistanceThreshold() const = 0;
  virtual bool GetReducedColouring() const = 0;
  // Computes the contacts of every object that takes part again.
  virtual void RecomputeAll() = 0;
  // Lets go of the pair set without colouring anything again.  The set names its objects by raw
  // pointer and switches them off when it goes, so the document calls this before its objects go.
  virtual void ReleaseContactSource() = 0;
};
