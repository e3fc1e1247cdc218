/*
 * Carries what the instruments share: ordered construction, the unit-change subscription, tap
 * detection, offsets for grouped parts and the table of 45-degree sectors. An angle enters the
 * table through storeChunkAngle(), which finds its sector, lets fillPath() mark the sweep from the
 * previous sector and then has getMinMax() read the ends of the visited arc. The previous sector
 * is state between calls, so angles must come in the order they were measured.
 */
#include "instruments/BaseInstrument.h"

#include "core/Unit.h"
#include "core/UnitHandler.h"
#include "display/TextField.h"
#include "display/Touch.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ulvar {

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// The reference child of a group drawn as one image: the first whose size, cut
// to whole points, is the container's own.
const DisplayObject* referenceChild(const DisplayObjectContainer& container) {
    const Rect own = container.localBounds();
    // Cutting lets sizes that differ by a fraction match: 100.7 and 100.2 both count as 100.
    const auto w = std::trunc(own.width), h = std::trunc(own.height);
    for (const DisplayObjectPtr& child : container.children()) {
        const Rect b = child->bounds();
        if (std::trunc(b.width) == w && std::trunc(b.height) == h) return child.get();
    }
    return nullptr;
}

BaseInstrument::Fit fitOf(const DisplayObjectContainer& container) {
    const DisplayObject* ref = referenceChild(container);
    // Without a match the fit is all zeros, so the shifts made by the callers move nothing.
    if (!ref) return {};
    return {{ref->x(), ref->y()}, {ref->pivotX(), ref->pivotY()}};
}

}  // namespace

BaseInstrument::BaseInstrument(const InstrumentContext& context, InstrumentAtlasPtr atlas)
    : instrumentAtlas_(std::move(atlas)),
      intMin_(NONE),
      intMax_(NONE),
      context_(context),
      units_(context.units) {
    fillChunks();
    units_.addEventListener(
        UnitChangedEvent::CHANGE, [this](Event&) { unitChanged(); }, this);
}

BaseInstrument::~BaseInstrument() {
    // The listener captures this object, so it must leave the longer-lived unit handler before the
    // object is gone.
    units_.removeEventListenersOf(this);
}

// Runs outside the constructor because virtual calls made there would not reach the subclass's
// buildComponents() and constructed().
void BaseInstrument::completeConstruction() {
    if (built_) return;
    built_ = true;
    buildComponents();
    constructed();
}

void BaseInstrument::minMaxChanged() {
    throw std::logic_error(("Must be override minMaxChanged " + typeName_).toStdString());
}

void BaseInstrument::addMinMax(const QString& minMaxKey) {
    // Adding a key again replaces its entry with an unset one.
    minMaxVars_[minMaxKey] = std::make_shared<MinMax>(MinMax::UNSET, MinMax::UNSET, this);
}

const Touch* BaseInstrument::touchIsEnd(const TouchEvent& event) {
    // A new beginning overwrites the stored start, so an end is measured against the latest one.
    if (const Touch* began = event.getTouch(this, TouchPhase::Began)) {
        tapStart_ = Point{began->globalX, began->globalY};
        return nullptr;
    }
    const Touch* ended = event.getTouch(this, TouchPhase::Ended);
    if (!ended || !tapStart_) return nullptr;
    // The reach is 22 points each way, and an end exactly 22 away still counts as a tap.
    constexpr float reach = FINGER_SIZE / 2;
    if (std::fabs(ended->globalX - tapStart_->x) > reach ||
        std::fabs(ended->globalY - tapStart_->y) > reach)
        return nullptr;
    if (context_.swipeUnderWay && context_.swipeUnderWay()) return nullptr;
    return ended;
}

BaseInstrument::Fit BaseInstrument::fitSpriteInPivot(DisplayObjectContainer& container) {
    // Taken before any child moves, because the reference is itself one of the children and
    // shifting it would change the values.
    const Fit fit = fitOf(container);
    for (const DisplayObjectPtr& child : container.children())
        child->setPosition(child->x() + fit.pivot.x, child->y() + fit.pivot.y);
    return fit;
}

BaseInstrument::Fit BaseInstrument::fitSpriteInPosition(DisplayObjectContainer& container) {
    const Fit fit = fitOf(container);
    // The reference child ends at position 0,0 with pivot 0,0, and the others keep their offsets
    // to it; the caller gets the removed values back to place the container.
    for (const DisplayObjectPtr& child : container.children()) {
        child->setPosition(child->x() - fit.position.x, child->y() - fit.position.y);
        child->setPivot(child->pivotX() - fit.pivot.x, child->pivotY() - fit.pivot.y);
    }
    return fit;
}

int BaseInstrument::getChunk(double angle) {
    if (!std::isfinite(angle) || angle == Unit::INVALID_VALUE) return -1;
    // fmod keeps the sign, so -10 stays -10 and becomes 350 below, which falls in sector 7.
    double folded = std::fmod(angle, 360.0);
    if (folded < 0) folded += 360;
    // fmod of a tiny negative angle plus 360 can round to 360 itself.
    const int chunk = static_cast<int>(std::floor(folded / CHUNKSIZE));
    return chunk >= 0 && chunk < CHUNKS ? chunk : 0;
}

void BaseInstrument::fillChunks() {
    // The bounds start reversed, min at the sector's upper edge and max at its lower one, so the
    // first angle sets both: sector 2 starts with min 135 and max 90, and 100 makes both 100.
    for (int i = 0; i < CHUNKS; ++i)
        chunks_[static_cast<size_t>(i)] = {0, CHUNKSIZE * i + CHUNKSIZE, CHUNKSIZE * i};
    prevChunk_ = -1;
    intMin_ = NONE;
    intMax_ = NONE;
}

void BaseInstrument::fillPath(int from, int to, double angle) {
    if (from < 0 || from >= CHUNKS || to < 0 || to >= CHUNKS) return;
    Chunk& target = chunks_[static_cast<size_t>(to)];
    target.min = std::min(target.min, angle);
    target.max = std::max(target.max, angle);
    target.visited = 1;
    if (from == to) return;
    const int lo = std::min(from, to), hi = std::max(from, to);
    // Sector steps between the two directly and around through 0. From 1 to 6 that is 5 against 3,
    // so 1, 0, 7 and 6 are marked; a tie of 4 steps also goes around.
    const int d1 = hi - lo, d2 = CHUNKS + lo - hi;
    if (d1 < d2) {
        for (int i = lo; i <= hi; ++i) chunks_[static_cast<size_t>(i)].visited = 1;
    } else {
        for (int i = lo; i >= 0; --i) chunks_[static_cast<size_t>(i)].visited = 1;
        for (int i = CHUNKS - 1; i >= hi; --i) chunks_[static_cast<size_t>(i)].visited = 1;
    }
}

// The minimum comes from the visited sector with no visited one before it, the maximum from the
// one with none after it. After 350 and then 10, sectors 7 and 0 give {350, 10}, so min is greater
// than max when the arc crosses 0.
std::pair<double, double> BaseInstrument::getMinMax() const {
    double min = 0, max = 360;
    for (int i = 0; i < CHUNKS; ++i) {
        const Chunk& c = chunks_[static_cast<size_t>(i)];
        if (!c.visited) continue;
        if (!chunks_[static_cast<size_t>((i + CHUNKS - 1) % CHUNKS)].visited) min = c.min;
        if (!chunks_[static_cast<size_t>((i + 1) % CHUNKS)].visited) max = c.max;
    }
    return {min, max};
}

void BaseInstrument::storeChunkAngle(double angle) {
    const int chunk = getChunk(angle);
    if (chunk < 0) return;
    double folded = std::fmod(angle, 360.0);
    if (folded < 0) folded += 360;
    // Keeps the stored angle in step with getChunk(), which puts an angle rounded up to 360 in
    // sector 0.
    if (folded >= 360) folded = 0;
    // The first angle has no sector to sweep from, and fillPath() would reject -1.
    if (prevChunk_ == -1) {
        Chunk& c = chunks_[static_cast<size_t>(chunk)];
        c.visited = 1;
        c.min = c.max = folded;
    } else {
        fillPath(prevChunk_, chunk, folded);
    }
    prevChunk_ = chunk;
    std::tie(intMin_, intMax_) = getMinMax();
}

bool BaseInstrument::setTextIfChanged(TextField* field, QLatin1String text) {
    // The comparison works on the Latin-1 text directly, so a QString is made from it only when
    // the field changes.
    if (!field || field->text() == text) return false;
    field->setText(QString(text));
    return true;
}

bool BaseInstrument::setTextIfChanged(TextField* field, const QString& text) {
    if (!field || field->text() == text) return false;
    field->setText(text);
    return true;
}

}  // namespace ulvar
