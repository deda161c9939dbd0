/*
 * Moves one attachment between bar and record; Undo while it is held, or Redo without it, changes
 * nothing.
 */
#include "xAddBarAttachmentUndo.h"

#include "xIBar.h"

#include <utility>

void xAddBarAttachmentUndo::Undo() {
  if (bar && !attachment) attachment = bar->TakeAttachmentAt(index);
}

void xAddBarAttachmentUndo::Redo() {
  if (bar && attachment) bar->InsertAttachmentAt(index, std::move(attachment));
  attachment.reset();
}
