/*
 * Lays text out in a fixed box, rasterises it into a transparent image and hands that image to
 * RenderSupport for drawing. The layout function does the work for either a registered bitmap font
 * or a font from FontRegistry, and keeps one result, tied to one pixel density. Setters that
 * change a value drop that result; the next render or measurement builds it again. Rendering picks
 * the density from the current matrix, while measurements reuse whatever density is already there.
 */
#include "display/TextField.h"

#include "display/BitmapFont.h"
#include "display/FontRegistry.h"
#include "display/Renderer.h"
#include "display/TextureData.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace ulvar {

namespace {

// Tested before a point is taken off, so shrinking from 5.5 goes to 4.5 and ends at 3.5. A field
// set smaller than this keeps its own size.
constexpr float MIN_AUTO_SIZE = 4;
constexpr int DPM_72DPI = 2835;  // dots per metre at 72 dpi: a point is a pixel

int alignFlags(HAlign h, VAlign v, bool wrap) {
    int f = wrap ? Qt::TextWordWrap : 0;
    f |= h == HAlign::Left ? Qt::AlignLeft
                           : (h == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter);
    f |= v == VAlign::Top ? Qt::AlignTop
                          : (v == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter);
    return f;
}

// Sizes round up so a fractional edge is not cut (10.2 points at 1.25 give 13 pixels), and an
// empty box still gets one pixel, so a painter can open the image.
QImage blankImage(float w, float h, float scale) {
    QImage img(std::max(1, static_cast<int>(std::ceil(w * scale))),
               std::max(1, static_cast<int>(std::ceil(h * scale))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(DPM_72DPI);
    img.setDotsPerMeterY(DPM_72DPI);
    img.fill(Qt::transparent);
    return img;
}

// Bitmap-font lines after "\n" breaks and word wrap, with their widths in points.
struct BitmapLine {
    std::u32string glyphs;
    float width = 0;
};

// Wrapping and drawing both advance by this, which keeps measured widths and pen positions equal.
// A missing glyph takes no room, except a space, which falls back to 0.3 of the font size.
float advanceOf(const BitmapFont& font, char32_t c, float scale) {
    const BitmapFont::Glyph* g = font.glyph(c);
    if (!g && c == U' ') return font.size() * 0.3f * scale;
    return g ? g->xAdvance * scale : 0;
}

// Greedy wrap: a word wider than maxWidth is not split but gets a line to itself, and an infinite
// maxWidth leaves only the "\n" breaks.
std::vector<BitmapLine> wrapBitmap(const BitmapFont& font, const QString& text, float scale,
                                   float maxWidth) {
    std::vector<BitmapLine> lines;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        BitmapLine line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (int i = 0; i < words.size(); ++i) {
            const std::u32string word = words[i].toStdU32String();
            float ww = 0;
            for (char32_t c : word) ww += advanceOf(font, c, scale);
            const float space = line.glyphs.empty() ? 0 : advanceOf(font, U' ', scale);
            // With 60 used, a space of 5 and a word of 40, 105 exceeds a limit of 100: the word
            // starts a new line and the space is dropped.
            if (!line.glyphs.empty() && line.width + space + ww > maxWidth + 0.01f) {
                lines.push_back(line);
                line = {};
            } else if (i > 0) {
                line.glyphs.push_back(U' ');
                line.width += advanceOf(font, U' ', scale);
            }
            line.glyphs += word;
            line.width += ww;
        }
        // Pushed even when empty, so blank paragraphs keep their height.
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

HAlign hAlignFromString(const QString& s) {
    if (s == QLatin1String("left")) return HAlign::Left;
    if (s == QLatin1String("right")) return HAlign::Right;
    return HAlign::Center;
}

VAlign vAlignFromString(const QString& s) {
    if (s == QLatin1String("top")) return VAlign::Top;
    if (s == QLatin1String("bottom")) return VAlign::Bottom;
    return VAlign::Center;
}

struct TextField::Layout {
    QImage image;  // the box at `scale` pixels per point
    float scale = 0;
    float size = 0;
    Rect textBounds;
};

TextField::TextField(float width, float height, const QString& text, const QString& fontName,
                     float fontSize, Color color, bool bold)
    : w_(width),
      h_(height),
      text_(text),
      fontName_(fontName),
      fontSize_(fontSize),
      color_(color),
      bold_(bold) {}

TextField::~TextField() = default;

// cache_ needs no reset here: a rebuilt image has a new QImage::cacheKey, which the kept picture
// is compared against.
void TextField::invalidate() {
    layout_.reset();
    markDirty();
}

void TextField::setText(const QString& t) {
    if (t != text_) text_ = t, invalidate();
}
void TextField::setFontName(const QString& f) {
    if (f != fontName_) fontName_ = f, invalidate();
}
void TextField::setFontSize(float s) {
    if (s != fontSize_) fontSize_ = s, invalidate();
}
void TextField::setColor(Color c) {
    if (c != color_) color_ = c, invalidate();
}
void TextField::setBold(bool b) {
    if (b != bold_) bold_ = b, invalidate();
}
void TextField::setHAlign(HAlign a) {
    if (a != hAlign_) hAlign_ = a, invalidate();
}
void TextField::setVAlign(VAlign a) {
    if (a != vAlign_) vAlign_ = a, invalidate();
}
void TextField::setAutoScale(bool a) {
    if (a != autoScale_) autoScale_ = a, invalidate();
}
void TextField::setWordWrap(bool w) {
    if (w != wordWrap_) wordWrap_ = w, invalidate();
}
void TextField::setBoxSize(float w, float h) {
    if (w != w_ || h != h_) w_ = w, h_ = h, invalidate();
}
void TextField::setWidth(float w) {
    setBoxSize(w, h_);
}
void TextField::setHeight(float h) {
    setBoxSize(w_, h);
}

// Asks for the density already held, because asking for 1 would throw away the image made for
// drawing and force the next render to rebuild it.
Rect TextField::textBounds() const {
    return layout(layout_ ? layout_->scale : 1).textBounds;
}

float TextField::effectiveFontSize() const {
    return layout(layout_ ? layout_->scale : 1).size;
}

// The returned reference lasts until the next invalidation or a call with another density.
// prepareLayout runs only on a rebuild, before the text, font and box fields are read.
const TextField::Layout& TextField::layout(float pixelScale) const {
    if (layout_ && layout_->scale == pixelScale) return *layout_;
    const_cast<TextField*>(this)->prepareLayout();
    auto L = std::make_unique<Layout>();
    L->scale = pixelScale;
    L->image = blankImage(w_, h_, pixelScale);
    const float s = pixelScale;
    float size = fontSize_;

    if (const BitmapFontPtr bmp = BitmapFont::registered(fontName_)) {
        std::vector<BitmapLine> lines;
        float lineH = 0;
        // Each smaller size wraps afresh, since line breaks move with the glyph widths; lines and
        // lineH end up matching the final size.
        for (;;) {
            const float k = size / bmp->size();
            lines =
                wrapBitmap(*bmp, text_, k, wordWrap_ ? w_ : std::numeric_limits<float>::infinity());
            lineH = bmp->lineHeight() * k;
            float widest = 0;
            for (const auto& l : lines) widest = std::max(widest, l.width);
            const bool fits = widest <= w_ + 0.01f && lineH * lines.size() <= h_ + 0.01f;
            if (!autoScale_ || fits || size <= MIN_AUTO_SIZE) break;
            size -= 1;
        }
        const float k = size / bmp->size();
        const float blockH = lineH * lines.size();
        // A block taller than the box gives a negative start: 60 in a box of 50 begins at -5 when
        // centred, losing the same amount at both ends.
        float y0 = vAlign_ == VAlign::Top
                       ? 0
                       : (vAlign_ == VAlign::Bottom ? h_ - blockH : (h_ - blockH) / 2);
        QPainter p(&L->image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(s, s);
        std::optional<Rect> ink;
        for (size_t i = 0; i < lines.size(); ++i) {
            const BitmapLine& line = lines[i];
            float x = hAlign_ == HAlign::Left
                          ? 0
                          : (hAlign_ == HAlign::Right ? w_ - line.width : (w_ - line.width) / 2);
            const float y = y0 + lineH * i;
            const Rect lineRect{x, y, line.width, lineH};
            // Unites whole line boxes (advance width by line height), not the painted pixels of
            // the glyphs.
            ink = ink ? ink->united(lineRect) : lineRect;
            for (char32_t c : line.glyphs) {
                const BitmapFont::Glyph* g = bmp->glyph(c);
                if (g && g->texture) {
                    const Texture& t = *g->texture;
                    const Rect& r = t.region();
                    const float ts = t.scale();
                    p.drawImage(
                        QRectF(x + g->xOffset * k, y + g->yOffset * k, g->width * k, g->height * k),
                        t.image(), QRectF(r.x * ts, r.y * ts, r.width * ts, r.height * ts));
                }
                x += advanceOf(*bmp, c, k);
            }
        }
        // Painting ends before the tint, which works on the finished pixels of the whole image.
        p.end();
        TextureData::multiplyColor(L->image, color_);
        L->textBounds = ink.value_or(Rect{});
    } else {
        const int flags = alignFlags(hAlign_, vAlign_, wordWrap_);
        // This branch works in pixels, box and font size alike, where the bitmap branch scales its
        // painter; the bounds are divided by s afterwards to return to points.
        const QRectF box(0, 0, w_ * s, h_ * s);
        QFont font;
        QRectF br;
        for (;;) {
            font = FontRegistry::font(fontName_, bold_, size * s);
            // Measured against the image itself, with the flags drawText gets, so both use the
            // same resolution and line breaks.
            br = QFontMetricsF(font, &L->image).boundingRect(box, flags, text_);
            const bool fits = br.width() <= box.width() + 0.5 && br.height() <= box.height() + 0.5;
            if (!autoScale_ || fits || size <= MIN_AUTO_SIZE) break;
            size -= 1;
        }
        QPainter p(&L->image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(QColor::fromRgb(color_));
        p.drawText(box, flags, text_);
        p.end();
        L->textBounds = {static_cast<float>(br.x() / s), static_cast<float>(br.y() / s),
                         static_cast<float>(br.width() / s), static_cast<float>(br.height() / s)};
    }
    L->size = size;
    layout_ = std::move(L);
    return *layout_;
}

void TextField::render(RenderSupport& support) const {
    if (text_.isEmpty() || w_ <= 0 || h_ <= 0) return;
    if (!support.reachesTarget({0, 0, w_, h_})) return;
    // Rasterise at the density the field is drawn at (rounded up to a quarter pixel
    // per point so small transform changes reuse the cache).
    float scale = std::ceil(support.matrix().maxScale() * 4) / 4;
    // A matrix scaled to nothing would otherwise divide by zero below. Any positive scale gives at
    // least 0.25; 1.1 becomes 1.25.
    if (scale <= 0) return;
    const Layout& L = layout(scale);
    const float iw = static_cast<float>(L.image.width()), ih = static_cast<float>(L.image.height());
    // Drawn at its own density the cached picture is copied to the nearest whole pixel.
    RenderSupport::ImageStyle style;
    style.snapToPixels = true;
    // The target comes from the image size, not the box: 10.1 points at 1.25 make 13 pixels, or
    // 10.4 points. Using 10.1 would squeeze those pixels and lose the 1:1 copy.
    support.drawImage({0, 0, iw / scale, ih / scale}, L.image, {0, 0, iw, ih}, cache_, style);
}

}  // namespace ulvar
