// TfrmMainForm: the bookmark entries of the bookmark menu, the 2D items and the collections.

#include "TfrmMainForm.h"

#include "TLayoutManager.h"

int TfrmMainForm::AddBookmark(const QString& name) { return tLayoutManager ? tLayoutManager->AddBookmark(name) : 0; }

int TfrmMainForm::ApplyBookmark(const QString& name) {
  if (!tLayoutManager) return 0;
  const int applied = tLayoutManager->ApplyBookmark(name);
  if (applied == 1) tLayoutManager->Draw();
  return applied;
}

void TfrmMainForm::DeleteBookmarkOfObject(const QString& name) {
  if (tLayoutManager) tLayoutManager->DeleteBookmark(name);
}

void TfrmMainForm::AddBookmarkForItem(const QString& name) { AddBookmark(name); }

void TfrmMainForm::RemoveBookmarkOfItem(const QString& name) { DeleteBookmarkOfObject(name); }
