#pragma once

#include "ArtModel.h"

#include <QImage>
#include <QString>

#include <map>

namespace ulvar::art {

// Packs every sheet's pictures (tallest first, then widest, then by key, so the
// layout never changes) and sets each picture's place. Returns the sheet sizes.
std::map<QString, QSize> packSheets(ArtSet& set);
// Draws the packed pictures of one sheet.
QImage drawSheet(const ArtSet& set, const QString& sheet, QSize size);
// The description file of one atlas.
QString atlasXml(const Atlas& atlas);
// Writes the sheets, loose pictures and descriptions into `dir`; false on a write error.
bool writeAll(ArtSet& set, const QString& dir, std::map<QString, QImage>* sheetsOut = nullptr);

}  // namespace ulvar::art
