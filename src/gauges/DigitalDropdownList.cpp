/*
 * Builds the fixed catalogue of read-out quantities, paints its labels once into a single texture,
 * and runs the scrolling drop-down that shows that texture. The catalogue makes its items from a
 * table and draws them in the same order, so a row of the picture and an item index agree. A
 * drop-down reports a tap as a y in the picture, scroll included, which indexAt can turn into an
 * index. It keeps a reference to the catalogue, which must therefore outlive it. Showing it adds a
 * listener to the stage, and hiding or destroying it takes that listener away.
 */
#include "gauges/DigitalDropdownList.h"

#include "display/Image.h"
#include "display/Quad.h"
#include "display/Renderer.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "shell/AppProperties.h"
#include "ui/FontFactory.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

// The strings are literals, so these pointers stay valid for the whole run.
struct Entry {
    const char* key;
    const char* data;
    const char* label;
    DigitalMark mark;
    bool hasMinMax;
};

// The catalogue, in the order of its indices (the saved states).
constexpr Entry ENTRIES[DigitalDropdownList::ITEM_COUNT] = {
    {"apparentwind", "windAngle", "AWA", DigitalMark::DegreeWithSide, false},
    {"apparentwind", "windDirection", "AWD", DigitalMark::Degree, true},
    {"apparentwind", "windSpeed", "AWS", DigitalMark::Unit, true},
    {"truewindc", "windAngle", "TWA", DigitalMark::DegreeWithSide, false},
    {"truewindc", "windDirection", "TWD", DigitalMark::Degree, true},
    {"truewindc", "windSpeed", "TWS", DigitalMark::Unit, true},
    {"mwd", "windDirection", "GWD", DigitalMark::Degree, true},
    {"mwd", "windSpeed", "GWS", DigitalMark::Unit, true},
    {"vhw", "waterSpeed", "STW", DigitalMark::Unit, true},
    {"positionandspeed", "sog", "SOG", DigitalMark::Unit, true},
    {"vmgwind", "wind", "VMG Wind", DigitalMark::Unit, true},
    {"vmgwaypoint", "waypoint", "VMG Waypoint", DigitalMark::Unit, true},
    {"heading", "heading", "Heading", DigitalMark::Degree, false},
    {"positionandspeed", "cog", "COG", DigitalMark::Degree, false},
    {"rsa", "rudderSensorStarboard", "Rudder", DigitalMark::None, true},
    {"waterdepth", "waterDepthWithOffset", "Waterdepth", DigitalMark::Unit, true},
    {"setanddrift", "angleset", "Set", DigitalMark::Degree, true},
    {"setanddrift", "drift", "Drift", DigitalMark::Unit, true},
    {"mda", "airTemp", "Air temp.", DigitalMark::Unit, true},
    {"mtw", "temperature", "Water temp.", DigitalMark::Unit, true},
    {"mda", "barometricPressure", "Atm. pressure", DigitalMark::Unit, true},
    {"performance", "performance", "Performance", DigitalMark::Unit, false},
    {"performance", "polarSpeed", "Target speed", DigitalMark::Unit, true},
    {"performance", "beatAngle", "Beat angle", DigitalMark::Degree, false},
    {"performance", "beatVmg", "Beat vmg", DigitalMark::Unit, false},
    {"performance", "runAngle", "Run angle", DigitalMark::Degree, false},
    {"performance", "runVmg", "Run vmg", DigitalMark::Unit, false},
};

// The picture is drawn at this many pixels per point, so the labels stay
// sharp on the dense screens.
constexpr float PICTURE_DENSITY = 2;

}  // namespace

// Works out the keys once, so read-outs need not build them for each update: "mwd" and "windSpeed"
// give the min/max key "mwd.windSpeed". The value starts as a plain Unit, so there is an object to
// read before the first data arrives.
DigitalDropdownListItem::DigitalDropdownListItem(const QString& key, const QString& data,
                                                 const QString& label, DigitalMark mark,
                                                 bool hasMinMax)
    : key_(key),
      data_(data),
      label_(label),
      hasMinMax_(hasMinMax),
      mark_(mark),
      minMaxKey_(key + QLatin1Char('.') + data),
      recordKey_(recordKeyOf(key)),
      value_(std::make_shared<Unit>()) {
    // Without a record key there is no record to look in, and the field stays empty.
    if (recordKey_) field_ = LiveData::field(*recordKey_, data);
}

// The height is computed from itemHeight_, which must stay declared before h_. At a ratio of 1.6 a
// row is 27.5 points, and 27 rows make 742.5, cut to 742.
DigitalDropdownList::DigitalDropdownList(const FontFactory& fonts, const AppProperties& properties,
                                         float width)
    : itemHeight_(static_cast<float>(44.0 / properties.screenScaleRatio())),
      w_(width > 0 ? width : static_cast<float>(properties.screenWidth())),
      h_(std::trunc(ITEM_COUNT * itemHeight_)) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Entry& e = ENTRIES[i];
        items_[i] = std::make_unique<DigitalDropdownListItem>(
            QString::fromLatin1(e.key), QString::fromLatin1(e.data), QString::fromLatin1(e.label),
            e.mark, e.hasMinMax);
    }
    // The items must exist by now, because the picture takes its labels from them.
    drawPicture(fonts, properties.screenScaleRatio());
}

// Compares addresses, not keys or labels, so a copy of an entry is not found.
int DigitalDropdownList::getItemIndex(const DigitalDropdownListItem& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &item) return static_cast<int>(i);
    return -1;
}

int DigitalDropdownList::indexAt(float y) const {
    // Guards the division and the cast below: a row height of zero or a y of NaN would give no
    // usable number.
    if (!(itemHeight_ > 0) || !std::isfinite(y)) return 0;
    const double index = std::floor(y / itemHeight_);
    // Clamped while still a double, so a huge y can't overflow the cast. With rows of 22 points, y
    // 50 gives row 2, y -5 gives row 0, and y 700 gives 31, clamped to 26.
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(ITEM_COUNT - 1)));
}

// Lays the rows out in a temporary sprite and renders it into an image, so showing the list later
// costs one textured picture instead of 27 text fields.
void DigitalDropdownList::drawPicture(const FontFactory& fonts, double screenScaleRatio) {
    Sprite group;
    group.addChild(std::make_shared<Quad>(w_, ITEM_COUNT * itemHeight_, COLOR));
    // The font factory takes sizes of the artwork's pixels, which it scales
    // by the ratio itself.
    const float fontSize = 0.7f * itemHeight_ / static_cast<float>(screenScaleRatio);
    // Row i starts at i * itemHeight_, which is what indexAt reverses; the two must change
    // together.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TextFieldPtr label = fonts.getBlackLeftFont(std::max(1.0f, w_ - 3), itemHeight_, fontSize);
        label->setText(items_[i]->label());
        label->setPosition(3, static_cast<float>(i) * itemHeight_);
        group.addChild(label);
    }
    // Rounded up so that no part of a point is lost, and at least 1, because a QImage with an
    // empty side can't be painted on.
    const int pw = std::max(1, static_cast<int>(std::ceil(w_ * PICTURE_DENSITY)));
    const int ph = std::max(1, static_cast<int>(std::ceil(h_ * PICTURE_DENSITY)));
    QImage image(pw, ph, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(COLOR));
    {
        // The inner block ends the painter before the image is handed to the texture.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        Renderer::render(group, p, Matrix::scaling(PICTURE_DENSITY, PICTURE_DENSITY));
    }
    texture_ = Texture::fromImage(image, PICTURE_DENSITY);
}

// The reference stays valid as long as the holder does, since the list is never replaced.
DigitalDropdownList& DigitalDropdownList::Holder::getInstance(float width) {
    if (!list_) list_ = std::make_unique<DigitalDropdownList>(fonts_, properties_, width);
    return *list_;
}

// Stacks the grey ground, the clipped view with the picture, and the scroll bar, in that order, so
// the bar lies on top.
DigitalDropdown::DigitalDropdown(const DigitalDropdownList& catalogue, float width,
                                 std::function<void(float)> onPick)
    : catalogue_(catalogue),
      onPick_(std::move(onPick)),
      viewHeight_(VISIBLE_ITEM_COUNT * catalogue.itemHeight()) {
    setName(QStringLiteral("dropdown"));
    addChild(std::make_shared<Quad>(width, viewHeight_, DigitalDropdownList::COLOR));
    view_ = std::make_shared<Sprite>();
    // The clip belongs to the view and not to the picture, so it stays put while the picture
    // slides beneath it.
    view_->setClipRect(Rect{0, 0, width, viewHeight_});
    picture_ = std::make_shared<Image>(catalogue.texture());
    // One row made from the whole picture, at the catalogue's own size.
    picture_->setWidth(catalogue.w());
    picture_->setHeight(catalogue.h());
    view_->addChild(picture_);
    addChild(view_);
    // The bar takes the share of the view that the view takes of the picture: 66 points of 594
    // give 66 * 66 / 594, about 7.3. It never grows longer than the view.
    const float barHeight = catalogue.h() > 0
                                ? std::min(viewHeight_, viewHeight_ * viewHeight_ / catalogue.h())
                                : viewHeight_;
    bar_ = std::make_shared<Quad>(SCROLL_BAR_WIDTH, barHeight, SCROLL_BAR_COLOR);
    bar_->setX(width - SCROLL_BAR_WIDTH);
    // The bar is no touch target, so a finger on it drags the list below.
    bar_->setTouchable(false);
    addChild(bar_);
    setVisible(false);
    addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); }, this);
    // Leaving the stage must also drop the stage listener, as stage() no longer leads back to it.
    addEventListener(
        DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { hide(); }, this);
}

DigitalDropdown::~DigitalDropdown() {
    // The stage's listener captures this object and must not outlive it.
    if (listening_) listening_->removeEventListenersOf(this);
}

// May be called repeatedly. Off the stage it only becomes visible, and since listening_ stays
// null, a later call tries again to listen.
void DigitalDropdown::show() {
    setVisible(true);
    if (listening_) return;
    listening_ = stage();
    if (listening_) {
        listening_->addEventListener(
            TouchEvent::TOUCH, [this](Event& e) { onStageTouch(static_cast<TouchEvent&>(e)); },
            this);
    }
}

// Forgets a gesture in progress, so its end can't pick an entry. The scroll position is kept for
// the next show.
void DigitalDropdown::hide() {
    setVisible(false);
    touchStart_.reset();
    if (listening_) listening_->removeEventListenersOf(this);
    listening_ = nullptr;
}

// With a picture of 594 points and a view of 66, the scroll runs from 0 to 528. At 264 the bar
// stands halfway down its own track.
void DigitalDropdown::scrollToPosition(float y) {
    const float most = std::max(0.0f, catalogue_.h() - viewHeight_);
    // clamp would let a NaN through, so a value that isn't finite goes to the top.
    scroll_ = std::isfinite(y) ? std::clamp(y, 0.0f, most) : 0;
    picture_->setY(-scroll_);
    const float track = viewHeight_ - bar_->localBounds().height;
    bar_->setY(most > 0 ? track * scroll_ / most : 0);
}

// Tests each axis alone: 20 points across and 20 down still count as near. Without a recorded
// start the answer is false.
bool DigitalDropdown::farFromStart(const Touch& touch) const {
    return touchStart_ && (std::fabs(touch.globalX - touchStart_->x) > TAP_REACH ||
                           std::fabs(touch.globalY - touchStart_->y) > TAP_REACH);
}

void DigitalDropdown::onTouch(const TouchEvent& event) {
    if (const Touch* began = event.getTouch(this, TouchPhase::Began)) {
        touchStart_ = Point{began->globalX, began->globalY};
        dragged_ = false;
        return;
    }
    // The start was not seen here, or hide() dropped it.
    if (!touchStart_) return;
    if (const Touch* moved = event.getTouch(this, TouchPhase::Moved)) {
        const Point now = moved->getLocation(this), before = moved->getPreviousLocation(this);
        // Stays set until the next touch begins, so a finger that wanders off and comes back
        // doesn't count as a tap.
        if (farFromStart(*moved)) dragged_ = true;
        // A finger moving down by 10 lowers the scroll by 10, so the picture follows it.
        scrollToPosition(scroll_ - (now.y - before.y));
        return;
    }
    const Touch* ended = event.getTouch(this, TouchPhase::Ended);
    if (!ended) return;
    const bool tap = !dragged_ && !farFromStart(*ended);
    touchStart_.reset();
    if (!tap) return;
    const Point at = ended->getLocation(this);
    // A tap may drift off the view and still be within reach, such as from y 60 to y 70 in a view
    // of 66; it picks nothing.
    if (at.y < 0 || at.y > viewHeight_) return;
    // Adding the scroll turns a point of the view into one of the picture: y 10 at scroll 44 gives
    // 54, which is row 2 with rows of 22.
    if (onPick_) onPick_(at.y + scroll_);
}

void DigitalDropdown::onStageTouch(const TouchEvent& event) {
    for (const Touch& t : event.touches()) {
        if (t.phase != TouchPhase::Began || t.isTouching(this)) continue;
        // hide() leaves this flag alone, so the owner can tell a hide by an outside touch from one
        // it asked for.
        hiddenByLastTouch_ = true;
        hide();
        return;
    }
}

}  // namespace ulvar
