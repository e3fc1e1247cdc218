#pragma once

// Shared pieces of the instrument framework tests: the app's fonts on app
// properties of their own, and a solid or drawn picture as a texture.

#include "logs/SaveLogSetting.h"
#include "shell/AppProperties.h"
#include "support/TestSupport.h"
#include "ui/FontFactory.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace ulvar::test {

// The fonts of the app folder (the read-out face included) on properties of
// their own, with the local store in temporary folders.
struct InstrumentFonts {
    TempFolders folders;
    SaveLogSetting saveLog;
    AppProperties properties{saveLog, QString()};
    FontFactory factory{properties};
};

}  // namespace ulvar::test
