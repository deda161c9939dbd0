#pragma once
// The fields every scene object writes into its own project element and reads back: "Id",
// "Kind", "Name" (Base64 of its UTF-8) and "Visible".

#include <QDomDocument>
#include <QDomElement>

class xVisualObject;

void WriteObjectFields(QDomDocument& doc, QDomElement& element, const xVisualObject& object);
// True when the child is one of the fields (then read into the object, `ok` its result).
bool ReadObjectField(const QDomElement& child, xVisualObject& object, bool& ok);
