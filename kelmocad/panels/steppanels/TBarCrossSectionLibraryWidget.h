#pragma once
// TBarCrossSectionLibraryWidget: the modal dialog in which the user picks a stored bar
// cross-section from the cross-section library (the document's xCrossSectionsDatabase): one card
// per entry with its thumbnail and name, in library order.  A card's menu button opens "Delete"
// and "Rename" for that entry; both rebuild the cards at once.  Apply returns a new section read
// from the library for the current card's entry; closing returns none.  The dialog never adds
// entries (the bar construction panel stores them).
//
// The library's refusals are told: a rename to a taken or empty name asks again, a removal or
// rename the library could not carry out (a read-only folder, files that stayed) says so and
// leaves the cards as the library holds them.
//
// @warning GUI thread only; the message boxes and the name dialog run nested modal loops.

#include <QDialog>

#include <functional>
#include <memory>

class QMenu;
class QShowEvent;
class QToolButton;
class T3DObjectListWidget;
class xCrossSectionEntry;
class xParametricCrossSection;

class TBarCrossSectionLibraryWidget : public QDialog {
  Q_OBJECT

 public:
  // How a new name is asked for (the name dialog; tests answer it): the text, or none when the
  // user cancelled.  `proposal` is the text the dialog opens with.
  using NameAsker = std::function<bool(QWidget* parent, const QString& label, QString& text)>;

  explicit TBarCrossSectionLibraryWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TBarCrossSectionLibraryWidget() override;

  // Runs the dialog over its dimmed parent (330 x 700 in the parent's middle); the chosen entry's
  // section (the caller's), or null when closed, without a current card, or unreadable.
  std::unique_ptr<xParametricCrossSection> ChooseCrossSection();

  // The entry whose menu button was pressed last (the library's), null at first.
  xCrossSectionEntry* GetCurrentEntry() const { return currentEntry; }
  void SetCurrentEntry(xCrossSectionEntry* entry) { currentEntry = entry; }
  void FillList();
  void DeleteCurrentEntry();
  void RenameCurrentEntry();

  T3DObjectListWidget* GetLibraryList() const { return libraryList; }
  QMenu* GetMenu() const { return menu; }
  QToolButton* GetApplyButton() const { return btnApply; }
  QToolButton* GetCloseButton() const { return btnX; }
  // The entry the current card shows, null without one.
  xCrossSectionEntry* CurrentRowEntry() const;

  // The name dialog every rename and the panel's save ask through.
  static NameAsker& NameDialog();
  static bool AskName(QWidget* parent, const QString& label, QString& text) { return NameDialog()(parent, label, text); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReleaseMenuButton();

  xCrossSectionEntry* currentEntry = nullptr;
  QMenu* menu = nullptr;
  QToolButton* btnX = nullptr;
  QToolButton* btnApply = nullptr;
  T3DObjectListWidget* libraryList = nullptr;
};
