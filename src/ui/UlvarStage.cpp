/*
 * Fills one page with instruments from its layout file and connects them to the data feed while
 * the page is active. Building picks a file for the screen, reads it and creates each entry
 * through the type registry; a bad entry is logged and skipped, and a missing or unreadable file
 * leaves the page empty. Activating registers the instruments, deactivating blanks and unregisters
 * them, so a hidden page gets no data through the feed.
 */
#include "ui/UlvarStage.h"

#include "base/AppPaths.h"
#include "base/SystemLogger.h"
#include "display/Quad.h"
#include "shell/AppProperties.h"
#include "shell/ShellServices.h"
#include "ui/StageBottom.h"
#include "ui/StageLayout.h"
#include "ui/TopBar.h"

#include <QDir>
#include <QFile>

namespace ulvar {

UlvarStage::UlvarStage(const Context& context, const QString& id, const QString& title)
    : context_(context), id_(id), title_(title) {}

UlvarStage::~UlvarStage() = default;

void UlvarStage::activate() {
    active_ = true;
    setVisible(true);
    context_.topBar.setTitle(title_);
    context_.stageBottom.setActualIndex(static_cast<int>(stageIndex));
    for (const auto& instrument : instruments_) context_.feed.addInstrument(*instrument);
    // Comes after the loop so that every instrument of the page is registered when the replay
    // runs.
    context_.feed.replayHub();
}

void UlvarStage::deactivate() {
    active_ = false;
    setVisible(false);
    for (const auto& instrument : instruments_) {
        // Every record key is invalidated, so the instrument does not show old values when the
        // page comes back.
        for (RecordKey key : ALL_RECORD_KEYS) instrument->dataInvalidated(key);
        context_.feed.removeInstrument(*instrument);
    }
}

void UlvarStage::addButton(const StageBtnPtr& button) {
    if (!button) return;
    const auto w = static_cast<float>(context_.properties.screenWidth());
    // The button row is made with the first button; a page without buttons has none.
    if (!bottom_) {
        bottom_ = std::make_shared<Sprite>();
        bottom_->setY(static_cast<float>(context_.properties.screenHeight()) - BOTTOM_HEIGHT);
        bottom_->addChild(std::make_shared<Quad>(w, BUTTON_ROW_HEIGHT, BUTTON_ROW_COLOR));
        addChild(bottom_);
    }
    button->setY(BUTTON_Y);
    bottom_->addChild(button);
    buttons_.push_back(button);
    // Adding a button moves all of them, each centred in an equal share of the width. With w = 320
    // and two buttons 60 wide, the slot is 160 and they sit at x = 50 and 210.
    const float slot = w / static_cast<float>(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setX(static_cast<float>(i) * slot + slot / 2 - buttons_[i]->width() / 2);
}

void UlvarStage::setList(DisplayObjectPtr list) {
    list_ = std::move(list);
}

void UlvarStage::buildFromFile() {
    const QString folder = AppPaths::appFile(StageLayout::FOLDER + QLatin1Char('/') +
                                             context_.properties.screenScaleRatioName());
    const QDir dir(folder);
    if (!dir.exists()) {
        // A missing folder or file is logged at debug level only, while a chosen file that fails
        // to open or parse is a warning.
        SystemLogger::Debug("no layout folder " + folder + ": " + id_ + " stays empty");
        return;
    }
    // The names are sorted because chooseFile keeps the first of equal variants; the order makes
    // that choice repeatable.
    const auto file = StageLayout::chooseFile(dir.entryList(QDir::Files, QDir::Name), id_,
                                              context_.properties.screenDiagonalInInch());
    if (!file) {
        SystemLogger::Debug("no layout file for " + id_ + " in " + folder);
        return;
    }
    place(dir.filePath(*file));
}

void UlvarStage::place(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        SystemLogger::Warn("layout " + path + " cannot be read: " + id_ + " stays empty");
        return;
    }
    QString error;
    const auto layout = StageLayout::read(f.readAll(), context_.properties.screenWidth(), &error);
    if (!layout) {
        SystemLogger::Warn("layout " + path + ": " + error + "; " + id_ + " stays empty");
        return;
    }
    // Entries the reader dropped do not spoil the layout; each is logged with its reason and the
    // others are placed.
    for (const QString& why : layout->skipped)
        SystemLogger::Warn("layout " + path + ": " + why + ", left out");
    const InstrumentRegistry& types = context_.instrumentTypes;
    IInstrumentStates& states = context_.states;
    for (const StageLayout::Entry& e : layout->entries) {
        if (!types.contains(e.type)) {
            SystemLogger::Warn("layout " + path + ": " + e.uid + " names the unknown type " +
                               e.type + ", left out");
            continue;
        }
        const DisplayObjectPtr object = types.create(e.type);  // logs when it cannot be made
        if (!object) continue;
        // The registry hands out display objects, so the instrument side has to be found by a
        // cast; an object without it could not take an id, state or data.
        auto* instrument = dynamic_cast<PageInstrument*>(object.get());
        if (!instrument) {
            SystemLogger::Error("layout " + path + ": " + e.type + " is not a page instrument, " +
                                e.uid + " left out");
            continue;
        }
        instrument->setId(e.uid);
        object->setPosition(static_cast<float>(e.x), static_cast<float>(e.y));
        object->setWidth(static_cast<float>(e.w));
        object->setHeight(static_cast<float>(e.h));
        // A stored state wins over the one in the layout file; with neither, updateState is not
        // called and the instrument keeps its default.
        if (states.hasState(e.uid)) {
            instrument->updateState(states.getState(e.uid).value_or(QString()));
        } else if (!e.actualState.isEmpty()) {
            instrument->updateState(e.actualState);
        }
        // Children are added in file order, so a later entry is drawn over an earlier one.
        addChild(object);
        // This pointer shares ownership with object while pointing at its PageInstrument part; a
        // separate shared_ptr made from the raw pointer would delete the object twice.
        instruments_.push_back(std::shared_ptr<PageInstrument>(object, instrument));
    }
}

}  // namespace ulvar
