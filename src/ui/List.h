#pragma once

#include "display/DisplayObject.h"
#include "display/Juggler.h"
#include "display/RenderTexture.h"
#include "display/TextField.h"
#include "display/TextureAtlas.h"
#include "ui/GestureEvents.h"
#include "ui/ShellParts.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ulvar {

class AppProperties;
class Image;
class RenderTextureContainer;
class Touch;
class TouchEvent;
class VerticalTouchEvent;

// The colour that means "none": every bit of the 32-bit value set.
inline constexpr Color NO_COLOR = 0xFFFFFFFF;

// A row of a List: fixed width, a layout height of its own (what the list
// stacks by, whatever the drawn bounds), a background of its size and the
// labels put on it. The list's owner reacts to taps through touchIsEnd.
class ListItem : public Sprite {
  public:
    // A tap ends less than this far from where it began, in x and in y.
    static constexpr float TAP_TOLERANCE = 44;

    // The background is a quad in the colour (white for NO_COLOR) at the alpha.
    ListItem(float width, float height, Color color = NO_COLOR, float alpha = 1);
    ~ListItem() override;

    // A row of w x h holding one image of the texture over the default background.
    static std::shared_ptr<ListItem> fromTexture(const TexturePtr& texture, float w, float h);

    // Puts the field at (x, y) with the text and keeps it among the labels;
    // nothing without a field.
    void addLabel(const QString& text, const TextFieldPtr& field, float x = 0, float y = 0);
    // The first label showing exactly this text, or null.
    TextField* getLabelByText(const QString& text) const;
    const std::vector<TextFieldPtr>& labels() const { return labels_; }

    Color color() const { return color_; }
    float rowWidth() const { return width_; }
    // The height the list stacks the row by.
    virtual float itemHeight() const { return height_; }

    // Takes the row off its parent and releases what it holds.
    virtual void destroy();

    // The row's tap test, fed every touch event on the row: the ended touch of
    // a tap, else null. A touch that begins on the row is remembered; its end,
    // wherever the finger then is, is a tap when it lies less than 44 points
    // from the begin in x and in y. An event with more than one touch is never
    // a tap; a drag that scrolled the list a little still is one.
    virtual const Touch* touchIsEnd(const TouchEvent& event);

  protected:
    // Replaces the background (kept bottom-most): rows drawn from artwork put
    // a picture there instead of the plain quad.
    void setBackground(DisplayObjectPtr background);
    DisplayObject* background() const { return background_.get(); }
    void setItemHeight(float h) { height_ = h; }

  private:
    float width_;
    float height_;
    Color color_;
    DisplayObjectPtr background_;
    std::vector<TextFieldPtr> labels_;
    int touchId_ = -1;
    Point begin_;
};

using ListItemPtr = std::shared_ptr<ListItem>;

// The fixed head line of a list: an opaque row (white unless told otherwise)
// that the rows scrolled above the viewport pass beneath.
class ListHeader : public ListItem {
  public:
    ListHeader(float width, float height, Color color = WHITE, float alpha = 1)
        : ListItem(width, height, color, alpha) {}
};

// The one scrolling list of the app: a clipped viewport over a column of rows
// with an optional fixed header, a drawn scroll bar, row filters and a row
// order. It reads no touches itself: the gesture router sends the vertical
// gesture events on the root, naming the list under the finger, and only the
// named list acts. It follows the finger with a rubber band beyond its ends,
// flings on a quick release and springs back into its bounds.
//
// With T the rest position of the rows (the header's height, or 0), H the
// viewport height (without the header), C the height of the rows shown and
// B = T + H - C, the rows' position y is in bounds while B <= y <= T. A list
// whose rows fit (C <= H) never scrolls.
class List : public Sprite, public GestureListTarget {
  public:
    static constexpr double DYNAMIC_DURATION = 1;
    static constexpr double PUSH_DURATION = 0.5;
    // A release at least this fast (points per millisecond) flings.
    static constexpr double FLING_SPEED = 0.3;
    // A fling travels the speed times this many points.
    static constexpr double FLING_DISTANCE_FACTOR = 300;
    // The resistance beyond an end: a step lands at most this far past it.
    static constexpr float STRETCH = 15;
    static constexpr float SCROLL_BAR_WIDTH = 8;
    // The full-page lists: below the top bar, above the page's foot.
    static constexpr float PAGE_TOP = 30;
    static constexpr float PAGE_BOTTOM = 56;
    static constexpr Color PAGE_COLOR = 0x656565;
    static constexpr Color POPUP_COLOR = 0xC9C9C9;

    // Which rows show (all must accept), and their order (negative: a first).
    using Filter = std::function<bool(const ListItem&)>;
    using Order = std::function<int(const ListItem&, const ListItem&)>;

    struct Deps {
        // The logical screen height: a stretch goes at most a third of it.
        const AppProperties& properties;
        // Where the gesture router sends the vertical gesture events (the root).
        EventDispatcher& gestures;
        Juggler& juggler;
        RenderTextureContainer& textures;
        // The UI atlas, for the scroll bar's thumb.
        TextureAtlasPtr atlas;
    };

    // The background is drawn only when a colour is given.
    List(const Deps& deps, float x, float y, float width, float height, Color color = NO_COLOR,
         float alpha = 0);
    ~List() override;

    // A scroll bar 8 points wide at the right edge, over everything, drawn
    // into a render texture of that name (its own when none is given).
    void addScrollBar(const QString& name = {});
    // Fixes the header at the top: the rows rest below it and pass under it.
    // Before addScrollBar when both are used.
    void addHeader(const std::shared_ptr<ListHeader>& header);
    ListHeader* header() const { return header_.get(); }

    // Appends the row, sorts by the order (when one is set) and lays out.
    void addItem(const ListItemPtr& row);
    // Takes the row out, destroys it and lays out; a row not held changes nothing.
    void removeItem(ListItem* row);
    void removeIndex(int index);
    // The row at a place of the current order (hidden rows count), or null.
    ListItem* getItem(int index) const;
    int length() const { return static_cast<int>(rows_.size()); }

    // Lays the rows out; with `scrollBar` the thumb is drawn again, else only moved.
    void redraw(bool scrollBar = true);
    // Scrolls by dy, kept within the bounds; scrollBox(0) re-clamps after a
    // change of the rows or their heights.
    void scrollBox(float dy);
    void scrollToStart();
    // Brings the content offset to the viewport's top by the drag rule, without
    // clamping: an offset past the last page lands in the stretched zone.
    void scrollToPosition(float offset);

    // Sorts the rows now; positions follow at the next layout. A row whose
    // sort key changes later stays where it is until the order is set again.
    const Order& order() const { return order_; }
    void setOrder(Order order);
    // Lays out at once; none (or an empty list) shows every row.
    const std::vector<Filter>& filters() const { return filters_; }
    void setFilters(std::vector<Filter> filters);

    // Raised when a fling starts; rows lower it when a tap stopped one.
    bool onFling() const { return onFling_; }
    void setOnFling(bool v) { onFling_ = v; }

    // The viewport height H. Setting it (on lists without a header) makes the
    // clip that tall, re-clamps and lays out.
    float viewportHeight() const { return viewportHeight_; }
    void setViewportHeight(float h);
    float listWidth() const { return width_; }

    // The scroll state: the rows' position, its rest, the bottom bound and
    // the height of the rows shown by the last layout.
    float scrollY() const;
    float startOffset() const { return startOffset_; }
    float bottomBound() const { return startOffset_ + viewportHeight_ - contentHeight_; }
    float contentHeight() const { return contentHeight_; }
    bool scrollable() const { return contentHeight_ > viewportHeight_; }
    bool flinging() const { return fling_ != nullptr; }
    bool springingBack() const { return spring_ != nullptr; }
    // The thumb's image (null without a scroll bar) and its drawn length.
    Image* scrollBar() const { return bar_.get(); }
    float thumbLength() const { return thumbLength_; }

    // Where one scroll request to `target` puts rows standing at `y`: a step
    // within the bounds lands exactly; the part of a step beyond an end is held
    // back by a factor 15 / (the target's overshoot), never moving the rows
    // farther than the finger went, and the target is first limited to
    // `stretchLimit` past that end. Back towards the bounds, a step at the top
    // lands exactly and one at the bottom is held back by the same factor.
    static float dragStep(float y, float target, float top, float bottom, float stretchLimit);

  private:
    void onGesture(const VerticalTouchEvent& e);
    bool isMine(const VerticalTouchEvent& e) const;
    void scrollTo(float target);
    void fling(double speed);
    void flingStep();
    void springBack();
    void stopFling();
    void stopSpring();
    void drawThumb();
    void moveThumb();
    bool passes(const ListItem& row) const;
    void sortRows();
    float stretchLimit() const;

    Deps deps_;
    float width_;
    float viewportHeight_;
    float startOffset_ = 0;
    float contentHeight_ = 0;
    std::shared_ptr<Sprite> rowsBox_;
    std::vector<ListItemPtr> rows_;
    std::shared_ptr<ListHeader> header_;
    Order order_;
    std::vector<Filter> filters_;
    bool onFling_ = false;
    float driver_ = 0;
    TweenPtr fling_;
    TweenPtr spring_;
    std::shared_ptr<Image> bar_;
    RenderTexturePtr barTexture_;
    std::shared_ptr<Sprite> thumb_;
    std::shared_ptr<Image> thumbTop_, thumbBody_, thumbBottom_;
    float thumbLength_ = 0;
};

using ListPtr = std::shared_ptr<List>;

// The pop-up lists (the read-outs' value choosers, the polar chooser, the
// menu's drop-downs): each registers once, and a touch that begins outside
// every list hides every one that is open. `active` is the one hidden last,
// so the owner of a selector opens its list on a tap only when that list is
// not the one the same touch has just closed.
class ListContainer final : public PopupLists {
  public:
    // Appends the list (no check for one already there).
    void add(const ListPtr& list);
    // Hides every visible registered list, in order of registration.
    void close() override;
    // The last list close() hid, or null when it hid none.
    List* active() const { return active_.lock().get(); }

  private:
    std::vector<std::weak_ptr<List>> lists_;
    std::weak_ptr<List> active_;
};

}  // namespace ulvar
