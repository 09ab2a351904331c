// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QImage>

// Reads an embedded binary netpbm image: P6 (RGB) or P7 with TUPLTYPE RGB_ALPHA.
// The pictures are kept in this plain form because it needs no decoder, so
// loading them costs next to nothing at start-up.
// The image refers to the resource's own bytes where they are aligned for its
// format, and to a copy where not. A missing, compressed or malformed resource
// gives a null image.
QImage NetpbmImage(const QString& resource);

// The same from bytes, which must outlive the image where it refers to them.
QImage NetpbmImageFromBytes(QByteArrayView data);
