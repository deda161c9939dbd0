#pragma once
// Binding a settings row (TVLSettingsSlider) of a planner panel to one float parameter X of the
// active CAD tool's parameter object (the generated x*Params classes of kelmocad/params): the row
// takes X's range, step and value, the tool's change of X moves the row, and a move of the row
// sets X and then runs the panel's save.  Setting X stores it only when the float differs (NaN
// always counts as a change), writes it into X's property-table entry, so the next tool starts
// from it, and runs X's change hook; an equal value is saved but reaches no hook.
//
// Shared by the main window's undercut and guide rows and the tray and free-modelling panels.
//
// @warning GUI thread only.

#include "TVLSettingsSlider.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace vl::panels {

// The members of one numeric parameter X of a parameter object that a row reads and writes.
template <class Params>
struct RowParameter {
  float (Params::*value)() const;
  float (Params::*minimum)() const;
  float (Params::*maximum)() const;
  float (Params::*step)() const;
  void (Params::*set)(float);
  void (Params::*changed)();
};

#define VL_ROW_PARAMETER(Params, X)                                                              \
  vl::panels::RowParameter<Params> {                                                             \
    &Params::Get##X##Value, &Params::Get##X##Min, &Params::Get##X##Max, &Params::Get##X##Step,  \
        &Params::Set##X, &Params::Notify##X##Changed                                             \
  }

// The value a row shows, as its value field holds it (what the panels store).
inline double ShownValue(const TVLSettingsSlider* row) {
  bool ok = false;
  const double value = row->textValue().toDouble(&ok);
  return ok ? value : row->value();
}

// Binds `row` to X of `params`.  The row's earlier connections to `context` go first; every new
// connection has `context` as its context.  The parameter's connection is appended to `made`
// (when given), so the caller can cut it at the next tool change even while the parameter object
// lives on.  Nothing without row or parameter object.
template <class Params>
void BindRow(QObject* context, TVLSettingsSlider* row, Params* params, const RowParameter<Params>& p,
             std::function<void()> save, std::vector<QMetaObject::Connection>* made = nullptr) {
  if (!row || !params) return;
  QObject::disconnect(row, nullptr, context, nullptr);
  row->setMinimum((params->*p.minimum)());
  row->setMaximum((params->*p.maximum)());
  row->setValue((params->*p.value)());
  row->setSingleStep((params->*p.step)());
  QPointer<Params> guard(params);
  const auto value = p.value;
  const QMetaObject::Connection follow = QObject::connect(params, p.changed, context, [row, guard, value] {
    if (guard) row->setValue((guard.data()->*value)());
  });
  if (made) made->push_back(follow);
  // The row's value as it shows it: the float signal of a whole-number row carries hundredths.
  const auto set = p.set;
  QObject::connect(row, &TVLSettingsSlider::valueChangedF, context, [row, guard, set, save = std::move(save)](double) {
    if (guard) (guard.data()->*set)(static_cast<float>(row->value()));
    if (save) save();
  });
}

}  // namespace vl::panels
