#pragma once

#include "display/DisplayObject.h"
#include "display/Juggler.h"
#include "ui/ShellParts.h"

#include <functional>
#include <memory>

namespace ulvar {

class AppProperties;
class IStoredSettings;
class Quad;
class UlvarDizeve;

// The nine sections of the side menu, from top to bottom. Each is a display
// container whose height is the extent of all its controls, hidden ones
// included; a missing one stands as an empty section.
struct MenuSections {
    DisplayObjectPtr connection;  // transport, host, ports, connect, simulation
    DisplayObjectPtr signIn;      // cloud sign-in with the polar-list lamp
    DisplayObjectPtr sound;       // data sound check box (stacked 40 high)
    DisplayObjectPtr screen;      // keep-screen-on check box (stacked 40 high)
    DisplayObjectPtr log;         // NMEA log: save, size, upload
    DisplayObjectPtr speed;       // boat speed source for performance
    DisplayObjectPtr wind;        // true wind angle correction
    DisplayObjectPtr units;       // the seven unit drop-downs
    DisplayObjectPtr about;       // version and the maker's web site
};

class Menu;
// Makes the sections for a menu under construction; they may keep the menu to
// call repositionElements(), to() and signY() later.
using MenuSectionFactory = std::function<MenuSections(Menu&)>;

// The settings panel under the page strip at the left edge of the screen,
// 0.7 of the screen wide. The top bar's menu button, or a horizontal drag that
// the gesture router hands to the menu, slides the page strip and both bars
// right by the menu's width to uncover it, and back. While open it scrolls
// vertically with a rubber band at both ends and a fling. Every close stores
// the connection settings and the unit choice; opening stores nothing.
//
// Scrolling: the content offset y is 0 when the content's origin is at the top
// of the screen (the first section 15 points lower) and within the bounds while
// min(0, H - h) <= y <= 0, H being the screen height and h the content from the
// top of the first section to the bottom of the last. A drag step inside the
// bounds follows the finger; the part of a step beyond an end is held back by
// 15 / (the overshoot it would reach), never moving the content farther than
// the finger. A menu shorter than the screen rests at its top.
//
// Every slide (by the button or at the end of a drag) first stops a running
// slide and brings a settling page strip to rest; a close hides the menu when
// its slide ends only if the menu is still closed then.
class Menu : public ShellMenu {
  public:
    // The menu's width as a share of the logical screen width.
    static constexpr float WIDTH_SHARE = 0.7f;
    // Where the first section begins below the content's origin.
    static constexpr float TOP = 15;
    static constexpr double SLIDE_SECONDS = 0.2;
    static constexpr double FLING_SECONDS = 1;
    static constexpr double PUSH_BACK_SECONDS = 0.5;
    // A release at least this fast (points per millisecond) flings.
    static constexpr double FLING_SPEED = 0.3;
    // A fling aims the speed times this many points away.
    static constexpr double FLING_DISTANCE_FACTOR = 300;
    // A step beyond an end lands at most this far past it.
    static constexpr float STRETCH = 15;
    // The data sound and keep-screen-on sections take this much room each.
    static constexpr float CHECK_ROW = 40;
    static constexpr Color BACKGROUND_COLOR = 0x1D3A55;

    struct Deps {
        // Sends the gesture events; holds the page strip and the bars.
        UlvarDizeve& root;
        const AppProperties& properties;
        Juggler& juggler;
        // Stores the connection settings and the units at every close.
        IStoredSettings& settings;
    };

    // 0.7 x the logical screen width: what every section sizes itself from.
    static float widthFor(const AppProperties& properties);

    // Hidden and closed; the sections made, stacked and put into the content.
    Menu(const Deps& deps, const MenuSectionFactory& makeSections);
    ~Menu() override;

    bool open() const override { return isOpen_; }
    void openClose() override;

    // Sets the content offset at once (a running scroll stops).
    void to(float value);
    float contentOffset() const;
    // The sign-in section's top within the content.
    float signY() const;
    // Stacks the sections again; a negative height takes the sign-in section's
    // own, any other is used as its height.
    void repositionElements(float signSettingsHeight = -1);

    // 0.7 x the logical screen width.
    float fixedWidth() const { return fixedWidth_; }
    // The width the strip and bars slide by: the whole menu's, background
    // included (the fixed width unless a section is wider).
    float menuWidth() const;
    // The content's height from the top of the first section to the bottom of
    // the last, and the lowest offset it scrolls to (never above 0).
    float contentHeight() const;
    float lowestOffset() const;
    const MenuSections& sections() const { return sections_; }
    bool sliding() const { return slide_ != nullptr; }
    bool flinging() const { return fling_ != nullptr; }
    bool pushingBack() const { return pushBack_ != nullptr; }

    // Where a scroll step `d` (positive down) puts content standing at `y`,
    // with the bounds bottom <= top.
    static float dragStep(float y, float d, float top, float bottom);

  private:
    void onHorizontalMove(double distance);
    void onHorizontalEnd();
    void onVerticalMove(double d);
    void onVerticalEnd(double speed);
    // Places the strip at minus its active page's x plus `offset` and both bars at `offset`.
    void place(float offset);
    // Slides the strip and the bars to `offset` (0 closed, the width open).
    void slideTo(float offset, double seconds);
    // Stops a running slide and brings a settling page strip to rest.
    void stopSlides();
    void saveSettings();
    void fling(double speed);
    void flingStep();
    void pushBack();
    void stopScroll();

    Deps deps_;
    const float fixedWidth_;
    const float screenHeight_;
    MenuSections sections_;
    std::shared_ptr<Quad> background_;
    std::shared_ptr<Sprite> content_;
    bool isOpen_ = false;
    TweenPtr slide_;
    TweenPtr fling_;
    TweenPtr pushBack_;
    float flingValue_ = 0;
};

}  // namespace ulvar
