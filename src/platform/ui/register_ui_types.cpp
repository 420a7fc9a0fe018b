/*
 * Describes the UI components to the type registry, so that they can be created by name and their
 * fields read and written as JSON. Declare adds a type's record, TypeBuilder fills it with
 * members, read-only properties and callable operations, and Accessor adds fields that must go
 * through a getter and a setter. The enum name tables come first because the enum fields bound
 * further down need them. RegisterUiTypes is the entry point and runs the three groups once.
 */
#include "platform/ui/register_ui_types.h"

#include "platform/data/configured_event.h"
#include "platform/data/field_codec.h"
#include "platform/ui/axis_button.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image_view.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace platform {

// An explicit specialisation must be declared before the first use that would instantiate it, so
// these tables stay above the registration functions, and in the namespace of the primary
// template.
template <>
struct EnumNames<ui::CanvasScaleMode> {
  static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};
template <>
struct EnumNames<ui::ScreenMatchMode> {
  static constexpr const char* names[] = {"MatchWidthOrHeight", "Expand"};
};
// The names stand in the order in which ImageType declares its values; keep the two in step when
// adding or moving one.
template <>
struct EnumNames<ui::ImageType> {
  static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
// Same order as the enumerators of FillMethod, which also decides how fillOrigin is read.
template <>
struct EnumNames<ui::FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial"};
};
template <>
struct EnumNames<ui::TextAnchor> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct EnumNames<ui::SelectionTransition> {
  static constexpr const char* names[] = {"None", "ColorTint"};
};
template <>
struct EnumNames<ui::SliderDirection> {
  static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};
template <>
struct EnumNames<ui::MovementType> {
  static constexpr const char* names[] = {"Unrestricted", "Elastic", "Clamped"};
};

namespace ui {
namespace {

// Like RegisterType, but hands back the record so fields backed by a getter and a setter can be added.
template <class C, class Base = void>
TypeInfo& Declare(std::string name) {
  // The record is filled completely before it is added; only fields, properties and operations are
  // appended afterwards, through the returned reference.
  TypeInfo info;
  info.name = std::move(name);
  info.type = typeid(C);
  // An abstract type such as Graphic gets no create function: "new C()" would not compile for it,
  // and "if constexpr" drops the statement. For the others the caller owns the new component.
  if constexpr (!std::is_abstract_v<C>) info.create = [] { return std::unique_ptr<Component>(new C()); };
  // The dynamic cast also accepts derived classes, so an ImageView counts as an instance of
  // Graphic.
  info.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
  // The base is looked up right now, so it must have been declared earlier: Graphic before Image
  // and Text, Selectable before Button, Toggle and the other widgets built on it.
  if constexpr (!std::is_void_v<Base>) info.base = TypeRegistry::Get().Find(typeid(Base));
  // Callers finish one type's record before they declare the next, so nothing here depends on the
  // reference outliving another Add.
  return TypeRegistry::Get().Add(std::move(info));
}

// A field read and written through functions, so that writing it does what the widget's setter does.
template <class C, class T>
void Accessor(TypeInfo& info, std::string name, T (*get)(const C&), void (*set)(C&, T)) {
  // The function pointers are copied into the closures, so the record needs nothing from the
  // caller's scope once this returns.
  FieldInfo f;
  f.name = std::move(name);
  f.typeName = Codec<T>::kName;
  // The static cast is unchecked, here and in the setter: the component passed in has to be a C,
  // which the record's isInstance can tell.
  f.get = [get](const Component& c) { return Codec<T>::ToJson(get(static_cast<const C&>(c))); };
  // The JSON is decoded into a temporary and the widget's setter runs only when decoding reports
  // no error. Malformed data therefore leaves the widget as it was, and the error text goes back
  // to the caller; an empty string means success.
  f.set = [set](Component& c, const Json& j, const ReferenceResolver& r) {
    T value{};
    std::string err = Codec<T>::FromJson(j, value, r);
    if (err.empty()) set(static_cast<C&>(c), value);
    return err;
  };
  info.fields.push_back(std::move(f));
}

void RegisterLayout() {
  // The record is kept in a variable because two helpers add to it: the builder for plain members
  // and Accessor for anchoredPosition.
  TypeInfo& rect = Declare<RectLayout>("RectLayout");
  TypeBuilder<RectLayout>(rect)
      .Field("anchorMin", &RectLayout::anchorMin)
      .Field("anchorMax", &RectLayout::anchorMax)
      .Field("pivot", &RectLayout::pivot)
      .Field("sizeDelta", &RectLayout::sizeDelta)
      .Field("fitsSafeArea", &RectLayout::fitsSafeArea)
      .Property("rect",
                [](RectLayout& r) {
                  // Left, bottom, width and height in local units around the pivot, from the
                  // latest layout pass. The default 100 by 100 rectangle with pivot 0.5 reads
                  // [-50, -50, 100, 100]; one that was never placed reads all zeros.
                  return Json::array({r.Rect().min.x, r.Rect().min.y, r.Rect().size.x, r.Rect().size.y});
                })
      .Property("screenRect", [](RectLayout& r) {
        // Unlike "rect", these are screen pixels with y down: left, top, width and height of the
        // bounding box, so a rotated rectangle reports a larger area than its own.
        const glm::vec4 s = r.ScreenRect();
        return Json::array({s.x, s.y, s.z, s.w});
      });
  // The anchored position is stored in the transform, so there is no member to bind. The template
  // arguments are spelled out because a lambda does not convert to a function pointer while they
  // are being deduced.
  Accessor<RectLayout, glm::vec2>(
      rect, "anchoredPosition", [](const RectLayout& r) { return r.AnchoredPosition(); },
      [](RectLayout& r, glm::vec2 p) { r.SetAnchoredPosition(p); });

  TypeBuilder<Canvas>(Declare<Canvas>("Canvas"))
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("screenMatchMode", &Canvas::screenMatchMode);
  TypeBuilder<CanvasGroup>(Declare<CanvasGroup>("CanvasGroup"))
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // The mask has no settings; its presence on an object is what counts, so the bare record is
  // enough.
  Declare<RectMask>("RectMask");
}

void RegisterGraphics() {
  // Declared first, since Image and Text name it as their base. Its colour and raycastTarget are
  // bound on this record alone and not repeated on theirs.
  TypeBuilder<Graphic>(Declare<Graphic>("Graphic"))
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
  // Scene data knows this class as "Image", not by its C++ name; renaming the string would break
  // scenes that use it.
  TypeBuilder<ImageView>(Declare<ImageView, Graphic>("Image"))
      .Field("sprite", &ImageView::sprite)
      .Field("imageType", &ImageView::imageType)
      .Field("sliceBorder", &ImageView::sliceBorder)
      .Field("fillMethod", &ImageView::fillMethod)
      .Field("fillOrigin", &ImageView::fillOrigin)
      .Field("fillAmount", &ImageView::fillAmount)
      .Field("fillClockwise", &ImageView::fillClockwise)
      .Field("preserveAspect", &ImageView::preserveAspect);
  TypeBuilder<Text>(Declare<Text, Graphic>("Text"))
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("richText", &Text::richText)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize)
      .Field("maxSize", &Text::maxSize);
}

void RegisterWidgets() {
  // Has to precede the types below that pass Selectable as Base. ToggleGroup and ScrollRect pass
  // none.
  TypeBuilder<Selectable>(Declare<Selectable>("Selectable"))
      .Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("transition", &Selectable::transition)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("selectedColor", &Selectable::selectedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("navigable", &Selectable::navigable)
      .Property("IsInteractable", &Selectable::IsInteractable)
      .Op("Select", &Selectable::Select);
  TypeBuilder<AxisButton>(Declare<AxisButton, Selectable>("AxisButton"))
      .Field("axis", &AxisButton::axis)
      .Field("value", &AxisButton::value)
      .Field("keyCode", &AxisButton::keyCode)
      .Property("Held", &AxisButton::Held);
  // Press is exposed as an operation, so a button can be pressed by name as well as by the
  // pointer.
  TypeBuilder<Button>(Declare<Button, Selectable>("Button"))
      .Field("onClick", &Button::onClick)
      .Op("Press", &Button::Press);

  TypeInfo& toggle = Declare<Toggle, Selectable>("Toggle");
  TypeBuilder<Toggle>(toggle)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group)
      .Op("SetIsOn", &Toggle::SetIsOn)
      .Op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
  // Writing isOn goes through SetIsOn, not the WithoutNotify variant; code that wants the latter
  // must call that operation explicitly.
  Accessor<Toggle, bool>(
      toggle, "isOn", [](const Toggle& t) { return t.IsOn(); }, [](Toggle& t, bool on) { t.SetIsOn(on); });
  TypeBuilder<ToggleGroup>(Declare<ToggleGroup>("ToggleGroup"))
      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .Op("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);

  TypeInfo& slider = Declare<Slider, Selectable>("Slider");
  TypeBuilder<Slider>(slider)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Property("normalizedValue", &Slider::NormalizedValue)
      .Op("SetValue", &Slider::SetValue)
      .Op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
  // As with the toggle, writing "value" means calling SetValue, so the number is never put into
  // the slider behind its setter's back.
  Accessor<Slider, float>(
      slider, "value", [](const Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValue(v); });

  TypeInfo& bar = Declare<Scrollbar, Selectable>("Scrollbar");
  TypeBuilder<Scrollbar>(bar)
      .Field("direction", &Scrollbar::direction)
      .Field("handleRect", &Scrollbar::handleRect)
      .Field("size", &Scrollbar::size)
      .Field("numberOfSteps", &Scrollbar::numberOfSteps)
      .Op("SetValue", &Scrollbar::SetValue);
  // Only the value needs the setter; size and numberOfSteps are bound as plain members, and
  // writing them runs no widget code.
  Accessor<Scrollbar, float>(
      bar, "value", [](const Scrollbar& s) { return s.Value(); },
      [](Scrollbar& s, float v) { s.SetValue(v); });

  TypeInfo& scroll = Declare<ScrollRect>("ScrollRect");
  TypeBuilder<ScrollRect>(scroll)
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
      .Op("StopMovement", &ScrollRect::StopMovement);
  // The scroll position is offered as a pair and once per axis, so data can set one axis without
  // having to state the other.
  Accessor<ScrollRect, glm::vec2>(
      scroll, "normalizedPosition", [](const ScrollRect& s) { return s.NormalizedPosition(); },
      [](ScrollRect& s, glm::vec2 p) { s.SetNormalizedPosition(p); });
  Accessor<ScrollRect, float>(
      scroll, "horizontalNormalizedPosition",
      [](const ScrollRect& s) { return s.HorizontalNormalizedPosition(); },
      [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); });
  Accessor<ScrollRect, float>(
      scroll, "verticalNormalizedPosition",
      [](const ScrollRect& s) { return s.VerticalNormalizedPosition(); },
      [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); });
}

}  // namespace

// No group uses a base type from another group, so base lookup restricts the order within each
// function but not the order of the three calls.
void RegisterUiTypes() {
  // Registering twice would append every field again to the kept records.
  static bool registered = false;
  if (registered) return;
  // Set before the work starts, so a nested call returns at once. It is a plain bool without a
  // lock, so calls have to come from one thread.
  registered = true;
  RegisterLayout();
  RegisterGraphics();
  RegisterWidgets();
}

}  // namespace ui
}  // namespace platform
