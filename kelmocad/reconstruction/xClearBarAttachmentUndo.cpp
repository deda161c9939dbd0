/*
 * Passes a removed attachment back and forth between the bar and this undo record, so that one of
 * the two holds it at a time.
 */
#include "xClearBarAttachmentUndo.h"

#include "xIBar.h"

#include <utility>

xClearBarAttachmentUndo::xClearBarAttachmentUndo(xIBar* bar, std::size_t index, std::shared_ptr<xBarAttachment> removed)
    : bar(bar), index(index), attachment(std::move(removed)) {}

void xClearBarAttachmentUndo::Undo() {
  if (bar && attachment) bar->InsertAttachmentAt(index, std::move(attachment));
  attachment.reset();
}

void xClearBarAttachmentUndo::Redo() {
  // Skipped while the record still holds an attachment, so a repeated Redo cannot take out the
  // neighbour that moved into index.
  if (bar && !attachment) attachment = bar->TakeAttachmentAt(index);
}
