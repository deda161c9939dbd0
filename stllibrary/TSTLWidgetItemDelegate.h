#pragma once
// TSTLWidgetItemDelegate: how the library dialogs' trees draw an item: the style's item
// background (selection, focus, icon) without text, a line under the fourth row (the last of up
// to four recently used entries the dialog moves to the top), then the text in white from 5
// pixels right of the item's left edge, with the part that matches the current search in yellow.
//
// The search marks lie on column 0 of the top-level items: kSearchMatchRole (2 for a hit, 1
// otherwise, absent before the first search) and kSearchTextRole (the search text of a hit).  A
// hit whose trimmed search text is empty is drawn plain.
//
// FormatLibraryItemName: the text a tree shows for a library entry name: "A__B" shows as
// "B for A" (the word translated in the context "TSTLBaseWidget"; later "__" stay in B); a name
// without "__" as it stands.

#include <QString>
#include <QStyledItemDelegate>

class TSTLWidgetItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  static constexpr int kSearchMatchRole = Qt::UserRole + 10;
  static constexpr int kSearchTextRole = Qt::UserRole + 11;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  // The standard initialisation without the focus state (size hints, editors); paint keeps it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

QString FormatLibraryItemName(const QString& name);
