#include "DisplayTestUtil.h"

#include "base/AppPaths.h"
#include "display/BitmapFont.h"
#include "display/FontRegistry.h"
#include "display/TextField.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Rows of the image that hold dark ink, grouped into runs (text lines).
int inkLines(const QImage& img, int x0, int x1) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        for (int x = x0; x < x1 && !ink; ++x) ink = qRed(img.pixel(x, y)) < 128;
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    return lines;
}

int rightmostInk(const QImage& img) {
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            if (qRed(img.pixel(x, y)) < 128) return x;
    return -1;
}

// Where the dark ink of a black-on-white picture lies, and how much of it there is.
struct Ink {
    int left = -1, right = -1;
    double mass = 0;
    int width() const { return right - left + 1; }
};

Ink inkOf(const QImage& img) {
    Ink ink;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            const int dark = 255 - qRed(img.pixel(x, y));
            ink.mass += dark;
            if (dark >= 128) {
                if (ink.left < 0) ink.left = x;
                ink.right = x;
            }
        }
    return ink;
}

// The text set straight from one font file, glyph by glyph, black on white.
QImage drawnFromFile(const char* file, const QString& text, float pixelSize, int w, int h) {
    const QRawFont raw(AppPaths::appFile(QString::fromLatin1(file)), pixelSize,
                       QFont::PreferNoHinting);
    EXPECT_TRUE(raw.isValid()) << file;
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QList<QPointF> positions;
    QPointF pen;
    for (const QPointF& a : advances) positions.append(pen), pen += a;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // Set on a transparent layer and laid onto white, as a text field is drawn.
    QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    p.drawGlyphRun(QPointF(0, h / 2.0 + raw.ascent() / 2 - raw.descent() / 2), run);
    p.end();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter(&img).drawImage(0, 0, layer);
    return img;
}

QImage drawnByTextField(const QString& face, bool bold, const QString& text, float size, int w,
                        int h) {
    Stage stage(w, h, WHITE);
    auto tf = std::make_shared<TextField>(w, h, text, face, size, BLACK, bold);
    tf->setHAlign(HAlign::Left);
    stage.addChild(tf);
    return renderStage(stage, w, h);
}

}  // namespace

// The installed B612 Mono files also name themselves "B612" (the bold one even
// "Regular"): text must still come from exactly the app's own regular and bold files.
TEST(TextField, FacesAreTheAppsOwnB612Files) {
    struct Case {
        QString face;
        bool bold;
        bool boldCut;  // drawn from the bold file
    };
    const int w = 420, h = 60;
    const float size = 40;
    for (const QString& text : {QStringLiteral("Heading"), QStringLiteral("192.168.1.100")}) {
        const Ink regular = inkOf(drawnFromFile(FontRegistry::REGULAR_FILE, text, size, w, h));
        const Ink boldCut = inkOf(drawnFromFile(FontRegistry::BOLD_FILE, text, size, w, h));
        ASSERT_GT(regular.width(), 50);
        // The cuts differ clearly in weight, so the mass tells which one was drawn.
        ASSERT_LT(regular.mass, boldCut.mass * 0.85);
        for (const Case& c : {Case{"Amble", false, false}, Case{"Amble", true, true},
                              Case{"Amble Bold", false, true}, Case{"Arial Bold", false, true}}) {
            const Ink want = c.boldCut ? boldCut : regular;
            const Ink got = inkOf(drawnByTextField(c.face, c.bold, text, size, w, h));
            const std::string what = (c.face + (c.bold ? " bold: " : ": ") + text).toStdString();
            EXPECT_NEAR(got.width(), want.width(), 3) << what;
            EXPECT_NEAR(got.mass, want.mass, want.mass * 0.04) << what;
        }
    }
}

// Addresses and read-outs in the regular face are proportional: a "1" is narrow.
TEST(TextField, RegularDigitsAreNotMonospaced) {
    const QString text = QStringLiteral("192.168.1.100");
    const int w = 420, h = 60;
    const Ink mono = inkOf(drawnFromFile(FontRegistry::MONO_FILE, text, 40, w, h));
    const Ink regular = inkOf(drawnFromFile(FontRegistry::REGULAR_FILE, text, 40, w, h));
    ASSERT_GT(mono.width() - regular.width(), 20);
    const Ink got = inkOf(drawnByTextField("Amble", false, text, 40, w, h));
    EXPECT_LT(got.width(), mono.width() - 20);
    EXPECT_NEAR(got.width(), regular.width(), 3);
}

TEST(FontRegistry, RenamedDataRejectsWhatIsNotAFont) {
    QFile file(AppPaths::appFile(QString::fromLatin1(FontRegistry::REGULAR_FILE)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray font = file.readAll();
    EXPECT_FALSE(FontRegistry::renamedFontData(font, "Ulvar Probe", "Regular").isEmpty());
    // Cut short inside the table directory, a name table pointing past the end, junk.
    QByteArray pastEnd = font;
    for (int i = 0; i < 64; ++i) {
        const int entry = 12 + 16 * i;
        if (pastEnd.mid(entry, 4) == "name") {
            pastEnd[entry + 8] = '\x7F';
            break;
        }
    }
    for (const QByteArray& bad :
         {font.left(40), pastEnd, QByteArray("not a font at all"), QByteArray()}) {
        EXPECT_TRUE(FontRegistry::renamedFontData(bad, "Ulvar Probe", "Regular").isEmpty());
    }
    EXPECT_TRUE(FontRegistry::addFontFile("/nonexistent/x.otf", "Ulvar Probe", false).isEmpty());
}

TEST(TextField, ShrinkToFitLowersTheSizeUntilTheTextFits) {
    struct Case {
        float w, h, size;
        QString text;
    };
    for (const Case& c :
         {Case{100, 20, 20, "Doing some maths..."}, Case{200, 30, 20, "Building layouts..."},
          Case{60, 24, 14.5f, "NMEA messages list"},
          // A notification message: explicit breaks and wrapping, shrunk from 36.
          Case{212, 64, 36, "This will end the active connection!\nDo you want to continue?"}}) {
        TextField fitted(c.w, c.h, c.text, "Amble", c.size, BLACK, true);
        fitted.setAutoScale(true);
        EXPECT_LE(fitted.textBounds().width, c.w + 0.5f) << c.text.toStdString();
        EXPECT_LE(fitted.textBounds().height, c.h + 0.5f) << c.text.toStdString();
        TextField plain(c.w, c.h, c.text, "Amble", c.size, BLACK, true);
        EXPECT_FLOAT_EQ(plain.effectiveFontSize(), c.size);
        if (plain.textBounds().width > c.w || plain.textBounds().height > c.h) {
            EXPECT_LT(fitted.effectiveFontSize(), c.size) << c.text.toStdString();
            // Lowered only until it fits: one size larger would not.
            TextField larger(c.w, c.h, c.text, "Amble", fitted.effectiveFontSize() + 1, BLACK,
                             true);
            EXPECT_TRUE(larger.textBounds().width > c.w + 0.5f ||
                        larger.textBounds().height > c.h + 0.5f)
                << c.text.toStdString();
        }
    }
    // Drawn at 3 px per point, the shrunk text stays inside its box.
    Stage stage(120, 20, WHITE);
    auto tf = std::make_shared<TextField>(100, 20, "Doing some maths...", "Amble", 20, BLACK, true);
    tf->setAutoScale(true);
    tf->setHAlign(HAlign::Left);
    stage.addChild(tf);
    const QImage out = renderStage(stage, 360, 60);
    EXPECT_GT(rightmostInk(out), 200);
    EXPECT_LE(rightmostInk(out), 300);
    EXPECT_EQ(inkLines(out, 0, 360), 1);
}

TEST(TextField, WrapsWordsAndBreaksAtNewline) {
    Stage stage(80, 120, WHITE);
    auto wrapped = std::make_shared<TextField>(80, 120, "port starboard", "Amble", 14, BLACK);
    stage.addChild(wrapped);
    // One word per line in a narrow box.
    wrapped->setBoxSize(50, 120);
    EXPECT_EQ(inkLines(renderStage(stage, 80, 120), 0, 80), 2);
    wrapped->setBoxSize(80, 120);
    wrapped->setText("port\nside");
    EXPECT_EQ(inkLines(renderStage(stage, 80, 120), 0, 80), 2);
    wrapped->setText("one line");
    EXPECT_EQ(inkLines(renderStage(stage, 80, 120), 0, 80), 1);
}

TEST(TextField, AlignmentPlacesTheTextInTheBox) {
    struct Case {
        HAlign h;
        VAlign v;
        float cx, cy;  // expected centre of the text bounds, roughly
    };
    for (const Case& c :
         {Case{HAlign::Left, VAlign::Top, 0, 0}, Case{HAlign::Center, VAlign::Center, 100, 50},
          Case{HAlign::Right, VAlign::Bottom, 200, 100}}) {
        TextField tf(200, 100, "88", "Amble", 20, BLACK, true);
        tf.setHAlign(c.h);
        tf.setVAlign(c.v);
        const Rect b = tf.textBounds();
        const float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
        EXPECT_NEAR(cx, c.cx, b.width / 2 + 2);
        EXPECT_NEAR(cy, c.cy, b.height / 2 + 2);
    }
}

TEST(TextField, BoundsAreTheBox) {
    TextField tf(120, 30, "x");
    tf.setPosition(10, 5);
    EXPECT_EQ(tf.bounds(), (Rect{10, 5, 120, 30}));
    EXPECT_EQ(tf.hitTest({119, 29}), &tf);
    EXPECT_EQ(tf.hitTest({121, 10}), nullptr);
}

namespace {
// Two 10 x 10 glyphs: '1' solid, '2' solid, in a 20 x 10 picture; native size 10.
BitmapFontPtr blockFont() {
    const QString xml =
        R"(<font><info face="Blocks" size="10"/><common lineHeight="10" base="8" scaleW="20" scaleH="10"/>
      <pages><page id="0" file="b.png"/></pages><chars>
      <char id="49" x="0" y="0" width="10" height="10" xoffset="0" yoffset="0" xadvance="10"/>
      <char id="50" x="10" y="0" width="10" height="10" xoffset="0" yoffset="0" xadvance="10"/>
      </chars></font>)";
    return std::make_shared<BitmapFont>(solidTexture(20, 10, Qt::white), xml);
}
}  // namespace

TEST(BitmapText, TintedGlyphsAlignedAndScaled) {
    auto font = blockFont();
    ASSERT_TRUE(font->isValid());
    BitmapFont::registerFont(font, "Blocks");
    Stage stage(60, 20);
    auto tf = std::make_shared<TextField>(60, 20, "12", "Blocks", 10, 0xFF0000);
    tf->setHAlign(HAlign::Right);
    tf->setVAlign(VAlign::Top);
    stage.addChild(tf);
    QImage out = renderStage(stage, 60, 20);
    EXPECT_RGB_NEAR(px(out, 45, 5), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(px(out, 55, 5), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(px(out, 35, 5), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(px(out, 45, 15), 0, 0, 0, 0);
    // Size 20 doubles the glyphs; centred in the box.
    tf->setFontSize(20);
    tf->setHAlign(HAlign::Center);
    out = renderStage(stage, 60, 20);
    EXPECT_RGB_NEAR(px(out, 11, 15), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(px(out, 49, 15), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(px(out, 8, 15), 0, 0, 0, 0);
    // Shrink-to-fit works for bitmap text too: "1212" at 20 needs 80 points.
    tf->setText("1212");
    tf->setAutoScale(true);
    EXPECT_FLOAT_EQ(tf->effectiveFontSize(), 15);
    // Words wrap inside the box and "\n" breaks: two lines of glyphs at size 10.
    for (const QString& text : {QStringLiteral("12 21"), QStringLiteral("12\n21")}) {
        auto lines = std::make_shared<TextField>(25, 20, text, "Blocks", 10, 0xFF0000);
        lines->setHAlign(HAlign::Left);
        lines->setVAlign(VAlign::Top);
        Stage two(25, 20);
        two.addChild(lines);
        out = renderStage(two, 25, 20);
        EXPECT_RGB_NEAR(px(out, 15, 5), 255, 0, 0, 2) << text.toStdString();
        EXPECT_RGB_NEAR(px(out, 15, 15), 255, 0, 0, 2) << text.toStdString();
        EXPECT_RGB_NEAR(px(out, 22, 5), 0, 0, 0, 0) << text.toStdString();
    }
    BitmapFont::unregisterFont("Blocks");
}

TEST(BitmapText, ShippedReadOutFaceHasEqualWidthDigits) {
    const QString path = AppPaths::appFile("assets/fonts/DuvezazARURAvu.fnt");
    auto font = BitmapFont::fromFile(path, 2);
    ASSERT_TRUE(font) << path.toStdString();
    EXPECT_EQ(font->face(), "DuvezazARURAvu");
    ASSERT_TRUE(font->glyph(U'0'));
    const float advance = font->glyph(U'0')->xAdvance;
    for (char32_t c : std::u32string(U"0123456789-.+: ")) {
        ASSERT_TRUE(font->glyph(c)) << static_cast<int>(c);
        if (c >= U'0' && c <= U'9') {
            EXPECT_FLOAT_EQ(font->glyph(c)->xAdvance, advance);
        }
    }
    // White glyphs: the "8" has white ink.
    BitmapFont::registerFont(font);
    Stage stage(100, 80);
    auto tf = std::make_shared<TextField>(100, 80, "8", "DuvezazARURAvu", 64, WHITE);
    stage.addChild(tf);
    const QImage out = renderStage(stage, 100, 80);
    int bright = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) bright += qRed(out.pixel(x, y)) > 200;
    EXPECT_GT(bright, 200);
    BitmapFont::unregisterFont("DuvezazARURAvu");
}

// The narrow glyphs of the read-out face ("." and ":") must keep all their ink
// inside their half cell and sit in its middle; a dot cut at the cell's edge
// reads as a comma next to a digit.
TEST(BitmapText, ShippedReadOutPunctuationIsWholeAndCentred) {
    QImage sheet(AppPaths::appFile("assets/fonts/DuvezazARURAvu.png"));
    ASSERT_FALSE(sheet.isNull());
    QFile xml(AppPaths::appFile("assets/fonts/DuvezazARURAvu.fnt"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(xml.readAll());
    for (int code : {int('.'), int(':')}) {
        const QRegularExpression re(
            QStringLiteral(
                "<char id=\"%1\" x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\"")
                .arg(code));
        const QRegularExpressionMatch m = re.match(text);
        ASSERT_TRUE(m.hasMatch()) << code;
        const int x0 = m.captured(1).toInt(), y0 = m.captured(2).toInt();
        const int w = m.captured(3).toInt(), h = m.captured(4).toInt();
        // Ink columns inside the cell, and ink just outside it.
        int first = -1, last = -1, outside = 0;
        for (int x = -2; x < w + 2; ++x)
            for (int y = 0; y < h; ++y) {
                const int sx = x0 + x;
                if (sx < 0 || sx >= sheet.width()) continue;
                if (qAlpha(sheet.pixel(sx, y0 + y)) < 128) continue;
                if (x < 0 || x >= w) {
                    ++outside;
                } else {
                    if (first < 0) first = x;
                    last = x;
                }
            }
        ASSERT_GE(first, 0) << code;
        EXPECT_GT(first, 0) << code;
        EXPECT_LT(last, w - 1) << code;
        EXPECT_EQ(outside, 0) << code;
        EXPECT_NEAR((first + last) / 2.0, (w - 1) / 2.0, w * 0.1) << code;
    }
}
