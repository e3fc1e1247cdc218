#pragma once

#include "display/DisplayObject.h"
#include "display/Juggler.h"
#include "ui/ShellParts.h"
#include "ui/UlvarStage.h"

#include <QString>

#include <memory>
#include <vector>

namespace ulvar {

class AppProperties;
class Quad;
class UlvarDizeve;

// The page strip: every page side by side, page i at i screen widths, seen
// through a window of the screen's size whose left edge is the active page's
// x. It builds the pages once (the messages page, the alarms page, then the
// instrument pages "Page 1" to "Page 6"; on the tablet flagged junk without
// pages 4 and 6), follows the finger while a page drag goes on, and at its
// end lets the neighbour take over when the strip moved more than a fifth of
// the screen width. The new page is activated when the finger lifts and the
// old one deactivated when the 0.2 s settle ends. At both ends a drag pulls
// the end page with a rubber band that springs back in 0.5 s.
//
// A new drag or page change while a settle still runs first finishes it (the
// strip at rest, the page left deactivated), so no page but the active one
// keeps its instruments in the feed.
class StageContainer : public Sprite {
  public:
    static constexpr double SETTLE_SECONDS = 0.2;
    static constexpr double PUSH_BACK_SECONDS = 0.5;
    // A drag must move the strip more than this share of the screen width.
    static constexpr double CHANGE_SHARE = 0.2;
    static constexpr double RUBBER_FREE = 44;
    static inline const QString DUPLICATE_ERROR =
        QStringLiteral("This stage has already added to stageContainer");

    struct Deps {
        UlvarDizeve& root;
        const AppProperties& properties;
        Juggler& juggler;
        ShellParts& pages;
    };

    explicit StageContainer(const Deps& deps);
    ~StageContainer() override;

    // The pull of the rubber band for a drag of `distance` points: 25 / k summed
    // for k = distance, distance - 1, ... while k is above 44.
    static double rubberBand(double distance);

    // Makes the page with that id the active one; with `withPosition` the page
    // left is deactivated at once and the strip jumps to the new page.
    void activateStage(const QString& stageId, bool withPosition = true);
    void deactivatePrevStage();

    const std::vector<UlvarStagePtr>& container() const { return pages_; }
    UlvarStage* active() const { return active_; }
    UlvarStage* messagesStage() const { return messages_.get(); }
    UlvarStage* alarmsStage() const { return alarms_.get(); }
    bool settling() const { return settle_.strip != nullptr; }

    // The active page keeps the bars shown: the messages and alarms pages.
    bool activePageKeepsBars() const;

    // Brings a running settle or push-back to its end at once (the side menu
    // does before it moves the strip).
    void finishSettle();

  private:
    // Adds a page at the strip's end; a second page of one id is a programming error.
    void addStage(const UlvarStagePtr& page);
    void onMove(double distance);
    void onEnd();
    float restX(const UlvarStage& page) const;
    int indexOf(const UlvarStage* page) const;

    Deps deps_;
    const float screenWidth_;
    const float screenHeight_;
    std::shared_ptr<Quad> background_;
    std::vector<UlvarStagePtr> pages_;
    UlvarStagePtr messages_;
    UlvarStagePtr alarms_;
    UlvarStage* active_ = nullptr;
    UlvarStage* previous_ = nullptr;
    UlvarStage* next_ = nullptr;
    bool dragging_ = false;
    struct Settle {
        TweenPtr strip, clip;
    } settle_;
    struct PushBack {
        TweenPtr tween;
        UlvarStage* page = nullptr;
    } pushBack_;
};

}  // namespace ulvar
