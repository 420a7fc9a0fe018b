#include "platform/ui/register_ui_types.h"

#include "platform/data/field_codec.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace platform::ui {

void RegisterUiTypes() {
  RegisterType<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Property("value", &Slider::Value)
      .Op("SetValue", &Slider::SetValue);
  RegisterType<Text>("Text").Field("text", &Text::text);
}

}  // namespace platform::ui
