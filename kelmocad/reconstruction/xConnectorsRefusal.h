#pragma once
// The refusal of Next on a connectors step.  AreConnectorsDefined is false only while a connector
// is enabled and "Modify Connectors" was not pressed: the connectors are listed and drawn, but
// not built, and nothing on the page says that the button is the way on.  The refusal's own
// sentence stays first; the way out follows it.
#include <QCoreApplication>
#include <QString>

inline QString WithModifyConnectorsHint(const QString& refusal) {
  return refusal + QLatin1Char(' ') +
         QCoreApplication::translate("xConnectorsRefusal", "Press \"Modify Connectors\" to build them.");
}
