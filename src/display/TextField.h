#pragma once

#include "display/DisplayObject.h"
#include "display/Renderer.h"

#include <QString>

#include <memory>

namespace ulvar {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// "left" / "center" / "right" and "top" / "center" / "bottom"; anything else gives the centre.
HAlign hAlignFromString(const QString& s);
VAlign vAlignFromString(const QString& s);

// Text in a box of width x height points. The face is a TrueType face carried by
// the app ("Amble", "Amble Bold"; unknown names take the bold cut) or a registered
// bitmap font. "\n" breaks lines; words wrap inside the box; with autoScale the
// size drops a point at a time until the whole text fits. Text outside the box is
// cut off. Layout and rasterisation are cached: an unchanged field costs a blit.
// The hit area and the bounds are the box.
class TextField : public DisplayObject {
  public:
    TextField(float width, float height, const QString& text = {},
              const QString& fontName = QStringLiteral("Amble"), float fontSize = 12,
              Color color = BLACK, bool bold = false);
    ~TextField() override;

    const QString& text() const { return text_; }
    void setText(const QString& t);
    const QString& fontName() const { return fontName_; }
    void setFontName(const QString& f);
    float fontSize() const { return fontSize_; }
    void setFontSize(float s);
    Color color() const { return color_; }
    void setColor(Color c);
    bool bold() const { return bold_; }
    void setBold(bool b);
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign a);
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool a);
    // Off: one line per "\n" however wide (single-line inputs).
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    // The box.
    float boxWidth() const { return w_; }
    float boxHeight() const { return h_; }
    void setBoxSize(float w, float h);
    // Width and height set the box (not the scale).
    void setWidth(float w) override;
    void setHeight(float h) override;

    // The laid-out text's area inside the box, and the size it was laid out at
    // (below fontSize when autoScale shrank it).
    Rect textBounds() const;
    float effectiveFontSize() const;

    Rect localBounds() const override { return {0, 0, w_, h_}; }
    void render(RenderSupport& support) const override;

    struct Layout;

  protected:
    // Called before each layout; subclasses may adjust the face and size.
    virtual void prepareLayout() {}

  private:
    void invalidate();
    const Layout& layout(float pixelScale) const;

    float w_, h_;
    QString text_;
    QString fontName_;
    float fontSize_;
    Color color_;
    bool bold_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    bool autoScale_ = false;
    bool wordWrap_ = true;
    mutable std::unique_ptr<Layout> layout_;
    mutable DrawCache cache_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace ulvar
