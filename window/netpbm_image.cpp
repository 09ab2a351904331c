// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/netpbm_image.h"

#include <QByteArrayView>
#include <QResource>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

struct Header {
  QList<QByteArrayView> words;
  qsizetype end = -1;  // where the pixels start
};

// Splits a header into its words, stopping after `words` of them (P6) or at ENDHDR (P7).
Header ReadHeader(QByteArrayView data, int words, bool untilEndHdr) {
  Header header;
  qsizetype i = 0;
  while (i < data.size()) {
    while (i < data.size() && IsSpace(data[i])) ++i;
    const qsizetype start = i;
    while (i < data.size() && !IsSpace(data[i])) ++i;
    header.words.append(data.sliced(start, i - start));
    const bool done = untilEndHdr ? header.words.last() == "ENDHDR" : header.words.size() == words;
    if (done) {
      header.end = i + 1;  // exactly one white-space character ends the header
      break;
    }
  }
  return header;
}

}  // namespace

QImage NetpbmImage(const QString& resource) {
  const QResource file(resource);
  if (!file.isValid() || file.compressionAlgorithm() != QResource::NoCompression) return {};
  return NetpbmImageFromBytes(QByteArrayView(file.data(), file.size()));
}

QImage NetpbmImageFromBytes(QByteArrayView data) {
  int width = 0, height = 0, channels = 0;
  Header header;
  if (data.startsWith("P6")) {
    header = ReadHeader(data, 4, false);
    if (header.end < 0 || header.words[3] != "255") return {};
    width = header.words[1].toInt();
    height = header.words[2].toInt();
    channels = 3;
  } else if (data.startsWith("P7")) {
    header = ReadHeader(data, 0, true);
    if (header.end < 0) return {};
    for (qsizetype i = 1; i + 1 < header.words.size(); i += 2) {
      const QByteArrayView key = header.words[i], value = header.words[i + 1];
      if (key == "WIDTH") width = value.toInt();
      if (key == "HEIGHT") height = value.toInt();
      if (key == "DEPTH") channels = value.toInt();
      if (key == "MAXVAL" && value != "255") return {};
    }
    if (channels != 4) return {};
  } else {
    return {};
  }
  const qsizetype stride = qsizetype(width) * channels;
  // Divided, not multiplied: the header's sizes may be as large as an int holds.
  if (width <= 0 || height <= 0 || (data.size() - header.end) / stride < height) return {};

  // The image reads the pixels where they lie. Four-channel pixels are read as
  // 32-bit words, which must be aligned; where the bytes do not start on a word,
  // they are copied.
  const auto* pixels = reinterpret_cast<const uchar*>(data.data() + header.end);
  const QImage image(pixels, width, height, stride, channels == 3 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
  const bool aligned = channels == 3 || reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0;
  return aligned ? image : image.copy();
}
