#pragma once
// TImplantWidgetItem: one row of the implant library dialog's four lists.  A row stands for all
// the candidates that share its text: the library folders of that name (folder list) or the
// library entries of that display text (the other three lists).  The library owns what the row
// points at; the row lives no longer than the library's load it was filled from.
//
// @warning GUI thread only.

#include <QListWidgetItem>

#include <utility>
#include <vector>

class xImplantLibraryEntry;
class xImplantSystem;

class TImplantWidgetItem : public QListWidgetItem {
 public:
  TImplantWidgetItem(const QString& text, std::vector<const xImplantSystem*> folders)
      : QListWidgetItem(text, nullptr, Type), folders(std::move(folders)) {}
  TImplantWidgetItem(const QString& text, std::vector<const xImplantLibraryEntry*> entries)
      : QListWidgetItem(text, nullptr, Type), entries(std::move(entries)) {}
  ~TImplantWidgetItem() override = default;

  const std::vector<const xImplantSystem*>& GetFolders() const { return folders; }
  const std::vector<const xImplantLibraryEntry*>& GetEntries() const { return entries; }

 private:
  std::vector<const xImplantSystem*> folders;
  std::vector<const xImplantLibraryEntry*> entries;
};
