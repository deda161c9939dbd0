#pragma once
// TTabContentTools: the base of the guide, model and sleeve tables.  It keeps the implant table's
// behaviour; its tables choose their own columns and objects.
//
// @sa TTabContentImplant, TTabContentGuides, TTabContentModels, TTabContentSleeves

#include "TTabContentImplant.h"

class QSettings;

class TTabContentTools : public TTabContentImplant {
  Q_OBJECT

 public:
  explicit TTabContentTools(QWidget* parent = nullptr) : TTabContentImplant(parent) {}

  // ---- the guide-tool library entries ----------------------------------------------------------
  // Whether the library holds the entry with at least one value.  An absent or empty entry must
  // never be made into a tool: its sizes would be invented and could reach a manufactured guide.
  static bool LibraryHoldsEntry(QSettings* library, const QString& entry);
  // Tells the user that the entry is missing from the library file and that its tool was left
  // unset.  Said every time, because every time an implant stays without its tool.
  static void WarnMissingEntry(const QString& libraryFile, const QString& entry);

 public slots:
  // Selects the row of the widget (the sender when none is given) as rowSelectSlot does.
  void selectCorrect(QObject* send) { rowSelectSlot(send); }
  void selectCorrect() { rowSelectSlot(sender()); }
};
