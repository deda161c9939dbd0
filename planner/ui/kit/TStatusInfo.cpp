/*
 * Configures the label entirely in its constructor: wrapped text, centred vertically, expanding in
 * both directions.
 */
#include "TStatusInfo.h"

TStatusInfo::TStatusInfo(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {
  setWordWrap(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAlignment(Qt::AlignVCenter);
}

TStatusInfo::~TStatusInfo() = default;
