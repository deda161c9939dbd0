#pragma once
// BooleanResult: what RunCarveBoolean reports.  ok is true exactly when the boolean job gave no
// error text; message is that text (the last one when there were several), empty on success.

#include <string>

struct BooleanResult {
  bool ok = false;
  std::string message;
};
