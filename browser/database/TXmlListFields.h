#pragma once
// The declared columns (FIELDS) written into a new empty list of the study database.

#include <QString>
#include <QVector>

struct TXmlFieldDeclaration {
  const char* attrname;
  const char* fieldtype;
  const char* width;    // null when the column has none
  const char* subtype;  // null when the column has none
};

// The columns of "xmlImagesList", "xmlSeriesList" or "xmlStudiesList"; none for another name.
QVector<TXmlFieldDeclaration> ListFieldDeclarations(const QString& listName);
