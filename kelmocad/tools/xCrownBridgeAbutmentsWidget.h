#pragma once
// xCrownBridgeAbutmentsWidget: the tool that sets up the abutments of a crown-and-bridge
// reconstruction (tool id 75).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xTelescopicAbutmentsParams.h"
#include "xWaxupAbutmentsParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeAbutmentsWidget : public xWidget {
 public:
  explicit xCrownBridgeAbutmentsWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Crown Bridge Abutments"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override {
    return {{GetTitle(), waxupAbutmentsParams.get()},
            {GetTitle(), telescopicAbutmentsParams.get()}};
  }

 private:
  std::unique_ptr<xWaxupAbutmentsParams> waxupAbutmentsParams = std::make_unique<xWaxupAbutmentsParams>();
  std::unique_ptr<xTelescopicAbutmentsParams> telescopicAbutmentsParams =
      std::make_unique<xTelescopicAbutmentsParams>();
};
