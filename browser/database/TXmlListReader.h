#pragma once
// The full XML reader of a study database list: any well-formed document in any encoding the
// XML reader knows, with a message naming the line and column of the first fault otherwise.

#include <QString>

#include <functional>

class QIODevice;
struct TXmlNode;

// Reads the device into `document`'s children, as ScanXmlList does (same `rowData` and `onRow`),
// refusing elements nested deeper than `maxDepth`.  False with `error` set when the document is
// not well-formed or has no root element; `document` then holds a partial tree to drop.
bool ReadWithXmlReader(QIODevice& device, int maxDepth, TXmlNode& document, TXmlNode*& rowData,
                       const std::function<void(const TXmlNode&)>& onRow, QString& error);
