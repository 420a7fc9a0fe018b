/*
 * Builds a whole screen from JSON and checks that its components, field values and click actions
 * arrive as described. The types are registered first, the loader turns the description into a
 * detached object tree, and the world takes that tree over before it is laid out and tapped.
 */
#include <gtest/gtest.h>

#include "platform/data/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/register_ui_types.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include "ui_fixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

TEST_F(UiTest, ScreensBuiltFromSceneDataWireTheirWidgets) {
  // The loader finds components by their type name, so the UI types have to be in the registry
  // before the tree is built.
  RegisterUiTypes();
  const Json description = Json::parse(R"({
    "name": "Menu",
    "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize", "sortOrder": 5}],
    "children": [
      {"name": "Panel", "components": [
        {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [10, -20], "sizeDelta": [300, 50]},
        {"type": "Image", "color": [1, 0, 0, 1], "imageType": "Filled", "fillAmount": 0.5}]},
      {"name": "Sound", "components": [{"type": "Toggle", "isOn": true}]},
      {"name": "Label", "components": [{"type": "Text", "text": "Fuel", "alignment": "MiddleCenter"}]},
      {"name": "Close", "components": [
        {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [40, 40]},
        {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": "@Menu/Panel", "type": "SceneObject", "op": "SetActive", "arg": false},
          {"target": "@Menu/Sound", "type": "Toggle", "op": "SetIsOn", "arg": false}]}]}
    ]})");
  std::string error;
  auto tree = BuildObjectTree(description, "test", &error);
  // On failure the tree is null and the reason is in `error`; stopping here keeps the null tree
  // from being attached.
  ASSERT_TRUE(tree) << error;
  SceneObject& menu = world.Attach(std::move(tree));
  ui.Layout();
  auto* panel = menu.Find("Panel")->GetComponent<RectLayout>();
  EXPECT_EQ(panel->ScreenRect(), glm::vec4(10, 20, 300, 50));
  EXPECT_EQ(menu.Find("Panel")->GetComponent<ImageView>()->imageType, ImageType::Filled);
  EXPECT_EQ(menu.Find("Label")->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);

  // The close button fills the 40 x 40 bottom left corner, y 560 to 600 on the 600 high screen, so
  // this is its centre. The one tap has to run both onClick entries: one acts on an object, the
  // other on a component. The toggle starts on so that its change shows.
  Tap({20, 580});
  EXPECT_FALSE(menu.Find("Panel")->ActiveSelf());
  EXPECT_FALSE(menu.Find("Sound")->GetComponent<Toggle>()->IsOn());

  const TypeInfo* slider = TypeRegistry::Get().Find("Slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_NE(slider->FindField("interactable"), nullptr) << "widgets inherit the selectable's fields";
}

}  // namespace
