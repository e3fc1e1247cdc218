/*
 * Turns alarm step rule texts such as ">=10:0.5;<5:1" into sorted limit lists, and then picks the
 * step for a value from them. ThresholdContainer handles one text: parsing drops each rule that
 * does not fit and leaves one list per operator, ordered by limit, which getThreshold relies on.
 * Threshold holds one container per sensitivity level and passes texts and values on to them.
 * Texts must be parsed before a lookup can use them; until then the built-in step is returned.
 */
#include "core/StepRules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ulvar {

namespace {

QString withoutWhiteSpace(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace()) out += c;
    return out;
}

// Narrower than QChar::isDigit, which also accepts digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

bool ThresholdContainer::empty() const {
    return greater_.empty() && greaterOrEqual_.empty() && less_.empty() && lessOrEqual_.empty();
}

void ThresholdContainer::parseThresholdStrings(const QString& text) {
    greater_.clear();
    greaterOrEqual_.clear();
    less_.clear();
    lessOrEqual_.clear();
    if (text.isEmpty()) return;

    const QStringList rules = withoutWhiteSpace(text).split(u';');
    for (const QString& rule : rules) {
        const QStringList parts = rule.split(u':');
        // A closing ";" leaves an empty last rule, which ends here; parts after a second ":" are
        // ignored.
        if (parts.size() < 2) continue;
        const QString& condition = parts[0];

        // The condition is one operator followed by a whole number, nothing else.
        qsizetype digitsAt = 0;
        while (digitsAt < condition.size() && !isAsciiDigit(condition[digitsAt])) ++digitsAt;
        if (digitsAt == condition.size()) continue;
        qsizetype digitsEnd = digitsAt;
        while (digitsEnd < condition.size() && isAsciiDigit(condition[digitsEnd])) ++digitsEnd;
        // Anything after the digits drops the rule, so ">1.5:2" is refused at the point.
        if (digitsEnd != condition.size()) continue;

        const QStringView op = QStringView(condition).left(digitsAt);
        std::vector<Rule>* list = nullptr;
        if (op == u">")
            list = &greater_;
        else if (op == u">=")
            list = &greaterOrEqual_;
        else if (op == u"<")
            list = &less_;
        else if (op == u"<=")
            list = &lessOrEqual_;
        // A limit without an operator ends here, and so does a negative one: "<-5:1" yields the
        // operator "<-".
        if (!list) continue;

        bool limitOk = false;
        const qulonglong limit = QStringView(condition).mid(digitsAt).toULongLong(&limitOk);
        if (!limitOk || limit > std::numeric_limits<std::uint32_t>::max()) continue;

        bool stepOk = false;
        const double step = parts[1].toDouble(&stepOk);
        // A step of zero, a negative or a non-finite one would stop an alarm
        // from ever speaking again, or make it speak at every value.
        if (!stepOk || !std::isfinite(step) || step <= 0) continue;

        const auto limit32 = static_cast<std::uint32_t>(limit);
        // Of two rules with one operator and one limit, the first written holds.
        if (std::any_of(list->begin(), list->end(),
                        [&](const Rule& r) { return r.limit == limit32; }))
            continue;
        list->push_back({limit32, step});
    }
    for (auto* list : {&greater_, &greaterOrEqual_, &less_, &lessOrEqual_})
        std::stable_sort(list->begin(), list->end(),
                         [](const Rule& a, const Rule& b) { return a.limit < b.limit; });
}

// The operators are tried in the order ">", ">=", "<", "<=", and the first match ends the search,
// even if a later list has a nearer limit. With ">10:1;>20:2", 25 gives 2, while 20 gives 1
// because 20 > 20 fails. With ">10:1;>=20:5", 25 gives 1. NaN fails every comparison and gets the
// default step.
double ThresholdContainer::getThreshold(double value) const {
    // Lists are ordered by limit, smallest first: the nearest limit wins.
    for (auto it = greater_.rbegin(); it != greater_.rend(); ++it)
        if (value > it->limit) return it->step;
    for (auto it = greaterOrEqual_.rbegin(); it != greaterOrEqual_.rend(); ++it)
        if (value >= it->limit) return it->step;
    // Walked upwards, as the nearest limit above the value is the smallest that matches: with
    // "<5:1;<10:2", 3 gives 1 and 7 gives 2.
    for (const Rule& r : less_)
        if (value < r.limit) return r.step;
    for (const Rule& r : lessOrEqual_)
        if (value <= r.limit) return r.step;
    return DEFAULT_STEP;
}

// Needed after each setThresholdString, which stores the texts but leaves the parsed sets as they
// were.
void Threshold::parseThresholdStrings() {
    low_.parseThresholdStrings(thresholdString_.low);
    medium_.parseThresholdStrings(thresholdString_.medium);
    high_.parseThresholdStrings(thresholdString_.high);
}

double Threshold::getThreshold(double value, std::uint32_t level) const {
    switch (level) {
        case LOW:
            return low_.getThreshold(value);
        case MEDIUM:
            return medium_.getThreshold(value);
        case HIGH:
            return high_.getThreshold(value);
        default:
            return ThresholdContainer::DEFAULT_STEP;
    }
}

}  // namespace ulvar
