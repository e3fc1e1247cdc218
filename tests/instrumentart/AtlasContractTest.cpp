// Every region the instruments look up, read back from the shipped descriptions
// through the app's own atlas reader (at a scale ratio of 1, so in picture
// pixels) and the shipped pictures: it exists at its path, is of the kind the
// instrument builds from it, and lies on the picture the instrument names for it.

#include "ArtFixture.h"

#include "instruments/InstrumentAtlas.h"
#include "ui/Assets.h"

#include <QFile>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace ulvar::test {
namespace {

// P picture, C container without pixels, D digits (digi_a and digi_b), A digits of
// which only digi_a is used, T text field, N animation of 15 frames.
struct Lookup {
    // The instrument's name, handed to atlas(). It need not be the name of the file: durodovuv is
    // read from tacticomp.xml.
    const char* atlas;
    // Record names joined by dots, from the outermost component inwards: digital.rajz.instance13
    // is instance13 inside rajz inside digital.
    const char* path;
    // Picks the case that EveryLookedUpPathResolvesToItsKind runs for the row. The switch there
    // has no default, so a letter it does not know would leave the error text empty and the row
    // would pass as soon as its path resolved to anything.
    char kind;
    // Rows of kind C and T hold nullptr, as their cases in the switch do not read it. The other
    // kinds need a name, because sheet() turns it into a file name.
    const char* sheet;  // for P, D, A and N
};

// Picture names as sheet() expects them, without folder or extension. Several instruments share
// one picture, so a renamed picture needs its constant here changed, not each row.
constexpr const char* B = "basic_common";
constexpr const char* CC = "compass_common";
constexpr const char* W = "wind_common";
constexpr const char* G = "ground_wind";
constexpr const char* DC = "digital_common";
constexpr const char* S = "speed_common";
constexpr const char* TE = "temperature";
constexpr const char* DE = "depth";
constexpr const char* PE = "perf_common";
constexpr const char* WP = "waypoint_common";
// The tactical compass's picture goes by this name although its description ships as
// tacticomp.xml.
constexpr const char* TA = "durodovuv";
constexpr const char* PO = "polar";

// Builds the whole table: first the rows written out one by one, then loops that add rows for
// families of instruments whose components share their paths. A path added to one of those loops
// is demanded of each instrument the loop names.
std::vector<Lookup> lookups() {
    std::vector<Lookup> v = {
        // Compass and heading dials.
        {"compass", "analog", 'C', nullptr},
        {"compass", "analog.instance2", 'P', CC},
        {"compass", "analog.instance7", 'P', B},
        {"compass", "analog.mutato", 'P', B},
        {"compass", "analog.cogmutato", 'P', CC},
        {"compass", "analog.instance5", 'P', CC},
        {"compass", "analog.digi", 'A', B},
        {"compass", "digital.instance8", 'P', CC},
        {"heading", "analog.instance2", 'P', CC},
        {"heading", "analog.instance7", 'P', B},
        {"heading", "analog.forgo", 'P', CC},
        {"heading", "analog.mutato", 'P', B},
        {"heading", "analog.instance5", 'P', CC},
        {"heading", "analog.digi", 'A', B},
        {"heading", "digital.instance8", 'P', CC},
        // Ground wind.
        {"ground_wind", "analog.instance2", 'P', G},
        {"ground_wind", "analog.instance8", 'P', B},
        {"ground_wind", "analog.mutato", 'P', B},
        {"ground_wind", "analog.max", 'P', B},
        {"ground_wind", "analog.min", 'P', B},
        {"ground_wind", "analog.instance6", 'P', B},
        {"ground_wind", "analog.ulabel", 'T', nullptr},
        {"ground_wind", "analog.minidigi", 'D', B},
        {"ground_wind", "digital.instance9", 'P', G},
        {"ground_wind", "digital.ulabel", 'T', nullptr},
        // Depth.
        {"depth", "analog.instance2", 'P', S},
        {"depth", "analog.szlap_m", 'P', DE},
        {"depth", "analog.szlap_feet", 'P', DE},
        {"depth", "analog.szlap_fathom", 'P', DE},
        {"depth", "analog.label", 'T', nullptr},
        {"depth", "analog.mutato", 'P', B},
        {"depth", "analog.min", 'P', B},
        {"depth", "analog.max", 'P', B},
        {"depth", "analog.instance11", 'P', B},
        {"depth", "analog.instance9", 'P', B},
        {"depth", "analog.digi", 'D', B},
        {"depth", "digital.instance12", 'P', DE},
        {"depth", "digital.digi1", 'D', B},
        {"depth", "digital.digimin1", 'D', B},
        {"depth", "digital.digimax1", 'D', B},
        {"depth", "digital.rajz", 'C', nullptr},
        {"depth", "digital.rajz.instance13", 'P', DE},
        {"depth", "digital.rajz.instance17", 'P', DE},
        {"depth", "digital.rajz.nyil_dbt", 'P', DE},
        {"depth", "digital.rajz.nyil_dbk", 'P', DE},
        {"depth", "digital.rajz.nyil_dbs", 'P', DE},
        {"depth", "digital.offset", 'D', B},
        {"depth", "digital.offset_unit", 'T', nullptr},
        {"depth", "digital.unit", 'T', nullptr},
        {"depth", "digital.label", 'T', nullptr},
        // Performance dial and board.
        {"perf1", "analog.instance2", 'P', PE},
        {"perf1", "analog.mutato1", 'C', nullptr},
        {"perf1", "analog.mutato1.instance8", 'P', PE},
        {"perf1", "analog.min1", 'P', B},
        {"perf1", "analog.max1", 'P', B},
        {"perf1", "analog.min2", 'P', PE},
        {"perf1", "analog.max2", 'P', PE},
        {"perf1", "analog.masked_mc", 'P', PE},
        {"perf1", "analog.szlap_kts", 'P', PE},
        {"perf1", "analog.szlap_mph", 'P', PE},
        {"perf1", "analog.szlap_mps", 'P', PE},
        {"perf1", "analog.szlap_kmph", 'P', PE},
        {"perf1", "analog.instance13", 'P', B},
        {"perf1", "analog.instance15", 'P', PE},
        {"perf1", "analog.speed_type", 'T', nullptr},
        {"perf1", "analog.digi1", 'A', PE},
        {"perf1", "digital.instance16", 'P', PE},
        {"perf1", "digital.unit_kts", 'P', S},
        {"perf1", "digital.unit_kmph", 'P', S},
        {"perf1", "digital.unit_mph", 'P', S},
        {"perf1", "digital.unit_mps", 'P', S},
        {"perf1", "digital.speed_type", 'T', nullptr},
        {"perf3", "digital.instance2", 'P', PE},
        {"perf3", "digital.instance5", 'P', PE},
        {"perf3", "digital.speed_type_up", 'T', nullptr},
        {"perf3", "digital.speed_type_down", 'T', nullptr},
        {"perf3", "digital.digi1", 'D', B},
        {"perf3", "digital.digi2", 'D', B},
        {"perf3", "digital.digi3", 'D', B},
        {"perf3", "digital.digi4", 'D', B},
        // Waypoint.
        {"waypoint_hu", "analog.instance2", 'P', WP},
        {"waypoint_hu", "analog.forgo", 'P', WP},
        {"waypoint_hu", "analog.WPT", 'P', WP},
        {"waypoint_hu", "analog.instance4", 'P', WP},
        {"waypoint_hu", "analog.instance6", 'P', WP},
        {"waypoint_hu", "analog.instance9", 'P', WP},
        {"waypoint_hu", "analog.instance14", 'P', B},
        {"waypoint_hu", "analog.dtw_value", 'D', B},
        {"waypoint_hu", "analog.dtw_unit", 'T', nullptr},
        {"waypoint_hu", "analog.wpname", 'T', nullptr},
        {"waypoint_hu", "analog.boat", 'C', nullptr},
        {"waypoint_hu", "analog.boat.boatc", 'P', WP},
        {"waypoint_hu", "analog.boat.course", 'P', WP},
        {"waypoint_hu", "analog.course", 'C', nullptr},
        {"waypoint_hu", "analog.course.course_vissza", 'P', WP},
        {"waypoint_hu", "analog.steer_left", 'P', WP},
        {"waypoint_hu", "analog.steer_right", 'P', WP},
        {"waypoint_hu", "digital.instance17", 'P', WP},
        {"waypoint_hu", "digital.instance19", 'P', WP},
        {"waypoint_hu", "digital.instance29", 'P', WP},
        {"waypoint_hu", "digital.wpname", 'T', nullptr},
        {"waypoint_hu", "digital.distanceto", 'D', B},
        {"waypoint_hu", "digital.distance_unit", 'T', nullptr},
        {"waypoint_hu", "digital.bearing", 'A', B},
        {"waypoint_hu", "digital.rbearing", 'A', B},
        {"waypoint_hu", "digital.side", 'T', nullptr},
        {"waypoint_hu", "digital.day", 'A', B},
        {"waypoint_hu", "digital.hour", 'A', B},
        {"waypoint_hu", "digital.minute", 'A', B},
        {"waypoint_hu", "digital.xte_a", 'A', B},
        {"waypoint_hu", "digital.xte_b", 'A', B},
        {"waypoint_hu", "digital.ct_unit", 'T', nullptr},
        // Polar plot.
        {"polar", "analog", 'C', nullptr},
        {"polar", "analog.instance2", 'P', PO},
        {"polar", "analog.instance3", 'P', PO},
        {"polar", "analog.instance4", 'P', PO},
        {"polar", "analog.instance10", 'P', PO},
        {"polar", "analog.maxWind", 'A', PO},
        {"polar", "analog.polar_name", 'T', nullptr},
        {"polar", "analog.bigyo", 'P', PO},
        {"polar", "analog.switch_btn3", 'P', PO},
        {"polar", "analog.ico_ghost", 'P', PO},
        {"polar", "analog.ico_auto", 'P', PO},
    };
    // The two wind dials have the same structure, and their rows differ in nothing but the atlas
    // name. A component added to one description alone has to be listed outside this loop, or the
    // other dial fails.
    for (const char* a : {"app_wind", "true_wind"}) {
        for (Lookup l : std::initializer_list<Lookup>{{a, "analog.instance2", 'P', W},
                                                      {a, "analog.instance11", 'P', B},
                                                      {a, "analog.anim", 'N', W},
                                                      {a, "analog.zoom_btn", 'P', W},
                                                      {a, "analog.ico_zoomin", 'P', W},
                                                      {a, "analog.ico_zoomout", 'P', W},
                                                      {a, "analog.mutato", 'P', B},
                                                      {a, "analog.mutato1", 'P', W},
                                                      {a, "analog.max", 'P', B},
                                                      {a, "analog.min", 'P', B},
                                                      {a, "analog.instance7", 'P', W},
                                                      {a, "analog.ulabel", 'T', nullptr},
                                                      {a, "analog.digi", 'D', B},
                                                      {a, "digital.instance12", 'P', W},
                                                      {a, "digital.sidelabel", 'T', nullptr},
                                                      {a, "digital.ulabel", 'T', nullptr}})
            v.push_back(l);
    }
    // The six digital digit pairs of the wind, ground wind, compass and heading dials.
    for (const char* a : {"app_wind", "true_wind", "ground_wind", "compass", "heading"})
        for (const char* d : {"digital.digi1", "digital.digi2", "digital.digimin1",
                              "digital.digimax1", "digital.digimin2", "digital.digimax2"})
            v.push_back({a, d, 'D', B});
    // The two-needle gauges.
    struct Gauge {
        // Serves as the atlas name of each row the gauge produces.
        const char* atlas;
        // The picture that carries the gauge's own parts: its scales, unit labels, own hub and
        // digital face. Parts common to the three gauges are looked up on basic_common or
        // speed_common instead.
        const char* sheet;
        // Endings of two paths each: kts stands for analog.szlap_kts and digital.unit_kts, so a
        // gauge with four units adds eight rows here and the temperature gauge, with two, adds
        // four.
        std::vector<const char*> units;
        // Full paths, since the instance numbers differ between the gauges. hubBasic is looked up
        // on basic_common, the other two on the gauge's own picture.
        const char *hubBasic, *hubOwn, *face;
    };
    // Speed and vmg use the same picture and the same units, but their instance numbers are
    // shifted by two (instance16 against instance18, for example), which is why both are spelled
    // out.
    for (const Gauge& g : {Gauge{"speed",
                                 S,
                                 {"kts", "mph", "kmph", "mps"},
                                 "analog.instance16",
                                 "analog.instance13",
                                 "digital.instance17"},
                           Gauge{"vmg",
                                 S,
                                 {"kts", "mph", "kmph", "mps"},
                                 "analog.instance18",
                                 "analog.instance15",
                                 "digital.instance19"},
                           Gauge{"temperature",
                                 TE,
                                 {"C", "F"},
                                 "analog.instance19",
                                 "analog.instance9",
                                 "digital.instance20"}}) {
        static std::vector<std::string> keep;  // paths built from pieces live as long as the table
        // The analog background comes from speed_common for all three, the temperature gauge
        // included, so g.sheet would be the wrong picture here.
        v.push_back({g.atlas, "analog.instance2", 'P', S});
        for (const char* u : g.units) {
            keep.push_back(std::string("analog.szlap_") + u);
            v.push_back({g.atlas, keep.back().c_str(), 'P', g.sheet});
            keep.push_back(std::string("digital.unit_") + u);
            v.push_back({g.atlas, keep.back().c_str(), 'P', g.sheet});
        }
        // Both needles and their min and max markers are taken from basic_common, whatever picture
        // the gauge has for its scales.
        for (const char* p : {"analog.mutato1", "analog.mutato2", "analog.min1", "analog.max1",
                              "analog.min2", "analog.max2"})
            v.push_back({g.atlas, p, 'P', B});
        v.push_back({g.atlas, g.hubBasic, 'P', B});
        v.push_back({g.atlas, g.hubOwn, 'P', g.sheet});
        v.push_back({g.atlas, g.face, 'P', g.sheet});
        // Two readings, each with a min and a max on the digital face, and two more on the analog
        // one. Kind D asks for digi_a and digi_b in each of these components.
        for (const char* d :
             {"analog.digi1", "analog.digi2", "digital.digi1", "digital.digi2", "digital.digimin1",
              "digital.digimax1", "digital.digimin2", "digital.digimax2"})
            v.push_back({g.atlas, d, 'D', B});
    }
    // The digital read-outs; PolarControl builds its strip from digital_a.
    for (const char* a : {"digital_a", "digital_b", "digital_c", "digital_d", "digital_e"}) {
        // These two read-outs have digit backdrops on digital_common, the other three on
        // basic_common. The QString makes this a comparison of text; comparing the two const char
        // pointers would compare addresses.
        const bool ownDigits = QString(a) == "digital_b" || QString(a) == "digital_e";
        for (Lookup l :
             std::initializer_list<Lookup>{{a, "digital", 'C', nullptr},
                                           {a, "digital.instance2", 'P', DC},
                                           {a, "digital.instance14", 'P', DC},
                                           {a, "digital.selector", 'P', DC},
                                           {a, "digital.label1", 'T', nullptr},
                                           {a, "digital.degree", 'P', DC},
                                           {a, "digital.degree_s", 'P', DC},
                                           {a, "digital.degree_p", 'P', DC},
                                           {a, "digital.unit", 'T', nullptr},
                                           {a, "digital.digi1", 'D', ownDigits ? DC : B},
                                           {a, "digital.digimin1", 'D', ownDigits ? DC : B},
                                           {a, "digital.digimax1", 'D', ownDigits ? DC : B}})
            v.push_back(l);
    }
    // The tactical compass, under both of its names.
    for (const char* a : {"tacticomp", "durodovuv"}) {
        // These paths start at the component itself, without the analog or digital level the other
        // instruments have. Both names lead to the same description, so the second pass shows that
        // the lookups work under the other name too.
        for (const char* p :
             {"instance2",  "zold",       "piros",          "compass",  "LLN.LLN1",
              "LLN.LLN2",   "twind",      "cog.instance14", "cog.cog2", "instance9",
              "rudder_bar", "instance11", "instance12",     "current",  "minus_btn",
              "plus_btn",   "btn_rec",    "instance18",     "help_btn", "help_over"})
            v.push_back({a, p, 'P', TA});
        // Containers whose contents are listed beside them: LLN.LLN1, LLN.LLN2, cog.instance14 and
        // cog.cog2 as pictures above, WPT.waypointname as a text field below.
        for (const char* p : {"LLN", "cog", "WPT"}) v.push_back({a, p, 'C', nullptr});
        for (const char* p : {"WPT.waypointname", "angle", "port", "starboard", "rudder"})
            v.push_back({a, p, 'T', nullptr});
    }
    return v;
}

// Pictures read so far, by name, kept until the process ends so that the many rows on one picture
// decode its file once.
std::map<QString, QImage>& sheets() {
    static std::map<QString, QImage> m;
    return m;
}

// Loads a picture on first use. The reference stays good while further pictures are added, because
// a std::map does not move its elements. A picture that fails to load is kept as a null image and
// not tried again; checkPicture reports it.
const QImage& sheet(const QString& name) {
    auto& m = sheets();
    auto it = m.find(name);
    if (it == m.end()) it = m.emplace(name, QImage(shippedDir() + '/' + name + ".png")).first;
    return it->second;
}

// An unreadable file and an empty one both come back as an empty string, so the caller cannot tell
// them apart.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The atlas of that name as the asset loader builds it: from the description it
// ships under (the tactical compass has one for both of its names).
const InstrumentAtlas& atlas(const QString& name) {
    // Keyed by the name asked for, not by the file, so tacticomp and durodovuv get an atlas each,
    // both parsed from tacticomp.xml. Entries are never removed, which lets the tests hold record
    // pointers from one atlas while they ask for the next.
    static std::map<QString, std::unique_ptr<InstrumentAtlas>> m;
    auto it = m.find(name);
    if (it == m.end()) {
        const QString file = shippedDir() + '/' + Assets::descriptionOf(name) + ".xml";
        // The ratio of 1 keeps regions in picture pixels. checkPicture and crop lay them straight
        // over the image, and any other ratio would make them miss.
        it = m.emplace(name, std::make_unique<InstrumentAtlas>(readFile(file), 1.f)).first;
    }
    return *it->second;
}

// Turns the app's rectangle into Qt's, for its containment test, its rounding to whole pixels and
// its size comparison.
QRectF rectOf(const Rect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

// Tells whether anything is drawn in the region. The rectangle must lie inside the image, since
// QImage::pixel is not meant for coordinates outside it; checkPicture makes sure of that before it
// calls.
bool hasPixels(const QImage& img, const QRectF& r) {
    const QRect px = r.toAlignedRect();
    // Looking at every second pixel both ways costs a quarter of the reads. Artwork of ordinary
    // size is still found, but a lone dot at an odd offset from the corner would count as blank.
    // Qt's right() and bottom() name the last pixel inside, hence the <=.
    for (int y = px.top(); y <= px.bottom(); y += 2)
        for (int x = px.left(); x <= px.right(); x += 2)
            if (qAlpha(img.pixel(x, y)) > 0) return true;
    return false;
}

// A failure text for a picture record, empty when it is good.
std::string checkPicture(const InstrumentTextureInfo& r, const QString& sheetName) {
    // The order of the checks matters. A null image has an empty rectangle, so without the first
    // check a missing file would be reported as a region lying outside, and the containment test
    // has to come before hasPixels reads any pixel.
    const QImage& img = sheet(sheetName);
    if (img.isNull()) return "no picture " + sheetName.toStdString();
    // A negative corner is refused here along with records that have no pixels, so both faults
    // give the same text.
    if (!r.hasPixels || r.region.x < 0 || r.region.y < 0) return "no pixels of its own";
    // A region may touch the picture's edge: on a picture 512 wide, x 500 with width 12 passes and
    // width 13 does not.
    if (!QRectF(img.rect()).contains(rectOf(r.region)))
        return "region outside " + sheetName.toStdString();
    if (!hasPixels(img, rectOf(r.region))) return "region is blank on " + sheetName.toStdString();
    return {};
}

// Checks a digit read-out: a component without pixels that holds text fields and, if it has any,
// backdrop pictures. It returns the first failure as text, or an empty string when the component
// is good. needB separates kind D from kind A, where digi_b is not asked for.
std::string checkDigits(const InstrumentAtlas& a, const QString& path, const QString& sheetName,
                        bool needB) {
    const InstrumentTextureInfo* r = a.getTextureInfo(path);
    if (!r) return "not a component";
    if (r->hasPixels || !r->children) return "not a component";
    for (const char* f : needB ? std::vector<const char*>{"digi_a", "digi_b"}
                               : std::vector<const char*>{"digi_a"}) {
        // Looked up by its full path, for example digital.digi1.digi_a, so the atlas's own walk
        // through nested names is tested as well.
        const InstrumentTextFieldInfo* field = a.getTextFieldInfo(path + '.' + f);
        if (!field) return std::string("no text field ") + f;
        // The digits are laid out for this one face, so the name must match exactly; a similar
        // font would fail.
        if (field->font != "DuvezazARURAvu") return std::string(f) + " not in the read-out face";
    }
    // Children that are text fields are passed over here, and the test on kind is what makes the
    // cast below valid. Backdrops may have any name and a component without one passes, but those
    // present must lie on the expected picture.
    for (const auto& [name, c] : *r->children)
        if (c->kind == InstrumentRecord::Kind::Texture) {
            const std::string e =
                checkPicture(static_cast<const InstrumentTextureInfo&>(*c), sheetName);
            if (!e.empty()) return "backdrop " + name.toStdString() + ": " + e;
        }
    return {};
}

// Walks the table and collects one error text per row. A wrong row is reported and the loop goes
// on, while an atlas that does not load or a path that resolves to nothing ends the test at once.
TEST(InstrumentAtlasContract, EveryLookedUpPathResolvesToItsKind) {
    for (const Lookup& l : lookups()) {
        const InstrumentAtlas& a = atlas(l.atlas);
        ASSERT_TRUE(a.isValid()) << l.atlas;
        const QString path = QString::fromLatin1(l.path);
        // The path is asked for as all three kinds. The switch then looks at the kind the row
        // wants, so a text field where a picture is expected is reported as the wrong kind and not
        // as missing.
        const InstrumentTextureInfo* texture = a.getTextureInfo(path);
        const InstrumentTextFieldInfo* field = a.getTextFieldInfo(path);
        const InstrumentAnimationInfo* animation = a.getAnimationInfo(path);
        const std::string where = std::string(l.atlas) + " " + l.path;
        ASSERT_TRUE(texture || field || animation) << where;
        std::string error;
        switch (l.kind) {
            case 'P':
                if (!texture)
                    error = "not a picture";
                else
                    error = checkPicture(*texture, l.sheet);
                break;
            case 'C':
                // A container is a texture record too; what sets it apart is that it has no pixels
                // of its own. A picture put in its place would fail here.
                if (!texture || texture->hasPixels) error = "not a container";
                break;
            case 'D':
            case 'A':
                // One check serves both kinds; only D asks for the second field.
                error = checkDigits(a, path, l.sheet, l.kind == 'D');
                break;
            case 'T':
                if (!field)
                    error = "not a text field";
                else if (field->region.width < 1 || field->region.height < 1 || field->size <= 0)
                    error = "empty text box";
                break;
            case 'N':
                if (!animation || !animation->children)
                    error = "not an animation";
                else if (animation->frameCount() != 15)
                    error = "not 15 frames";
                else
                    for (int i = 0; i < 15 && error.empty(); ++i) {
                        // Frames are numbered from 0, so the paths run from .anim_0 to .anim_14.
                        // The loop stops at the first bad frame, which keeps its message from
                        // being overwritten by a later good one.
                        const InstrumentTextureInfo* frame =
                            a.getTextureInfo(path + QStringLiteral(".anim_%1").arg(i));
                        if (!frame)
                            error = "frame " + std::to_string(i) + " missing";
                        else
                            error = checkPicture(*frame, l.sheet);
                    }
                break;
        }
        EXPECT_TRUE(error.empty()) << where << ": " << error;
    }
}

// The counterpart of the lookup test: a wrong path or a wrong kind must give a null pointer, which
// is what lets the other tests take a non-null result as proof of the kind.
TEST(InstrumentAtlasContract, MissingOrMistypedPathsResolveToNothingOfTheirKind) {
    const InstrumentAtlas& a = atlas("app_wind");
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(a.getTextureInfo("analog.nothing"), nullptr);
    EXPECT_EQ(a.getTextFieldInfo("analog.ulabel.digi_a"), nullptr);  // a text field has no children
    EXPECT_EQ(a.getTextFieldInfo("digital.digi1.digi_c"), nullptr);
    // Shows that the path itself is right, so the two nulls below come from asking for the wrong
    // kind and not from a misspelt name.
    EXPECT_NE(a.getTextFieldInfo("analog.ulabel"), nullptr);
    EXPECT_EQ(a.getTextureInfo("analog.ulabel"), nullptr);
    EXPECT_EQ(a.getAnimationInfo("analog.ulabel"), nullptr);
}

// The tactical compass ships one description, which the asset loader builds
// under both of its names.
TEST(InstrumentAtlasContract, TacticalCompassShipsOneDescriptionForBothNames) {
    EXPECT_TRUE(QFile::exists(shippedDir() + "/tacticomp.xml"));
    // The second name has no description file of its own, though a picture called durodovuv.png
    // does ship.
    EXPECT_FALSE(QFile::exists(shippedDir() + "/durodovuv.xml"));
    EXPECT_EQ(Assets::descriptionOf("tacticomp"), "tacticomp");
    EXPECT_EQ(Assets::descriptionOf("durodovuv"), "tacticomp");
}

// The expected rest position of one turning part: the dial point it turns about and the side of
// that point it is drawn on.
struct Rest {
    const char* atlas;
    const char* path;
    // Compared with the record's origin, the place on the dial where the pivot sits. Most dials
    // here turn about (256, 256), the tactical compass about (512, 512) and the waypoint marker
    // about (200, 200).
    double cx, cy;
    char at;  // 'U' tip up from the pivot, 'D' tip down, 'u' marker above the pivot, 'd' below
};

// Needles and markers turn about their dial centre and rest in the direction the
// instruments' angle formulas start from.
TEST(InstrumentAtlasContract, TurningPartsRestWhereTheirFormulasStart) {
    std::vector<Rest> parts = {
        {"app_wind", "analog.mutato", 256, 256, 'U'},
        {"app_wind", "analog.mutato1", 256, 256, 'U'},
        {"app_wind", "analog.min", 256, 256, 'u'},
        {"app_wind", "analog.max", 256, 256, 'u'},
        {"true_wind", "analog.mutato", 256, 256, 'U'},
        {"ground_wind", "analog.mutato", 256, 256, 'U'},
        {"ground_wind", "analog.min", 256, 256, 'u'},
        {"ground_wind", "analog.max", 256, 256, 'u'},
        {"compass", "analog.mutato", 256, 256, 'U'},
        {"compass", "analog.cogmutato", 256, 256, 'U'},
        {"heading", "analog.mutato", 256, 256, 'U'},
        {"depth", "analog.mutato", 256, 256, 'D'},
        {"depth", "analog.min", 256, 256, 'u'},
        {"depth", "analog.max", 256, 256, 'u'},
        {"perf1", "analog.mutato1.instance8", 256, 256, 'D'},
        {"perf1", "analog.min1", 256, 256, 'd'},
        {"perf1", "analog.max2", 256, 256, 'd'},
        {"tacticomp", "twind", 512, 512, 'u'},
        {"tacticomp", "current", 512, 512, 'u'},
        {"waypoint_hu", "analog.WPT", 200, 200, 'u'},
    };
    // The three gauges have two needles and four markers each, which adds 18 rows to the 20 above.
    // They all rest downwards, unlike the wind and compass needles.
    for (const char* g : {"speed", "vmg", "temperature"}) {
        for (const char* n : {"analog.mutato1", "analog.mutato2"})
            parts.push_back({g, n, 256, 256, 'D'});
        for (const char* n : {"analog.min1", "analog.max1", "analog.min2", "analog.max2"})
            parts.push_back({g, n, 256, 256, 'd'});
    }
    for (const Rest& p : parts) {
        const InstrumentTextureInfo* r = atlas(p.atlas).getTextureInfo(p.path);
        ASSERT_NE(r, nullptr) << p.atlas << " " << p.path;
        const std::string where = std::string(p.atlas) + " " + p.path;
        EXPECT_DOUBLE_EQ(r->origin.x, p.cx) << where;
        EXPECT_DOUBLE_EQ(r->origin.y, p.cy) << where;
        // Where the picture lies from the pivot, in the picture's own pixels.
        const double top = -r->pivot.y, bottom = r->region.height - r->pivot.y;
        switch (p.at) {
            case 'U':
                // A needle may have a short tail, but must reach more than twice as far up as
                // down. With height 230 and pivot.y 200, top is -200 and bottom 30, and 200 > 60
                // passes; with pivot.y 150 it is 150 against 160, which fails.
                EXPECT_GT(-top, 2 * bottom) << where;
                break;
            case 'D':
                // The same rule turned over: height 230 with pivot.y 30 gives top -30 and bottom
                // 200, and 200 > 60 passes.
                EXPECT_GT(bottom, 2 * -top) << where;
                break;
            case 'u':
                // The pivot lies below the marker's lower edge, so the whole picture is above it:
                // height 20 with pivot.y 230 gives bottom -210. A marker that just touches its
                // pivot gives 0 and fails.
                EXPECT_LT(bottom, 0) << where;
                break;
            case 'd':
                // Here the pivot lies above the picture, so pivot.y is negative: -210 puts the
                // upper edge 210 below the pivot.
                EXPECT_GT(top, 0) << where;
                break;
        }
    }
}

// Holds the measurements that instrument code relies on as plain numbers. Changing one of them in
// the artwork means changing the instrument that uses it as well.
TEST(InstrumentAtlasContract, DesignSizesTheInstrumentsCountOn) {
    // The waypoint instrument's cross-track picture is measured in a 400-unit design.
    const InstrumentAtlas& wp = atlas("waypoint_hu");
    ASSERT_NE(wp.getTextureInfo("analog"), nullptr);
    EXPECT_DOUBLE_EQ(wp.getTextureInfo("analog")->region.width, 400);
    EXPECT_DOUBLE_EQ(wp.getTextureInfo("analog.boat")->origin.x, 199);
    EXPECT_DOUBLE_EQ(wp.getTextureInfo("analog.boat")->origin.y, 263);
    // The polar plot: 400 x 350 around the 328 x 328 plot at (36, 10).
    const InstrumentAtlas& polar = atlas("polar");
    EXPECT_DOUBLE_EQ(polar.getTextureInfo("analog")->region.width, 400);
    EXPECT_DOUBLE_EQ(polar.getTextureInfo("analog")->region.height, 350);
    EXPECT_EQ(rectOf(polar.getTextureInfo("analog.instance2")->region).size(), QSizeF(400, 350));
    const InstrumentTextureInfo* rim = polar.getTextureInfo("analog.instance4");
    EXPECT_DOUBLE_EQ(rim->origin.x, 200);
    // The centre of the plot named above: 36 + 328 / 2 = 200 across and 10 + 328 / 2 = 174 down.
    // It is not the middle of the 350-high face, which would be 175.
    EXPECT_DOUBLE_EQ(rim->origin.y, 174);
    // The chooser strip is the top quarter of digital_a's face: the face is two to
    // one and the selector and its label lie in that quarter.
    const InstrumentAtlas& d = atlas("digital_a");
    const InstrumentTextureInfo* face = d.getTextureInfo("digital.instance2");
    ASSERT_NE(face, nullptr);
    EXPECT_DOUBLE_EQ(face->region.width, 2 * face->region.height);
    // A face 256 high, for example, gives a strip of 64.
    const double strip = face->region.height / 4;
    const InstrumentTextureInfo* sel = d.getTextureInfo("digital.selector");
    // origin.y - pivot.y is the picture's upper edge on the face, and adding the height gives its
    // lower edge. The label below needs no pivot, as a text field's region is already its box on
    // the face.
    EXPECT_LE(sel->origin.y - sel->pivot.y + sel->region.height, strip);
    const InstrumentTextFieldInfo* label = d.getTextFieldInfo("digital.label1");
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->region.y + label->region.height, strip);
    // The heading dial sets its hub's pivot to 76 units: the hub is drawn for it.
    for (const char* a : {"compass", "heading"})
        EXPECT_DOUBLE_EQ(atlas(a).getTextureInfo("analog.instance5")->pivot.y, 76);
    // The two half-disc sectors turn about the dial centre with pivot x = pivot y on the red one.
    const InstrumentAtlas& t = atlas("tacticomp");
    const InstrumentTextureInfo* red = t.getTextureInfo("piros");
    const InstrumentTextureInfo* green = t.getTextureInfo("zold");
    // A half disc of radius 400 with its flat side to the right is 400 wide and 800 high, so the
    // middle of that side is at (400, 400): equal numbers. The other half has its flat side at the
    // left, at x 0, so it lies to the right of the centre line.
    EXPECT_DOUBLE_EQ(red->pivot.x, red->pivot.y);
    EXPECT_DOUBLE_EQ(green->pivot.x, 0);
    EXPECT_EQ(QPointF(red->origin.x, red->origin.y), QPointF(green->origin.x, green->origin.y));
    EXPECT_DOUBLE_EQ(green->origin.x, 512);
}

// Cuts a record's pixels out of its picture. A fractional region is widened to whole pixels, so
// nothing at its edge is lost.
QImage crop(const InstrumentTextureInfo& r, const QString& sheetName) {
    return sheet(sheetName).copy(rectOf(r.region).toAlignedRect());
}

// Dials that draw their centre (or background) into one shared texture carry the
// same picture at the same size and place.
TEST(InstrumentAtlasContract, SharedBatchesShowTheSamePicture) {
    const InstrumentTextureInfo* app = atlas("app_wind").getTextureInfo("analog.instance7");
    const InstrumentTextureInfo* tru = atlas("true_wind").getTextureInfo("analog.instance7");
    const InstrumentTextureInfo* ground = atlas("ground_wind").getTextureInfo("analog.instance6");
    ASSERT_TRUE(app && tru && ground);
    // Size, pivot and origin together decide where the picture lands, so these must agree with the
    // apparent wind dial's. The place on the sheet may differ.
    for (const InstrumentTextureInfo* r : {tru, ground}) {
        EXPECT_EQ(rectOf(r->region).size(), rectOf(app->region).size());
        EXPECT_EQ(r->pivot, app->pivot);
        EXPECT_EQ(QPointF(r->origin.x, r->origin.y), QPointF(app->origin.x, app->origin.y));
    }
    // The ground wind dial takes this part from another sheet than the apparent wind dial, so
    // equal coordinates would prove nothing and the pixels themselves are compared.
    EXPECT_EQ(crop(*app, W), crop(*ground, B));
    // Both dials take these parts from compass_common, as the lookup table requires, so an equal
    // region already means equal pixels and no crop is needed.
    for (const char* p : {"analog.instance5", "digital.instance8"})
        EXPECT_EQ(atlas("compass").getTextureInfo(p)->region,
                  atlas("heading").getTextureInfo(p)->region)
            << p;
    EXPECT_EQ(atlas("compass").getTextureInfo("analog.digi.well")->region,
              atlas("heading").getTextureInfo("analog.digi.well")->region);
    EXPECT_EQ(atlas("compass").getTextFieldInfo("analog.digi.digi_a")->region,
              atlas("heading").getTextFieldInfo("analog.digi.digi_a")->region);
}

// The daylight read-outs tint their digits and backdrops black: the field behind
// the digits must stay faint once it is black.
TEST(InstrumentAtlasContract, DigitBackdropsStayFaintWhenTintedBlack) {
    for (const char* a : {"digital_a", "digital_c"})
        for (const char* c : {"digital.digi1", "digital.digimin1", "digital.digimax1"}) {
            const InstrumentTextureInfo* comp = atlas(a).getTextureInfo(c);
            ASSERT_TRUE(comp && comp->children) << a << " " << c;
            // The backdrop is found by area instead of by name, so smaller pictures in the
            // component are left out of the test. Among equals the first one is kept.
            const InstrumentTextureInfo* largest = nullptr;
            for (const auto& [n, r] : *comp->children) {
                if (r->kind != InstrumentRecord::Kind::Texture) continue;
                const auto* t = static_cast<const InstrumentTextureInfo*>(r.get());
                if (!largest || t->region.width * t->region.height >
                                    largest->region.width * largest->region.height)
                    largest = t;
            }
            ASSERT_NE(largest, nullptr);
            // These two read-outs have their digit backdrops on basic_common; digital_b and
            // digital_e, which use digital_common, could not be cropped from it.
            const QImage img = crop(*largest, "basic_common");
            // The strongest pixel decides, so a single dense line fails a backdrop that is faint
            // on average. Tinting to black changes the colour but leaves the alpha, which is why
            // alpha is what gets measured.
            int most = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    most = std::max(most, qAlpha(img.pixel(x, y)));
            // Below 128 of 255, black covers less than half of what lies behind it.
            EXPECT_LT(most, 128) << a << " " << c;
        }
}

// The target arc is square, centred on the dial and empty outside its scale.
TEST(InstrumentAtlasContract, TargetArcIsSquareCentredAndEmptyOutsideItsScale) {
    const InstrumentTextureInfo* arc = atlas("perf1").getTextureInfo("analog.masked_mc");
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->region.width, arc->region.height);
    // origin - pivot is the left edge on the dial, and half the width more is the middle. An arc
    // 400 wide with pivot.x 200 and origin.x 256 gives 56 + 200 = 256.
    EXPECT_DOUBLE_EQ(arc->origin.x - arc->pivot.x + arc->region.width / 2, 256);
    EXPECT_DOUBLE_EQ(arc->origin.y - arc->pivot.y + arc->region.height / 2, 256);
    const QImage img = crop(*arc, "perf_common");
    const double c = img.width() / 2.0;
    // The strongest alpha along a ray from the centre to the edge at the given angle, counted
    // clockwise from straight up: 0 is up, 90 right, 180 down and 270 left. Taking the maximum
    // means the arc's radius need not be known.
    const auto alphaAt = [&](double deg) {
        int most = 0;
        for (double r = 0; r < c; r += 1) {
            const double a = deg * M_PI / 180;
            const int x = static_cast<int>(c + r * std::sin(a)),
                      y = static_cast<int>(c - r * std::cos(a));
            // Rounding can put a sample just past the border, and QImage::pixel must not be asked
            // for it.
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
                most = std::max(most, qAlpha(img.pixel(x, y)));
        }
        return most;
    };
    // The gap lies at the bottom, around 180. Not one pixel on these rays may show, the centre
    // pixel included, since each ray starts there.
    for (double deg : {152.0, 170.0, 180.0, 190.0, 208.0}) EXPECT_EQ(alphaAt(deg), 0) << deg;
    // With the row above this pins the ends of the arc: one between 148 and 152 degrees, the other
    // between 208 and 212. The few degrees left open keep soft edges from deciding the test.
    for (double deg : {212.0, 270.0, 0.0, 90.0, 148.0}) EXPECT_GT(alphaAt(deg), 128) << deg;
}

}  // namespace
}  // namespace ulvar::test
