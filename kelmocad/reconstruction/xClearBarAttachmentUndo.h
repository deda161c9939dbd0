#pragma once
// xClearBarAttachmentUndo: the undo record of an attachment removed from a bar.  It holds the
// removed attachment; Undo puts it back at its former index (later ones move up), Redo takes it
// out again (and out of the views).  While the attachment is out of the bar the record holds it,
// so the record's deletion frees it.
//
// @warning GUI thread only.  The bar owns the record in the undo history and takes it out of the
// history before it goes, so the bar outlives the record's use.

#include "xUndoData.h"

#include <cstddef>
#include <memory>

class xBarAttachment;
class xIBar;

class xClearBarAttachmentUndo : public xUndoData {
 public:
  // `removed` is the attachment the bar has just taken out of index.
  xClearBarAttachmentUndo(xIBar* bar, std::size_t index, std::shared_ptr<xBarAttachment> removed);

  void Undo() override;
  void Redo() override;

 private:
  xIBar* bar;
  std::size_t index;
  // Set exactly while the attachment is out of the bar.
  std::shared_ptr<xBarAttachment> attachment;
};
