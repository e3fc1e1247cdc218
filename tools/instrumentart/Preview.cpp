/*
 * Renders a contact sheet, a PNG with sample views of the atlases and pictures of their sheets,
 * through the display classes. For each sample, writeContactSheet has Assembler turn the atlas's
 * nodes into a fresh tree of display objects indexed by dotted path, so no pose carries over to
 * the next tile. samplesFor supplies the poses, instrumentTints adds colours, apply sets them on
 * the tree and renderTile paints it. The pictures must already have their places on the sheets,
 * and the read-out font stays registered from before the first tree is built until the page is
 * painted.
 */
#include "Preview.h"

#include "Kit.h"
#include "Paint.h"
#include "Scales.h"

#include "display/BitmapFont.h"
#include "display/DisplayObject.h"
#include "display/Image.h"
#include "display/Renderer.h"
#include "display/TextField.h"
#include "display/Texture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace ulvar::art {

namespace {

// Pixels of a face tile's longer side; LABEL_H is the height of a row's title strip and of the
// caption strip under its tiles.
constexpr int TILE = 440;
constexpr int LABEL_H = 34;

// A face assembled the way the instruments place their parts (pivot, origin,
// scale by origin size, visibility), with every part reachable by its dotted path.
struct Scene {
    DisplayObjectPtr root;
    // These pointers own nothing: the display objects live as long as the tree built with them,
    // and the nodes belong to the ArtSet.
    std::map<QString, DisplayObject*> parts;
    std::map<QString, const Node*> nodes;
    double width = 0, height = 0;
};

// Turns nodes into display objects and records both under the same path. It keeps a reference to
// the texture map, which must outlive it.
class Assembler {
  public:
    explicit Assembler(const std::map<QString, TexturePtr>& textures) : tex_(textures) {}

    DisplayObjectPtr build(const Node& n, const QString& path, Scene& s) {
        // Paths join names with dots, as in "analog.digi.digi_a". If two siblings share a name
        // they share a path, and the later one takes the entry.
        s.nodes[path] = &n;
        DisplayObjectPtr out;
        if (n.kind == Node::Kind::TextField) {
            auto tf = std::make_shared<TextField>(
                static_cast<float>(n.width), static_cast<float>(n.height), n.defaultText, n.font,
                static_cast<float>(n.size), n.color, n.bold);
            tf->setPosition(n.x, n.y);
            // Read-out digits are set against the right edge and keep their size; auto-scaling is
            // left to the other fonts.
            if (n.font == DIGIT_FACE) tf->setHAlign(HAlign::Right);
            tf->setAutoScale(n.font != DIGIT_FACE);
            out = tf;
        } else if (n.kind == Node::Kind::Animation) {
            auto sp = std::make_shared<Sprite>();
            for (size_t i = 0; i < n.children.size(); ++i) {
                DisplayObjectPtr f = build(n.children[i], path + '.' + n.children[i].name, s);
                // Shows the first frame until a sample picks another. This comes after build, so
                // it overrides the frame's own visible flag.
                f->setVisible(i == 0);
                sp->addChild(f);
            }
            out = sp;
        } else if (n.picture) {
            // A node with a picture becomes a leaf showing its rectangle of the sheet, and its
            // children are not built. The sheet must be in the map, since at() throws for an
            // unknown name.
            auto img = std::make_shared<Image>(Texture::fromTexture(
                tex_.at(n.picture->sheet),
                Rect{static_cast<float>(n.picture->at.x()), static_cast<float>(n.picture->at.y()),
                     static_cast<float>(n.picture->w), static_cast<float>(n.picture->h)}));
            out = img;
        } else {
            // A node without a picture is a plain container, and its children are drawn in list
            // order, later ones on top.
            auto sp = std::make_shared<Sprite>();
            for (const Node& c : n.children) sp->addChild(build(c, path + '.' + c.name, s));
            out = sp;
        }
        if (n.kind == Node::Kind::SubTexture) {
            // The pivot is in the part's own unscaled pixels, the position in its parent's;
            // rotations set later turn the part about this pivot.
            out->setPivot(n.pivotX, n.pivotY);
            out->setPosition(n.originX, n.originY);
            // Scales the picture to its origin size: 200 pixels wide with an origin width of 100
            // gives 0.5. A zero size would divide by zero, so such a part keeps its scale.
            if (n.width > 0 && n.height > 0) {
                out->setScaleX(n.originWidth / n.width);
                out->setScaleY(n.originHeight / n.height);
            }
            out->setVisible(n.visible);
        }
        s.parts[path] = out.get();
        return out;
    }

  private:
    const std::map<QString, TexturePtr>& tex_;
};

// What an instrument shows at a sample moment: rotations (degrees), texts,
// visibility, tints and the frame of an animation, by dotted path.
struct Sample {
    QString title;
    std::map<QString, double> rotate;
    std::map<QString, QString> text;
    std::map<QString, bool> show;
    // Colours everything below the path, not the object at the path itself.
    std::map<QString, quint32> tint;
    std::map<QString, double> scaleX;
    std::map<QString, int> frame;
    // New positions in the parent's coordinates, replacing the ones set by build.
    std::map<QString, std::pair<double, double>> move;
    // Runs last in apply, so it can override the other settings and do what they cannot, such as
    // setting a mask.
    std::function<void(Scene&)> extra;
};

void tintComponent(Scene& s, const QString& path, quint32 color) {
    for (auto& [p, obj] : s.parts) {
        // The added dot keeps similar names apart: "digital.digi1" reaches "digital.digi1.digi_a"
        // but not "digital.digi10.digi_a".
        if (!p.startsWith(path + '.')) continue;
        if (auto* img = dynamic_cast<Image*>(obj)) img->setColor(color);
        if (auto* tf = dynamic_cast<TextField*>(obj)) tf->setColor(color);
    }
}

// Sets a sample on a freshly built scene. Paths the atlas lacks are passed over, so one sample can
// serve several atlases with different parts.
void apply(Scene& s, const Sample& m) {
    for (const auto& [p, deg] : m.rotate)
        if (s.parts.count(p)) s.parts[p]->setRotation(static_cast<float>(deg * M_PI / 180));
    // The cast gives null for a missing path as well as for a part that is not a text field, and
    // the text is then dropped.
    for (const auto& [p, t] : m.text)
        if (auto* tf = dynamic_cast<TextField*>(s.parts[p])) tf->setText(t);
    for (const auto& [p, v] : m.show)
        if (s.parts.count(p)) s.parts[p]->setVisible(v);
    for (const auto& [p, c] : m.tint) tintComponent(s, p, c);
    // Replaces the scale that build worked out from the origin width; it does not multiply it.
    for (const auto& [p, k] : m.scaleX)
        if (s.parts.count(p)) s.parts[p]->setScaleX(static_cast<float>(k));
    for (const auto& [p, xy] : m.move)
        if (s.parts.count(p)) s.parts[p]->setPosition(xy.first, xy.second);
    for (const auto& [p, f] : m.frame) {
        auto* sp = dynamic_cast<DisplayObjectContainer*>(s.parts[p]);
        if (!sp) continue;
        // Exactly one frame stays visible; an index outside the children would hide them all.
        for (int i = 0; i < sp->numChildren(); ++i) sp->getChildAt(i)->setVisible(i == f);
    }
    if (m.extra) m.extra(s);
}

QImage renderTile(const DisplayObject& face, double w, double h, int tileW) {
    // One factor for both axes keeps the proportions: 512 x 256 at tile size 440 gives k = 0.86
    // and an image of 440 x 220. At least one of w and h must be above zero.
    const double k = tileW / std::max(w, h);
    QImage img(static_cast<int>(std::ceil(w * k)), static_cast<int>(std::ceil(h * k)),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x2B, 0x31, 0x38));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Renderer::render(face, p, Matrix::scaling(static_cast<float>(k), static_cast<float>(k)));
    return img;
}

// The min/max read-outs of every instrument are drawn in pale yellow; the daylight
// read-outs draw all their digits black, the depth offset is black.
void instrumentTints(const QString& atlas, Sample& m, const Scene& s) {
    for (const auto& [p, n] : s.nodes) {
        // Takes the last name of the path, so "digital.digimin1" matches while its child
        // "digital.digimin1.digi_a" does not; tintComponent reaches the children later.
        const QString leaf = p.section('.', -1);
        const bool minmax = leaf.startsWith("digimin") || leaf.startsWith("digimax");
        const bool black = atlas == "digital_a" || atlas == "digital_c";
        // Tested first so that the min/max of digital_a and digital_c turn black, not yellow.
        // Those of digital_b and digital_e match neither branch and keep their own colour.
        if (black && (leaf == "digi1" || minmax))
            m.tint[p] = 0x000000;
        else if (minmax && atlas != "digital_b" && atlas != "digital_e")
            m.tint[p] = 0xFFEEA3;
        if (leaf == "offset") m.tint[p] = 0x000000;
    }
}

using Samples = std::vector<std::pair<QString, Sample>>;  // face path, sample

// A sample with no settings, which shows the face as build leaves it apart from the instrument
// tints.
Sample rest(const QString& title) {
    Sample s;
    s.title = title;
    return s;
}

// Rotation for a needle that rests at 6 o'clock: zero sits at 30, which is direction 210 from 12
// o'clock, and each knot adds 15 degrees, so 6.4 gives 126.
double speedRot(double v) {
    return 30 + v * 15;
}

// Lists an atlas's tiles from left to right as pairs of face path and sample. An empty path stands
// for the whole atlas, and an unknown atlas gives an empty list, so its row has just a title.
Samples samplesFor(const QString& atlas) {
    Samples v;
    // Adds two tiles, the untouched face and then the sample, to compare them side by side.
    const auto both = [&](const QString& face, Sample sample) {
        v.push_back({face, rest(face + " at rest")});
        v.push_back({face, std::move(sample)});
    };
    if (atlas == "app_wind" || atlas == "true_wind") {
        Sample a;
        a.title = "analog, AWA 35 / TWA 48, 12.4 kts";
        a.rotate = {
            {"analog.mutato", 35}, {"analog.mutato1", 48}, {"analog.min", -20}, {"analog.max", 60}};
        a.text = {{"analog.digi.digi_a", "12"}, {"analog.digi.digi_b", "4"}};
        both("analog", a);
        Sample z;
        z.title = "analog zoomed (frame 14), AWA 35";
        z.frame = {{"analog.anim", 14}};
        // Needles on the zoomed dial turn three degrees per degree of wind: (35 - 10) x 3 = 75 and
        // (48 - 10) x 3 = 114.
        z.rotate = {{"analog.mutato", 75}, {"analog.mutato1", 114}};
        z.show = {{"analog.ico_zoomin", false},
                  {"analog.ico_zoomout", true},
                  {"analog.min", false},
                  {"analog.max", false}};
        z.text = {{"analog.digi.digi_a", "12"}, {"analog.digi.digi_b", "4"}};
        v.push_back({"analog", z});
        Sample m;
        m.title = "analog frame 7";
        m.frame = {{"analog.anim", 7}};
        v.push_back({"analog", m});
        Sample d;
        d.title = "digital, sample";
        d.text = {{"digital.digi1.digi_a", "35"},   {"digital.digi1.digi_b", "2"},
                  {"digital.sidelabel", "STBD"},    {"digital.digi2.digi_a", "12"},
                  {"digital.digi2.digi_b", "4"},    {"digital.digimin1.digi_a", "330"},
                  {"digital.digimin1.digi_b", "0"}, {"digital.digimax1.digi_a", "30"},
                  {"digital.digimax1.digi_b", "5"}, {"digital.digimin2.digi_a", "8"},
                  {"digital.digimin2.digi_b", "1"}, {"digital.digimax2.digi_a", "16"},
                  {"digital.digimax2.digi_b", "9"}};
        both("digital", d);
    } else if (atlas == "ground_wind") {
        Sample a;
        a.title = "analog, GWD 225, 14.2 kts";
        a.rotate = {{"analog.mutato", 225}, {"analog.min", 200}, {"analog.max", 250}};
        a.text = {{"analog.minidigi.digi_a", "14"}, {"analog.minidigi.digi_b", "2"}};
        both("analog", a);
        Sample d;
        d.title = "digital";
        d.text = {{"digital.digi1.digi_a", "225"},
                  {"digital.digi1.digi_b", "0"},
                  {"digital.digi2.digi_a", "14"},
                  {"digital.digi2.digi_b", "2"}};
        both("digital", d);
    } else if (atlas == "compass" || atlas == "heading") {
        Sample a;
        a.title = "analog, HDG 135, COG 150";
        // The compass turns both pointers to their true directions, 135 and 150. The heading dial
        // turns forgo back by 135 instead, which leaves the course pointer the difference, 150 -
        // 135 = 15.
        if (atlas == "compass")
            a.rotate = {{"analog.mutato", 135}, {"analog.cogmutato", 150}};
        else
            a.rotate = {{"analog.forgo", -135}, {"analog.mutato", 15}};
        a.text = {{"analog.digi.digi_a", "135"}};
        both("analog", a);
        Sample d;
        d.title = "digital";
        d.text = {{"digital.digi1.digi_a", "135"},
                  {"digital.digi1.digi_b", "2"},
                  {"digital.digi2.digi_a", "150"},
                  {"digital.digi2.digi_b", "7"}};
        both("digital", d);
    } else if (atlas == "speed" || atlas == "vmg" || atlas == "temperature") {
        Sample a;
        const bool temp = atlas == "temperature";
        a.title = temp ? "analog, air 18.5 C, water 12.0 C" : "analog, 6.4 / 7.1 kts";
        // The temperature scale starts at -20 on 45 degrees and takes 4.5 per degree, so 18.5
        // gives 218.25 and 12 gives 189.
        const double r1 = temp ? 45 + (18.5 + 20) * 4.5 : speedRot(6.4);
        const double r2 = temp ? 45 + (12 + 20) * 4.5 : speedRot(7.1);
        // The first value drives mutato1 on the temperature dial but mutato2 on the speed and vmg
        // dials.
        const QString n1 = temp ? "analog.mutato1" : "analog.mutato2";
        const QString n2 = temp ? "analog.mutato2" : "analog.mutato1";
        // The min and max marks are set off from the needles in degrees of turn, not from
        // readings: 40 degrees is about 2.7 knots on the speed dial.
        a.rotate = {{n1, r1},
                    {n2, r2},
                    {"analog.min1", r1 - 40},
                    {"analog.max1", r1 + 30},
                    {"analog.min2", r2 - 20},
                    {"analog.max2", r2 + 25}};
        a.text = {{"analog.digi1.digi_a", temp ? "18" : "6"},
                  {"analog.digi1.digi_b", "5"},
                  {"analog.digi2.digi_a", temp ? "12" : "7"},
                  {"analog.digi2.digi_b", "1"}};
        both("analog", a);
        Sample d;
        d.title = "digital";
        d.text = {{"digital.digi1.digi_a", "6"},    {"digital.digi1.digi_b", "4"},
                  {"digital.digi2.digi_a", "7"},    {"digital.digi2.digi_b", "1"},
                  {"digital.digimin1.digi_a", "3"}, {"digital.digimin1.digi_b", "2"},
                  {"digital.digimax1.digi_a", "8"}, {"digital.digimax1.digi_b", "8"}};
        both("digital", d);
    } else if (atlas == "depth") {
        Sample a;
        a.title = "analog, 12.7 m, min 8 / max 30";
        const double r = 22.5 + scales::depthAngle("m", 12.7);
        // The min and max marks take 180 less than the needle, as a part resting at 6 o'clock
        // needs to reach the same direction as one resting at 12.
        a.rotate = {{"analog.mutato", r},
                    {"analog.min", 22.5 + scales::depthAngle("m", 8) - 180},
                    {"analog.max", 22.5 + scales::depthAngle("m", 30) - 180}};
        a.text = {{"analog.digi.digi_a", "12"},
                  {"analog.digi.digi_b", "7"},
                  {"analog.label", "Depth Below Keel"}};
        both("analog", a);
        Sample d;
        d.title = "digital, keel offset";
        d.text = {{"digital.digi1.digi_a", "12"},
                  {"digital.digi1.digi_b", "7"},
                  {"digital.label", "Depth Below Keel"},
                  {"digital.offset.digi_a", "-0"},
                  {"digital.offset.digi_b", "5"}};
        d.show = {{"digital.rajz.nyil_dbk", true}};
        both("digital", d);
    } else if (atlas == "perf1") {
        Sample a;
        a.title = "analog, 6.4 kts of 7.2 target, 89 %";
        a.rotate = {{"analog.mutato1", speedRot(6.4)},
                    {"analog.min1", speedRot(4)},
                    {"analog.max1", speedRot(7.5)},
                    {"analog.min2", speedRot(6.8)},
                    {"analog.max2", speedRot(7.6)}};
        a.text = {{"analog.digi1.digi_a", "89"}};
        a.extra = [](Scene& s) {
            // The target arc as the pie mask reveals it: 210 degrees to 210 + 7.2 x 15.
            auto* img = dynamic_cast<Image*>(s.parts["analog.masked_mc"]);
            if (!img) return;
            // The mask is in the picture's own pixels and starts at its centre; taking half the
            // width for both axes relies on a square picture.
            const double c = img->texture()->width() / 2;
            std::vector<Point> poly{{static_cast<float>(c), static_cast<float>(c)}};
            // 7.2 x 15 is 108 degrees, so the fan ends at 318. The 0.01 keeps rounding from
            // dropping that last point.
            for (double d = 210; d <= 210 + 7.2 * 15 + 0.01; d += 2) {
                // A radius of 1.5 half-widths clears the corners, which lie at 1.41, so the mask's
                // straight edges never cut into the picture.
                const QPointF q = polar(QPointF(c, c), c * 1.5, d);
                poly.push_back({static_cast<float>(q.x()), static_cast<float>(q.y())});
            }
            img->setMaskPolygon(poly);
        };
        both("analog", a);
        Sample d;
        d.title = "digital";
        d.text = {{"digital.digi1.digi_a", "6"},
                  {"digital.digi1.digi_b", "4"},
                  {"digital.digi2.digi_a", "7"},
                  {"digital.digi2.digi_b", "2"}};
        both("digital", d);
    } else if (atlas == "perf3") {
        Sample d;
        d.title = "beat 42 / 5.4, run 152 / 6.1";
        d.text = {{"digital.digi1.digi_a", "042"}, {"digital.digi1.digi_b", "0"},
                  {"digital.digi2.digi_a", "5"},   {"digital.digi2.digi_b", "4"},
                  {"digital.digi3.digi_a", "152"}, {"digital.digi3.digi_b", "0"},
                  {"digital.digi4.digi_a", "6"},   {"digital.digi4.digi_b", "1"}};
        both("digital", d);
    } else if (atlas == "tacticomp") {
        Sample t;
        t.title = "HDG 40, TWD 40 off the bow, laylines 42, AWD 28";
        // Nested turns add up: LLN1 and LLN2 sit inside LLN, so they end at 40 - 42 = -2, or 358,
        // and 40 + 42 = 82, the two numbers in the texts. In the same way cog2 cancels the turn of
        // cog and stays upright.
        t.rotate = {{"compass", -40}, {"LLN", 40},      {"LLN.LLN1", -42},
                    {"LLN.LLN2", 42}, {"twind", 40},    {"WPT", -25},
                    {"cog", 8},       {"cog.cog2", -8}, {"current", 130}};
        t.text = {{"port", "082"},
                  {"starboard", "358"},
                  {"rudder", "10"},
                  {"angle", "A"},
                  {"WPT.waypointname", "RACE MARK 3"}};
        t.scaleX = {{"rudder_bar", 13.0 / 47 * 200 / 8}};
        t.extra = [](Scene& s) {
            // Green sector from the bow to the apparent wind at 28 degrees.
            if (s.parts.count("zold"))
                s.parts["zold"]->setRotation(static_cast<float>((28 - 180) * M_PI / 180));
            if (s.parts.count("piros")) s.parts["piros"]->setVisible(false);
        };
        // The face path is empty because this atlas is shown whole, not one face of it.
        v.push_back({"", rest("at rest")});
        v.push_back({"", t});
        Sample h;
        h.title = "help shown";
        h.show = {{"help_over", true}};
        v.push_back({"", h});
    } else if (atlas == "waypoint_hu") {
        Sample a;
        a.title = "analog, HDG 30, BRG 55, XTE 0.08 R";
        // About 0.49. As share goes from 0 to 1 the boat moves from (199, 263) to (82, 251) and
        // turns from -25 to 25 degrees; here it stands near (141, 257), almost upright.
        const double share = 0.08 / 0.161987;
        // WPT is turned relative to the heading: bearing 55 less heading 30 is 25, the number the
        // digital face shows as rbearing.
        a.rotate = {{"analog.forgo", -30},
                    {"analog.WPT", 25},
                    {"analog.course", 10},
                    {"analog.course.course_vissza", -10},
                    {"analog.boat", -25 + 50 * share},
                    {"analog.boat.course", 10}};
        a.move = {{"analog.boat", {199 - share * 117, 263 - share * 12}}};
        a.show = {{"analog.steer_right", true}};
        a.text = {{"analog.wpname", "RACE MARK 3"}, {"analog.dtw_value.digi_a", "2"},
                  {"analog.dtw_value.digi_b", "4"}, {"analog.ketto_a", "01"},
                  {"analog.ketto_b", "02"},         {"analog.ketto_c", "05"}};
        both("analog", a);
        Sample d;
        d.title = "digital";
        d.text = {{"digital.wpname", "RACE MARK 3"},  {"digital.distanceto.digi_a", "2"},
                  {"digital.distanceto.digi_b", "4"}, {"digital.bearing.digi_a", "55"},
                  {"digital.rbearing.digi_a", "25"},  {"digital.side", "R"},
                  {"digital.day.digi_a", "01"},       {"digital.hour.digi_a", "02"},
                  {"digital.minute.digi_a", "05"},    {"digital.xte_a.digi_a", "0"},
                  {"digital.xte_b.digi_a", "08"}};
        both("digital", d);
    } else if (atlas == "polar") {
        Sample a;
        a.title = "TWS 13, rim marker at 40";
        a.text = {{"analog.maxWind.digi_a", "13"}};
        a.extra = [](Scene& s) {
            auto* m = s.parts["analog.bigyo"];
            if (!m) return;
            // The marker rides a circle of radius 164 about (200, 174). Direction 40 puts it near
            // (305, 48), and the same angle turns it to match the rim.
            const QPointF q = polar(QPointF(36 + 164, 10 + 164), 164, 40);
            m->setPosition(q.x(), q.y());
            m->setRotation(static_cast<float>(40 * M_PI / 180));
            m->setVisible(true);
        };
        both("analog", a);
    } else if (atlas.startsWith("digital_")) {
        Sample d;
        d.title = "SOG 6.4 kts";
        d.text = {{"digital.label1", "SOG"},        {"digital.unit", "kts"},
                  {"digital.digi1.digi_a", "6"},    {"digital.digi1.digi_b", "4"},
                  {"digital.digimin1.digi_a", "3"}, {"digital.digimin1.digi_b", "1"},
                  {"digital.digimax1.digi_a", "8"}, {"digital.digimax1.digi_b", "2"}};
        Sample w;
        w.title = "AWA 35.2 STBD";
        w.text = {{"digital.digi1.digi_a", "35"}, {"digital.digi1.digi_b", "2"}};
        w.show = {{"digital.degree_s", true}};
        // Pushed one by one because both would add a second rest tile for the second sample.
        v.push_back({"digital", rest("at rest")});
        v.push_back({"digital", d});
        v.push_back({"digital", w});
    }
    return v;
}

void label(QPainter& p, QRect box, const QString& text, int px = 17) {
    p.setPen(QColor(0xE0, 0xE6, 0xEC));
    p.setFont(boldFont(px));
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

// An empty `only` draws every atlas and sheet, an atlas name draws that row alone, and "sheets"
// draws just the sheets. A name that matches nothing still writes an empty page. Returns false if
// the font cannot be read or the PNG cannot be written.
bool writeContactSheet(const ArtSet& set, const std::map<QString, QImage>& sheets,
                       const QString& appDir, const QString& file, const QString& only) {
    auto digits =
        BitmapFont::fromFile(appDir + QStringLiteral("/assets/fonts/DuvezazARURAvu.fnt"), 1);
    if (!digits) {
        std::fprintf(stderr, "cannot read the read-out font\n");
        return false;
    }
    // Done before the trees are built, as their read-out text fields refer to this font by name.
    BitmapFont::registerFont(digits);
    std::map<QString, TexturePtr> textures;
    for (const auto& [name, img] : sheets) textures[name] = Texture::fromImage(img, 1);
    Assembler assembler(textures);

    // Rows of tiles: one row per atlas, then the sheets.
    struct Row {
        QString title;
        std::vector<std::pair<QString, QImage>> tiles;
    };
    std::vector<Row> rows;
    for (const Atlas& a : set.atlases) {
        if (!only.isEmpty() && a.name != only) continue;
        Row row;
        row.title = a.name;
        // Taken by value, since instrumentTints adds its colours to the sample.
        for (auto [face, sample] : samplesFor(a.name)) {
            Scene s;
            auto top = std::make_shared<Sprite>();
            for (const Node& n : a.root) top->addChild(assembler.build(n, n.name, s));
            const Node* faceNode = nullptr;
            for (const Node& n : a.root)
                if (n.name == face) faceNode = &n;
            // A plain pointer into the tree, which top keeps alive until the tile is painted.
            DisplayObject* shown = top.get();
            double w = 0, h = 0;
            if (faceNode) {
                // Draws just this face's branch, at the size its node gives; the atlas's other
                // faces are left out.
                shown = s.parts[face];
                w = faceNode->width;
                h = faceNode->height;
            } else {
                // No single face to measure, so the tile takes the greatest width and height among
                // the top-level pictures.
                for (const Node& n : a.root)
                    if (n.picture)
                        w = std::max(w, double(n.picture->w)),
                        h = std::max(h, double(n.picture->h));
            }
            instrumentTints(a.name, sample, s);
            apply(s, sample);
            if (a.name == "tacticomp") {
                // The disc is shown twice, each half clipped, holding its sector.
                auto* disc = s.parts["instance2"];
                auto* zold = s.parts["zold"];
                auto* piros = s.parts["piros"];
                auto right = std::make_shared<Sprite>(), left = std::make_shared<Sprite>();
                right->setClipRect(Rect{512, 0, 512, 1024});
                left->setClipRect(Rect{0, 0, 512, 1024});
                // Fetched while the disc is still a child of top, because the copy for the left
                // half needs its texture.
                auto discImg = std::dynamic_pointer_cast<Image>(top->sharedChild(disc));
                auto leftDisc = std::make_shared<Image>(discImg->texture());
                // A new image starts without the disc's placement, so pivot and position are
                // carried over to make the halves line up.
                leftDisc->setPivot(disc->pivotX(), disc->pivotY());
                leftDisc->setPosition(disc->x(), disc->y());
                // removeChild hands the part straight to its new parent, which keeps it alive. The
                // green sector can then show in the right half alone and the red one in the left,
                // however far they are turned.
                right->addChild(top->removeChild(disc));
                right->addChild(top->removeChild(zold));
                left->addChild(leftDisc);
                left->addChild(top->removeChild(piros));
                // Both go in at index 0, so right ends up lowest with left above it, and the other
                // parts stay on top of the disc.
                top->addChildAt(left, 0);
                top->addChildAt(right, 0);
            }
            row.tiles.push_back({sample.title, renderTile(*shown, w, h, TILE)});
        }
        rows.push_back(std::move(row));
    }
    if (only.isEmpty() || only == "sheets") {
        for (const auto& [name, img] : sheets) {
            Row row;
            row.title =
                QStringLiteral("sheet %1 (%2 x %3)").arg(name).arg(img.width()).arg(img.height());
            // Wide sheets shrink to three tile widths, 1320 pixels; narrower ones keep their size
            // and are never enlarged.
            QImage shown =
                img.scaledToWidth(std::min(img.width(), 3 * TILE), Qt::SmoothTransformation);
            QImage back(shown.size(), QImage::Format_ARGB32_Premultiplied);
            // A mid grey shows which parts of the sheet are transparent.
            back.fill(QColor(0x50, 0x58, 0x60));
            QPainter p(&back);
            p.drawImage(0, 0, shown);
            // Painting has to end before the image is copied into the row.
            p.end();
            row.tiles.push_back({name, back});
            rows.push_back(std::move(row));
        }
    }

    const int gap = 16;
    int width = 0, height = gap;
    // Measures the page first, as the image needs its size up front. The steps must match the
    // drawing loop below: two 440 pixel tiles need 16 + 2 x 456 = 928 across, and their row 34 +
    // 440 + 34 + 16 = 524 down.
    for (const Row& r : rows) {
        int w = gap, h = 0;
        for (const auto& t : r.tiles)
            w += t.second.width() + gap, h = std::max(h, t.second.height());
        width = std::max(width, w);
        height += LABEL_H + h + LABEL_H + gap;
    }
    // At least 400 wide, so the image is valid even without rows, when the height is the gap
    // alone.
    QImage sheet(std::max(width, 400), height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x1C, 0x20, 0x25));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    int y = gap;
    for (const Row& r : rows) {
        label(p, QRect(gap, y, width, LABEL_H), r.title, 22);
        y += LABEL_H;
        int x = gap, h = 0;
        for (const auto& [title, img] : r.tiles) {
            p.drawImage(x, y, img);
            label(p, QRect(x, y + img.height(), img.width(), LABEL_H), title, 15);
            x += img.width() + gap;
            h = std::max(h, img.height());
        }
        // Moves down by the same amount the measuring loop counted for this row; a change to one
        // needs the same change in the other.
        y += h + LABEL_H + gap;
    }
    p.end();
    // Comes before the save so that the font is released whether or not the file can be written.
    BitmapFont::unregisterFont(DIGIT_FACE);
    if (!sheet.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

}  // namespace ulvar::art
