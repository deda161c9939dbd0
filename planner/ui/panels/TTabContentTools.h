#pragma once
// TTabContentTools: the base of the guide, model and sleeve tables.  It keeps the implant table's
// behaviour; its tables choose their own columns and objects.
//
// @sa TTabContentImplant, TTabContentGuides, TTabContentModels, TTabContentSleeves

#include "TTabContentImplant.h"

class TTabContentTools : public TTabContentImplant {
  Q_OBJECT

 public:
  explicit TTabContentTools(QWidget* parent = nullptr) : TTabContentImplant(parent) {}

 public slots:
  // Selects the row of the widget (the sender when none is given) as rowSelectSlot does.
  void selectCorrect(QObject* send) { rowSelectSlot(send); }
  void selectCorrect() { rowSelectSlot(sender()); }
};
