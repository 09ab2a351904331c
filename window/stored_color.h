#pragma once

#include <QColor>

// Colours are kept as the layout has always stored them: 0x00BBGGRR.
QColor StoredColor(quint32 bgr);
