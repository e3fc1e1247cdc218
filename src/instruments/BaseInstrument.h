#pragma once

#include "derived/MinMax.h"
#include "display/Geometry.h"
#include "instruments/DynamicSprite.h"
#include "instruments/InstrumentContext.h"
#include "ui/Assets.h"
#include "ui/UlvarStage.h"

#include <QLatin1String>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace ulvar {

class LiveData;
class TextField;
class Touch;
class TouchEvent;

// The base of every instrument a page layout places: a container whose parts
// are reached by name, built once from the instrument type's atlas, fed while
// its page is active and told of every unit change whichever page it is on.
//
// Made only through create(), which runs the construction in its fixed order:
// the base keeps the atlas and subscribes to "unit-changed-event", then the
// subclass's own constructor runs (member defaults only: nothing is built yet),
// then buildComponents() builds the whole display tree from the atlas, then
// constructed() does whatever needs the built parts (touch listeners, the
// initial invalid look, unit labels, initMinMax()).
//
// The operations every concrete instrument must have are pure, so a missing
// one fails to compile; minMaxChanged() can only be checked at run time: its
// default throws, and the min/max tracker, the only caller, ignores that.
class BaseInstrument : public DynamicSprite, public PageInstrument, public IMinMaxOwner {
  public:
    static constexpr int CHUNKS = 8;
    static constexpr double CHUNKSIZE = 45;
    static constexpr float FINGER_SIZE = 44;

    // Makes an instrument of type T (constructed from the context and `args`)
    // under its qualified type name and runs the rest of its construction. An
    // instrument made any other way has no display tree.
    template <class T, class... Args>
    static std::shared_ptr<T> create(const InstrumentContext& context, const QString& typeName,
                                     Args&&... args) {
        auto instrument = std::make_shared<T>(context, std::forward<Args>(args)...);
        instrument->typeName_ = typeName;
        instrument->completeConstruction();
        return instrument;
    }

    ~BaseInstrument() override;
    BaseInstrument(const BaseInstrument&) = delete;
    BaseInstrument& operator=(const BaseInstrument&) = delete;

    // The qualified type name it was made under ("components.instruments.Compass").
    const QString& typeName() const { return typeName_; }
    QString id() const override { return id_; }
    void setId(const QString& id) override { id_ = id; }

    // Shows the current values of the live aggregate, testing every record it
    // shows for validity itself; `needTween` false jumps the needles.
    virtual void updateDatas(const LiveData& datas, bool needTween = true) = 0;
    // Switches the view to a state text (saved, or the layout's).
    void updateState(const QString& stateType) override = 0;
    // For a record it shows: no blinking, placeholders, pointers hidden, its
    // min/max marks reset; any other key is ignored.
    void dataInvalidated(RecordKey key) override = 0;
    // For a record it shows: the parts that show it blink.
    virtual void dataPreInvalidated(RecordKey key) { (void)key; }
    // Redraws labels, scales and values in the user's new units.
    virtual void unitChanged() = 0;
    // Redraws the min/max marks from minMaxVars(). Throws unless overridden:
    // an instrument that fills minMaxVars must override it.
    void minMaxChanged() override;
    MinMaxVars* minMaxVars() override { return &minMaxVars_; }
    const MinMaxVars& minMaxEntries() const { return minMaxVars_; }

    const InstrumentContext& context() const { return context_; }
    const InstrumentAtlasPtr& instrumentAtlas() const { return instrumentAtlas_; }

    // Where a group of parts drawn as one image is to be placed: at `position`,
    // with `pivot` as its origin.
    struct Fit {
        Point position;
        Point pivot;
    };

  protected:
    // `atlas`: the type's shared atlas, from context.assets (none: an instrument
    // whose artwork is missing, which builds what it can without it).
    BaseInstrument(const InstrumentContext& context, InstrumentAtlasPtr atlas);

    // Builds the display tree from instrumentAtlas(); called once, by create().
    virtual void buildComponents() {}
    // The construction that needs the built parts; called once, by create(),
    // right after buildComponents().
    virtual void constructed() {}
    // Fills minMaxVars with one entry per tracked min/max key; the base never
    // calls it.
    virtual void initMinMax() {}
    // An entry with no minimum and maximum, owned by this instrument, under
    // the min/max key ("vhw.waterSpeed").
    void addMinMax(const QString& minMaxKey);

    // The ending touch of a tap on the instrument, or null: one that ends no
    // more than FINGER_SIZE / 2 points from where the last touch on it began,
    // in x and in y, while no swipe is under way.
    const Touch* touchIsEnd(const TouchEvent& event);

    // Prepare a group of parts for batched drawing (see Fit).
    static Fit fitSpriteInPivot(DisplayObjectContainer& container);
    static Fit fitSpriteInPosition(DisplayObjectContainer& container);

    // The circular minimum and maximum of one angle (degrees), by the 45-degree
    // sectors it swept through. Angles are folded into [0, 360) first.
    struct Chunk {
        int visited = 0;
        double min = 0;
        double max = 0;
    };
    // The sector of an angle: 0 to 7, or -1 for one that is not a number or
    // the missing marker 9999.
    static int getChunk(double angle);
    // Resets the table: no sector visited, no previous sector, no min and max.
    void fillChunks();
    // Widens sector `to` by the angle and marks the sectors passed over
    // between the two; sectors outside the table change nothing.
    void fillPath(int from, int to, double angle);
    // {min, max} of the visited arc; {0, 360} with every sector visited.
    std::pair<double, double> getMinMax() const;
    // Takes a new angle into the table and recomputes intMin_ and intMax_; an
    // angle without a sector (see getChunk) is ignored.
    void storeChunkAngle(double angle);
    const std::array<Chunk, CHUNKS>& chunks() const { return chunks_; }

    // Sets the field's text only when it differs (a text set redraws it).
    static bool setTextIfChanged(TextField* field, QLatin1String text);
    static bool setTextIfChanged(TextField* field, const QString& text);

    // The part stored under `name` on `parent`, as T.
    template <class T>
    static std::shared_ptr<T> partOf(const DynamicSprite* parent, const QString& name) {
        return parent ? parent->partAs<T>(name) : nullptr;
    }

    InstrumentAtlasPtr instrumentAtlas_;
    std::array<Chunk, CHUNKS> chunks_{};
    int prevChunk_ = -1;
    double intMin_;
    double intMax_;

  private:
    void completeConstruction();

    const InstrumentContext& context_;
    // Held apart from the context: the unit handler lasts for the whole run,
    // so an instrument kept beyond its context still leaves it cleanly.
    UnitHandler& units_;
    QString typeName_;
    QString id_;
    MinMaxVars minMaxVars_;
    std::optional<Point> tapStart_;
    bool built_ = false;
};

using BaseInstrumentPtr = std::shared_ptr<BaseInstrument>;

// The registry's factory of instrument type T under its type name.
template <class T>
InstrumentRegistry::Factory instrumentFactory(const InstrumentContext& context,
                                              const QString& typeName) {
    return [&context, typeName]() -> std::shared_ptr<DisplayObject> {
        return BaseInstrument::create<T>(context, typeName);
    };
}

}  // namespace ulvar
