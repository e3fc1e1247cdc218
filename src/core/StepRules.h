#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ulvar {

// The three alarm step rule texts of one unit, for the sensitivity levels high,
// medium and low.
struct ThresholdString {
    QString high;
    QString medium;
    QString low;

    ThresholdString() = default;
    ThresholdString(QString h, QString m = {}, QString l = {})
        : high(std::move(h)), medium(std::move(m)), low(std::move(l)) {}
    bool operator==(const ThresholdString&) const = default;
};

// One parsed rule text: the step to use for a value, as a staircase of limits
// under the operators ">", ">=", "<" and "<=".
class ThresholdContainer {
  public:
    struct Rule {
        std::uint32_t limit;
        double step;
    };

    // Replaces every rule with the rules of `text`; a rule that does not fit the
    // grammar is dropped, the others stay.
    void parseThresholdStrings(const QString& text);
    // The step for `value`; 0.5 when no rule applies.
    double getThreshold(double value) const;

    const std::vector<Rule>& greater() const { return greater_; }
    const std::vector<Rule>& greaterOrEqual() const { return greaterOrEqual_; }
    const std::vector<Rule>& less() const { return less_; }
    const std::vector<Rule>& lessOrEqual() const { return lessOrEqual_; }
    bool empty() const;

    static constexpr double DEFAULT_STEP = 0.5;

  private:
    std::vector<Rule> greater_;
    std::vector<Rule> greaterOrEqual_;
    std::vector<Rule> less_;
    std::vector<Rule> lessOrEqual_;
};

// The three rule sets of one alarm key.
class Threshold {
  public:
    static constexpr std::uint32_t LOW = 0;
    static constexpr std::uint32_t MEDIUM = 1;
    static constexpr std::uint32_t HIGH = 2;

    const ThresholdString& thresholdString() const { return thresholdString_; }
    void setThresholdString(const ThresholdString& s) { thresholdString_ = s; }

    // Parses the texts of thresholdString() into the three sets.
    void parseThresholdStrings();
    // The step for `value` at `level` (LOW, MEDIUM or HIGH); 0.5 for any other level.
    double getThreshold(double value, std::uint32_t level) const;

    const ThresholdContainer& low() const { return low_; }
    const ThresholdContainer& medium() const { return medium_; }
    const ThresholdContainer& high() const { return high_; }

  private:
    ThresholdString thresholdString_;
    ThresholdContainer low_;
    ThresholdContainer medium_;
    ThresholdContainer high_;
};

}  // namespace ulvar
