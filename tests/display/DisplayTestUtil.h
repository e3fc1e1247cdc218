#pragma once

#include "display/DisplayRuntime.h"
#include "display/Juggler.h"
#include "display/Quad.h"
#include "display/Renderer.h"
#include "display/Texture.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ulvar::test {

// A stage drawn into an image of its own size (1 px per point unless told).
inline QImage renderStage(const Stage& stage, int pw, int ph) {
    QImage img(pw, ph, QImage::Format_ARGB32_Premultiplied);
    Renderer::renderStage(stage, img);
    return img;
}

inline QColor px(const QImage& img, int x, int y) {
    return QColor::fromRgba(img.pixel(x, y));
}

// A texture of solid colour w x h pixels.
inline TexturePtr solidTexture(int w, int h, QColor c, float scale = 1) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return Texture::fromImage(img, scale);
}

inline ::testing::AssertionResult rgbNear(const QColor& c, int r, int g, int b, int tol) {
    if (std::abs(c.red() - r) <= tol && std::abs(c.green() - g) <= tol &&
        std::abs(c.blue() - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << c.red() << ", " << c.green() << ", " << c.blue() << ") is not near ("
           << r << ", " << g << ", " << b << ")";
}

#define EXPECT_RGB_NEAR(color, r, g, b, tol) \
    EXPECT_TRUE(::ulvar::test::rgbNear((color), (r), (g), (b), (tol)))

}  // namespace ulvar::test
