/*
 * Checks that the display repaints all that changed, and little more. A seeded random scene is
 * changed step by step and its partially repainted frame buffer compared with a full redraw, while
 * smaller scenes pin down single changes, render textures, rectangle merging, the frame loop and
 * the debug outlines. The usual pattern is to render once to use up pending damage, make a change,
 * render again and look at the region returned. Without that first render, the damage from
 * building the scene would hide what the change itself caused.
 */
#include "DisplayTestUtil.h"

#include "base/Clock.h"
#include "display/BitmapFont.h"
#include "display/Damage.h"
#include "display/FontRegistry.h"
#include "display/Image.h"
#include "display/RenderTexture.h"
#include "display/TextField.h"

#include <QPainter>

#include <cstdio>
#include <functional>
#include <random>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// A picture with detail everywhere and a see-through band, so any pixel drawn from
// the wrong place or left stale shows.
QImage patterned(int w, int h, int seed) {
    // Rows come in bands of five, and one band in three is see-through. With seed 1, rows 0 to 4
    // and 15 to 19 get alpha 110; the seed shifts both the bands and the colours.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = (y / 5 + seed) % 3 == 1 ? 110 : 255;
            img.setPixelColor(x, y,
                              QColor((x * 11 + seed * 40) % 256, (y * 7 + seed * 90) % 256,
                                     ((x + y) * 5) % 256, a));
        }
    return img;
}

QRegion regionOf(const std::vector<PixelRect>& rects) {
    QRegion r;
    // x1 and y1 lie just outside the rectangle, so it is passed on as a corner with width and
    // height; QRect's own right and bottom edges are inclusive.
    for (const PixelRect& p : rects) r += QRect(p.x0, p.y0, p.width(), p.height());
    return r;
}

QRect qRect(const PixelRect& p) {
    return {p.x0, p.y0, p.width(), p.height()};
}

// Walks the size of a, so b must be at least as large.
int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

#if defined(__SANITIZE_ADDRESS__)
// Code built with AddressSanitizer runs much slower, so it gets half the steps.
constexpr int EXACTNESS_STEPS = 2000;
#else
constexpr int EXACTNESS_STEPS = 4000;
#endif

// A scene of every kind of object the display layer draws, changed at random.
class RandomScene {
  public:
    // 160 x 120 points on 320 x 240 pixels makes 2 pixels per point. Textures must exist before
    // addRandom() picks from them, and the containers before it adds to them.
    explicit RandomScene(unsigned seed) : rng_(seed), rt_(160, 120, 320, 240) {
        FontRegistry::ensureRegistered();
        Stage& stage = rt_.stage();
        stage.setColor(0x102030);
        const QImage sheet = patterned(96, 64, 1);
        textures_ = {
            Texture::fromImage(patterned(48, 36, 2), 2),  // lands 1:1 at whole points
            Texture::fromImage(patterned(30, 50, 3), 1),  // scaled up twice
        };
        // The 96 x 64 pixel sheet at scale 2 measures 48 x 32 points, and the regions cut from it
        // below are given in points.
        const TexturePtr sheetTexture = Texture::fromImage(sheet, 2);
        textures_.push_back(Texture::fromTexture(sheetTexture, {4, 2, 20, 14}));
        // Trimmed: the region sits inside a larger frame.
        textures_.push_back(
            Texture::fromTexture(sheetTexture, {24, 10, 16, 12}, Rect{-3, -2, 22, 17}));
        renderTexture_ = RenderTexture::create(40, 30, 2);
        textures_.push_back(renderTexture_);
        // A region of the render texture is in the list too, so a redraw has to reach images that
        // show it only through a sub-texture.
        textures_.push_back(Texture::fromTexture(renderTexture_, {10, 5, 20, 15}));
        redrawRenderTexture();

        auto plain = std::make_shared<Sprite>();
        auto clipped = std::make_shared<Sprite>();
        clipped->setClipRect(Rect{20, 10, 90, 70});
        clipped->setPosition(10, 15);
        auto turned = std::make_shared<Sprite>();
        // With the rotation below, this clip is no longer parallel to the pixel grid, unlike the
        // one on the other clipped sprite.
        turned->setClipRect(Rect{-30, -25, 60, 50});
        turned->setPosition(110, 70);
        turned->setRotation(0.5f);
        auto nested = std::make_shared<Sprite>();
        nested->setPosition(30, 20);
        // These are plain pointers. They stay valid because rt_ owns the stage and movable_ keeps
        // the sprites, which are never removed from it.
        containers_ = {&stage, plain.get(), clipped.get(), turned.get(), nested.get()};
        stage.addChild(plain);
        stage.addChild(clipped);
        stage.addChild(turned);
        clipped->addChild(nested);
        // change() reaches the clipped sprite as entry 1 and the turned one as entry 2, so this
        // order must hold.
        movable_ = {plain, clipped, turned, nested};
        for (int i = 0; i < 18; ++i) addRandom();
    }

    DisplayRuntime& runtime() { return rt_; }

    // Applies one random change and says what it was.
    std::string change() {
        // Below six leaves the scene only grows, so removals can never empty leaves_ and pick() is
        // never asked to choose from nothing.
        if (leaves_.size() < 6 || pick(10) == 0) return addRandom();
        // Values 7 to 21 have no case of their own, so at least 15 draws in 22 change the
        // properties of a single object.
        switch (pick(22)) {
            case 0:
                return removeRandom();
            case 1:
                return reparent();
            case 2:
                return redrawRenderTexture();
            case 3:
                return reorder();
            case 4: {
                auto* c = static_cast<DisplayObjectContainer*>(movable_[1].get());
                if (pick(3) == 0) {
                    c->setClipRect(std::nullopt);
                    return "clip off";
                }
                c->setClipRect(Rect{coord(60), coord(50), coord(100), coord(80)});
                return "clip rect";
            }
            case 5: {
                auto* c = static_cast<DisplayObjectContainer*>(movable_[2].get());
                // Slides the clip between -40 and 0, around its starting x of -30, while its size
                // stays.
                c->setClipX(coord(40) - 40);
                return "turned clip x";
            }
            case 6:
                // A new stage colour touches the whole screen, so it is kept to one in 40 of these
                // draws; more of them would raise the repainted share that the test limits.
                if (pick(40) == 0) {
                    rt_.stage().setColor(pick(2) ? 0x102030 : 0x304020);
                    return "stage colour";
                }
                [[fallthrough]];
            default:
                return changeObject(pick(4) == 0 ? *movable_[pick(movable_.size())] : leaf());
        }
    }

  private:
    std::size_t pick(std::size_t n) {
        // Both bounds are inclusive, hence n - 1. With n = 0 the unsigned subtraction would wrap
        // round to a huge bound, so callers must pass at least 1.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    // Whole points, half and quarter points, and arbitrary fractions.
    float coord(float range) {
        // One draw in four is rounded to a whole number, one in four to quarters and the rest are
        // left alone: 7.3 becomes 7, 7.25 or stays 7.3. Rounding can reach the range itself.
        const float v = std::uniform_real_distribution<float>(0, range)(rng_);
        switch (pick(4)) {
            case 0:
                return std::round(v);
            case 1:
                return std::round(v * 4) / 4;
            default:
                return v;
        }
    }
    DisplayObject& leaf() { return *leaves_[pick(leaves_.size())]; }

    std::string addRandom() {
        DisplayObjectPtr o;
        switch (pick(4)) {
            case 0:
            case 1: {
                auto img = std::make_shared<Image>(textures_[pick(textures_.size())]);
                if (pick(4) == 0) img->setColor(0xFF8040);
                o = img;
                break;
            }
            case 2: {
                // One entry holds a line break, so text of more than one line is covered as well.
                static const char* texts[] = {"12.4", "---", "Wind 8 kn", "359", "A\nB"};
                auto tf = std::make_shared<TextField>(coord(40) + 10, coord(20) + 8, texts[pick(5)],
                                                      "Amble", 6 + pick(8),
                                                      pick(2) ? 0xFFFFFF : 0x20E0A0, pick(2));
                o = tf;
                break;
            }
            default:
                o = std::make_shared<Quad>(coord(30) + 1, coord(30) + 1, 0x40A0F0 + pick(200));
        }
        o->setPosition(coord(150), coord(110));
        if (pick(3) == 0) o->setRotation(coord(6));
        if (pick(4) == 0) o->setAlpha(0.3f + coord(0.7f));
        containers_[pick(containers_.size())]->addChild(o);
        // Held here as well as by the parent, so the object outlives a move between containers.
        leaves_.push_back(o);
        return "add";
    }

    std::string removeRandom() {
        const std::size_t i = pick(leaves_.size());
        // Taken off the stage first; erasing the entry then drops the scene's own reference.
        leaves_[i]->removeFromParent();
        leaves_.erase(leaves_.begin() + static_cast<std::ptrdiff_t>(i));
        return "remove";
    }

    std::string reparent() {
        DisplayObjectPtr o = leaves_[pick(leaves_.size())];
        DisplayObjectContainer* to = containers_[pick(containers_.size())];
        // The + 1 allows the place after the last child. The object may already sit in this
        // container, in which case the count includes it.
        to->addChildAt(o, static_cast<int>(pick(static_cast<std::size_t>(to->numChildren()) + 1)));
        return "reparent";
    }

    std::string reorder() {
        DisplayObject& o = leaf();
        if (DisplayObjectContainer* p = o.parent())
            p->setChildIndex(&o,
                             static_cast<int>(pick(static_cast<std::size_t>(p->numChildren()))));
        return "reorder";
    }

    std::string redrawRenderTexture() {
        // The group lives only for this call: its content is drawn into the texture before the
        // function returns, and the group never joins the stage.
        Sprite group;
        auto a = std::make_shared<Quad>(coord(30) + 2, coord(20) + 2, 0xF0C040 + pick(60));
        a->setPosition(coord(30), coord(20));
        a->setRotation(coord(2));
        // Entry 0 is a plain picture. An entry made from the render texture would have it drawn
        // into itself.
        auto b = std::make_shared<Image>(textures_[0]);
        b->setPosition(coord(20), coord(10));
        b->setAlpha(0.4f + coord(0.6f));
        group.addChild(a);
        group.addChild(b);
        // Half the time the old content stays and the new shapes are drawn over it.
        if (pick(2)) renderTexture_->clear();
        renderTexture_->draw(group);
        return "render texture";
    }

    std::string changeObject(DisplayObject& o) {
        // Values 8 to 13 fall out of the switch to the changes that depend on the object's type,
        // so 6 draws in 14 go there.
        switch (pick(14)) {
            case 0:
                o.setPosition(coord(150), coord(110));
                return "move";
            case 1:
                // Half a point is one pixel at this scale and a whole point two, so a picture that
                // sat on whole pixels still does after the nudge.
                o.setX(o.x() + (pick(2) ? 0.5f : 1.f));
                return "nudge";
            case 2:
                o.setRotation(pick(3) == 0 ? 0 : coord(6.3f));
                return "rotate";
            case 3:
                o.setScale(pick(3) == 0 ? 1 : 0.3f + coord(1.5f));
                return "scale";
            case 4:
                // A scale of 0 leaves the object no width, so only the area it covered before
                // remains to be repainted.
                o.setScaleX(pick(2) ? -1.f : 0.f);
                return "mirror or flatten";
            case 5:
                o.setPivot(coord(20), coord(20));
                return "pivot";
            case 6:
                o.setAlpha(pick(4) == 0 ? 0 : coord(1));
                return "alpha";
            case 7:
                o.setVisible(!o.visible());
                return "visibility";
            default:
                break;
        }
        if (auto* img = dynamic_cast<Image*>(&o)) {
            switch (pick(4)) {
                case 0:
                    img->setTexture(textures_[pick(textures_.size())]);
                    return "texture";
                case 1:
                    img->setColor(pick(2) ? WHITE : 0x60FF90);
                    return "tint";
                case 2:
                    img->setSmoothing(!img->smoothing());
                    return "smoothing";
                default:
                    if (pick(3) == 0) {
                        img->clearMask();
                        return "mask off";
                    }
                    // The two right-hand corners are drawn separately, so that edge often slants.
                    // 24 x 18 points is the size of the first texture; on others the mask cuts
                    // away more or falls partly outside.
                    img->setMaskPolygon(
                        {{0, 0}, {coord(24), 1}, {coord(24), coord(18)}, {1, coord(18)}});
                    return "mask";
            }
        }
        if (auto* tf = dynamic_cast<TextField*>(&o)) {
            switch (pick(4)) {
                case 0:
                    // Gives 0.0 to 99.9 with one decimal; 124 becomes "12.4".
                    tf->setText(QString::number(pick(1000) / 10.0, 'f', 1));
                    return "text";
                case 1:
                    tf->setColor(pick(2) ? 0xFFFFFF : 0xFF4040);
                    return "text colour";
                case 2:
                    tf->setFontSize(6 + pick(10));
                    return "font size";
                default:
                    tf->setHAlign(pick(2) ? HAlign::Left : HAlign::Right);
                    return "alignment";
            }
        }
        if (auto* q = dynamic_cast<Quad*>(&o)) {
            if (pick(2)) {
                // Only red varies, in steps of 0x20 from 0 to 0xE0: a pick of 3 gives 0x600040.
                q->setColor(0x200000 * pick(8) + 0x40);
                return "quad colour";
            }
            q->setSize(coord(40) + 1, coord(30) + 1);
            return "quad size";
        }
        // Reached by objects that are none of the types above, such as the container sprites.
        o.setY(coord(110));
        return "move y";
    }

    // Every random choice comes from this one generator, so an extra draw anywhere shifts all
    // later steps. The standard leaves the distributions' method to the library, so a seed repeats
    // a run only with the same standard library.
    std::mt19937 rng_;
    DisplayRuntime rt_;
    std::vector<TexturePtr> textures_;
    RenderTexturePtr renderTexture_;
    std::vector<DisplayObjectContainer*> containers_;
    std::vector<DisplayObjectPtr> movable_;
    std::vector<DisplayObjectPtr> leaves_;
};

}  // namespace

// Repainting only what changed gives the very pixels of a full redraw whose
// resampled pictures are all made afresh, step after step, and it repaints far
// less than the whole screen.
TEST(Damage, PartialRepaintMatchesAFullRedrawPixelForPixel) {
    // Another sequence: ULVAR_DAMAGE_SEED=N.
    const bool seeded = qEnvironmentVariableIsSet("ULVAR_DAMAGE_SEED");
    RandomScene scene(seeded ? qEnvironmentVariableIntValue("ULVAR_DAMAGE_SEED") : 20240611);
    DisplayRuntime& rt = scene.runtime();
    // Paints the whole stage once. Partial repaints build on what the frame buffer already holds,
    // and this full frame is not counted in the share.
    rt.renderFrame();
    StageRenderOptions fresh;
    // If the reference used the same caches, a stale picture would appear in both images and go
    // unnoticed.
    fresh.reuseCaches = false;
    // QImage's comparison takes in the format as well as the pixels, so this must match the frame
    // buffer's.
    QImage full(rt.pixelWidth(), rt.pixelHeight(), QImage::Format_ARGB32_Premultiplied);
    double repaintedShare = 0;
    int mismatches = 0;
    for (int step = 0; step < EXACTNESS_STEPS && mismatches < 3; ++step) {
        std::string what = scene.change();
        // Steps 0, 3, 6 and so on make two changes before one frame, so damage from separate
        // objects has to be gathered together.
        if (step % 3 == 0) what += " + " + scene.change();
        const QRegion repainted = rt.renderFrame();
        long long area = 0;
        // The rectangles of a QRegion do not overlap, so their areas add up without counting a
        // pixel twice. A repaint of 160 x 120 out of 320 x 240 pixels adds 0.25 to the share.
        for (const QRect& r : repainted) area += static_cast<long long>(r.width()) * r.height();
        repaintedShare += static_cast<double>(area) / (rt.pixelWidth() * rt.pixelHeight());
        Renderer::renderStage(rt.stage(), full, fresh);
        if (rt.frameBuffer() != full) {
            ++mismatches;
            // Starts null and grows by each differing pixel into the box around them all, which
            // goes into the failure message.
            QRect where;
            for (int y = 0; y < full.height(); ++y)
                for (int x = 0; x < full.width(); ++x)
                    if (full.pixel(x, y) != rt.frameBuffer().pixel(x, y))
                        where |= QRect(x, y, 1, 1);
            QString rects;
            for (const QRect& r : repainted)
                rects +=
                    QString(" [%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            ADD_FAILURE() << "step " << step << " (" << what
                          << "): " << differing(rt.frameBuffer(), full) << " pixels differ within "
                          << where.x() << "," << where.y() << " " << where.width() << "x"
                          << where.height() << "; repainted" << rects.toStdString();
        }
    }
    EXPECT_LT(repaintedShare / EXACTNESS_STEPS, 0.5) << "repaints are meant to be partial";
}

// Each kind of change repaints the area the object covered before and the area it
// covers after, and nothing far from it.
TEST(Damage, EveryChangeRepaintsItsOldAndNewArea) {
    FontRegistry::ensureRegistered();
    const TexturePtr red = solidTexture(20, 20, Qt::red, 1);
    // Wider but lower than the red one, so after the swap neither the old nor the new area
    // contains the other.
    const TexturePtr blue = solidTexture(30, 10, Qt::blue, 1);
    struct Case {
        const char* what;
        std::function<void(Image&, TextField&, Sprite&)> change;
        // Which object's area must be repainted: the image, the text or the box.
        char whose;
    };
    const std::vector<Case> cases = {
        {"x", [](Image& i, TextField&, Sprite&) { i.setX(70); }, 'i'},
        {"y", [](Image& i, TextField&, Sprite&) { i.setY(60); }, 'i'},
        {"rotation", [](Image& i, TextField&, Sprite&) { i.setRotation(0.7f); }, 'i'},
        {"scale", [](Image& i, TextField&, Sprite&) { i.setScale(2.5f); }, 'i'},
        {"pivot", [](Image& i, TextField&, Sprite&) { i.setPivot(10, 10); }, 'i'},
        {"alpha", [](Image& i, TextField&, Sprite&) { i.setAlpha(0.5f); }, 'i'},
        {"hidden", [](Image& i, TextField&, Sprite&) { i.setVisible(false); }, 'i'},
        {"texture", [&](Image& i, TextField&, Sprite&) { i.setTexture(blue); }, 'i'},
        {"tint", [](Image& i, TextField&, Sprite&) { i.setColor(0x00FF00); }, 'i'},
        {"mask",
         [](Image& i, TextField&, Sprite&) {
             i.setMaskPolygon({{0, 0}, {20, 0}, {0, 20}});
         },
         'i'},
        {"text", [](Image&, TextField& t, Sprite&) { t.setText("9.9"); }, 't'},
        {"text colour", [](Image&, TextField& t, Sprite&) { t.setColor(0xFF0000); }, 't'},
        {"font size", [](Image&, TextField& t, Sprite&) { t.setFontSize(20); }, 't'},
        {"bold", [](Image&, TextField& t, Sprite&) { t.setBold(true); }, 't'},
        {"alignment", [](Image&, TextField& t, Sprite&) { t.setHAlign(HAlign::Left); }, 't'},
        {"box", [](Image&, TextField& t, Sprite&) { t.setBoxSize(50, 30); }, 't'},
        {"removed", [](Image& i, TextField&, Sprite&) { i.removeFromParent(); }, 'i'},
        {"raised", [](Image& i, TextField&, Sprite& box) { box.setChildIndex(&i, 1); }, 'i'},
        {"box moved", [](Image&, TextField&, Sprite& box) { box.setX(40); }, 'b'},
        {"box alpha", [](Image&, TextField&, Sprite& box) { box.setAlpha(0.2f); }, 'b'},
        {"box clip",
         [](Image&, TextField&, Sprite& box) {
             box.setClipRect(Rect{0, 0, 15, 15});
         },
         'b'},
    };
    for (const Case& c : cases) {
        // Each case gets a new runtime and new objects, so no change carries over to the next.
        DisplayRuntime rt(200, 150, 400, 300);  // 2 px per point
        auto box = std::make_shared<Sprite>();
        box->setPosition(20, 20);
        auto image = std::make_shared<Image>(red);
        // With the box at 20,20 the image covers 25,25 to 45,45 in points, which is 50,50 to 90,90
        // in pixels.
        image->setPosition(5, 5);
        auto text = std::make_shared<TextField>(40, 20, "12.4", "Amble", 12, WHITE);
        text->setPosition(30, 10);
        box->addChild(image);
        box->addChild(text);
        rt.stage().addChild(box);
        rt.renderFrame();
        EXPECT_TRUE(rt.renderFrame().isEmpty()) << c.what << ": nothing changed yet";
        auto areaOf = [&](const DisplayObject& o) {
            return qRect(
                PixelRect::covering(o.getBounds(nullptr), 0).intersected({0, 0, 400, 300}));
        };
        const DisplayObject& watched =
            c.whose == 'i' ? static_cast<DisplayObject&>(*image)
                           : (c.whose == 't' ? static_cast<DisplayObject&>(*text) : *box);
        // Must be measured before the change runs, as the object keeps no record of where it was.
        const QRect before = areaOf(watched);
        c.change(*image, *text, *box);
        // Once removed, the image has no place on the stage, so its new area is empty and only the
        // old one is checked.
        const QRect after = watched.parent() || &watched == box.get() ? areaOf(watched) : QRect();
        // Scaled by 2 to stage pixels.
        const QRect beforePx(before.x() * 2, before.y() * 2, before.width() * 2,
                             before.height() * 2);
        const QRect afterPx(after.x() * 2, after.y() * 2, after.width() * 2, after.height() * 2);
        const QRegion repainted = rt.renderFrame();
        // Whatever is left of the old area once the repainted part is taken away was missed, so
        // nothing may remain.
        EXPECT_TRUE(QRegion(beforePx).subtracted(repainted).isEmpty())
            << c.what << ": the old area";
        EXPECT_TRUE(QRegion(afterPx).subtracted(repainted).isEmpty()) << c.what << ": the new area";
        // The cases that reach furthest right, x at 70 and the box at 40, end at pixel 220, well
        // short of this corner.
        EXPECT_FALSE(repainted.contains(QPoint(390, 290))) << c.what << ": far away stays";
        EXPECT_TRUE(rt.renderFrame().isEmpty()) << c.what << ": repainted once";
    }
}

// A redraw of a render texture repaints every image that shows it, wherever it is.
TEST(Damage, RenderTextureRedrawRepaintsEveryImageShowingIt) {
    DisplayRuntime rt(200, 150, 200, 150);
    auto texture = RenderTexture::create(20, 20, 1);
    auto left = std::make_shared<Image>(texture);
    // Shows only the top left quarter and sits inside a sprite, so the redraw must find its way
    // through both a sub-texture and a nested parent.
    auto right = std::make_shared<Image>(Texture::fromTexture(texture, {0, 0, 10, 10}));
    right->setPosition(150, 100);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(right);
    rt.stage().addChild(left);
    rt.stage().addChild(holder);
    rt.renderFrame();
    Quad q(20, 20, 0xFF0000);
    texture->draw(q);
    const QRegion repainted = rt.renderFrame();
    EXPECT_TRUE(QRegion(0, 0, 20, 20).subtracted(repainted).isEmpty());
    EXPECT_TRUE(QRegion(150, 100, 10, 10).subtracted(repainted).isEmpty());
    // This point lies inside the box around both images but in neither of them, so one big
    // rectangle over the two would fail here.
    EXPECT_FALSE(repainted.contains(QPoint(100, 60)));
    EXPECT_RGB_NEAR(px(rt.frameBuffer(), 155, 105), 255, 0, 0, 0);
    // An image that let go of the texture hears of it no more.
    left->setTexture(solidTexture(4, 4, Qt::blue));
    right->removeFromParent();
    // Uses up the damage of the two changes above; otherwise the check after clear() would see it.
    rt.renderFrame();
    texture->clear();
    EXPECT_TRUE(rt.renderFrame().isEmpty());
}

TEST(Damage, MergesIntoFewRectanglesCoveringEveryChange) {
    // Forty squares of 20 pixels in five rows 300 apart; for i = 7 the square runs from 350,600 to
    // 370,620. None touch, so getting down to the limit means joining squares with gaps between
    // them.
    std::vector<PixelRect> rects;
    for (int i = 0; i < 40; ++i)
        rects.push_back({i * 50, (i % 5) * 300, i * 50 + 20, (i % 5) * 300 + 20});
    rects.push_back({10, 10, 10, 30});  // empty
    const std::vector<PixelRect> merged = DamageTracker::merge(rects);
    EXPECT_LE(merged.size(), static_cast<size_t>(DamageTracker::MAX_RECTS));
    const QRegion covered = regionOf(merged);
    for (const PixelRect& r : rects)
        if (!r.isEmpty()) {
            // Merged rectangles may cover more than was asked, but never less.
            EXPECT_TRUE(QRegion(qRect(r)).subtracted(covered).isEmpty());
        }
    // Two far-apart small changes stay two small repaints.
    const auto two = DamageTracker::merge({{0, 0, 10, 10}, {1000, 1000, 1010, 1010}});
    EXPECT_EQ(two.size(), 2u);
    // Overlapping ones become one.
    EXPECT_EQ(DamageTracker::merge({{0, 0, 100, 100}, {50, 50, 150, 150}}).size(), 1u);
}

// The frame loop sleeps on a still page and wakes for a change, a tween, an
// enter-frame callback or input; a frame with nothing to repaint calls no host.
TEST(Damage, FrameLoopSleepsWhileNothingChanges) {
    ScopedManualClock clock;
    DisplayRuntime rt(100, 100, 100, 100);
    auto quad = std::make_shared<Quad>(10, 10, 0xFF0000);
    rt.stage().addChild(quad);
    int renders = 0;
    // Counts painted frames, whereas frameCount() also serves to show that the loop did not run at
    // all.
    rt.onRender = [&](const QRegion&) { ++renders; };
    rt.start();
    clock.advance(16);
    EXPECT_EQ(renders, 1) << "the first frame paints the stage";
    EXPECT_FALSE(rt.frameLoopAwake());
    const auto frames = rt.frameCount();
    clock.advance(1000);
    EXPECT_EQ(rt.frameCount(), frames) << "no wake-ups on a still page";

    quad->setX(20);
    EXPECT_TRUE(rt.frameLoopAwake());
    clock.advance(16);
    EXPECT_EQ(renders, 2);
    EXPECT_FALSE(rt.frameLoopAwake());

    // A tween runs to its end from the moment it was added, not from the last frame.
    clock.advance(500);
    // The loop has been asleep for 500 ms, five times the tween's 0.1 s. Counted from the last
    // frame it would be over at once; counted from now, 16 ms brings y to about 50 * 16 / 100 = 8.
    rt.juggler().tween(
        quad.get(), 0.1, "linear", [&] { return quad->y(); }, [&](float v) { quad->setY(v); }, 50);
    EXPECT_TRUE(rt.frameLoopAwake());
    clock.advance(16);
    EXPECT_GT(quad->y(), 0);
    EXPECT_LT(quad->y(), 50);
    clock.advance(200);
    EXPECT_FLOAT_EQ(quad->y(), 50);
    EXPECT_FALSE(rt.frameLoopAwake());

    // An enter-frame callback keeps it awake; a frame that changed nothing paints nothing.
    const int before = renders;
    const auto id = rt.addEnterFrame([](double) {});
    // Time for ten frames of 16 ms, all of them awake and none painted.
    clock.advance(160);
    EXPECT_TRUE(rt.frameLoopAwake());
    EXPECT_EQ(renders, before);
    rt.removeEnterFrame(id);
    clock.advance(16);
    EXPECT_FALSE(rt.frameLoopAwake());

    // Input wakes it for a frame.
    rt.processTouches({{1, TouchPhase::Began, 5, 5}});
    EXPECT_TRUE(rt.frameLoopAwake());
    clock.advance(16);
    EXPECT_FALSE(rt.frameLoopAwake());

    // In the background changes wait; coming back paints them.
    rt.deactivate();
    quad->setX(60);
    clock.advance(16);
    EXPECT_FALSE(rt.frameLoopAwake());
    const int hidden = renders;
    rt.activate();
    clock.advance(16);
    // Exactly one more: the change made in the background is painted in a single frame.
    EXPECT_EQ(renders, hidden + 1);
    EXPECT_RGB_NEAR(px(rt.frameBuffer(), 65, 55), 255, 0, 0, 0);
}

// The debug switch repaints everything and outlines what a partial repaint would do.
TEST(Damage, ShowDamageRedrawsAllAndOutlinesTheChange) {
    DisplayRuntime rt(100, 100, 100, 100);
    auto quad = std::make_shared<Quad>(10, 10, 0x0000FF);
    quad->setPosition(40, 40);
    rt.stage().addChild(quad);
    rt.renderFrame();
    rt.setShowDamage(true);
    // Takes in the switch itself, so that the next frame's outline comes from the move alone.
    rt.renderFrame();
    quad->setX(50);
    const QRegion repainted = rt.renderFrame();
    EXPECT_EQ(repainted, QRegion(0, 0, 100, 100));
    // The damaged area is the old and new place of the quad, widened by MARGIN. Its left edge
    // therefore lies MARGIN pixels before the old x of 40, and 45 is halfway down the quad.
    const QRgb outline = rt.frameBuffer().pixel(40 - DamageTracker::MARGIN, 45);
    EXPECT_GT(qRed(outline), 200);
    EXPECT_LT(qGreen(outline), 80);
    rt.setShowDamage(false);
    rt.renderFrame();
    EXPECT_TRUE(rt.frameBuffer() == rt.renderToImage()) << "the outlines go when switched off";
}
