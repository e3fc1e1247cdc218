#pragma once

// Small builders for the declarative atlas descriptions: pictures are made once
// per sheet and key (records that name the same key share the pixels), records
// are placed in the frame of their enclosing element.

#include "ArtModel.h"

#include <QString>

#include <functional>
#include <vector>

namespace ulvar::art {

inline const QString TEXT_FACE = QStringLiteral("Amble Bold");
inline const QString DIGIT_FACE = QStringLiteral("DuvezazARURAvu");

// Metrics of the read-out face per pixel of font size, read from its glyph
// description and picture so that backdrops sit exactly under the digits.
struct DigitMetrics {
    double advance = 84.0 / 128;
    double lineHeight = 172.0 / 128;
    double baseline = 126.0 / 128;
    double inkTop = 36.0 / 128;
    double inkBottom = 126.0 / 128;
    // Reads `assets/fonts/DuvezazARURAvu.fnt` and its picture; false when unreadable.
    bool load(const QString& appDir);
};

struct DigitSpec {
    int intChars = 3;
    int fracChars = 1;     // 0: the component has no `digi_b`
    double size = 60;      // font size the digits show at (after the instrument's scale)
    double fontScale = 1;  // what the instrument multiplies the atlas size by
    quint32 color = 0xF4F6F8;
    QString a = QStringLiteral("---");
    QString b = QStringLiteral("-");
    bool well = true;   // the faint field behind the digits
    bool point = true;  // the decimal point between the fields
};

class Kit {
  public:
    explicit Kit(ArtSet& set, const DigitMetrics& digits) : set_(set), digits_(digits) {}

    // The picture of that key on the sheet, drawn once; a second request returns it.
    PicturePtr pic(const QString& sheet, const QString& key, int w, int h, double pivotX,
                   double pivotY, std::function<void(QPainter&)> draw);

    // A picture placed with its own pivot at (x, y) of the enclosing frame.
    static Node image(const QString& name, const PicturePtr& p, double x, double y,
                      bool visible = true);
    // The same, shown at ow x oh when the instrument asks for scaling.
    static Node scaled(const QString& name, const PicturePtr& p, double x, double y, double ow,
                       double oh, bool visible = true);
    // A container without pixels: its design area w x h, anchor (pivotX, pivotY) of
    // its own frame placed at (x, y) of the enclosing frame.
    static Node container(const QString& name, double x, double y, double w, double h,
                          std::vector<Node> children, double pivotX = 0, double pivotY = 0);
    // A text field whose box's top-left lies at (x, y).
    static Node text(const QString& name, double x, double y, double w, double h, double size,
                     quint32 color, const QString& defaultText, const QString& face = TEXT_FACE,
                     bool bold = true);
    static Node animation(const QString& name, std::vector<Node> frames);

    // A digit component (backdrops on `sheet`, fields `digi_a` and `digi_b`) whose
    // top-left lies at (x, y). `width()` and `height()` tell its size beforehand.
    Node digits(const QString& name, const QString& sheet, double x, double y,
                const DigitSpec& spec);
    double digitsWidth(const DigitSpec& spec) const;
    double digitsHeight(const DigitSpec& spec) const;
    // The x of the decimal point inside a component (for lining up units and signs).
    double pointX(const DigitSpec& spec) const;
    const DigitMetrics& metrics() const { return digits_; }

    ArtSet& set() { return set_; }

  private:
    ArtSet& set_;
    DigitMetrics digits_;
};

}  // namespace ulvar::art
