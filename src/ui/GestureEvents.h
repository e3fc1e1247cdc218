#pragma once

#include "base/EventDispatcher.h"

#include <QString>

#include <memory>

namespace ulvar {

class DisplayObject;

// A horizontal drag, for the page strip or the side menu. `distance`: the
// finger's x now minus its x where the touch began (negative to the left).
class HorizontalTouchEvent : public Event {
  public:
    static inline const QString MENU_MOVE = QStringLiteral("menuMoveHorizontalEvent");
    static inline const QString MENU_END = QStringLiteral("menuEndHorizontalEvent");
    static inline const QString STAGE_MOVE = QStringLiteral("stageMoveHorizontalEvent");
    static inline const QString STAGE_END = QStringLiteral("stageEndHorizontalEvent");

    HorizontalTouchEvent(const QString& type, double distance) : Event(type), distance_(distance) {}
    double distance() const { return distance_; }

  private:
    double distance_;
};

// A touch beginning, or a vertical drag, for the lists and the side menu.
// `list`: the list the touch began on (none for the menu's events); `dy`: the
// finger's movement since its last report, positive upwards; `distance` (menu):
// the same movement, positive downwards; `speed`: path length per millisecond
// of the whole touch, negative when the finger ended lower than it began.
class VerticalTouchEvent : public Event {
  public:
    static inline const QString BEGIN = QStringLiteral("beginVerticalEvent");
    static inline const QString PUSH = QStringLiteral("pushVerticalEvent");
    static inline const QString MOVE = QStringLiteral("moveVerticalEvent");
    static inline const QString END = QStringLiteral("endVerticalEvent");
    static inline const QString MENU_BEGIN = QStringLiteral("menuBeginVerticalEvent");
    static inline const QString MENU_MOVE = QStringLiteral("menuMoveVerticalEvent");
    static inline const QString MENU_END = QStringLiteral("menuEndVerticalEvent");

    struct Data {
        DisplayObject* list = nullptr;
        double dy = 0;
        double distance = 0;
        double speed = 0;
    };
    VerticalTouchEvent(const QString& type, const Data& data) : Event(type), data_(data) {}

    DisplayObject* list() const { return data_.list; }
    double dy() const { return data_.dy; }
    double distance() const { return data_.distance; }
    double speed() const { return data_.speed; }

  private:
    Data data_;
};

// Controls that follow their own drags and taps (slider knobs, the menu
// button): the gesture router leaves touches on them, and on anything inside
// them, alone. Text inputs are left alone too.
class GestureExempt {
  public:
    virtual ~GestureExempt() = default;
};

// A scrolling list: a touch that begins inside one names it in the vertical
// gesture events and leaves the pop-up lists open.
class GestureListTarget {
  public:
    virtual ~GestureListTarget() = default;
};

}  // namespace ulvar
