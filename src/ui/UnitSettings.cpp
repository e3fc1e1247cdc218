/*
 * Builds the unit drop-downs from one static table and keeps the box labels in step with the unit
 * handler. A choice runs through choose(), which writes the item's value to the handler and then
 * has show() read it back, so the label follows what the handler holds and not what was tapped.
 * Rows are found by casting the Row enum to an index, in the table as well as in the list of
 * boxes, so the enum, the table and the build order must agree.
 */
#include "ui/UnitSettings.h"

#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "display/TextField.h"
#include "ui/FontFactory.h"
#include "ui/MenuSectionParts.h"
#include "ui/UiKit.h"

namespace ulvar {

namespace Parts = MenuSectionParts;

namespace {
constexpr double FORCED_MAGNETIC = Direction::FORCED_MAGNETIC;
const QString MAGNETIC_TEXT = QStringLiteral("Magnetic");
}  // namespace

// Keep the entries in the order of the Row enum. Distances and small distances are factors per
// nautical mile, speeds per knot and depths per meter, so 10 nm at 1.852 reads 18.52 km;
// temperature, north reference and Beaufort (-1) hold codes instead. A fallback must equal one of
// its row's item values, because show() looks up its label there.
const std::vector<UnitSettings::RowSpec>& UnitSettings::rows() {
    static const std::vector<RowSpec> all = {
        {Row::Distance,
         QStringLiteral("Distance"),
         {{QStringLiteral("nautical mile (nm)"), 1},
          {QStringLiteral("statute mile (mi)"), 1.150779},
          {QStringLiteral("kilometer (km)"), 1.852},
          {QStringLiteral("meter (m)"), 1852}},
         1},
        {Row::SmallDistance,
         QStringLiteral("Small distance"),
         {{QStringLiteral("meter (m)"), 1852}, {QStringLiteral("foot (ft)"), 6076.1155}},
         1852},
        {Row::Depth,
         QStringLiteral("Water depth"),
         {{QStringLiteral("meter (m)"), 1},
          {QStringLiteral("foot (ft)"), 3.2808399},
          {QStringLiteral("fathom (ftm)"), 0.546806649}},
         1},
        {Row::Speed,
         QStringLiteral("Boat speed"),
         {{QStringLiteral("knot (kn)"), 1},
          {QStringLiteral("miles per hour (mph)"), 1.150779},
          {QStringLiteral("kilometers per hour (km/h)"), 1.852},
          {QStringLiteral("meter per second (m/s)"), 0.514444}},
         1},
        {Row::WindSpeed,
         QStringLiteral("Wind speed"),
         {{QStringLiteral("knot (kn)"), 1},
          {QStringLiteral("miles per hour (mph)"), 1.150779},
          {QStringLiteral("kilometers per hour (km/h)"), 1.852},
          {QStringLiteral("meter per second (m/s)"), 0.514444},
          {QStringLiteral("beaufort (bft)"), -1}},
         1},
        {Row::Temperature,
         QStringLiteral("Temperature"),
         {{QStringLiteral("Celsius (\u00B0C)"), 1}, {QStringLiteral("Fahrenheit (\u00B0F)"), 2}},
         1},
        {Row::Direction,
         QStringLiteral("North reference"),
         {{QStringLiteral("True"), 2}, {MAGNETIC_TEXT, 1}},
         1},
    };
    return all;
}

UnitSettings::UnitSettings(const UiKit& kit, UnitHandler& units) : units_(units) {
    TextFieldPtr title = kit.fonts().getWhiteCenterFont(Parts::contentWidth(kit), TITLE_HEIGHT, 16);
    title->setText(QStringLiteral("Unit settings"));
    title->setX(Parts::padding(kit));
    addChild(title);

    float top = FIRST_LABEL_TOP;
    for (const RowSpec& spec : rows()) {
        TextFieldPtr label = Parts::leftLabel(kit, spec.label, LABEL_HEIGHT);
        label->setY(top);
        addChild(label);
        auto box = std::make_shared<MenuDropdownList>(kit, static_cast<int>(spec.items.size()));
        for (size_t i = 0; i < spec.items.size(); ++i)
            box->addElement(spec.items[i].text, static_cast<int>(i));
        box->setPosition((kit.menuWidth() - box->width()) / 2, top + LABEL_HEIGHT);
        const Row row = spec.row;
        box->addEventListener(MenuDropdownListEvent::SELECT, [this, row](Event& e) {
            choose(row, static_cast<MenuDropdownListEvent&>(e).itemData());
        });
        addChild(box);
        // The box must be in the list before show() runs, which finds it by row index. show() may
        // already write a fallback to the handler here, while the menu is still being built.
        dropdowns_.push_back(box);
        show(spec);
        top += ROW_SPACING;
    }
}

// Closes the lists of the other boxes; the tapped one is told apart by address and left as it is.
void UnitSettings::hide(MenuDropdownList& tapped) {
    for (const auto& d : dropdowns_)
        if (d.get() != &tapped) d->list().setVisible(false);
}

MenuDropdownList& UnitSettings::dropdown(Row row) const {
    return *dropdowns_.at(static_cast<size_t>(row));
}

void UnitSettings::choose(Row row, int index) {
    const RowSpec& spec = rows().at(static_cast<size_t>(row));
    // An index outside the row writes nothing and leaves the label alone: wind speed takes 0 to 4,
    // temperature 0 and 1.
    if (index < 0 || index >= static_cast<int>(spec.items.size())) return;
    write(row, spec.items[static_cast<size_t>(index)].value);
    // True without a known variation ends as forced magnetic here.
    if (row == Row::Direction) Direction::checkVariation();
    show(spec);
}

double UnitSettings::current(Row row) const {
    switch (row) {
        case Row::Distance:
            return units_.distance();
        case Row::SmallDistance:
            return units_.smallDistance();
        case Row::Depth:
            return units_.depth();
        case Row::Speed:
            return units_.speed();
        case Row::WindSpeed:
            return units_.windSpeed();
        case Row::Temperature:
            return units_.temperature();
        case Row::Direction:
            return units_.direction();
    }
    return 0;
}

// Must pair each row with the same quantity as current(), or show() would compare one unit's value
// with another unit's items.
void UnitSettings::write(Row row, double value) {
    switch (row) {
        case Row::Distance:
            return units_.setDistance(value);
        case Row::SmallDistance:
            return units_.setSmallDistance(value);
        case Row::Depth:
            return units_.setDepth(value);
        case Row::Speed:
            return units_.setSpeed(value);
        case Row::WindSpeed:
            return units_.setWindSpeed(value);
        case Row::Temperature:
            return units_.setTemperature(value);
        case Row::Direction:
            return units_.setDirection(value);
    }
}

void UnitSettings::show(const RowSpec& spec) {
    MenuDropdownList& box = dropdown(spec.row);
    const double v = current(spec.row);
    // Comes before the search so that this value is not replaced by the fallback, and returns
    // early so that LABEL_COLOR does not cover the red.
    if (spec.row == Row::Direction && v == FORCED_MAGNETIC) {
        box.setLabel(MAGNETIC_TEXT);
        box.setColor(FORCED_MAGNETIC_COLOR);
        return;
    }
    for (const Item& item : spec.items) {
        // Exact matches only: the values are the handler's own constants.
        if (item.value != v) continue;
        // Beaufort is capitalised in the box but not in its list entry.
        box.setLabel(spec.row == Row::WindSpeed && v == -1 ? QStringLiteral("Beaufort (bft)")
                                                           : item.text);
        box.setColor(LABEL_COLOR);
        return;
    }
    // Reached when no item matches: a depth value of 2, for instance, is overwritten with 1 and
    // the box shows "meter (m)".
    write(spec.row, spec.fallback);
    for (const Item& item : spec.items)
        if (item.value == spec.fallback) box.setLabel(item.text);
    box.setColor(LABEL_COLOR);
}

}  // namespace ulvar
