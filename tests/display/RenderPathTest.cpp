#include "DisplayTestUtil.h"

#include "display/Image.h"
#include "display/RenderTexture.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A picture with detail everywhere (colour ramps, a see-through band), so any
// misplaced, missing or doubled row shows.
QImage patterned(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = (y / 7) % 3 == 1 ? 120 : 255;
            img.setPixelColor(x, y, QColor((x * 9) % 256, (y * 5) % 256, ((x + y) * 3) % 256, a));
        }
    return img;
}

// Pixels that differ by more than one step in any channel. A clipped draw may settle a
// pixel whose centre lies exactly on the shape's edge the other way, so a handful of
// such pixels are fine; a lost, doubled or shifted row or band makes hundreds.
int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                           std::abs(qBlue(p) - qBlue(q))}) > 1;
        }
    return n;
}

constexpr int EDGE_TIES = 8;
// The stage is composed from pictures resampled once from their own top-left
// corner; the engine's fixed-point sampling steps then start elsewhere than in one
// plain draw, which moves a few pixels along clip, target and shape edges by a few
// steps. A lost, doubled or shifted row still makes hundreds.
constexpr int COMPOSED_EDGE_PIXELS = 48;

QTransform toQt(const Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

}  // namespace

// Whatever path the renderer takes (in bands of rows, a straight copy, skipping what
// is off the target, a picture resampled once and copied), the pixels are those of
// one plain painter draw.
TEST(RenderPath, ImagesMatchOnePlainDraw) {
    struct Case {
        const char* what;
        float x, y, rotation, scale, alpha;
        bool smoothing, clipped;
    };
    const int W = 400, H = 320;  // a 200 x 160 stage at 2 px per point
    const QImage pic = patterned(90, 140);
    for (const Case& c : {
             Case{"tall, rotated, half transparent", 100, 80, 0.7f, 1.3f, 0.5f, true, false},
             Case{"tall, rotated, nearest", 100, 80, 2.2f, 1.1f, 0.8f, false, false},
             Case{"tall, unrotated, scaled", 40, 10, 0, 1.6f, 1, true, false},
             Case{"tall, inside a clip", 100, 80, 0.4f, 1.4f, 0.7f, true, true},
             Case{"one pixel to one pixel", 20, 10, 0, 0.5f, 1, true, false},
             Case{"one to one, half a pixel off", 20.25f, 10, 0, 0.5f, 0.9f, true, false},
             Case{"mostly off the top left", -30, -40, 0.3f, 1, 1, true, false},
             Case{"rotated in from the right", 230, 60, 1.2f, 1, 1, true, false},
         }) {
        Stage stage(200, 160, 0x203040);
        auto holder = std::make_shared<Sprite>();
        if (c.clipped) holder->setClipRect(Rect{30, 20, 120, 110});
        stage.addChild(holder);
        auto img = std::make_shared<Image>(Texture::fromImage(pic, 1));
        img->setPivot(45, 70);
        img->setPosition(c.x, c.y);
        img->setRotation(c.rotation);
        img->setScale(c.scale);
        img->setAlpha(c.alpha);
        img->setSmoothing(c.smoothing);
        holder->addChild(img);
        QImage direct(W, H, QImage::Format_ARGB32_Premultiplied);
        direct.fill(QColor(0x20, 0x30, 0x40));
        {
            QPainter p(&direct);
            Renderer::render(stage, p, Matrix::scaling(2, 2));
        }
        const QImage composed = renderStage(stage, W, H);

        QImage expected(W, H, QImage::Format_ARGB32_Premultiplied);
        expected.fill(QColor(0x20, 0x30, 0x40));
        QPainter p(&expected);
        p.setRenderHint(QPainter::SmoothPixmapTransform, c.smoothing);
        const Matrix stageToPixels = Matrix::scaling(2, 2);
        if (c.clipped) {
            p.setTransform(toQt(stageToPixels));
            p.setClipRect(QRectF(30, 20, 120, 110));
        }
        p.setTransform(toQt(img->transformationMatrix().concat(stageToPixels)));
        p.setOpacity(c.alpha);
        p.drawImage(QRectF(0, 0, 90, 140), pic, QRectF(0, 0, 90, 140));
        p.end();
        EXPECT_LE(differingPixels(direct, expected), EDGE_TIES) << c.what;
        EXPECT_LE(differingPixels(composed, expected), COMPOSED_EDGE_PIXELS) << c.what;
    }
}

TEST(RenderPath, TallRotatedQuadMatchesOnePlainFill) {
    Stage stage(100, 200, BLACK);
    auto q = std::make_shared<Quad>(40, 150, 0x40C080);
    q->setPosition(50, 20);
    q->setRotation(0.35f);
    q->setAlpha(0.6f);
    stage.addChild(q);
    const QImage drawn = renderStage(stage, 200, 400);
    QImage expected(200, 400, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    QPainter p(&expected);
    p.setTransform(toQt(q->transformationMatrix().concat(Matrix::scaling(2, 2))));
    p.setOpacity(0.6);
    p.fillRect(QRectF(0, 0, 40, 150), QColor(0x40, 0xC0, 0x80));
    p.end();
    EXPECT_LE(differingPixels(drawn, expected), EDGE_TIES);
}

// A painter that already clips (a window's update area, a render texture's edge)
// keeps its clip through drawing done in bands.
TEST(RenderPath, BandsKeepThePaintersOwnClip) {
    Stage stage(100, 100, BLACK);
    auto q = std::make_shared<Quad>(100, 100, WHITE);
    QImage out(200, 200, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter p(&out);
    p.setClipRect(QRect(20, 30, 100, 150));
    Renderer::render(*q, p, Matrix::scaling(2, 2));
    p.end();
    EXPECT_RGB_NEAR(px(out, 50, 100), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(px(out, 50, 179), 255, 255, 255, 0);
    EXPECT_RGB_NEAR(px(out, 50, 181), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(px(out, 10, 100), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(px(out, 130, 100), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(px(out, 50, 20), 0, 0, 0, 0);
}

// Pictures whose rows are laid out afresh for drawing (widths of 256 pixels and
// multiples) keep every pixel, and render textures of that width draw and clear.
TEST(RenderPath, WidePicturesKeepTheirPixels) {
    for (int w : {255, 256, 512}) {
        const QImage source = patterned(w, 9);
        const TexturePtr t = Texture::fromImage(source);
        EXPECT_EQ(t->image(), source) << w;
        Stage stage(static_cast<float>(w), 9, BLACK);
        stage.addChild(std::make_shared<Image>(t));
        EXPECT_EQ(differingPixels(renderStage(stage, w, 9),
                                  [&] {
                                      QImage onBlack(w, 9, QImage::Format_ARGB32_Premultiplied);
                                      onBlack.fill(Qt::black);
                                      QPainter(&onBlack).drawImage(0, 0, source);
                                      return onBlack;
                                  }()),
                  0)
            << w;
    }
    auto rt = RenderTexture::create(256, 4, 1);
    EXPECT_EQ(qAlpha(rt->image().pixel(255, 3)), 0);
    Quad q(10, 4, 0x00FF00);
    q.setX(250);
    rt->draw(q, Matrix{}, 1);
    EXPECT_EQ(rt->image().pixel(255, 3), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(rt->image().pixel(249, 3)), 0);
    rt->clear(0xFF0000, 1);
    EXPECT_EQ(rt->image().pixel(255, 3), qRgb(255, 0, 0));
}

// A resampled picture is kept by its object only when it is larger than a few
// hundred pixels: a plot of thousands of dots would otherwise hold a picture for
// every dot for the whole run. The tiny one, made again on each draw, still
// gives the pixels of a plain draw.
TEST(RenderPath, OnlyPicturesLargerThanADotAreKept) {
    const Matrix scaled{0.5f, 0, 0, 0.5f, 3.3f, 4.7f};
    for (const int side : {8, 64}) {
        QImage source(side, side, QImage::Format_ARGB32_Premultiplied);
        source.fill(QColor(40, 200, 90));
        QImage composed(48, 48, QImage::Format_ARGB32_Premultiplied);
        composed.fill(Qt::black);
        DrawCache cache;
        for (int draw = 0; draw < 2; ++draw) {
            QPainter p(&composed);
            RenderSupport support(p, scaled, 1, RenderSupport::Mode::Composed);
            const Rect whole{0, 0, static_cast<float>(side), static_cast<float>(side)};
            support.drawImage(whole, source, whole, cache, {});
        }
        EXPECT_EQ(cache.holdsPicture(), side == 64) << side;
        QImage plain(48, 48, QImage::Format_ARGB32_Premultiplied);
        plain.fill(Qt::black);
        {
            QPainter p(&plain);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(toQt(scaled));
            p.drawImage(QRectF(0, 0, side, side), source);
        }
        EXPECT_LE(differingPixels(composed, plain), COMPOSED_EDGE_PIXELS) << side;
    }
}
