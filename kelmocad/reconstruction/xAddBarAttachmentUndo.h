#pragma once
// xAddBarAttachmentUndo: the undo record of an attachment added to a bar.  Undo takes the
// attachment at the stored index out of the bar (and out of the views) and keeps it; Redo puts
// it back at that index.  While the attachment is out of the bar the record holds it, so the
// record's deletion frees it.
//
// @warning GUI thread only.  The bar owns the record in the undo history and takes it out of the
// history before it goes, so the bar outlives the record's use.

#include "xUndoData.h"

#include <cstddef>
#include <memory>

class xBarAttachment;
class xIBar;

class xAddBarAttachmentUndo : public xUndoData {
 public:
  // The attachment the bar has just put at index.
  xAddBarAttachmentUndo(xIBar* bar, std::size_t index) : bar(bar), index(index) {}

  void Undo() override;
  void Redo() override;

 private:
  xIBar* bar;
  std::size_t index;
  // Set exactly while the attachment is out of the bar.
  std::shared_ptr<xBarAttachment> attachment;
};
