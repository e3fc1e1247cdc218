#pragma once

#include "display/TextureAtlas.h"
#include "ui/DynamicListItem.h"

#include <memory>
#include <vector>

namespace ulvar {

class FontFactory;
class Image;
class MessageRow;
class MessagesModel;
class TextField;

// A row's detail block: one line 44 points high per displayed field of the
// record, the field's name right-aligned in the left half and its value
// left-aligned in the right half, white on "openedlist_element_bg".
class MessagesListDetails : public Sprite {
  public:
    static constexpr float LINE_HEIGHT = 44;
    static constexpr float INSET = 10;
    static constexpr float FONT_SIZE = 14;

    MessagesListDetails(const MessageRow& row, float width, const TextureAtlasPtr& atlas,
                        const FontFactory& fonts);

    // Shows the row's line texts; a text that did not change is not set again.
    void show(const MessageRow& row);
    const TextField& value(int line) const { return *values_.at(static_cast<size_t>(line)); }
    const TextField& label(int line) const { return *labels_.at(static_cast<size_t>(line)); }

  private:
    std::vector<std::shared_ptr<TextField>> labels_, values_;
};

// One record's row on the messages page: the lamps at the left ("led_off"
// always, "led_m" while the record is valid, "led_on" lit and fading after new
// data), the record's title from 36 points, on "closedlist_element_bg"; its
// detail block opens below. Opening or closing refreshes the block.
class MessagesListItem : public DynamicListItem {
  public:
    static constexpr float HEIGHT = 44;
    static constexpr float NAME_X = 36;
    static constexpr float NAME_FONT_SIZE = 14;

    MessagesListItem(const MessageRow& row, MessagesModel& model, List& list, float width,
                     const TextureAtlasPtr& atlas, const FontFactory& fonts,
                     double screenScaleRatio);

    const MessageRow& row() const { return row_; }
    // Shows the row's lamps and line texts.
    void show();

    void open() override;
    void close() override;

    const Image* validLamp() const { return validLamp_.get(); }
    const Image* dataLamp() const { return dataLamp_.get(); }
    const TextField& title() const { return *title_; }
    const MessagesListDetails& details() const { return *details_; }

  private:
    const MessageRow& row_;
    MessagesModel& model_;
    std::shared_ptr<Image> offLamp_, validLamp_, dataLamp_;
    std::shared_ptr<TextField> title_;
    std::shared_ptr<MessagesListDetails> details_;
};

}  // namespace ulvar
