#pragma once

#include <QString>

#include <vector>

namespace ulvar {

// One logical screen size the layouts are drawn for: width and height in points
// (portrait) and the name of its layout folder.
struct ScreenRatio {
    int w = 0;
    int h = 0;
    QString name;
};

// What the app learns of its screen at start: the physical size, the logical
// stage it lays out in (one entry of the screen-ratio tables), the pixels per
// point rounded up to a half, the diagonal and the platform flags.
struct ScreenModel {
    int fullScreenWidth = 0;
    int fullScreenHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    QString screenScaleRatioName;
    double screenScaleRatio = 1;
    double screenDiagonalInInch = 0;
    bool isIOS = false;
    bool isJunkIpad = false;

    // iPhone and iPad.
    static const std::vector<ScreenRatio>& iosTable();
    // Every other system.
    static const std::vector<ScreenRatio>& otherTable();

    // The model of a screen of w x h pixels at `dpi` on the system of that name.
    static ScreenModel compute(const QString& osName, int w, int h, double dpi);
    // The entry a w x h pixel screen uses: an exact or dividing entry after the
    // first wins at once, else the nearest aspect (the earlier one on a tie).
    static const ScreenRatio& chooseEntry(const std::vector<ScreenRatio>& table, int w, int h);
    // Pixels per point, rounded up to a multiple of 0.5.
    static double roundScaleRatio(double ratio);
    // Inches, to 0.1.
    static double diagonalInches(int w, int h, double dpi);
};

}  // namespace ulvar
