// TfrmMainForm: the bookmark entries of the bookmark menu, the 2D items and the collections.
//
// Besides the views' states a bookmark keeps where the panoramic frame stood on the curve and
// how its cross sections were turned, so that applying it takes the frame back there.

#include "TfrmMainForm.h"

#include "TDentalCoordinate.h"
#include "TLayoutManager.h"
#include "TWidget2D.h"

TDentalCoordinate* TfrmMainForm::BookmarkFrame() {
  TDentalCoordinate* frame = GetDentalFrame();
  if (!frame || !frame->IsEnabled()) return nullptr;
  frame = BindDentalFrame();
  if (!frame || !frame->GetPanoramicView()) return nullptr;
  // A curve of at least two samples (sample 1 exists).
  if (!frame->GetCurveFrame(nullptr, nullptr, nullptr, nullptr, 1)) return nullptr;
  return frame;
}

int TfrmMainForm::AddBookmark(const QString& name) {
  if (!tLayoutManager) return 0;
  const int added = tLayoutManager->AddBookmark(name);
  if (added == 1 && !tLayoutManager->bookmarks.isEmpty()) {
    if (TDentalCoordinate* frame = BookmarkFrame()) {
      TLayoutBookmark& record = tLayoutManager->bookmarks.last();
      frame->GetPanoramicView()->GetOrigin(record.origin);
      record.cprAngle = frame->GetAngle();
    }
  }
  return added;
}

int TfrmMainForm::ApplyBookmark(const QString& name) {
  if (!tLayoutManager) return 0;
  const int applied = tLayoutManager->ApplyBookmark(name);
  if (applied != 1) return applied;
  const int index = tLayoutManager->FindBookmarkIndex(name);
  if (index < tLayoutManager->bookmarks.size()) {
    const TLayoutBookmark record = tLayoutManager->bookmarks[index];
    // A bookmark taken without the frame holds no position on the curve: the frame stays.
    const bool placed = record.origin[0] != 0.0 || record.origin[1] != 0.0 || record.origin[2] != 0.0 ||
                        record.cprAngle != 0.0;
    TDentalCoordinate* frame = placed ? BookmarkFrame() : nullptr;
    if (frame) {
      TWidget2D* panoramic = frame->GetPanoramicView();
      frame->SetPosition(record.origin, panoramic);
      frame->SetCrossSectionAngle(record.cprAngle, panoramic);
    }
  }
  tLayoutManager->Draw();
  return applied;
}

void TfrmMainForm::DeleteBookmarkOfObject(const QString& name) {
  if (tLayoutManager) tLayoutManager->DeleteBookmark(name);
}

void TfrmMainForm::AddBookmarkForItem(const QString& name) { AddBookmark(name); }

void TfrmMainForm::RemoveBookmarkOfItem(const QString& name) { DeleteBookmarkOfObject(name); }
