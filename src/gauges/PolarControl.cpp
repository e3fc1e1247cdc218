/*
 * Runs the chooser strip: it shows a cloud polar's name and drops down a list of rows that is kept
 * in step with the entries in PolarChoices. A tap on the selector shows the list, which is a child
 * of the strip's parent and not of the strip. A tap on a row goes to the chooser, which closes the
 * list, ends the other rows' waits and activates the chosen row. That row then listens to the
 * PolarContainer, and a successful load comes back through rowOpened, which moves the active mark
 * and the label. Listeners are registered with their owner, so each object can remove its own in
 * one call before it goes.
 */
#include "gauges/PolarControl.h"

#include "cloud/CloudEvent.h"
#include "display/Image.h"
#include "display/Quad.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/Touch.h"
#include "instruments/InstrumentAtlas.h"
#include "polar/PolarContainer.h"
#include "polar/PolarEvent.h"
#include "shell/AppProperties.h"
#include "ui/FontFactory.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

const QString ATLAS = QStringLiteral("digital_a");
const QString PICTURE = QStringLiteral("digital_common");

// The loaded polar's name as the strip shows it: up to its last ".".
QString withoutExtension(const QString& name) {
    // "race.v2.pol" gives "race.v2"; a name without a dot gives an empty string.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

}  // namespace

// --- PolarListItem ---------------------------------------------------------

PolarListItem::PolarListItem(PolarControl& chooser, PolarChoices::Entry polar, float width)
    : chooser_(chooser), polar_(std::move(polar)) {
    addChild(std::make_shared<Quad>(width, HEIGHT, COLOR));
    const auto ratio = static_cast<float>(chooser.context().properties.screenScaleRatio());
    // The size falls as the screen scale ratio grows: ratio 1 gives 18, ratio 2 gives 14. The
    // width leaves 4 at each side and stays at least 1 for a very narrow list.
    label_ =
        chooser.context().fonts.getBlackLeftFont(std::max(1.f, width - 8), HEIGHT, 22 - 4 * ratio);
    label_->setAutoScale(true);
    label_->setText(polar_.name);
    label_->setX(4);
    label_->setTouchable(false);
    addChild(label_);
    addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        const auto& event = static_cast<const TouchEvent&>(e);
        const auto mine = event.getTouches(this);
        // A second finger on the row forgets the start, so lifting the fingers one after the other
        // does not choose the row.
        if (mine.size() != 1) {
            tapStart_.reset();
            return;
        }
        const Touch& t = *mine.front();
        if (t.phase == TouchPhase::Began) {
            tapStart_ = Point{t.globalX, t.globalY};
        } else if (t.phase == TouchPhase::Moved) {
            // The parent is the list's row layer and the grandparent the list. Positions are taken
            // in the list's coordinates because the row itself moves while it is dragged. A finger
            // going up from 100 to 90 scrolls by +10, towards the later rows.
            if (auto* list =
                    dynamic_cast<PolarChoiceList*>(parent() ? parent()->parent() : nullptr)) {
                const Point now = t.getLocation(list), before = t.getPreviousLocation(list);
                list->scrollBox(before.y - now.y);
            }
        } else if (t.phase == TouchPhase::Ended && tapStart_) {
            // Only the start and end points count, in global coordinates: 43 off on either axis is
            // still a tap, 44 is not.
            const bool tap = std::fabs(t.globalX - tapStart_->x) < HEIGHT &&
                             std::fabs(t.globalY - tapStart_->y) < HEIGHT;
            tapStart_.reset();
            if (tap) chooser_.rowChosen(*this);
        }
    });
}

// The container's listeners capture this row, so a row still waiting must take them off before it
// goes.
PolarListItem::~PolarListItem() {
    dropListeners();
}

void PolarListItem::activate() {
    // The list may have learnt of the download since the row was made.
    if (PolarChoices* choices = chooser_.choices())
        if (auto latest = choices->find(polar_.id)) polar_ = std::move(*latest);
    if (!polar_.hasFile() || polar_.file.isEmpty()) return;
    PolarContainer& polar = chooser_.polar();
    // Activating a row that already waits must not register its listeners twice.
    dropListeners();
    polar.addEventListener(
        PolarEvent::POLAR_FILE_LOADED, [this](Event&) { opened(); }, this);
    // The three refusals end the same way, so they share one handler.
    for (const QString* warning :
         {&PolarContainer::BAD_EXTENSION, &PolarContainer::BAD_FILE, &PolarContainer::TOO_LARGE})
        polar.addEventListener(
            *warning, [this](Event&) { refused(); }, this);
    // Set before the opening starts: if the outcome is reported during that call, dropListeners
    // would otherwise return early and leave the listeners in place.
    pending_ = true;
    if (PolarOverlay* overlay = chooser_.overlay())
        overlay->open(polar_.name, polar_.file);
    else
        polar.openPolarFromFile(polar_.file, false, polar_.openName());
}

void PolarListItem::dropListeners() {
    // Makes repeated calls harmless, and lets a row that waits for nothing be destroyed without
    // touching the chooser.
    if (!pending_) return;
    pending_ = false;
    chooser_.polar().removeEventListenersOf(this);
}

void PolarListItem::opened() {
    // The handler is not told which row a load belongs to, so the wait ends with the first
    // outcome. Otherwise any later load would mark this row active again.
    dropListeners();
    if (PolarOverlay* overlay = chooser_.overlay()) overlay->hide();
    chooser_.rowOpened(*this);
}

// The active mark and the label are left alone, so they still belong to the polar opened before.
void PolarListItem::refused() {
    dropListeners();
    if (PolarOverlay* overlay = chooser_.overlay()) overlay->hide();
}

// --- PolarChoiceList -------------------------------------------------------

PolarChoiceList::PolarChoiceList(float width, float height) : width_(width), height_(height) {
    background_ = std::make_shared<Quad>(width, height, PolarListItem::COLOR);
    rowLayer_ = std::make_shared<Sprite>();
    scrollBar_ = std::make_shared<Quad>(SCROLL_BAR_WIDTH, 1, 0x7B7B7B);
    // Touches on the bar go to the row beneath it, which can then be tapped or dragged there too.
    scrollBar_->setTouchable(false);
    addChild(background_);
    addChild(rowLayer_);
    addChild(scrollBar_);
    setClipRect(Rect{0, 0, width, height});
    restack();
}

void PolarChoiceList::addItem(std::shared_ptr<PolarListItem> row) {
    rowLayer_->addChild(row);
    rows_.push_back(std::move(row));
    restack();
}

// The rows behind the removed one move up by one index, so a caller that removes while walking the
// list has to go from the end to the start.
void PolarChoiceList::removeIndex(int index) {
    if (index < 0 || index >= length()) return;
    rows_[static_cast<std::size_t>(index)]->removeFromParent(true);
    rows_.erase(rows_.begin() + index);
    restack();
}

PolarListItem* PolarChoiceList::getItem(int index) const {
    if (index < 0 || index >= length()) return nullptr;
    return rows_[static_cast<std::size_t>(index)].get();
}

void PolarChoiceList::setListHeight(float height) {
    height_ = height;
    background_->setSize(width_, height);
    setClipRect(Rect{0, 0, width_, height});
    // A move by 0 only clamps again: with 352 of content scrolled to 132, growing the height from
    // 220 to 264 brings the scroll back to 88.
    scrollBox(0);
}

void PolarChoiceList::scrollBox(float dy) {
    const float content = PolarListItem::HEIGHT * static_cast<float>(rows_.size());
    // Eight rows make 352; in a height of 220 the scroll ends at 132, so 100 moved by 50 stops
    // there. Content shorter than the list stays at 0.
    scroll_ = std::clamp(scroll_ + dy, 0.f, std::max(0.f, content - height_));
    restack();
}

// Derives every position from the order of the rows and the scroll, so it has to run after each
// change to the rows, the height or the scroll.
void PolarChoiceList::restack() {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setPosition(0, PolarListItem::HEIGHT * static_cast<float>(i));
    const float content = PolarListItem::HEIGHT * static_cast<float>(rows_.size());
    const float maxScroll = std::max(0.f, content - height_);
    scroll_ = std::clamp(scroll_, 0.f, maxScroll);
    rowLayer_->setY(-scroll_);
    const bool scrolls = maxScroll > 0;
    scrollBar_->setVisible(scrolls);
    if (scrolls) {
        // The bar is to the list as the list is to its content, but at least 8 high. With 352 in
        // 220 it is 137.5 high and has 82.5 to travel; scrolled by 66 of 132 it sits at 41.25.
        // Neither division meets a zero, because content exceeds the height in this branch.
        const float barHeight = std::max(8.f, height_ * height_ / content);
        scrollBar_->setSize(SCROLL_BAR_WIDTH, barHeight);
        scrollBar_->setPosition(width_ - SCROLL_BAR_WIDTH,
                                (height_ - barHeight) * (scroll_ / maxScroll));
    }
}

// --- PolarControl ----------------------------------------------------------

PolarControl::PolarControl(const InstrumentContext& context,
                           const PolarInstrumentServices& services)
    : BaseInstrument(context, context.assets.getInstrument(ATLAS)),
      services_(services),
      alive_(std::make_shared<bool>(true)) {}

// The list hangs on the strip's parent, so it has to be taken off by hand. Its rows keep a
// reference to this chooser and drop their listeners through it, which must happen while the
// chooser still exists.
PolarControl::~PolarControl() {
    watchStage(false);
    if (services_.choices) services_.choices->removeEventListenersOf(this);
    if (list_) {
        for (int i = 0; i < list_->length(); ++i) list_->getItem(i)->dropListeners();
        list_->removeFromParent(true);
    }
}

void PolarControl::buildComponents() {
    const InstrumentAtlasPtr& atlas = instrumentAtlas();
    const TexturePtr picture = context().assets.getAtlas(PICTURE);
    float width = 512, height = 64;
    auto parts = std::make_shared<Sprite>();
    // Without the atlas the strip keeps 512 by 64 and the selector stays an empty rectangle.
    if (atlas) {
        if (ImagePtr background =
                atlas->getComponentAsImage(picture, QStringLiteral("digital.instance2"))) {
            const Rect b = background->getBounds(background.get());
            // The strip is the top quarter of the picture: one 256 high gives a strip 64 high.
            // These sizes also set the batcher, the hint and the fallback label.
            width = b.width, height = b.height / 4;
            auto strip = std::make_shared<Image>(Texture::fromTexture(
                background->texture(), Rect{0, 0, background->texture()->width(), height}));
            strip->setPosition(background->x() - background->pivotX(),
                               background->y() - background->pivotY());
            parts->addChild(strip);
        }
        if (ImagePtr selector =
                atlas->getComponentAsImage(picture, QStringLiteral("digital.selector"))) {
            const Rect b = selector->getBounds(selector.get());
            // Position less pivot is the top left corner in strip coordinates, the system in which
            // tapAt tests a tap.
            selectorLocal_ = Rect{selector->x() - selector->pivotX(),
                                  selector->y() - selector->pivotY(), b.width, b.height};
            parts->addChild(selector);
        }
        label_ = atlas->getComponentAsTextField(QStringLiteral("digital.label1"), VAlign::Center,
                                                HAlign::Left);
    }
    if (!label_) label_ = context().fonts.getWhiteLeftFont(width, height);
    label_->setAutoScale(true);
    label_->setText({});
    parts->addChild(label_);
    // On a screen 1024 wide a strip of 512 gives 2, so a selector at x 400 is reported at 800. The
    // list is not placed by this value but by selectorOnPage.
    const float k = static_cast<float>(context().properties.screenWidth()) / width;
    selector_ = Rect{selectorLocal_.x * k, selectorLocal_.y * k, selectorLocal_.width * k,
                     selectorLocal_.height * k};

    control_ =
        std::make_unique<InstrumentQuadBatcher>(context().textures, width, height, BACKGROUND);
    control_->addDisplayObject(parts);
    addChild(control_->quadBatch());

    // Added after the batch, so it lies over the strip, and kept out of the batch, so it can be
    // shown or hidden without rendering the strip again.
    hint_ = std::make_shared<Sprite>();
    hint_->addChild(std::make_shared<Quad>(width, height, HINT_COLOR));
    auto text = std::make_shared<TextField>(
        width, height,
        QStringLiteral("Please sign in from the menu, or\ncreate a free account at ") + WEB_SITE,
        FontFactory::arialText, std::floor(height / 2), HINT_TEXT_COLOR, true);
    text->setAutoScale(true);
    hint_->addChild(text);
    addChild(hint_);
    setPart(QStringLiteral("hint"), hint_);
    setPart(QStringLiteral("label"), label_);
}

void PolarControl::constructed() {
    addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        const auto& event = static_cast<const TouchEvent&>(e);
        // A new touch starts with a clear mark. The stage listener may set it during the same
        // touch, and it must then last until the finger lifts.
        if (event.getTouch(this, TouchPhase::Began)) closedByThisTouch_ = false;
        if (const Touch* ended = touchIsEnd(event)) tapAt(ended->getLocation(this));
    });
    PolarChoices* choices = services_.choices;
    // Needs the parts from buildComponents. Without a choices service the hint stays up for good,
    // and tapAt does nothing.
    hint_->setVisible(!choices || !choices->hasCredentials());
    if (choices && choices->signedIn())
        showLabel(withoutExtension(services_.polar->polarTableName()));
    if (!choices) return;
    // The list is made once; later events only bring its rows up to date.
    choices->addEventListener(
        PolarHandlerEvent::POLAR_LIST_READY,
        [this](Event&) {
            if (!list_) makeList();
            fillList();
        },
        this);
    choices->addEventListener(
        CloudEvent::SIGNIN_COMPLETE, [this](Event&) { hint_->setVisible(false); }, this);
    choices->addEventListener(
        CloudEvent::SIGNOUT, [this](Event&) { hint_->setVisible(true); }, this);
}

void PolarControl::showLabel(const QString& text) {
    // The label is drawn as part of the batch, so new text shows only after a render; unchanged
    // text skips that cost.
    if (setTextIfChanged(label_.get(), text)) control_->render();
}

// Gives the selector in the coordinates of the page, where the list is placed. Taking the smaller
// corner and the absolute size keeps the rectangle valid under a mirrored scale.
Rect PolarControl::selectorOnPage() const {
    // The strip's own scale on the page, corner to corner.
    const Matrix m = transformationMatrix();
    const Point a = m.transform(selectorLocal_.x, selectorLocal_.y);
    const Point b = m.transform(selectorLocal_.right(), selectorLocal_.bottom());
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void PolarControl::makeList() {
    const Rect onPage = selectorOnPage();
    // The height is 0 until fillList sets it from the number of polars. If the strip has no parent
    // yet, tapAt attaches the list later.
    list_ = std::make_shared<PolarChoiceList>(std::max(1.f, onPage.width), 0);
    list_->setPosition(onPage.x, onPage.bottom());
    list_->setVisible(false);
    if (parent()) parent()->addChild(list_);
}

// Merges instead of rebuilding, so that rows which stay keep their active mark, their wait and
// their place.
void PolarControl::fillList() {
    PolarChoices* choices = services_.choices;
    if (!choices || !list_) return;
    std::optional<int> removedActive;
    // Runs backwards because removeIndex shifts the rows behind.
    for (int i = list_->length() - 1; i >= 0; --i) {
        PolarListItem* row = list_->getItem(i);
        if (choices->hasId(row->id())) continue;
        if (row->active()) removedActive = i;
        row->dropListeners();
        list_->removeIndex(i);
    }
    const std::vector<PolarChoices::Entry> polars = choices->polars();
    for (const PolarChoices::Entry& polar : polars) {
        // Rows are matched by id, so a repeated id gets one row, and new rows go to the end
        // whatever their place in polars.
        bool present = false;
        for (int i = 0; i < list_->length() && !present; ++i)
            present = list_->getItem(i)->id() == polar.id;
        if (!present)
            list_->addItem(std::make_shared<PolarListItem>(*this, polar, list_->listWidth()));
    }
    // Two polars give a height of 88; eight are cut to five rows, 220, and the rest is reached by
    // scrolling.
    const int shown = std::min(static_cast<int>(polars.size()), MAX_LIST_LENGTH);
    list_->setListHeight(PolarListItem::HEIGHT * static_cast<float>(shown));
    if (!removedActive) return;
    // Kept as the rows' positions say: the row before the one that went.
    const int at = std::max(0, *removedActive - 1);
    // If only the active row went, index 3 leads to row 2, and index 0 to the row that is now
    // first. With no row left, the label is emptied and the container reset.
    if (PolarListItem* next = list_->getItem(at)) {
        next->activate();
        return;
    }
    showLabel({});
    services_.polar->reset();
}

void PolarControl::tapAt(Point local) {
    // The touch that closed the list when it began would otherwise open it again when it ends.
    if (closedByThisTouch_) return;
    PolarChoices* choices = services_.choices;
    if (!choices || choices->polars().empty() || hintShown()) return;
    const Rect& s = selectorLocal_;
    if (local.x < s.x || local.x > s.right() || local.y < s.y || local.y > s.bottom()) return;
    if (listOpen()) {
        closeList();
        return;
    }
    // The list may not exist yet, as it is otherwise made only when the ready event arrives.
    if (!list_) {
        makeList();
        fillList();
    }
    if (!list_->parent() && parent()) parent()->addChild(list_);
    // Above the instruments placed since.
    if (DisplayObjectContainer* page = list_->parent())
        page->setChildIndex(list_.get(), page->numChildren() - 1);
    // Worked out at each opening, since the strip may have been moved or scaled after the list was
    // made.
    const Rect onPage = selectorOnPage();
    list_->setPosition(onPage.x, onPage.bottom());
    list_->setVisible(true);
    watchStage(true);
}

void PolarControl::closeList() {
    if (list_) list_->setVisible(false);
    watchStage(false);
}

void PolarControl::watchStage(bool on) {
    // The old registration goes first, so there is never more than one, and switching off is the
    // same call without the second half.
    if (watched_) {
        watched_->removeEventListenersOf(this);
        watched_ = nullptr;
    }
    if (!on || !list_) return;
    // A list that is not on a stage gives null here, and then no outside touch closes it.
    watched_ = list_->stage();
    if (!watched_) return;
    std::weak_ptr<bool> alive = alive_;
    watched_->addEventListener(
        TouchEvent::TOUCH,
        [this, alive](Event& e) {
            // Has to come before any use of this: the token expires with the chooser, in case the
            // event is still being delivered then.
            if (alive.expired()) return;
            const auto& event = static_cast<const TouchEvent&>(e);
            for (const Touch& t : event.touches()) {
                if (t.phase != TouchPhase::Began || t.isTouching(list_.get())) continue;
                // Marked first so that tapAt ignores the end of this touch. closeList removes the
                // very listener that is running, hence the return right after it.
                closedByThisTouch_ = true;
                closeList();
                return;
            }
        },
        this);
}

void PolarControl::rowChosen(PolarListItem& row) {
    closeList();
    // One pending row: the one chosen last takes the outcome.
    for (int i = 0; i < list_->length(); ++i)
        if (PolarListItem* other = list_->getItem(i); other != &row) other->dropListeners();
    row.activate();
}

void PolarControl::rowOpened(PolarListItem& row) {
    // Clearing every row first leaves exactly one active, which fillList relies on when it looks
    // for a removed active row.
    for (int i = 0; i < list_->length(); ++i) list_->getItem(i)->setActive(false);
    row.setActive(true);
    showLabel(row.polarFile().name);
}

}  // namespace ulvar
