#include "startup/ShellPages.h"

#include "display/Quad.h"
#include "display/TextField.h"
#include "instruments/BaseInstrument.h"
#include "instruments/InstrumentStages.h"
#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/AlarmsStage.h"
#include "ui/ConnectionSettings.h"
#include "ui/FontFactory.h"
#include "ui/Menu.h"
#include "ui/MessagesStage.h"
#include "ui/SignSettings.h"
#include "ui/TopBar.h"
#include "ui/UlvarDizeve.h"
#include "ui/UnitSettings.h"

#include <algorithm>

namespace ulvar {

namespace {

// Outline and fill colours shared by the instrument and section boxes below. There is no line
// drawing: the fill lies on top of the frame and is smaller by BORDER on each side, so the rim of
// the frame shows.
constexpr Color FRAME = 0x5A7A96;
constexpr Color FILL = 0x102A40;
constexpr float BORDER = 1;

// Fed like every instrument, it shows no data: only where it stands.
class PlaceholderInstrument final : public BaseInstrument {
  public:
    explicit PlaceholderInstrument(const InstrumentContext& context)
        : BaseInstrument(context, nullptr),
          frame_(std::make_shared<Quad>(1, 1, FRAME)),
          fill_(std::make_shared<Quad>(1, 1, FILL)),
          label_(context.fonts.getWhiteCenterFont(1, 1, 16)) {
        // Order matters: the fill must cover the frame, and the label must lie above both. The
        // quads are made 1 by 1 because resize() gives them their real size.
        addChild(frame_);
        addChild(fill_);
        addChild(label_);
        resize(100, 100);
    }

    void setId(const QString& id) override {
        // The base class stores the id first, because refresh() reads it back through id().
        BaseInstrument::setId(id);
        refresh();
    }
    void updateDatas(const LiveData&, bool) override {}
    void updateState(const QString& state) override {
        // Kept so that a later change of id can rebuild the whole text with the state still in it.
        state_ = state;
        refresh();
    }
    void dataInvalidated(RecordKey) override {}
    void unitChanged() override {}

    // The box takes the size; nothing is stretched.
    void setWidth(float w) override { resize(w, h_); }
    void setHeight(float h) override { resize(w_, h); }

  protected:
    // The constructor leaves the label without text; the first one is set here.
    void constructed() override { refresh(); }

  private:
    void resize(float w, float h) {
        // Negative sizes become 0, here and in the insets below. For 100 by 100 the fill is 98 by
        // 98 at (1, 1) and the label box 92 by 92 at (4, 4); for 1 by 1 the fill would come to -1
        // and is held at 0.
        w_ = std::max(0.f, w), h_ = std::max(0.f, h);
        frame_->setSize(w_, h_);
        fill_->setPosition(BORDER, BORDER);
        fill_->setSize(std::max(0.f, w_ - 2 * BORDER), std::max(0.f, h_ - 2 * BORDER));
        label_->setBoxSize(std::max(0.f, w_ - 8), std::max(0.f, h_ - 8));
        label_->setPosition(4, 4);
    }
    void refresh() {
        // Shows the part of the type name after its last dot, then the id on a second line. Type
        // "a.b.Compass" with id "c1" gives "Compass" above "c1", and a state "x" makes the second
        // line "c1 · x". A name without a dot is shown whole.
        QString text = typeName().section(QLatin1Char('.'), -1) + QLatin1Char('\n') + id();
        if (!state_.isEmpty()) text += QStringLiteral(" · ") + state_;
        label_->setText(text);
    }

    std::shared_ptr<Quad> frame_, fill_;
    TextFieldPtr label_;
    QString state_;
    float w_ = 0, h_ = 0;
};

// A framed box with the section's name, as tall as the section will be.
class PlaceholderSection final : public Sprite, public StandInPart {
  public:
    PlaceholderSection(const FontFactory& fonts, float width, float height, const QString& name)
        : name_(name) {
        // The inset is taken off both sides: a width of 320 leaves a frame 304 wide at x 8 and a
        // fill 302 wide at x 9.
        const float w = std::max(0.f, width - 2 * SECTION_INSET);
        auto frame = std::make_shared<Quad>(w, height, FRAME);
        frame->setX(SECTION_INSET);
        addChild(frame);
        auto fill = std::make_shared<Quad>(std::max(0.f, w - 2 * BORDER),
                                           std::max(0.f, height - 2 * BORDER), FILL);
        fill->setPosition(SECTION_INSET + BORDER, BORDER);
        addChild(fill);
        auto label = fonts.getWhiteCenterFont(w, std::min(height, 40.f), 14);
        label->setText(name);
        // Centres a label of 40 in the box: a height of 165 puts it at y 62.5. In a box lower than
        // 40 the label is as tall as the box, and the y that would be negative is held at 0.
        label->setPosition(SECTION_INSET, std::max(0.f, height / 2 - 20));
        addChild(label);
    }

    // The prefix tells a section from a page in the list that standInParts() returns.
    QString standInName() const override { return QStringLiteral("menu section: ") + name_; }

  private:
    static constexpr float SECTION_INSET = 8;
    QString name_;
};

// A page with two centred lines where its list will be.
class StandInStage final : public UlvarStage, public StandInPart {
  public:
    StandInStage(const UlvarStage::Context& c, const QString& id, const QString& title,
                 const QString& heading, const QString& text)
        : UlvarStage(c, id, title), title_(title) {
        const auto w = static_cast<float>(c.properties.screenWidth());
        const auto h = static_cast<float>(c.properties.screenHeight());
        // Both texts are placed from the middle of the screen. On 320 by 480 the heading is 300
        // wide and fills y 180 to 220, and the text below it starts at y 230.
        auto head = c.fonts.getWhiteCenterFont(w - 20, 40, 24);
        head->setText(heading);
        head->setPosition(10, h / 2 - 60);
        addChild(head);
        auto line = c.fonts.getWhiteCenterFont(w - 20, 60, 14);
        line->setPosition(10, h / 2 - 10);
        line->setText(text);
        addChild(line);
    }
    QString standInName() const override { return QStringLiteral("page: ") + title_; }

  private:
    QString title_;
};

}  // namespace

// Walks the tree depth first, a parent before its children, and keeps each name once, at the place
// where it was first met.
QStringList standInParts(const DisplayObject& top) {
    QStringList names;
    if (const auto* part = dynamic_cast<const StandInPart*>(&top)) names << part->standInName();
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&top);
    // For an object that is no container the pointer is null, and the test in the loop condition
    // ends the walk there.
    for (int i = 0; container && i < container->numChildren(); ++i)
        for (const QString& name : standInParts(*container->getChildAt(i)))
            if (!names.contains(name)) names << name;
    return names;
}

InstrumentFactories placeholderInstruments(const InstrumentContext& context) {
    InstrumentFactories factories;
    // The map is keyed by type name and has an entry for every type in INSTRUMENT_TYPES, so none
    // of them is left without something to show.
    for (const InstrumentType& type : INSTRUMENT_TYPES) {
        const QString name = QString::fromLatin1(type.typeName);
        factories[name] = instrumentFactory<PlaceholderInstrument>(context, name);
    }
    return factories;
}

std::shared_ptr<ShellMenu> ShellPages::makeMenu(UlvarDizeve& root) {
    // The pointer may still refer to the section of a menu made earlier, which must not be started
    // again.
    signIn_ = nullptr;
    // The settings service of the root is dereferenced here, so it must be set before a menu is
    // asked for. The lambda leads to makeMenuSections(), which sets signIn_.
    auto menu = std::make_shared<Menu>(
        Menu::Deps{root, root.properties(), root.juggler(), *root.services().settings},
        [this, &root](Menu& m) { return makeMenuSections(root, m); });
    // The sign-in section takes its first look once the menu holds it.
    if (signIn_) signIn_->start();
    return menu;
}

MenuSections ShellPages::makeMenuSections(UlvarDizeve& root, Menu& menu) {
    const FontFactory& fonts = root.fonts();
    const float width = Menu::widthFor(root.properties());
    auto placeholder = [&](const char* name, float height) -> DisplayObjectPtr {
        return std::make_shared<PlaceholderSection>(fonts, width, height,
                                                    QString::fromLatin1(name));
    };
    const MenuServices& m = menu_;
    // The kit is dereferenced without a test, so the root must have made it before the sections
    // are built.
    const UiKit& kit = *root.uiKit();
    // With no account service, noAccount_ is passed on instead, so the sections that take an
    // account get a valid reference and need no test of their own.
    CloudAccount& account = m.account ? *m.account : noAccount_;
    MenuSections s;
    // This section needs both the link and the settings; with only one of them the placeholder is
    // used.
    if (m.link && m.settings) {
        auto connection = std::make_shared<ConnectionSettings>(
            ConnectionSettings::Deps{kit, *m.link, *m.settings, [&root](bool up) {
                                         // The top bar is looked up at each call, not when the
                                         // lambda is made, because it may be absent when the link
                                         // changes.
                                         if (!root.topBar()) return;
                                         if (up)
                                             root.topBar()->menuBtn().turnConnected();
                                         else
                                             root.topBar()->menuBtn().turnDisconnected();
                                     }});
        // This takes no share in ownership; the section itself is held by the returned
        // MenuSections.
        connectionSection_.section = connection.get();
        s.connection = connection;
    } else {
        s.connection = placeholder("Connection", 165);
    }
    // The callbacks capture the menu by reference, so they may be called only while that menu
    // lives.
    auto signIn = std::make_shared<SignSettings>(
        SignSettings::Deps{kit,
                           account,
                           {[&menu](float h) { menu.repositionElements(h); },
                            [&menu](float y) { menu.to(y); }, [&menu] { return menu.signY(); }},
                           root.properties().isIOS()});
    // Kept for makeMenu(), which starts the section after the menu has been built.
    signIn_ = signIn.get();
    s.signIn = signIn;
    // The sound setting is a set of functions and not a pointer, so an empty get is the sign that
    // none was given.
    s.sound = m.dataSound.get ? DisplayObjectPtr(std::make_shared<SoundSettings>(kit, m.dataSound))
                              : placeholder("Data sound", Menu::CHECK_ROW);
    s.screen = m.screen ? DisplayObjectPtr(std::make_shared<ScreenSettings>(kit, *m.screen))
                        : placeholder("Keep screen on", Menu::CHECK_ROW);
    // Needs both the save-log functions and the log itself; either one missing gives the
    // placeholder. The account is no condition, since noAccount_ can take its place.
    s.log = m.saveLog.get && m.nmeaLog ? DisplayObjectPtr(std::make_shared<LogFileSettings>(
                                             kit, m.saveLog, *m.nmeaLog, account))
                                       : placeholder("NMEA log", 57);
    s.speed = m.speed ? DisplayObjectPtr(std::make_shared<SpeedSettings>(kit, *m.speed))
                      : placeholder("Speed source", 95);
    s.wind = m.windCorrection
                 ? DisplayObjectPtr(std::make_shared<WindCorrectionSetting>(kit, *m.windCorrection))
                 : placeholder("Wind correction", 88);
    s.units = m.units ? DisplayObjectPtr(std::make_shared<UnitSettings>(kit, *m.units))
                      : placeholder("Units", 433);
    s.about = m.platform
                  ? DisplayObjectPtr(std::make_shared<AboutSettings>(kit, m.version, *m.platform))
                  : placeholder("About", 190);
    return s;
}

ShellPages::ShellPages(const MessagesPage& messages) : messages_(messages) {}

ShellPages::~ShellPages() = default;

std::shared_ptr<UlvarStage> ShellPages::makeMessagesStage(UlvarDizeve& root) {
    const MessagesPage& m = messages_;
    const UlvarStage::Context c = root.stageContext();
    // The UI atlas is in once the root asks for its pages.
    const List::Deps list{c.properties, root, m.juggler, m.textures,
                          c.assets.uiAssets().getTextureAtlas(Assets::UI_ATLAS)};
    return std::make_shared<MessagesStage>(
        MessagesStage::Deps{c, list, *root.uiKit(), m.live, m.unitChanges, m.handler});
}

std::shared_ptr<UlvarStage> ShellPages::makeAlarmsStage(UlvarDizeve& root) {
    if (alarms_) {
        const UlvarStage::Context c = root.stageContext();
        // The juggler and the textures are those of the messages page, so messages_ must hold
        // valid ones for this list too.
        const List::Deps list{c.properties, root, messages_.juggler, messages_.textures,
                              c.assets.uiAssets().getTextureAtlas(Assets::UI_ATLAS)};
        return std::make_shared<AlarmsStage>(AlarmsStage::Deps{c, list, *root.uiKit(), *alarms_});
    }
    return std::make_shared<StandInStage>(root.stageContext(), QStringLiteral("alarms_stage"),
                                          QStringLiteral("Alarms"), QStringLiteral("Alarms"),
                                          QStringLiteral("The alarm list comes here."));
}

std::shared_ptr<UlvarStage> ShellPages::makeInstrumentStage(UlvarDizeve& root, int number) {
    // The qualifier picks the free function of the namespace; the bare name would find this method
    // instead.
    return ulvar::makeInstrumentStage(root.stageContext(), number);
}

}  // namespace ulvar
