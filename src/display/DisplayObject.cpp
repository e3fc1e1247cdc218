/*
 * Keeps a tree of drawable nodes and works out where each lies, what a point hits and what must be
 * repainted. Containers own their children through shared pointers, while parent_ is a plain back
 * pointer they set and clear; alpha, transforms, stage lookup and marks all climb along it. A
 * setter's mark travels up to the top, which hears of it through damageRaised(). Adding and
 * removing send events whose handlers may reshape the tree, so both methods hold the child and
 * check its place again afterwards.
 */
#include "display/DisplayObject.h"

#include "display/Renderer.h"
#include "display/Stage.h"

#include <algorithm>
#include <cmath>

namespace ulvar {

namespace {

// Every object of a subtree, parents before their children, collected before any
// handler runs so that handlers which add or remove children cannot upset the walk.
void collectSubtree(DisplayObject* object, std::vector<DisplayObjectPtr>& out) {
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(object))
        for (const auto& child : c->children()) {
            out.push_back(child);
            collectSubtree(child.get(), out);
        }
}

}  // namespace

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

float DisplayObject::worldAlpha() const {
    float a = alpha_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) a *= p->alpha_;
    return a;
}

DisplayObject* DisplayObject::base() {
    DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() {
    return dynamic_cast<Stage*>(base());
}

const Stage* DisplayObject::stage() const {
    return const_cast<DisplayObject*>(this)->stage();
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return parent_;
}

void DisplayObject::markDirty() {
    selfDirty_ = true;
    markAncestors();
}

void DisplayObject::markAncestors() {
    DisplayObject* o = this;
    while (o->parent_) {
        o = o->parent_;
        // The top was already told when this mark was set, so a run of changes between two
        // measurements raises one notice along this path.
        if (o->childDirty_) return;
        o->childDirty_ = true;
    }
    o->damageRaised();
}

Matrix DisplayObject::transformationMatrix() const {
    const float cs = std::cos(rotation_), sn = std::sin(rotation_);
    Matrix m;
    m.a = scaleX_ * cs;
    m.b = scaleX_ * sn;
    m.c = -scaleY_ * sn;
    m.d = scaleY_ * cs;
    // Chosen so that the pivot lands on (x, y). With x 100, pivotX 10, scaleX 2 and no rotation, a
    // is 2 and tx is 80, which puts local 10 at 2 * 10 + 80 = 100.
    m.tx = x_ - (pivotX_ * m.a + pivotY_ * m.c);
    m.ty = y_ - (pivotX_ * m.b + pivotY_ * m.d);
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    if (targetSpace == parent_ && parent_) return transformationMatrix();
    // Up to the top of the tree, then down into the target's space.
    Matrix toTop;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (o == targetSpace) return toTop;
        // The top's own transform is left out here: with a null target the result is in the top's
        // space, not in that of whatever the top is mapped to.
        if (!o->parent_ && !targetSpace) return toTop;
        toTop = toTop.concat(o->transformationMatrix());
    }
    if (!targetSpace) return toTop;
    Matrix targetToTop;
    for (const DisplayObject* o = targetSpace; o; o = o->parent_)
        targetToTop = targetToTop.concat(o->transformationMatrix());
    // Reached when the target is not an ancestor. Both paths include the top's own transform,
    // which the inverse cancels for two objects of one tree.
    return toTop.concat(targetToTop.inverted());
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(localBounds());
}

Rect DisplayObject::bounds() const {
    return transformationMatrix().transformRect(localBounds());
}

// An object scaled to nothing (or to a non-number) is measured at scale 1 first, so
// setting a size brings it back instead of leaving it stuck at 0.
void DisplayObject::setWidth(float w) {
    if (!std::isfinite(w)) return;
    if (!std::isfinite(scaleX_) || std::abs(scaleX_) < 1e-8f) setScaleX(1);
    // Measured in the parent's space with the present scale included, so the scale is multiplied
    // rather than replaced: an unrotated object 50 wide at scaleX 0.5 set to 200 ends at scaleX 2.
    const float current = width();
    if (current != 0) setScaleX(scaleX_ * (w / current));
}

void DisplayObject::setHeight(float h) {
    if (!std::isfinite(h)) return;
    if (!std::isfinite(scaleY_) || std::abs(scaleY_) < 1e-8f) setScaleY(1);
    const float current = height();
    if (current != 0) setScaleY(scaleY_ * (h / current));
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible_ || !touchable_) return nullptr;
    return localBounds().contains(local) ? this : nullptr;
}

// An object without a parent has nothing to leave, but a requested dispose still happens.
void DisplayObject::removeFromParent(bool dispose) {
    if (parent_)
        parent_->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

void DisplayObject::dispose() {
    removeAllEventListeners();
}

// ---------------------------------------------------------------------------

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
    // Others may hold shared pointers to the children, which then outlive this container; their
    // back pointers must not dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return child.get();
    DisplayObject* raw = child.get();
    // A child already here only changes its place, and no added or removed events are sent.
    if (raw->parent_ == this) {
        setChildIndex(raw, index);
        return raw;
    }
    // The shared pointer in the parameter keeps the object alive while its old parent lets go of
    // it.
    if (raw->parent_) raw->parent_->removeChild(raw);
    // Clamped only after the removal, whose handlers may have changed the number of children.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    // Set before marking, because the mark climbs through parent_ to reach the stage.
    raw->parent_ = this;
    raw->markDirty();
    raw->dispatchEventWith(DisplayEvents::ADDED, true);
    // A handler of ADDED may already have moved the child elsewhere; then this call sends no stage
    // notice.
    if (stage() && raw->parent_ == this) {
        // Held while handlers run; objects that left the stage meanwhile are skipped,
        // and children added by a handler get their own notice from their addChild.
        std::vector<DisplayObjectPtr> subtree{child};
        collectSubtree(raw, subtree);
        for (const auto& o : subtree)
            if (o->stage()) o->dispatchEventWith(DisplayEvents::ADDED_TO_STAGE);
    }
    return raw;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    const int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This copy keeps the object alive through the handlers and the erase, and is what the caller
    // receives.
    DisplayObjectPtr child = children_[index];
    // Sent while the child is still attached, so handlers can still reach its parent and the
    // stage.
    child->dispatchEventWith(DisplayEvents::REMOVED, true);
    if (stage()) {
        std::vector<DisplayObjectPtr> subtree{child};
        collectSubtree(child.get(), subtree);
        for (const auto& o : subtree)
            if (o->stage()) o->dispatchEventWith(DisplayEvents::REMOVED_FROM_STAGE);
    }
    // Handlers may have moved things around: remove the object wherever it is now.
    const int now = getChildIndex(child.get());
    if (now >= 0) {
        // What it showed goes with it; the stage repaints that area.
        if (Stage* s = stage(); s && !child->painted_.isEmpty()) s->addDamage(child->painted_);
        // Otherwise the old area would be damaged a second time if the object were added again.
        child->painted_ = {};
        children_.erase(children_.begin() + now);
        child->parent_ = nullptr;
        // The bounds of what is left are measured again; nothing else changed here.
        if (!childDirty_) childDirty_ = true, markAncestors();
    }
    // Comes last, so listeners have heard of the removal before dispose() drops them. It also runs
    // when a handler had already taken the child away.
    if (dispose) child->dispose();
    return child;
}

// Loops until the list is empty, not for a fixed count, so children that handlers add meanwhile go
// as well.
void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!children_.empty()) removeChildAt(numChildren() - 1, dispose);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index].get();
}

DisplayObject* DisplayObjectContainer::getChildByName(const QString& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

DisplayObjectPtr DisplayObjectContainer::sharedChild(const DisplayObject* child) const {
    for (const auto& c : children_)
        if (c.get() == child) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

// The index counts places after the child has been taken out. With A, B, C, moving A to 2 gives B,
// C, A, and a larger index is clamped to the same result; that is how addChild() brings an
// existing child to the top.
void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) return;
    DisplayObjectPtr keep = children_[old];
    children_.erase(children_.begin() + old);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, std::move(keep));
    if (index != old) child->markDirty();
}

// An object counts as containing itself.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

Rect DisplayObjectContainer::localBounds() const {
    return getBounds(this);
}

Rect DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    const Matrix toTarget = getTransformationMatrix(targetSpace);
    // Stays unset until the first child, since starting from an empty rectangle at 0, 0 could
    // stretch the union to the origin.
    std::optional<Rect> result;
    for (const auto& c : children_) {
        const Rect r =
            toTarget.transformRect(c->transformationMatrix().transformRect(c->localBounds()));
        result = result ? result->united(r) : r;
    }
    // Without children the bounds are a point of zero size at the container's origin, expressed in
    // the target space.
    if (!result) {
        const Point p = toTarget.transform(0, 0);
        result = Rect{p.x, p.y, 0, 0};
    }
    if (clipRect_) {
        // What lies outside the clip is never seen: the bounds stop at it.
        const Rect clip = toTarget.transformRect(*clipRect_);
        const float l = std::max(result->x, clip.x), t = std::max(result->y, clip.y);
        const float r = std::min(result->right(), clip.right());
        const float b = std::min(result->bottom(), clip.bottom());
        // Content from 0 to 300 under a clip from 50 to 150 gives x 50 and width 100. Where the
        // two do not meet, the size becomes 0 instead of negative.
        result = Rect{l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
    }
    return *result;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (clipRect_ && !clipRect_->contains(local)) return nullptr;
    // From last to first, because the last child is drawn on top and must win.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = children_[i].get();
        const Matrix m = child->transformationMatrix();
        // Scaled to nothing: not drawn, and no point of its parent lies on it.
        if (m.a * m.d - m.b * m.c == 0) continue;
        // The point is carried into the child's space: for an unrotated child at x 50 with scaleX
        // 2 and no pivot, 70 becomes 10.
        const Point p = m.inverted().transform(local);
        if (DisplayObject* hit = child->hitTest(p)) return touchGroup_ ? this : hit;
    }
    // A container has no hit area of its own, so a point between its children falls through to
    // what lies beneath it.
    return nullptr;
}

void DisplayObjectContainer::dispose() {
    // The children are disposed but stay in the list; use removeChildren(true) to detach them as
    // well.
    for (auto& c : children_) c->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::render(RenderSupport& support) const {
    support.renderChildren(*this);
}

// ---------------------------------------------------------------------------

Stage::Stage(float stageWidth, float stageHeight, Color color)
    : stageWidth_(stageWidth), stageHeight_(stageHeight), color_(color) {}

void Stage::setStageSize(float w, float h) {
    if (w == stageWidth_ && h == stageHeight_) return;
    stageWidth_ = w, stageHeight_ = h;
    markDirty();
}

void Stage::setColor(Color c) {
    if (c != color_) color_ = c, markDirty();
}

void Stage::addDamage(const PixelRect& r) {
    // Rows come and go for as long as the app stays in the background: the list
    // is folded into one rectangle before it grows long.
    constexpr size_t FOLD_AT = 32;
    // With 32 areas stored, the next one is united with all of them and the list starts again at
    // one entry, which may cover more than was removed.
    if (removedDamage_.size() >= FOLD_AT) {
        PixelRect all = r;
        for (const PixelRect& d : removedDamage_) all = all.united(d);
        removedDamage_ = {all};
    } else {
        removedDamage_.push_back(r);
    }
    damageRaised();
}

void Stage::damageRaised() {
    // Runs in the middle of a change: for a removal the child is still in the list at this moment.
    // The callback should therefore not expect a settled tree.
    if (onDamage) onDamage();
}

// True for a new stage as well, because selfDirty_ starts set; the first collect() thus returns
// the whole view.
bool Stage::hasDamage() const {
    return needsRepaint() || !removedDamage_.empty();
}

DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    // Empty areas of the stage report the stage itself, so a touch there still has a target;
    // points outside its size report none.
    return Rect{0, 0, stageWidth_, stageHeight_}.contains(local) ? this : nullptr;
}

}  // namespace ulvar
