#pragma once
// xWaxupStepTable: where a waxup kind's steps stand that every waxup kind (the crown-and-bridge
// waxup, the waxup on abutments, the waxup bridge) walks alike, and the texts the kind tells the
// user in, translated under the kind's own name.  xCrownBridgeWaxupReconstruction runs these
// transitions for each kind from its table; a kind keeps in its own step machine only the steps
// that differ.  A step number of -1: the kind has no such step, or makes that transition itself.
//
// The shared checks before Next (CanGoNext): margins need the margin lines, bottoms the created
// bottoms, profiles the emergence margins (unless skipped on a branch other than 0 where
// profilesSkippable), merge the merged waxup, shrink the shrunk waxup (shrinkMissing says so).
//
// The shared transitions, Next then Back:
// - margins -> directions: the curvature cleared, the bottoms set up; Back clears the bottoms.
// - directions -> bottoms; Back deletes the bottoms' objects.
// - profiles -> profilesBuilt: the curvature cleared, the profiles built; Back clears them.
// - profilesBuilt -> profilesDone: the profiles created, the area masks reset.
// - modelation: option 0 stitches (staying, with a warning, when that fails) to stitched, any
//   other option goes to shrink with a new waxup shrink; Back to afterBottoms takes the merged
//   waxup, the bottoms' objects and the area scalars away.
// - stitched -> milling; Back to modelation deletes the stitched waxup.
// - shrink -> shrinkResult when the shrink's result is made (else the warning says why); Back to
//   modelation drops the shrink.
// - shrinkResult: option 1 with an overpress step initialises the follow-up, else milling; Back
//   deletes the result.
// - milling -> result (the result copies saved); Back to shrinkResult when the shrinks are
//   defined (and, with millingBackNeedsShrunk, the shrunk waxup exists), else to stitched.
// - result -> final; Back from result restores the copies and goes to milling.
// - overpress: Back removes the follow-up and goes to shrinkResult.
//
// @warning GUI thread only.

#include <QString>

struct xWaxupStepTable {
  int margins = -1;
  int directions = -1;
  int bottoms = -1;
  int profiles = -1;
  int profilesBuilt = -1;
  int profilesDone = -1;
  int merge = -1;  // the step left only with the merged waxup
  int modelation = -1;
  int afterBottoms = -1;  // where Back from the modelation goes
  int stitched = -1;
  int shrink = -1;
  int shrinkResult = -1;
  int overpress = -1;
  int milling = -1;
  int result = -1;
  int final = -1;
  bool millingBackNeedsShrunk = false;
  bool profilesSkippable = false;
  const char* shrinkMissing = "Shrunk waxup has to be defined first.";
  // The translation context (the kind's class name) and the title of its warnings.
  const char* context = "";
  const char* errorTitle = "";

  QString Tr(const char* text) const;
  // A warning with the kind's title: the transition was not taken, and why.
  void TellWhyNotTaken(const QString& text) const;
  // The stitch's question, in the kind's words.
  bool AskAnticipateMinimalThickness() const;
  // CanGoNext's refusal: `message` set to the translated text, false.
  bool Refuse(QString& message, const char* text) const;
};
