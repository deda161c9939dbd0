// The abutments' warnings of one step gathered into a single box, a line per tooth.
#include "xCrownBridgeReconstruction.h"

#include "xAbutmentParametric.h"
#include "xToothInfo.h"
#include "xToothMessages.h"

#include <QObject>

xCrownBridgeReconstruction::AbutmentWarningScope::AbutmentWarningScope(xCrownBridgeReconstruction& record_)
    : record(record_) {
  ++record.abutmentWarningScopes;
  record.GatherAbutmentWarnings(true);
}

xCrownBridgeReconstruction::AbutmentWarningScope::~AbutmentWarningScope() {
  // An outer scope goes on gathering, also from the abutments this one's work made.
  if (--record.abutmentWarningScopes > 0) {
    record.GatherAbutmentWarnings(true);
    return;
  }
  record.GatherAbutmentWarnings(false);
  record.TellAbutmentWarnings();
}

void xCrownBridgeReconstruction::GatherAbutmentWarnings(bool attach) {
  for (const auto& entry : Abutments)
    if (entry.second) entry.second->GatherWarningsInto(attach ? &abutmentWarnings[entry.first] : nullptr);
}

void xCrownBridgeReconstruction::TellAbutmentWarnings() {
  xToothMessages messages;
  for (const auto& tooth : GetTeeth()) {
    const auto found = abutmentWarnings.find(tooth->GetId());
    if (found == abutmentWarnings.end()) continue;
    messages.Add(tooth->GetFDIName(), found->second);
    abutmentWarnings.erase(found);
  }
  // An abutment whose tooth the record no longer knows still has its say.
  for (const auto& rest : abutmentWarnings) messages.Add(QString(), rest.second);
  abutmentWarnings.clear();
  messages.Show(QObject::tr("Abutment"));
}
