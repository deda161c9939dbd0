#pragma once
// xReconstruction: the base of every dental reconstruction of the CAD document, with its
// reconstruction kind (the name tables' reconstruction kinds).  The document owns it once added.

#include "xObjectsGroup.h"
#include "xUndo.h"

class xReconstruction : public xUndo {
 public:
  explicit xReconstruction(int kind = 0) : kind(kind) {}
  int GetKind() const { return kind; }
  // For reconstructions read back from a project (made empty, then filled).
  void SetKind(int value) { kind = value; }

  // The reconstruction's objects under its own headings (for example "Imported", "Created"):
  // the object tree shows them, and deleting the reconstruction deletes them.  None here.
  virtual xObjectsGroup::Entries GetObjectGroups() const { return {}; }

 private:
  int kind;
};
