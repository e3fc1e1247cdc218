#pragma once

#include "display/Geometry.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace ulvar {

class DisplayObject;

// The bitmap behind one or more textures. Kept out of Texture.h so only the
// renderer side sees Qt's image type.
struct TextureData {
    QImage image;  // Format_ARGB32_Premultiplied
    float scale = 1;
    std::uint64_t version = 0;
    // Pixels that change after creation (render textures): the objects showing them
    // are kept here, so a redraw repaints them wherever they are.
    bool live = false;
    std::vector<DisplayObject*> viewers;

    // After drawing into the bitmap: a new version, and every viewer marked for repainting.
    void pixelsChanged();

    // A premultiplied copy of `source` laid out for drawing from (see Texture.cpp).
    static QImage drawableCopy(const QImage& source);
    // A transparent premultiplied picture of w x h pixels, laid out the same way.
    static QImage blank(int w, int h);
    // Multiplies every pixel's red, green and blue of a premultiplied picture by the
    // colour's (the tint of images and bitmap-font text); white leaves it as it is.
    static void multiplyColor(QImage& image, Color color);
};

}  // namespace ulvar
