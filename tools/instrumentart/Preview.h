#pragma once

#include "ArtModel.h"

#include <QImage>
#include <QString>

#include <map>

namespace ulvar::art {

// Assembles every instrument face from the packed sheets with the display layer
// (at rest and at sample values) and writes them, with every sheet, into one
// picture. `only` limits it to one atlas. False when the picture cannot be written.
bool writeContactSheet(const ArtSet& set, const std::map<QString, QImage>& sheets,
                       const QString& appDir, const QString& file, const QString& only = {});

}  // namespace ulvar::art
