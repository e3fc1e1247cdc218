#pragma once

#include "base/EventDispatcher.h"
#include "display/Geometry.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class DisplayObjectContainer;
class Stage;
class RenderSupport;

// Event types of the display tree.
namespace DisplayEvents {
inline const QString ADDED = QStringLiteral("added");
inline const QString REMOVED = QStringLiteral("removed");
inline const QString ADDED_TO_STAGE = QStringLiteral("addedToStage");
inline const QString REMOVED_FROM_STAGE = QStringLiteral("removedFromStage");
inline const QString CHANGE = QStringLiteral("change");
inline const QString TRIGGERED = QStringLiteral("triggered");
}  // namespace DisplayEvents

// A node of the display tree. Positions and sizes are logical points; rotation is
// in radians, clockwise (y points down). The transform is: move by -pivot, scale,
// rotate, move to (x, y). Events bubble to the parent and reach the stage last.
class DisplayObject : public EventDispatcher {
  public:
    DisplayObject();
    ~DisplayObject() override;

    float x() const { return x_; }
    float y() const { return y_; }
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float rotation() const { return rotation_; }
    float alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }
    const QString& name() const { return name_; }

    // Every change that can alter pixels marks the object for repainting.
    void setX(float v) { assign(x_, v); }
    void setY(float v) { assign(y_, v); }
    void setPosition(float x, float y) { assign(x_, x), assign(y_, y); }
    void setPivotX(float v) { assign(pivotX_, v); }
    void setPivotY(float v) { assign(pivotY_, v); }
    void setPivot(float x, float y) { assign(pivotX_, x), assign(pivotY_, y); }
    void setScaleX(float v) { assign(scaleX_, v); }
    void setScaleY(float v) { assign(scaleY_, v); }
    void setScale(float v) { assign(scaleX_, v), assign(scaleY_, v); }
    void setRotation(float radians) { assign(rotation_, radians); }
    // Kept within 0..1.
    void setAlpha(float v) { assign(alpha_, v < 0 ? 0 : (v > 1 ? 1 : v)); }
    void setVisible(bool v) {
        if (v != visible_) visible_ = v, markDirty();
    }
    void setTouchable(bool v) { touchable_ = v; }
    void setName(const QString& n) { name_ = n; }

    // The product of this object's alpha and every ancestor's.
    float worldAlpha() const;

    DisplayObjectContainer* parent() const { return parent_; }
    // The top of this object's tree, and the stage when that top is one.
    DisplayObject* base();
    Stage* stage();
    const Stage* stage() const;

    // Local -> parent.
    Matrix transformationMatrix() const;
    // Local -> targetSpace (nullptr: the top of the tree, the stage's space when on stage).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The object's own drawn area in its local space (containers: of the children).
    virtual Rect localBounds() const = 0;
    // Bounds in another object's space (nullptr: the top of the tree).
    virtual Rect getBounds(const DisplayObject* targetSpace) const;
    // Bounds in the parent's space (its own transform applied, also without a parent).
    Rect bounds() const;
    float width() const { return bounds().width; }
    float height() const { return bounds().height; }
    // Scales the object so its bounds get this size (nothing when the size is 0).
    virtual void setWidth(float w);
    virtual void setHeight(float h);

    // The topmost visible, touchable object under a point of the local space, or null.
    // Alpha plays no part.
    virtual DisplayObject* hitTest(Point local);

    void removeFromParent(bool dispose = false);
    // Drops every listener; containers dispose their children too.
    virtual void dispose();

    // Draws the object's own content with the support's current transform and alpha.
    virtual void render(RenderSupport& support) const = 0;
    // The local area that render() can touch (the bounds unless a subclass draws
    // beyond them). Containers are measured through their children.
    virtual Rect drawnBounds() const { return localBounds(); }

    // The object's pixels are to be drawn again: its old and new area on the stage
    // are repainted at the next frame. Setters call it; objects that draw content
    // of their own call it when that content changes.
    void markDirty();
    // The device pixels the object and everything it holds covered when the stage
    // was last measured for repainting (empty when not drawn).
    const PixelRect& paintedBounds() const { return painted_; }

  protected:
    EventDispatcher* bubbleParent() const override;
    // The top of the tree heard that something in it needs repainting.
    virtual void damageRaised() {}
    bool needsRepaint() const { return selfDirty_ || childDirty_; }

  private:
    friend class DisplayObjectContainer;
    friend class DamageTracker;
    void assign(float& field, float v) {
        if (field != v) field = v, markDirty();
    }
    // Marks the path to the top; stops at the first ancestor already marked, as
    // every ancestor of a marked object is marked too.
    void markAncestors();
    float x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    float alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    QString name_;
    DisplayObjectContainer* parent_ = nullptr;
    // Changed itself (its whole subtree's pixels may have changed) / holds a changed object.
    bool selfDirty_ = true;
    bool childDirty_ = false;
    PixelRect painted_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// A node with children drawn in child order (the last on top). It may clip its
// drawing and its hit area to a rectangle of its own space.
class DisplayObjectContainer : public DisplayObject {
  public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    // Adds on top; an object that has a parent leaves it first. Returns the object.
    DisplayObject* addChild(DisplayObjectPtr child);
    // Index clamped into 0..numChildren.
    DisplayObject* addChildAt(DisplayObjectPtr child, int index);
    // Returns the object (null when it is not a child), disposed when asked.
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(const QString& name) const;
    DisplayObjectPtr sharedChild(const DisplayObject* child) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    int numChildren() const { return static_cast<int>(children_.size()); }
    bool contains(const DisplayObject* object) const;

    const std::optional<Rect>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rect> r) {
        if (r != clipRect_) clipRect_ = r, markDirty();
    }
    // Moves the clip rectangle's left edge (what the page strip tweens).
    float clipX() const { return clipRect_ ? clipRect_->x : 0; }
    void setClipX(float v) {
        if (clipRect_ && clipRect_->x != v) clipRect_->x = v, markDirty();
    }

    // When set, a hit on any descendant reports this container as the target.
    bool touchGroup() const { return touchGroup_; }
    void setTouchGroup(bool v) { touchGroup_ = v; }

    // Hidden children count: a container measures everything it holds.
    Rect localBounds() const override;
    Rect getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void dispose() override;
    void render(RenderSupport& support) const override;

    const std::vector<DisplayObjectPtr>& children() const { return children_; }

  private:
    std::vector<DisplayObjectPtr> children_;
    std::optional<Rect> clipRect_;
    bool touchGroup_ = false;
};

// The plain container.
class Sprite : public DisplayObjectContainer {};

}  // namespace ulvar
