#pragma once
// A quick reader of a study database list held in memory as UTF-8 bytes.  It reads the part of
// XML that the lists are made of (the XML declaration, elements, attributes with the predefined
// entities and character references, comments, white space between elements) straight into the
// list's tree, several times faster than a general XML reader.  Anything else, and anything that
// is not well-formed, it declines: the caller then reads the bytes with the full XML reader,
// which either reads them or says what is wrong and where.  So the scanner never accepts what
// the full reader refuses, and what it accepts it reads exactly as the full reader would.

#include <cstddef>
#include <functional>

struct TXmlNode;

// Reads `size` bytes into `document`'s children.  `rowData` is set to the first ROWDATA element
// in document order (null when there is none); `onRow` is called for every element child of it
// as soon as the child's attributes are read.  False when the scanner declined; `document` and
// `rowData` then hold a partial tree that the caller must drop.
bool ScanXmlList(const char* data, size_t size, int maxDepth, TXmlNode& document,
                 TXmlNode*& rowData, const std::function<void(const TXmlNode&)>& onRow);
