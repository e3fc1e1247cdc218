/*
 * Connects the stage's touch events to the gesture router and the router's decisions back to the
 * root. An incoming event is first checked for touches to leave alone, then copied into plain
 * gesture touches and handed over with the current time. The router answers through the sink
 * methods, which dispatch typed events on the root, close the popup lists or control the bars'
 * fade. The list a drag began on is remembered here between events, because the router is only
 * told whether there was one.
 */
#include "ui/TouchGestures.h"

#include "base/Clock.h"
#include "display/Controls.h"
#include "display/Stage.h"
#include "display/Touch.h"
#include "ui/GestureEvents.h"
#include "ui/PolarLoadingScreen.h"
#include "ui/ShellParts.h"
#include "ui/UlvarDizeve.h"

namespace ulvar {

namespace {

GesturePhase phaseOf(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return GesturePhase::Began;
        case TouchPhase::Moved:
            return GesturePhase::Moved;
        case TouchPhase::Stationary:
            return GesturePhase::Stationary;
        case TouchPhase::Ended:
            return GesturePhase::Ended;
    }
    // Reached only by a value outside the named phases; it then counts as a finger at rest.
    return GesturePhase::Stationary;
}

// True for the layer itself and anything below it; a null layer or a null object gives false, so
// callers may pass parts that do not exist.
bool within(const DisplayObject* o, const DisplayObject* layer) {
    for (; layer && o; o = o->parent())
        if (o == layer) return true;
    return false;
}

}  // namespace

TouchGestures::TouchGestures(UlvarDizeve& root, Stage& stage, double screenScaleRatio,
                             PopupLists& popups)
    : root_(root), stage_(stage), popups_(popups), router_(screenScaleRatio, *this) {
    stage_.addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); }, this);
}

TouchGestures::~TouchGestures() {
    // The stage's listener captures this object, so it has to be removed before the object goes;
    // the owner given at registration finds it.
    stage_.removeEventListenersOf(this);
}

bool TouchGestures::leftAlone(const DisplayObject* touched) const {
    // The ancestors count as well: a touch on a picture inside an exempt control is exempt through
    // its parent.
    for (const DisplayObject* o = touched; o; o = o->parent())
        if (dynamic_cast<const GestureExempt*>(o) || dynamic_cast<const TextInput*>(o)) return true;
    const PolarLoadingScreen* overlay = root_.polarLoadingScreen();
    return within(touched, root_.notificationBackground()) ||
           within(touched, root_.notifications()) ||
           (overlay && within(touched, overlay->quadBatch().get()));
}

// The search starts at the parent, so a touch whose target is itself a list finds only a list
// further up.
DisplayObject* TouchGestures::listOf(const DisplayObject* touched) {
    for (DisplayObject* o = touched ? touched->parent() : nullptr; o; o = o->parent())
        if (dynamic_cast<const GestureListTarget*>(o)) return o;
    return nullptr;
}

void TouchGestures::onTouch(const TouchEvent& event) {
    const std::vector<Touch>& touches = event.touches();
    if (touches.empty()) return;
    // Only a lone touch can be left alone; an event with two or more goes to the router even when
    // one of them is on an exempt control.
    if (touches.size() == 1 && leftAlone(touches.front().target())) return;
    std::vector<GestureTouch> routed;
    routed.reserve(touches.size());
    for (const Touch& t : touches)
        routed.push_back(
            {t.id, phaseOf(t.phase), t.globalX, t.globalY, t.previousGlobalX, t.previousGlobalY});
    bool onList = false;
    // The list is chosen once, when a lone touch begins. Later events pass onList as false and
    // leave the remembered list as it is.
    if (touches.size() == 1 && touches.front().phase == TouchPhase::Began) {
        DisplayObject* list = listOf(touches.front().target());
        onList = list != nullptr;
        list_.reset();
        // Held weakly, so remembering the list does not keep a removed one alive.
        if (list && list->parent()) list_ = list->parent()->sharedChild(list);
    }
    router_.handle(routed, Clock::now(), onList);
    // Cleared only after the router has handled the event, since a gesture sent during handling
    // may still need the list.
    if (!router_.following()) list_.reset();
}

bool TouchGestures::menuOpen() const {
    const ShellMenu* menu = root_.menu();
    return menu && menu->open();
}

void TouchGestures::send(const Gesture& g) {
    auto horizontal = [&](const QString& type) {
        HorizontalTouchEvent e(type, g.value);
        root_.dispatchEvent(e);
    };
    auto vertical = [&](const QString& type, VerticalTouchEvent::Data data) {
        // The list goes along only when the gesture asks for it, and is null if it has been
        // destroyed since the touch began.
        if (g.withTarget) data.list = list_.lock().get();
        VerticalTouchEvent e(type, data);
        root_.dispatchEvent(e);
    };
    // The one value of a gesture changes its meaning with the kind: a step for MOVE, a distance
    // for MENU_MOVE, a speed for the two vertical ends.
    switch (g.kind) {
        case GestureKind::MenuMoveHorizontal:
            return horizontal(HorizontalTouchEvent::MENU_MOVE);
        case GestureKind::MenuEndHorizontal:
            return horizontal(HorizontalTouchEvent::MENU_END);
        case GestureKind::StageMoveHorizontal:
            return horizontal(HorizontalTouchEvent::STAGE_MOVE);
        case GestureKind::StageEndHorizontal:
            return horizontal(HorizontalTouchEvent::STAGE_END);
        case GestureKind::BeginVertical:
            return vertical(VerticalTouchEvent::BEGIN, {});
        case GestureKind::PushVertical:
            return vertical(VerticalTouchEvent::PUSH, {});
        case GestureKind::MoveVertical:
            return vertical(VerticalTouchEvent::MOVE, {.dy = g.value});
        case GestureKind::EndVertical:
            return vertical(VerticalTouchEvent::END, {.speed = g.value});
        case GestureKind::MenuBeginVertical:
            return vertical(VerticalTouchEvent::MENU_BEGIN, {});
        case GestureKind::MenuMoveVertical:
            return vertical(VerticalTouchEvent::MENU_MOVE, {.distance = g.value});
        case GestureKind::MenuEndVertical:
            return vertical(VerticalTouchEvent::MENU_END, {.speed = g.value});
    }
}

void TouchGestures::closePopupLists() {
    popups_.close();
}

void TouchGestures::stopFade() {
    root_.stopFadeTimer();
}

void TouchGestures::startFade() {
    root_.startFadeTimer();
}

}  // namespace ulvar
