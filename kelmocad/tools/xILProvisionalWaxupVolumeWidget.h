#pragma once
// xILProvisionalWaxupVolumeWidget: the tool that builds the wax-up volume of an immediate-load
// provisional (tool id 69).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xILProvisionalWaxupVolumeParams.h"
#include "xModelationParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xILProvisionalWaxupVolumeWidget : public xWidget {
 public:
  explicit xILProvisionalWaxupVolumeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("IL Provisional Waxup Volume"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), ilProvisionalWaxupVolumeParams.get()},
            {GetTitle(), modelationParams.get()}};
  }

 private:
  std::unique_ptr<xILProvisionalWaxupVolumeParams> ilProvisionalWaxupVolumeParams =
      std::make_unique<xILProvisionalWaxupVolumeParams>();
  std::unique_ptr<xModelationParams> modelationParams = std::make_unique<xModelationParams>();
};
