// The layout manager's project sections (bookmarks, window states, view matrices) and the
// bookmarks the user takes, goes to and deletes.
#include "TLayoutManager.h"

#include "CXml.h"
#include "MessageSink.h"
#include "RegistrationFrame.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"
#include "TfrmMainForm.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <vtkMatrix4x4.h>

namespace {

// Looks the text up in the "TLayoutManager" translation context; with no translation loaded, the
// text comes back as written.
QString Tr(const char* text) { return QCoreApplication::translate("TLayoutManager", text); }

// The presenter windows the TMJ layout's second group brings: a file that stored more than the
// first five was saved with that group.
constexpr int kWindowsWithoutTMJGroup = 5;

// Stores the matrix row by row under one key: element (r, c) goes to 4 * r + c, so the translation
// column lands at 3, 7 and 11. LoadMatrix relies on the same order.
void SaveMatrix(CXml* store, const QString& key, vtkMatrix4x4* matrix) {
  double values[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) values[4 * r + c] = matrix->GetElement(r, c);
  store->SetDoubleArrayData(key, values, 16);
}

void LoadMatrix(CXml* store, const QString& key, vtkMatrix4x4* matrix) {
  double values[16];
  // The array is still unset when the read fails, so the matrix must be left as it was.
  if (store->GetDoubleArrayData(key, values, 16) != 0) return;
  matrix->DeepCopy(values);  // row by row, and marks the matrix modified
}

}  // namespace

// ---- project sections ----------------------------------------------------------------------------

void TLayoutManager::SaveBookmarkToXML(const TLayoutBookmark& bookmark, CXml* store, QString prefix) {
  store->SetIntData(prefix + "INDEXID", bookmark.indexId);
  store->SetStringData(prefix + "STATEID", bookmark.stateId);
  store->SetIntData(prefix + "LAYOUT_TYPE", bookmark.layoutType);
  store->SetIntData(prefix + "BOOK_TYPE", bookmark.bookType);
  store->SetDoubleArrayData(prefix + "ORIGIN", bookmark.origin, 3);
  store->SetDoubleData(prefix + "CPR_ANGLE", bookmark.cprAngle);
}

// Fills a record the caller may be reusing. The name is read through a local so that a failed read
// leaves the old one standing.
void TLayoutManager::LoadBookmarkFromXML(TLayoutBookmark& bookmark, CXml* store, QString prefix) {
  store->GetIntData(prefix + "INDEXID", bookmark.indexId);
  QString name;
  if (store->GetStringData(prefix + "STATEID", name) == 0) bookmark.stateId = name;
  store->GetIntData(prefix + "BOOK_TYPE", bookmark.bookType);
  store->GetDoubleData(prefix + "CPR_ANGLE", bookmark.cprAngle);
  store->GetDoubleArrayData(prefix + "ORIGIN", bookmark.origin, 3);
  // Unlike the other fields, the layout starts from 0, so a record without this key does not
  // inherit the layout of the one before.
  bookmark.layoutType = 0;
  store->GetIntData(prefix + "LAYOUT_TYPE", bookmark.layoutType);
}

// Records are numbered from 0 without gaps, giving keys such as LAYOUT::BOOKMARK_0::INDEXID after
// the prefix. LoadLayoutFromXML depends on this, as it stops at the first number it cannot find.
void TLayoutManager::SaveLayoutToXML(CXml* store, QString prefix) {
  const QString layout = prefix + "LAYOUT::";
  store->SetIntData(layout + "BOOKMARKS_COUNT", int(bookmarks.size()));
  for (int i = 0; i < bookmarks.size(); ++i) {
    SaveBookmarkToXML(bookmarks[i], store, layout + "BOOKMARK_" + QString::number(i) + "::");
  }
  const QString windows = prefix + "WINDOWS::";
  store->SetIntData(windows + "WINDOWS_COUNT", int(presenterWindows.size()));
  for (size_t i = 0; i < presenterWindows.size(); ++i) {
    presenterWindows[i]->SaveState(store, windows + "WINDOW_" + QString::number(i) + "::");
  }
}

// Appends the stored bookmarks to whatever the list already holds, then hands each presenter
// window its saved state.
void TLayoutManager::LoadLayoutFromXML(CXml* store, QString prefix) {
  const QString layout = prefix + "LAYOUT::";
  int count = 0;
  // A project without the count loads silently with no bookmarks; only a count that is present but
  // unreadable is reported.
  if (store->HasTag(layout + "BOOKMARKS_COUNT") && store->GetIntData(layout + "BOOKMARKS_COUNT", count) != 0) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"),
                      Tr("The project's bookmark count cannot be read; its bookmarks are left out."));
    count = 0;
  }
  bookmarkCount = count < 0 ? 0 : count;
  // The working record is reused, so a key missing from a record keeps the value of the one
  // before.  A record that is not in the store at all ends the list: a damaged count must not
  // make millions of copies of the last record.
  TLayoutBookmark record;
  QStringList refused;
  int read = 0;
  for (int i = 0; i < count; ++i) {
    const QString key = layout + "BOOKMARK_" + QString::number(i);
    if (!store->HasTag(key)) break;
    LoadBookmarkFromXML(record, store, key + "::");
    // Counted before the layout is checked, so a refused record is not also reported as absent.
    // With a count of 5 and no BOOKMARK_3, read ends at 3 and the first warning names 5 and 3.
    ++read;
    // ApplyBookmark passes this value on to SetLayoutType, so a layout outside 0..kLayoutTypeLast
    // must not enter the list.
    if (record.layoutType < 0 || record.layoutType > kLayoutTypeLast) {
      refused << QString("%1 (%2)").arg(record.stateId).arg(record.layoutType);
      continue;
    }
    bookmarks.append(record);
  }
  if (read < count) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"),
                      Tr("The project announces %1 bookmarks but holds %2; only those are read.").arg(count).arg(read));
  }
  if (!refused.isEmpty()) {
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Warning"),
                      Tr("Bookmarks with an unknown layout are left out: ") + refused.join(", "));
  }

  const QString windows = prefix + "WINDOWS::";
  int windowCount = 0;
  if (store->GetIntData(windows + "WINDOWS_COUNT", windowCount) != 0) windowCount = 0;
  // Has to come before the loop, which stops at the number of windows that exist and would skip
  // the states of the group's windows.
  if (windowCount > kWindowsWithoutTMJGroup) CreateTMJGroup();
  for (int i = 0; i < windowCount && size_t(i) < presenterWindows.size(); ++i) {
    presenterWindows[size_t(i)]->LoadState(store, windows + "WINDOW_" + QString::number(i) + "::");
  }
}

void TLayoutManager::SaveUserMatrixToXML(CXml* store, QString prefix) {
  // The user matrix sits under the bare prefix, and that key is what the loader tests to see
  // whether a matching was saved at all.
  SaveMatrix(store, prefix, userMatrix);
  SaveMatrix(store, prefix + "Actor", actorMatrix);
  store->SetDoubleArrayData(prefix + "STLOffset", stlOffset, 3);
  store->SetIntData(prefix + "Frame", registrationframe::kPatientFrame);
}

void TLayoutManager::LoadUserMatrixFromXML(CXml* store, QString prefix) {
  LoadMatrix(store, prefix, userMatrix);
  LoadMatrix(store, prefix + "Actor", actorMatrix);
  store->GetDoubleArrayData(prefix + "STLOffset", stlOffset, 3);
  // A matching saved before scan files were read in patient millimetres was made against a scan
  // standing o/h further along: carried over, "Use last matching" puts a scan where it did then.
  int frame = 0;
  // Runs after both matrices are read, since it converts them in place. A missing frame number
  // counts as the older frame; a project with no saved matrix is not converted.
  if (store->HasTag(prefix) && (store->GetIntData(prefix + "Frame", frame) != 0 || frame != registrationframe::kPatientFrame)) {
    registrationframe::CarryFromOlderFrame(frmmainform ? frmmainform->RawData() : nullptr, userMatrix, actorMatrix);
  }
}

// ---- bookmarks -----------------------------------------------------------------------------------

int TLayoutManager::FindBookmarkIndex(QString name) const {
  // Exact, case-sensitive comparison; the first match wins. The list's size means "not found", so
  // callers compare against it before indexing.
  for (int i = 0; i < bookmarks.size(); ++i) {
    if (bookmarks[i].stateId == name) return i;
  }
  return bookmarks.size();
}

int TLayoutManager::FindBookmarkId(QString name) const {
  const int index = FindBookmarkIndex(name);
  // Numbers handed out by AddBookmark start at 0, which leaves -1 free to mean that no bookmark
  // has this name.
  return index < bookmarks.size() ? bookmarks[index].indexId : -1;
}

void TLayoutManager::DeleteBookmark(QString name) {
  const int index = FindBookmarkIndex(name);
  if (index >= bookmarks.size()) return;
  // Taken before the removal, because the windows know the bookmark by number and not by name.
  const int number = bookmarks[index].indexId;
  bookmarks.removeAt(index);
  // Hidden windows are told too: one that was visible when the bookmark was taken may be hidden
  // now.
  for (TPresenterWindow* window : presenterWindows) window->DeleteBookmark(number);
}

int TLayoutManager::AddBookmark(QString name) {
  int number = FindBookmarkId(name);
  if (number < 0) {
    // A new name takes the counter's value and advances it: at 3, the bookmark gets 3 and the
    // counter becomes 4. An overwritten bookmark keeps its old number.
    number = bookmarkCount++;
  } else {
    vl::MessageRequest ask;
    ask.kind = vl::MessageKind::Question;
    ask.title = Tr("Overwrite");
    ask.text = Tr("Do you want to overwrite the existing bookmark?");
    ask.buttons = QMessageBox::Yes | QMessageBox::No;
    // Any answer but Yes leaves the list and the windows untouched.
    if (vl::ShowMessage(ask) != QMessageBox::Yes) return 0;
    // Clears the old record and the windows' entries first, so the number is not held twice. The
    // replacement goes to the end of the list.
    DeleteBookmark(name);
  }
  for (TPresenterWindow* window : presenterWindows) {
    if (window->isVisible()) window->AddBookmark(number);
  }
  TLayoutBookmark record;
  record.indexId = number;
  record.bookType = 0;
  record.stateId = name;
  record.layoutType = currentLayoutType;
  bookmarks.append(record);
  GlobalLog(QString("TLayoutManager::AddBookmark %1 (%2)").arg(name).arg(number));
  return 1;
}

int TLayoutManager::ApplyBookmark(QString name) {
  const int index = FindBookmarkIndex(name);
  if (index >= bookmarks.size()) return 0;
  const TLayoutBookmark record = bookmarks[index];  // the switch below may change the list
  // The layout is switched before the loop, so the visibility tested there is that of the
  // bookmark's own layout.
  if (record.layoutType != currentLayoutType) SetLayoutType(record.layoutType);
  for (TPresenterWindow* window : presenterWindows) {
    if (window->isVisible()) window->GoToBookmark(record.indexId);
  }
  return 1;
}
