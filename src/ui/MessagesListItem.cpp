/*
 * Shows one message as a list row with a name, optional status lamps and a fold-out table of label
 * and value lines. The constructors lay everything out once; afterwards show() only refreshes the
 * lamps and the values. Opening and closing are passed on to the model under the row's key, so the
 * model keeps track of which rows are open.
 */
#include "ui/MessagesListItem.h"

#include "display/Image.h"
#include "display/TextField.h"
#include "shell/MessagesModel.h"
#include "ui/FontFactory.h"

namespace ulvar {

namespace {

// A picture of the atlas stretched to w x h; nothing when the atlas lacks it.
std::shared_ptr<Image> stretched(const TextureAtlasPtr& atlas, const char* name, float w, float h) {
    const TexturePtr t = atlas ? atlas->getTexture(QString::fromLatin1(name)) : nullptr;
    if (!t) return nullptr;
    auto image = std::make_shared<Image>(t);
    image->setWidth(w);
    image->setHeight(h);
    return image;
}

// Keeps the picture's own size, unlike stretched(); a missing atlas or picture gives null here
// too.
std::shared_ptr<Image> picture(const TextureAtlasPtr& atlas, const char* name) {
    const TexturePtr t = atlas ? atlas->getTexture(QString::fromLatin1(name)) : nullptr;
    return t ? std::make_shared<Image>(t) : nullptr;
}

}  // namespace

MessagesListDetails::MessagesListDetails(const MessageRow& row, float width,
                                         const TextureAtlasPtr& atlas, const FontFactory& fonts) {
    // The labels end just left of the middle and the values begin just right of it, with an inset
    // on either side.
    const float half = width / 2;
    float y = 0;
    for (const MessageLine& line : row.lines()) {
        // Added before the two texts so that it lies behind them. A missing picture costs only the
        // background; the line keeps its place and height.
        if (auto bg = stretched(atlas, "openedlist_element_bg", width, LINE_HEIGHT)) {
            bg->setY(y);
            addChild(bg);
        }
        auto label = fonts.getWhiteRightFont(half - INSET, LINE_HEIGHT, FONT_SIZE);
        label->setPosition(INSET, y);
        label->setText(line.label());
        addChild(label);
        labels_.push_back(label);
        auto value = fonts.getWhiteLeftFont(half - 2 * INSET, LINE_HEIGHT, FONT_SIZE);
        value->setPosition(half + INSET, y);
        value->setText(line.text());
        addChild(value);
        values_.push_back(value);
        y += LINE_HEIGHT;
    }
}

void MessagesListDetails::show(const MessageRow& row) {
    const std::vector<MessageLine>& lines = row.lines();
    // Only values are rewritten; the labels and the number of lines stay as built. If the row now
    // has more lines than fields the extra ones are not shown, and if it has fewer the last fields
    // keep their old text.
    for (size_t i = 0; i < lines.size() && i < values_.size(); ++i)
        values_[i]->setText(lines[i].text());
}

MessagesListItem::MessagesListItem(const MessageRow& row, MessagesModel& model, List& list,
                                   float width, const TextureAtlasPtr& atlas,
                                   const FontFactory& fonts, double screenScaleRatio)
    : DynamicListItem(width, HEIGHT, list, atlas), row_(row), model_(model) {
    if (auto bg = stretched(atlas, "closedlist_element_bg", width, HEIGHT)) setBackground(bg);
    // The font preset multiplies the size by the scale ratio, and dividing by it first cancels
    // that out.
    title_ = fonts.getBlackLeftFont(width - NAME_X - ICON_INSET, HEIGHT,
                                    static_cast<float>(NAME_FONT_SIZE / screenScaleRatio));
    addLabel(row.displayName(), title_, NAME_X, 0);
    if (row.hasLamps()) {
        offLamp_ = picture(atlas, "led_off");
        validLamp_ = picture(atlas, "led_m");
        dataLamp_ = picture(atlas, "led_on");
        // All three lamps share one spot, centred in the space left of the name. The order
        // matters: the off lamp lies at the bottom and is never changed, while show() switches the
        // valid lamp and fades the data lamp above it.
        for (const auto& lamp : {offLamp_, validLamp_, dataLamp_}) {
            if (!lamp) continue;
            lamp->setPosition((NAME_X - lamp->width()) / 2, (HEIGHT - lamp->height()) / 2);
            addChild(lamp);
        }
    }
    // Must exist before show() below, which uses the details without a check.
    details_ = std::make_shared<MessagesListDetails>(row, width, atlas, fonts);
    addContentChild(details_);
    show();
}

void MessagesListItem::show() {
    // The lamps are null for a row without them or when the atlas lacks the picture.
    if (validLamp_) validLamp_->setVisible(row_.validLamp());
    if (dataLamp_) dataLamp_->setAlpha(row_.dataLamp());
    details_->show(row_);
}

// The base class opens the row first, then the model is told.
void MessagesListItem::open() {
    DynamicListItem::open();
    model_.setOpen(row_.key(), true);
}

void MessagesListItem::close() {
    DynamicListItem::close();
    model_.setOpen(row_.key(), false);
}

}  // namespace ulvar
