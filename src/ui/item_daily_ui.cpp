/*
 * Fills the cell from the caller's values, skipping a part that is not assigned; iconBonus stays
 * as authored and the day is printed without an offset.
 */
#include "ui/item_daily_ui.h"

#include "platform/widgets/image.h"
#include "platform/widgets/text.h"

void ItemDailyUI::Create(const std::string&, int day, bool pass, bool choosed, const std::string& value) {
    if (iconActive) iconActive->SetActive(choosed);
    if (claimed) claimed->SetActive(pass);
    if (valueText) valueText->text = value;
    if (dayText) dayText->text = std::to_string(day);
}

REFLECT(ItemDailyUI, Component, FIELD(iconActive), FIELD(iconBonus), FIELD(claimed), FIELD(valueText), FIELD(dayText))
